#include "requests/partner_list.h"

#include "app/pages.h"
#include "requests/assigned_row.h"
#include "service/partner_backend.h"
#include "transports/transport_detail_page.h"

#include <QDateTime>

namespace {

QCoro::Task<Rows> readAgenda(SessionMap session, QString view, QString firstDay, QString lastDay)
{
    PartnerBackend backend = PartnerBackend::factory(session);
    Rows rows = co_await backend.agenda(std::move(firstDay), std::move(lastDay), std::move(view));
    for (Row &row : rows)
        row = assignedRow(row);
    co_return rows;
}

QCoro::Task<std::pair<Row, QList<Row>>> rowAndNoFiles(Row row)
{
    co_return std::pair<Row, QList<Row>> {std::move(row), {}};
}

} // namespace

PartnerList::PartnerList(QObject *parent)
    : ShellScreen(parent)
    , m_history(new TransportHistoryPage(this))
{
    const QDateTime now = QDateTime::currentDateTime();
    m_from = now.addDays(-30).date();
    m_to = now.addDays(90).date();
}

void PartnerList::sessionReplaced()
{
    if (shell())
        m_history->configure(setup(shell()->session()));
}

void PartnerList::setMode(const QString &mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    emit modeChanged();
}

void PartnerList::start()
{
    if (m_started || !isComplete() || !shell())
        return;
    m_started = true;
    m_history->configure(setup(shell()->session()));
}

TransportHistoryPage::Setup PartnerList::setup(const SessionMap &session)
{
    TransportHistoryPage::Setup setup;
    setup.session = session;
    setup.monthView = m_mode == u"agendados";
    if (!setup.monthView) {
        setup.firstDay = m_from;
        setup.lastDay = m_to;
    }
    const QString view = m_mode;
    setup.loader = [session, view](QString firstDay, QString lastDay) {
        return readAgenda(session, view, std::move(firstDay), std::move(lastDay));
    };
    setup.opener = [self = QPointer<PartnerList>(this)](const Row &row) {
        if (self)
            self->open(row);
    };
    setup.exportWord = setup.monthView ? QStringLiteral("scheduled") : QStringLiteral("assigned");
    if (shell())
        setup.exportTitle = shell()->titleOf(int(setup.monthView ? Page::Scheduled : Page::Assigned));
    setup.notify = [shell = QPointer<PartnerShell>(shell())](const QString &text) {
        if (shell)
            shell->notify(text);
    };
    return setup;
}

void PartnerList::open(const Row &row)
{
    if (!shell())
        return;
    // The detail shows the row itself: no call, and neither invoice nor attachments.
    TransportDetailPage::Setup detail;
    detail.transport = row.value(u"Agenda");
    detail.loader = [shaped = assignedRow(row)]() -> QCoro::Task<std::pair<Row, QList<Row>>> {
        return rowAndNoFiles(shaped);
    };
    detail.invoiceField = QStringLiteral("Documento_Cliente");
    TransportDetailPage::push(shell(), std::move(detail));
}

QObject *PartnerList::listState() const
{
    return m_history;
}

void PartnerList::readAgain()
{
    m_history->reload();
}
