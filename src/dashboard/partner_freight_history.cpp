#include "dashboard/partner_freight_history.h"

#include "dashboard/partner_counts.h"
#include "dashboard/partner_freight_detail.h"
#include "texts/navigation_texts.h"
#include "texts/partner_dashboard_texts.h"

PartnerFreightHistory *PartnerFreightHistory::push(PartnerShell *shell, const QString &role,
                                                   const QString &status, QDate firstDay, QDate lastDay)
{
    auto *screen = new PartnerFreightHistory(shell, role, status, firstDay, lastDay);
    shell->push(QStringLiteral("dashboard/PartnerFreightHistoryView.qml"),
                {{QStringLiteral("shell"), QVariant::fromValue(shell)},
                 {QStringLiteral("screen"), QVariant::fromValue(screen)}},
                screen);
    return screen;
}

PartnerFreightHistory::PartnerFreightHistory(PartnerShell *shell, QString role, QString status,
                                             QDate firstDay, QDate lastDay, QObject *parent)
    : QObject(parent)
    , m_shell(shell)
    , m_role(std::move(role))
    , m_status(std::move(status))
    , m_first(firstDay)
    , m_last(lastDay)
    , m_history(new TransportHistoryPage(this))
{
    // The "completed" figure and the list it opens agree: "F" holds exactly the freight it counted.
    m_history->setStatusOf(partnerFreightStatus);
    if (!m_shell)
        return;
    // A new session map (a language change) reaches the list, which reads again when the language
    // differs; the dates and filters the partner chose stay.
    connect(m_shell, &PartnerShell::sessionChanged, this, [this] {
        emit textsChanged();
        if (m_shell)
            m_history->configure(setup(m_shell->session()));
    });
    m_history->configure(setup(m_shell->session()));
}

QString PartnerFreightHistory::language() const
{
    return m_shell ? m_shell->language() : QStringLiteral("PT");
}

QString PartnerFreightHistory::title() const
{
    return PartnerDashboardTexts(language()).text(m_role == u"C" ? u"customer" : u"supplier");
}

QString PartnerFreightHistory::backText() const
{
    return NavigationTexts::back(language());
}

TransportHistoryPage::Setup PartnerFreightHistory::setup(const SessionMap &session)
{
    TransportHistoryPage::Setup setup;
    setup.session = session;
    setup.monthView = false;
    setup.firstDay = m_first;
    setup.lastDay = m_last;
    setup.loader = [session, role = m_role](QString firstDay, QString lastDay) {
        return readPartnerFreight(session, std::move(firstDay), std::move(lastDay), role);
    };
    setup.opener = [self = QPointer<PartnerFreightHistory>(this)](const Row &row) {
        if (self)
            self->open(row);
    };
    setup.reloadKey = m_role;
    setup.initialStatus = m_status;
    setup.exportWord = QStringLiteral("freight");
    setup.exportTitle = title();
    setup.notify = [shell = m_shell](const QString &text) {
        if (shell)
            shell->notify(text);
    };
    return setup;
}

void PartnerFreightHistory::open(const Row &row)
{
    if (!m_shell)
        return;
    // The detail reads the freight within the period the list shows now (the partner may have moved it).
    openPartnerFreightDetail(m_shell, row, m_role, QDate::fromString(m_history->firstDay(), Qt::ISODate),
                             QDate::fromString(m_history->lastDay(), Qt::ISODate));
}
