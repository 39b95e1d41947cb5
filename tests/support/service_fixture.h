#pragma once

#include "outcome.h"
#include "scripted_server.h"
#include "service/api_endpoint.h"
#include "service/http_transport.h"

#include <QObject>
#include <QRegularExpression>

#include <memory>

// A scripted service on loopback that the current endpoint points at.
inline std::unique_ptr<ScriptedServer> startService()
{
    auto server = std::make_unique<ScriptedServer>();
    ApiEndpoint::setCurrent(server->url());
    return server;
}

// A test class whose every test function talks to a fresh scripted service, under the namespace
// "urn:calvora:test/".
class ScriptedServiceTest : public QObject
{
    Q_OBJECT
protected:
    std::unique_ptr<ScriptedServer> server;

private slots:
    void initTestCase() { qputenv("BALIMOR_SERVICE_NAMESPACE", "urn:calvora:test/"); }
    void init() { server = startService(); }
    void cleanup() { server.reset(); }
};

// The request body with the request number of its ComId replaced by N.
inline QByteArray withoutRequestNumber(QByteArray body)
{
    return QString::fromUtf8(body)
        .replace(QRegularExpression(QStringLiteral("ComId=\"(balimor|partner)-[0-9]+\"")),
                 QStringLiteral("ComId=\"\\1-N\""))
        .toUtf8();
}

// The leaf elements of a request body from the first `from` (such as "<Action>" or "</Action>") to the end
// of its job, as name=value pairs in wire order; nothing when the body has neither.
inline QStringList sentElements(const QByteArray &body, QStringView from)
{
    const QString text = QString::fromUtf8(body);
    const qsizetype start = text.indexOf(from);
    const qsizetype end = text.indexOf(u"</xml>");
    QStringList out;
    if (start < 0 || end < start)
        return out;
    static const QRegularExpression element(QStringLiteral("<([A-Za-z_]+)>([^<]*)</\\1>"));
    auto it = element.globalMatch(QStringView(text).sliced(start, end - start));
    while (it.hasNext()) {
        const auto m = it.next();
        out.append(m.captured(1) + u'=' + m.captured(2));
    }
    return out;
}

// The element texts of the request's parameters after its Action, as name=value pairs in order.
inline QStringList sentParameters(const QByteArray &body)
{
    return sentElements(body, u"</Action>");
}

inline const QString validSession = QStringLiteral("4f1c2a9e-0b7d-4c1e-9a3f-2d5e6b7c8d90");
