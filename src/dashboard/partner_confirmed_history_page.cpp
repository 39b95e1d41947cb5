#include "dashboard/partner_confirmed_history_page.h"

#include "app/pages.h"
#include "dashboard/partner_freight_detail.h"
#include "texts/confirmed_history_texts.h"

PartnerConfirmedHistoryPage::PartnerConfirmedHistoryPage(QObject *parent)
    : ShellScreen(parent)
    , m_history(new TransportHistoryPage(this))
{
}

void PartnerConfirmedHistoryPage::shellAttached()
{
    emit textsChanged();
    start();
}

void PartnerConfirmedHistoryPage::sessionReplaced()
{
    emit textsChanged();
    if (m_started)
        configure();
}

QString PartnerConfirmedHistoryPage::roleLabel() const
{
    return ConfirmedHistoryTexts(language()).label();
}

QStringList PartnerConfirmedHistoryPage::roleTexts() const
{
    const ConfirmedHistoryTexts texts(language());
    QStringList out;
    for (const QString &value : roleValues())
        out.append(texts.role(value));
    return out;
}

void PartnerConfirmedHistoryPage::chooseRole(const QString &role)
{
    if (role == m_role || !roleValues().contains(role))
        return;
    m_role = role;
    emit roleChanged();
    if (m_started)
        configure();
}

void PartnerConfirmedHistoryPage::chooseRoleAt(int index)
{
    chooseRole(roleValues().value(index));
}

void PartnerConfirmedHistoryPage::start()
{
    if (m_started || !isComplete() || !shell())
        return;
    m_started = true;
    configure();
}

void PartnerConfirmedHistoryPage::configure()
{
    if (shell())
        m_history->configure(setup(shell()->session()));
}

TransportHistoryPage::Setup PartnerConfirmedHistoryPage::setup(const SessionMap &session)
{
    TransportHistoryPage::Setup setup;
    setup.session = session;
    setup.monthView = false;
    // No dates: the history's own period, from the same day three months back to tomorrow.
    const QString role = m_role;
    setup.loader = [session, role](QString firstDay, QString lastDay) {
        return readPartnerFreight(session, std::move(firstDay), std::move(lastDay), role);
    };
    setup.opener = [self = QPointer<PartnerConfirmedHistoryPage>(this)](const Row &row) {
        if (self)
            self->open(row);
    };
    // Another role reads the list again for the same dates.
    setup.reloadKey = role;
    setup.initialStatus = QStringLiteral("F");
    setup.exportWord = QStringLiteral("history");
    if (shell())
        setup.exportTitle = shell()->titleOf(int(Page::ConfirmedHistory));
    setup.notify = [shell = QPointer<PartnerShell>(shell())](const QString &text) {
        if (shell)
            shell->notify(text);
    };
    return setup;
}

void PartnerConfirmedHistoryPage::open(const Row &row)
{
    // The detail reads the freight in the period the list shows now, and keeps the role of this moment.
    openPartnerFreightDetail(shell(), row, m_role, QDate::fromString(m_history->firstDay(), Qt::ISODate),
                             QDate::fromString(m_history->lastDay(), Qt::ISODate));
}

QObject *PartnerConfirmedHistoryPage::listState() const
{
    return m_history;
}

void PartnerConfirmedHistoryPage::readAgain()
{
    m_history->reload();
}
