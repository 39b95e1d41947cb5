#pragma once

#include "calvora_simulator.h"
#include "sim_files.h"
#include "sim_scenario.h"
#include "sim_store.h"
#include "sim_wire.h"

#include <QAbstractHttpServer>
#include <QHash>
#include <QList>

#include <memory>

class QTcpSocket;

// The HTTP side and the actions of the local service.
class SimServer : public QAbstractHttpServer
{
    Q_OBJECT
public:
    SimServer();
    ~SimServer() override;

    bool open(const CalvoraSimulator::Options &options, QString *error);
    quint16 port() const { return m_port; }
    // The HTTPS file server of the attachments (nullptr when it could not start).
    const SimFileServer *files() const { return m_files.get(); }
    bool largeWorld() const { return m_store.size() != SimStore::Size::Normal; }

    SimScenario &scenario() { return m_scenario; }
    int endSessions();
    QList<CalvoraSimulator::ReceivedRequest> received;
    bool settleProfileRequest(int entity, bool approve);
    bool storeProfileAddressField(int entity, int position, const QString &field, const QString &value);
    bool storeTransportState(qint64 agenda, const QString &estado, const QString &description,
                             const QString &annulled);

signals:
    // One SOAP request answered: its path, action, HTTP status and reply size (nothing else of it).
    void served(const QString &path, const QString &action, int status, qint64 bytes);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct Session
    {
        int entity = 0;
        bool testService = false;
    };
    struct Account
    {
        int entity = 0;
        QString name, user, enterprise, country, vat, langue, email;
        int level = 0;
        bool partner = false;
    };
    // A reply of an action: the body and its HTTP status.
    struct Reply
    {
        int status = 200;
        QByteArray body;
    };

    void handleAdmin(const QHttpServerRequest &request, QTcpSocket *socket);
    void handleSessionsAdmin(const QHttpServerRequest &request, QTcpSocket *socket);
    Reply dispatch(const SimWire::Request &request, bool testService);
    static QByteArray response(int status, const QByteArray &contentType, const QByteArray &body);
    static void send(QTcpSocket *socket, int status, const QByteArray &contentType, const QByteArray &body);

    // Sessions and accounts.
    Account account(int entity);
    Account sessionAccount(const SimWire::Request &request, bool testService, bool partnerOperation);
    QString openSession(int entity, bool testService);

    // The actions; each returns the reply body (Error 0) or a reply carrying an Error code. Faults are
    // thrown as SimWire::Refusal.
    QByteArray login(const SimWire::Request &r, bool testService);
    QByteArray testLogin(const SimWire::Request &r, bool testService);
    QByteArray check(const SimWire::Request &r, const Account &a);
    QByteArray requests(const SimWire::Request &r, const Account &a);
    QByteArray agenda(const SimWire::Request &r, const Account &a);
    QByteArray history(const SimWire::Request &r, const Account &a);
    QByteArray documents(const SimWire::Request &r, const Account &a);
    QByteArray invoice(const SimWire::Request &r, const Account &a);
    QByteArray save(const SimWire::Request &r, const Account &a);
    QByteArray cancel(const SimWire::Request &r, const Account &a);
    QByteArray combos(const SimWire::Request &r, const Account &a);
    QByteArray finance(const SimWire::Request &r, const Account &a, const QString &action);
    QByteArray profileRead(const SimWire::Request &r, const Account &a);
    QByteArray profileSave(const SimWire::Request &r, const Account &a);

    QByteArray errorReply(const SimWire::Request &r, int code, const QString &message);
    QByteArray transportRows(const SimWire::Request &r, const QString &where, const QVariantList &values,
                             bool agendaView);

    // The host and port the attachments' addresses name: the deployment's file-server host, with the file
    // server's port when that host is this computer's.
    QString fileAuthority() const;

    SimStore m_store;
    SimScenario m_scenario;
    std::unique_ptr<SimFileServer> m_files;
    QHash<QString, Session> m_sessions;
    quint16 m_port = 0;
};
