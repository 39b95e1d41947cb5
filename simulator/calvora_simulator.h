#pragma once

#include "core/text_map.h"
#include "sim_scenario.h"

#include <QDate>
#include <QObject>
#include <QSslCertificate>
#include <QUrl>

#include <memory>

class SimServer;

// The local stand-in for the Calvora service: SOAP 1.1 over HTTP on loopback, its data in SQLite.
// It can run inside a test process on the test's own event loop, or as the calvora-sim program.
//
// Paths: POST /service.asmx (the production service) and POST /test/service.asmx (the test service,
// the only place that answers "Trans.Test.Login"); GET or POST /admin/scenario to read or replace the
// scripted misbehaviour; DELETE /admin/sessions to end every open session. Everything else is 404.
class CalvoraSimulator : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        quint16 port = 0; // 0: a free port
        QString databasePath; // empty: a private in-memory database
        bool large = false; // tens of thousands of transports for the level-7 partner
        bool huge = false; // ten years and 250,000 transports for it, a statement of 100,000 lines
        QDate today; // the day the world is built around (default: the current day)
        QString scenarioFile; // a JSON scenario to load at start
        bool fileServer = true; // the HTTPS file server of the attachments
        quint16 filePort = 0; // its port (0: a free one)
    };

    // One account of the seeded world, as the README lists it.
    struct DemoAccount
    {
        QString email;
        QString password;
        QString name;
        QString description;
    };

    // What the service received: no session identifier, and the Password parameter blanked.
    struct ReceivedRequest
    {
        QString path;
        QString operation;
        QString action;
        TextMap parameters;
    };

    explicit CalvoraSimulator(QObject *parent = nullptr);
    ~CalvoraSimulator() override;

    // Opens (and seeds when new) the database and listens on 127.0.0.1. Returns the port, or 0 with
    // errorString() set.
    quint16 start(const Options &options);
    void stop();
    quint16 port() const;
    QString errorString() const;
    // Whether the database holds the large world (a stored file keeps the world it was seeded with).
    bool largeWorld() const;

    // The HTTPS file server of the attachments, on a port of its own (0 when it is not running). The
    // attachments' addresses name it when the deployment's file-server host is "localhost" or 127.0.0.1;
    // a client must trust its certificate, which is made at start.
    quint16 filePort() const;
    QSslCertificate fileCertificate() const;
    // The bytes it serves for an attachment's path ("/File/<id>_<n>.pdf"). Its misbehaviour is the rule
    // of the name "File" (delayMs, status, drop, trickleMs, cutAfter).
    static QByteArray fileBytes(const QString &path);

    QUrl productionAddress() const; // http://127.0.0.1:port/service.asmx
    QUrl testAddress() const; // http://127.0.0.1:port/test/service.asmx

    static QList<DemoAccount> demoAccounts();

    // Scripted misbehaviour (also reachable through POST /admin/scenario).
    void setMisbehaviour(const QString &action, const SimMisbehaviour &rule);
    void clearMisbehaviour();
    bool loadScenario(const QByteArray &json, QString *error = nullptr);

    // Ends every open session (also reachable through DELETE /admin/sessions), as the firm's service does
    // when a session runs out: later requests with one are refused (an SX request with the fault
    // "Sessao_Parceiro_Invalida") until the client signs in again. Returns how many were open.
    int endSessions();

    // Every SOAP request that reached an action, oldest first.
    QList<ReceivedRequest> received() const;
    void clearReceived();

    // Settles an entity's pending profile request as the firm would: approved proposals are applied and
    // their items get new versions. Returns false when nothing was pending.
    bool settleProfileRequest(int entity, bool approve);
    // Stores one field ("Morada1" ... "Descricao_Postal") of an entity's address (by its place in the
    // profile, from 0) as the firm's own systems might, unchecked: a stored text longer than a proposal may
    // carry, for instance. Returns false for another field name or an unknown address.
    bool storeProfileAddressField(int entity, int position, const QString &field, const QString &value);
    // Stores a transport's state as the firm's own systems might, unchecked: its code ("Estado"), its
    // description ("Estado_Descricao") and its "Anulado" text, whatever they say together. Returns false
    // for an unknown transport.
    bool storeTransportState(qint64 agenda, const QString &estado, const QString &description,
                             const QString &annulled);

signals:
    // One SOAP request answered: its path, action, HTTP status and reply size. Never a parameter, a
    // password or a session.
    void served(const QString &path, const QString &action, int status, qint64 bytes);

private:
    std::unique_ptr<SimServer> m_server;
    QString m_error;
};
