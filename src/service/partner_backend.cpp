#include "service/partner_backend.h"

#include "core/failures.h"
#include "core/session.h"
#include "platform/deployment_settings.h"
#include "service/envelope_p.h"
#include "service/http_transport.h"
#include "service/off_thread.h"
#include "service/print_links.h"
#include "service/service_watch.h"

namespace {

const QString notConfirmed = QStringLiteral("Partner operation not confirmed");

void requireEntityType(const QString &entityType)
{
    if (entityType != u"C" && entityType != u"F")
        throw ArgumentFailure(entityType);
}

// Parameter lists are built outside the coroutines: GCC 12 cannot compile braced lists of string literals
// inside one.
TextMap parameters(std::initializer_list<std::pair<const char *, QString>> entries)
{
    TextMap map;
    for (const auto &[name, value] : entries)
        map.append(QString::fromLatin1(name), value);
    return map;
}

// One exchange of the partner operation: the request leaves from the calling thread; checking and parsing
// the reply, and cutting out what the caller reads of it, run on a worker, so that a reply of any size
// never holds up the window.
// A refused partner session is told to the service watch (on this thread) before it reaches the caller,
// so that the window can offer a new sign-in whatever screen made the call.
template<typename Read>
QCoro::Task<std::invoke_result_t<Read &, ReplyDocument>> exchange(QNetworkAccessManager *client,
                                                                  QByteArray body, QString sessao, Read read)
{
    const QByteArray soapAction = (DeploymentSettings::serviceNamespace() + QLatin1String("SX")).toUtf8();
    HttpReply reply
        = co_await HttpTransport::post(client, CustomerSoap::endpoint(), soapAction, std::move(body));
    // The body is parsed where it lies and goes with the document, which goes once read.
    auto work = [reply = std::move(reply), read = std::move(read)]() mutable {
        return read(PartnerBackend::judge(std::move(reply)));
    };
    try {
        co_return co_await offThread(std::move(work));
    } catch (const PartnerAccessDenied &) {
    }
    // Reported outside the handler: the watch's listeners may start work of their own.
    ServiceWatch::instance().reportSessionRefused(sessao);
    throw PartnerAccessDenied();
}

} // namespace

PartnerBackend::Factory PartnerBackend::factory
    = [](const SessionMap &session) { return PartnerBackend(session); };

PartnerBackend::PartnerBackend(SessionMap session, QNetworkAccessManager *client)
    : m_session(std::move(session))
    , m_client(client ? client : HttpTransport::defaultClient())
{
}

QByteArray PartnerBackend::envelope(const SessionMap &session, const QString &action,
                                    const TextMap &parameters, qint64 requestNumber)
{
    TextMap all;
    all.append(QStringLiteral("Language"), sessionLanguage(session));
    for (const auto &[name, value] : parameters)
        all.insert(name, value);

    return SoapEnvelope::build({u"SX", u"partner-", u"Trans.Partner.", true}, session.value(u"Sessao"),
                               action, all, requestNumber);
}

// Everything the call needs from this object is read before its first suspension, so a backend made for
// one call may go away while the call runs.
QCoro::Task<ReplyDocument> PartnerBackend::call(QString action, TextMap parameters)
{
    QByteArray body = envelope(m_session, action, parameters, SoapEnvelope::requestNumberNow());
    auto keep = [](ReplyDocument d) { return d; };
    co_return co_await exchange(m_client, std::move(body), m_session.value(u"Sessao"), std::move(keep));
}

QCoro::Task<Rows> PartnerBackend::callRows(QString action, TextMap parameters, QString rowName)
{
    QByteArray body = envelope(m_session, action, parameters, SoapEnvelope::requestNumberNow());
    auto cut = [rowName = std::move(rowName)](ReplyDocument d) {
        return CustomerSoap::takeRows(std::move(d), rowName);
    };
    co_return co_await exchange(m_client, std::move(body), m_session.value(u"Sessao"), std::move(cut));
}

ReplyDocument PartnerBackend::judge(const HttpReply &reply)
{
    QString why;
    ReplyDocument document = CustomerSoap::read(reply, &why);
    return judged(std::move(document), reply.status, why);
}

ReplyDocument PartnerBackend::judge(HttpReply &&reply)
{
    QString why;
    const int status = reply.status;
    ReplyDocument document = CustomerSoap::read(std::move(reply), &why);
    return judged(std::move(document), status, why);
}

