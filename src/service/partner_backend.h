#pragma once

#include "service/soap_client.h"

#include <functional>
#include <utility>

// The client of the service's partner operation, SX, for one session map. Cheap, made per use through
// factory(), stateless between calls.
class PartnerBackend
{
public:
    explicit PartnerBackend(SessionMap session, QNetworkAccessManager *client = nullptr);

    using Factory = std::function<PartnerBackend(const SessionMap &)>;
    // Makes the backend screens use; tests may replace it.
    static Factory factory;

    // Partner sign-in: the Mob sign-in, then Check; returns the session with "Partner" = "1". An account
    // that Check does not confirm as a partner fails with a FormatFailure of notPartnerMessage().
    static QCoro::Task<SessionMap> login(QString userName, QString password, QString languageCode);
    static QString notPartnerMessage() { return QStringLiteral("Partner access not confirmed"); }

    // Sends "Trans.Partner." + action with "Language" first, judged by the partner rules. Every call reads
    // what it needs from this object before it first waits, so the backend may go away while calls run.
    QCoro::Task<ReplyDocument> call(QString action, TextMap parameters = {});
    // The partner rules: the parsed reply when it passes them, else PartnerAccessDenied or a FormatFailure.
    // Safe on any thread: calls check and parse their replies on a worker.
    static ReplyDocument judge(const HttpReply &reply);
    // The same, taking the reply's body: it is parsed without a copy.
    static ReplyDocument judge(HttpReply &&reply);

    QCoro::Task<Rows> requests();
    QCoro::Task<Rows> agenda(QString start, QString end, QString view);
    // A null id sends no "Agenda"; an empty but non-null one sends an empty "Agenda".
    QCoro::Task<Rows> history(QString start, QString end, QString entityType, QString id = {});
    QCoro::Task<std::pair<QString, Rows>> documents(QString agendaId, QString entityType);
    QCoro::Task<QUrl> invoice(QString agendaId, QString entityType);
    QCoro::Task<QString> save(TextMap requestFields);
    QCoro::Task<> cancel(QString requestNumber);
    // type is "pais", "estado", "cidade" or "carga"; country and state narrow the list where they apply.
    // A null country or state is not sent; an empty but non-null one is sent as an empty element.
    QCoro::Task<Rows> combos(QString type, QString country = {}, QString state = {});

    // The SX request body for a given request number.
    static QByteArray envelope(const SessionMap &session, const QString &action, const TextMap &parameters,
                               qint64 requestNumber);

    const SessionMap &session() const { return m_session; }

private:
    static ReplyDocument judged(ReplyDocument document, int status, const QString &why);
    // call() with the rows of this name cut out of the reply on the worker as well.
    QCoro::Task<Rows> callRows(QString action, TextMap parameters, QString rowName);

    SessionMap m_session;
    QNetworkAccessManager *m_client;
};
