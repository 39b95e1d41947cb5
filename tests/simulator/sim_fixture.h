#pragma once

#include "calvora_simulator.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QTest>

// Raw HTTP to the local service, for the checks the real client can never trip.
struct RawReply
{
    int status = 0;
    QByteArray contentType;
    QByteArray body;
};

inline RawReply rawPost(const QUrl &url, const QByteArray &soapAction, const QByteArray &contentType,
                        const QByteArray &body, const QByteArray &method = "POST")
{
    static QNetworkAccessManager manager;
    QNetworkRequest request(url);
    if (!soapAction.isNull())
        request.setRawHeader("SOAPAction", soapAction);
    if (!contentType.isNull())
        request.setRawHeader("Content-Type", contentType);
    QNetworkReply *reply = manager.sendCustomRequest(request, method, body);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!reply->isFinished())
        finished.wait(20000);
    RawReply out;
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    out.contentType = reply->rawHeader("Content-Type");
    out.body = reply->readAll();
    reply->deleteLater();
    return out;
}

// Request bodies in the client's fixed wire form, with one piece to break at a time.
struct WireParts
{
    QByteArray declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    QByteArray soapNamespace = "http://schemas.xmlsoap.org/soap/envelope/";
    QByteArray serviceNamespace = "http://services.calvora.example/";
    QByteArray operation = "Mob";
    QByteArray session = "00000000-0000-0000-0000-000000000000";
    QByteArray comId = "balimor-1734000000000001";
    QByteArray action = "Entity.User.Login";
    QByteArray parameters;

    QByteArray body() const
    {
        return declaration + "<soap:Envelope xmlns:soap=\"" + soapNamespace + "\">\n<soap:Body><" + operation
            + " xmlns=\"" + serviceNamespace + "\">\n<Session>" + session
            + "</Session><job><xml xmlns=\"\" ComId=\"" + comId + "\">\n<Action>" + action + "</Action>"
            + parameters + (operation == "SX" ? "\n</xml></job>" : "</xml></job>\n") + "</" + operation
            + "></soap:Body></soap:Envelope>";
    }
};

inline QByteArray loginParameters(const QByteArray &email, const QByteArray &password)
{
    return "<Services>calvora.partners</Services><Email>" + email + "</Email><Password>" + password
        + "</Password><CelularId>Mobile</CelularId>";
}

// Text between <name> and </name> in a reply, empty when absent.
inline QByteArray element(const QByteArray &body, const QByteArray &name)
{
    const qsizetype start = body.indexOf("<" + name + ">");
    if (start < 0)
        return {};
    const qsizetype from = start + name.size() + 2;
    return body.mid(from, body.indexOf("</" + name + ">", from) - from);
}
