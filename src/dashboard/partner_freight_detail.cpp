#include "dashboard/partner_freight_detail.h"

#include "app/partner_shell.h"
#include "core/failures.h"
#include "core/readers.h"
#include "service/partner_backend.h"

namespace {

// Where the detail keeps the entity's invoice number that Documents gives.
const QString invoiceField = QStringLiteral("Documento_Entidade");

// The coroutines take everything by value: the detail screen that holds the loader may go away while they
// wait.
QCoro::Task<std::pair<Row, QList<Row>>> readFreight(SessionMap session, QString agenda, QString role,
                                                    QString firstDay, QString lastDay)
{
    // Without a number History would list the whole period, and a period of one freight would show the
    // wrong one.
    if (agenda.isEmpty())
        throw FormatFailure(freightNotFoundMessage());
    PartnerBackend backend = PartnerBackend::factory(session);
    const Rows found = co_await backend.history(std::move(firstDay), std::move(lastDay), role, agenda);
    // The one row must be the freight asked for: a row of another freight is not shown under this number.
    if (found.size() != 1 || found.constFirst().value(u"Agenda") != agenda)
        throw FormatFailure(freightNotFoundMessage());
    std::pair<QString, Rows> documents = co_await backend.documents(agenda, role);
    Row row = found.constFirst();
    row.insert(invoiceField, documents.first);
    co_return std::pair<Row, QList<Row>> {std::move(row), std::move(documents.second)};
}

QCoro::Task<QUrl> invoiceAddress(SessionMap session, QString agenda, QString role)
{
    PartnerBackend backend = PartnerBackend::factory(session);
    co_return co_await backend.invoice(std::move(agenda), std::move(role));
}

} // namespace

QCoro::Task<Rows> readPartnerFreight(SessionMap session, QString firstDay, QString lastDay, QString role)
{
    PartnerBackend backend = PartnerBackend::factory(session);
    Rows rows = co_await backend.history(std::move(firstDay), std::move(lastDay), std::move(role));
    co_return rows;
}

TransportDetailPage::Setup partnerFreightDetailSetup(SessionSource session, const Row &row, QString role,
                                                     QDate firstDay, QDate lastDay)
{
    const QString agenda = row.value(u"Agenda");
    TransportDetailPage::Setup setup;
    setup.transport = agenda;
    setup.loader = [session, agenda, role, first = isoDate(firstDay), last = isoDate(lastDay)] {
        return readFreight(session(), agenda, role, first, last);
    };
    setup.invoiceField = invoiceField;
    setup.invoiceOpener = [session, agenda, role] { return invoiceAddress(session(), agenda, role); };
    return setup;
}

TransportDetailPage *openPartnerFreightDetail(PartnerShell *shell, const Row &row, QString role,
                                              QDate firstDay, QDate lastDay)
{
    if (!shell)
        return nullptr;
    SessionSource session = [shell = QPointer<PartnerShell>(shell), opened = shell->session()] {
        return shell ? shell->session() : opened;
    };
    return TransportDetailPage::push(
        shell, partnerFreightDetailSetup(std::move(session), row, std::move(role), firstDay, lastDay));
}
