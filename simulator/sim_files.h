#pragma once

#include "sim_scenario.h"

#include <QByteArray>
#include <QObject>
#include <QSslCertificate>
#include <QSslKey>

#include <functional>

class QSslServer;
class QSslSocket;

// The file server of the local service: HTTPS on loopback, with a certificate for "localhost" and
// 127.0.0.1 made when it starts (a client trusts it only when told to: the tests add it to their trusted
// certificates), serving the attachments the transports name at GET /File/<id>_<n>.pdf. A file's bytes
// are a small PDF made from its path, the same every time. Misbehaviour comes from the scenario's rule
// "File": delay, HTTP status, drop, trickle (a piece every trickleMs) and cutAfter (the body cut short).
class SimFileServer : public QObject
{
    Q_OBJECT
public:
    // known: whether a path is an attachment of the world (others answer 404).
    SimFileServer(SimScenario &scenario, std::function<bool(const QString &path)> known);
    ~SimFileServer() override;

    // Listens on 127.0.0.1 (any free port when port is 0). Returns the port, or 0 with error set.
    quint16 start(quint16 port, QString *error);
    quint16 port() const;
    QSslCertificate certificate() const { return m_certificate; }

    // The bytes served for a path.
    static QByteArray bytesOf(const QString &path);

private:
    void answer(QSslSocket *socket);

    SimScenario &m_scenario;
    std::function<bool(const QString &)> m_known;
    QSslServer *m_server = nullptr;
    QSslCertificate m_certificate;
    QSslKey m_key;
};
