#include "finance/finance_service.h"

#include "core/failures.h"
#include "core/readers.h"
#include "core/session.h"
#include "finance/current_account_rows.h"
#include "finance/print_links.h"
#include "service/off_thread.h"
#include "service/partner_backend.h"
#include "texts/finance_texts.h"

namespace {

StateFailure accessDenied()
{
    return StateFailure(QStringLiteral("FINANCE_ACCESS_DENIED"));
}

} // namespace

std::function<CustomerSoap(QNetworkAccessManager *)> FinanceService::soapFactory
    = [](QNetworkAccessManager *client) { return CustomerSoap(client); };

FinanceService::FinanceService(SessionMap session, QNetworkAccessManager *client)
    : m_session(std::move(session))
    , m_client(client)
{
}

bool FinanceService::allowed() const
{
    return financeAllowed(m_session);
}

QString FinanceService::language() const
{
    return sessionLanguage(m_session);
}

QCoro::Task<ReplyDocument> FinanceService::call(QString action, TextMap parameters)
{
    if (m_session.value(u"Partner") == u"1") {
        PartnerBackend backend
            = m_client ? PartnerBackend(m_session, m_client) : PartnerBackend::factory(m_session);
        const QString partnerAction = QStringLiteral("Finance.") + action;
        co_return co_await backend.call(partnerAction, std::move(parameters));
    }
    TextMap withLanguage;
    withLanguage.append(QStringLiteral("Language"), language());
    for (const auto &[key, value] : parameters)
        withLanguage.insert(key, value);
    CustomerSoap soap = soapFactory(m_client);
    const QString mobAction = QStringLiteral("Trans.Finance.") + action;
    co_return co_await soap.call(mobAction, std::move(withLanguage), m_session.value(u"Sessao"));
}

QCoro::Task<Rows> FinanceService::addresses()
{
    if (!allowed())
        throw accessDenied();
    // Parameters are built before the co_await: GCC 12 mishandles string literals inside one.
    TextMap parameters;
    parameters.append(QStringLiteral("Language"), language());
    const ReplyDocument reply = co_await call(QStringLiteral("Addresses"), std::move(parameters));
    co_return CustomerSoap::rows(reply, u"Codigo_Morada");
}

QCoro::Task<Rows> FinanceService::read(QString address, bool debt, QString start, QString end)
{
    if (!allowed())
        throw accessDenied();
    const QString language = this->language();
    TextMap parameters;
    parameters.append(QStringLiteral("Language"), language);
    parameters.append(QStringLiteral("Data_Inicio"), start);
    parameters.append(QStringLiteral("Data_Fim"), end);
    parameters.append(QStringLiteral("Morada"), address);
    const QString action = debt ? QStringLiteral("Debt") : QStringLiteral("Statement");
    const ReplyDocument reply = co_await call(action, std::move(parameters));
    // The lines and their running balance are made on a worker, as the reply was read.
    auto work = [reply, debt, language] {
        const Rows rows = CustomerSoap::rows(reply, u"Empresa");
        return debt ? debtRunningRows(relabelBalanceLines(rows, language)) : currentAccountRows(rows);
    };
    co_return co_await offThread(std::move(work));
}

QCoro::Task<QUrl> FinanceService::printDocument(Row row)
{
    if (!allowed() || !financeDocumentCanPrint(row))
        throw accessDenied();
    const QString language = this->language();
    TextMap parameters;
    parameters.append(QStringLiteral("Language"), language);
    parameters.append(QStringLiteral("Documento"), row.value(u"Documento"));
    const ReplyDocument reply = co_await call(QStringLiteral("Print"), std::move(parameters));
    TextMap fields;
    static constexpr const char16_t *printFields[]
        = {u"Servidor", u"Relatorio", u"Empresa", u"Documento", u"Tipo_Documento", u"Pais", u"Sessao"};
    for (const char16_t *name : printFields)
        fields.append(QString::fromUtf16(name), CustomerSoap::value(reply, name));
    fields.append(QStringLiteral("Codigo_Lingua"), financeLocale(language));
    co_return documentPrintUri(fields);
}

bool financeDocumentCanPrint(const Row &row)
{
    return integerReading(row.value(u"Documento")) > 0 && !flag(row.value(u"Sistema"))
        && !flag(row.value(u"Anulado"));
}

Rows relabelBalanceLines(const Rows &rows, const QString &language)
{
    const FinanceTexts texts(language);
    Rows result;
    result.reserve(rows.size());
    for (const Row &row : rows) {
        const auto document = parseInteger(row.value(u"Documento"));
        if (document && *document <= 0 && systemLine(row))
            result.append(row.with(QStringLiteral("Descricao"), texts.balance(*document < 0)));
        else
            result.append(row);
    }
    return result;
}