ReplyDocument PartnerBackend::judged(ReplyDocument document, int status, const QString &why)
{
    if (!document)
        throw FormatFailure(why);

    const QString fault = CustomerSoap::value(*document, u"faultstring");
    if (fault.contains(u"Sessao_Parceiro_Invalida"))
        throw PartnerAccessDenied();
    const QString error = CustomerSoap::value(*document, u"Error");
    if (status != 200 || !fault.isEmpty())
        throw FormatFailure(notConfirmed);
    if (!error.isEmpty() && error != u"0")
        throw FormatFailure(notConfirmed);
    return document;
}

QCoro::Task<SessionMap> PartnerBackend::login(QString userName, QString password, QString languageCode)
{
    const SessionMap signedIn = co_await CustomerSoap().login(userName, password);
    const SessionMap withLanguage = signedIn.with(QStringLiteral("Lingua"), languageCode);
    const ReplyDocument doc = co_await PartnerBackend(withLanguage).call(QStringLiteral("Check"));
    if (CustomerSoap::value(doc, u"Partner") != u"1")
        throw FormatFailure(notPartnerMessage());
    co_return withLanguage.with(QStringLiteral("Partner"), QStringLiteral("1"));
}

QCoro::Task<Rows> PartnerBackend::requests()
{
    co_return co_await callRows(QStringLiteral("Requests"), {}, QStringLiteral("Pedido"));
}

QCoro::Task<Rows> PartnerBackend::agenda(QString start, QString end, QString view)
{
    const TextMap sent = parameters({{"Data_Inicio", start}, {"Data_Fim", end}, {"Vista", view}});
    co_return co_await callRows(QStringLiteral("Agenda"), sent, QStringLiteral("Agenda"));
}

QCoro::Task<Rows> PartnerBackend::history(QString start, QString end, QString entityType, QString id)
{
    requireEntityType(entityType);
    TextMap sent = parameters({{"Data_Inicio", start}, {"Data_Fim", end}, {"Tipo_Entidade", entityType}});
    if (!id.isNull())
        sent.append(QStringLiteral("Agenda"), id);
    co_return co_await callRows(QStringLiteral("History"), sent, QStringLiteral("Agenda"));
}

QCoro::Task<std::pair<QString, Rows>> PartnerBackend::documents(QString agendaId, QString entityType)
{
    requireEntityType(entityType);
    const TextMap sent = parameters({{"Agenda", agendaId}, {"Tipo_Entidade", entityType}});
    const ReplyDocument doc = co_await call(QStringLiteral("Documents"), sent);
    co_return std::pair<QString, Rows>(CustomerSoap::value(doc, u"Documento_Entidade"),
                                       CustomerSoap::rows(doc, u"Ficheiro"));
}

QCoro::Task<QUrl> PartnerBackend::invoice(QString agendaId, QString entityType)
{
    requireEntityType(entityType);
    const QString locale = financeLocale(sessionLanguage(m_session));
    const TextMap sent = parameters({{"Agenda", agendaId}, {"Tipo_Entidade", entityType}});
    const ReplyDocument doc = co_await call(QStringLiteral("Invoice"), sent);
    TextMap fields;
    for (const char16_t *name :
         {u"Servidor", u"Relatorio", u"Empresa", u"Documento", u"Tipo_Documento", u"Pais", u"Sessao"}) {
        const QString key = QString::fromUtf16(name);
        fields.append(key, CustomerSoap::value(doc, key));
    }
    fields.append(QStringLiteral("Codigo_Lingua"), locale);
    co_return documentPrintUri(fields);
}

QCoro::Task<QString> PartnerBackend::save(TextMap requestFields)
{
    const ReplyDocument doc = co_await call(QStringLiteral("Save"), requestFields);
    const QString number = CustomerSoap::value(doc, u"Pedido");
    bool ok = false;
    const qlonglong parsed = number.toLongLong(&ok);
    if (!ok || parsed <= 0)
        throw FormatFailure(QStringLiteral("Request not confirmed"));
    co_return number;
}

QCoro::Task<> PartnerBackend::cancel(QString requestNumber)
{
    const TextMap sent = parameters({{"Pedido", requestNumber}});
    const ReplyDocument doc = co_await call(QStringLiteral("Cancel"), sent);
    if (CustomerSoap::value(doc, u"Pedido") != requestNumber)
        throw FormatFailure(QStringLiteral("Cancellation not confirmed"));
}

QCoro::Task<Rows> PartnerBackend::combos(QString type, QString country, QString state)
{
    TextMap sent = parameters({{"Tipo", type}});
    if (!country.isNull())
        sent.append(QStringLiteral("Pais"), country);
    if (!state.isNull())
        sent.append(QStringLiteral("Estado"), state);
    co_return co_await callRows(QStringLiteral("Combos"), sent, QStringLiteral("Codigo"));
}
