#include "dashboard/partner_dashboard.h"

#include "core/readers.h"
#include "dashboard/partner_counts.h"
#include "dashboard/partner_freight_detail.h"
#include "dashboard/partner_freight_history.h"
#include "service/partner_backend.h"
#include "texts/client_texts.h"
#include "texts/partner_dashboard_texts.h"
#include "texts/request_texts.h"
#include "texts/shell_texts.h"

#include <QLocale>

namespace {

using Section = PartnerDashboard::Section;

// One read of a refresh: the new rows, or on any failure the section as it was, marked failed.
QCoro::Task<Section> readSection(std::function<QCoro::Task<Rows>()> read, Section previous)
{
    std::optional<Rows> rows;
    try {
        rows = co_await read();
    } catch (...) {
        // The section keeps its figures and says it could not be refreshed; never the failure's message.
    }
    if (!rows) {
        previous.failed = true;
        co_return previous;
    }
    co_return Section {std::move(rows), false, QDateTime::currentDateTime()};
}

QCoro::Task<Rows> readRequests(SessionMap session)
{
    PartnerBackend backend = PartnerBackend::factory(session);
    Rows rows = co_await backend.requests();
    co_return rows;
}

} // namespace

PartnerDashboard::Freshness PartnerDashboard::freshness(const Section &section, const QString &language)
{
    const PartnerDashboardTexts texts(language);
    Freshness lines;
    if (section.failed) {
        lines.warning = texts.text(u"unavailable");
        if (section.rows)
            lines.warning += u' ' + texts.text(u"previous");
    }
    if (section.time) {
        lines.updated = texts.text(u"updated") + QStringLiteral(": ") + isoDate(section.time->date()) + u' '
            + section.time->time().toString(QStringLiteral("HH:mm"));
    }
    return lines;
}

std::pair<QDate, QDate> PartnerDashboard::defaultPeriod(QDate today)
{
    return {today.addDays(-29), today};
}

PartnerDashboard::PartnerDashboard(QObject *parent)
    : ShellScreen(parent)
{
    std::tie(m_first, m_last) = defaultPeriod(QDate::currentDate());
}

void PartnerDashboard::shellAttached()
{
    emit textsChanged();
    start();
}

void PartnerDashboard::start()
{
    if (m_started || !isComplete() || !shell())
        return;
    m_started = true;
    const SessionMap session = shell()->session();
    m_lingua = session.value(u"Lingua");
    m_sessao = session.value(u"Sessao");
    refresh();
}

void PartnerDashboard::sessionReplaced()
{
    emit textsChanged();
    emit sectionsChanged(); // the lines are in the session's language
    if (!m_started || !shell())
        return;
    const SessionMap session = shell()->session();
    if (session.value(u"Lingua") == m_lingua && session.value(u"Sessao") == m_sessao)
        return;
    m_lingua = session.value(u"Lingua");
    m_sessao = session.value(u"Sessao");
    // Another language or session: nothing read before is shown.
    m_supplier = m_customer = m_requests = Section {};
    emit sectionsChanged();
    refresh();
}

QString PartnerDashboard::firstDay() const
{
    return isoDate(m_first);
}

QString PartnerDashboard::lastDay() const
{
    return isoDate(m_last);
}

QString PartnerDashboard::periodText() const
{
    return firstDay() + QStringLiteral(" — ") + lastDay();
}

QString PartnerDashboard::name() const
{
    return shell() ? shell()->session().value(u"Name") : QString();
}

QString PartnerDashboard::localeName() const
{
    return RequestTexts(language()).locale().name();
}

QVariantMap PartnerDashboard::texts() const
{
    const QString lang = language();
    const PartnerDashboardTexts dashboard(lang);
    QVariantMap texts;
    for (const char16_t *key : PartnerDashboardTexts::keys())
        texts.insert(QString::fromUtf16(key), dashboard.text(key));
    // The refresh button's tooltip names its key.
    texts.insert(QStringLiteral("refresh"),
                 ShellTexts(lang).withShortcut(RequestTexts(lang).text(u"refresh"), u"F5"));
    texts.insert(QStringLiteral("retry"), RequestTexts(lang).text(u"retry"));
    texts.insert(QStringLiteral("confirmed"), ClientTexts(lang).text(u"confirmed"));
    return texts;
}

QString PartnerDashboard::figure(const Section &section, int count) const
{
    if (!section.rows)
        return QStringLiteral("—");
    return RequestTexts(language()).locale().toString(count);
}

QVariantMap PartnerDashboard::freightSection(const Section &section) const
{
    const PartnerFreightCounts counts(section.rows.value_or(Rows {}));
    const PartnerDashboardTexts texts(language());
    const Freshness lines = freshness(section, language());
    const auto line = [&](const char16_t *key, int count) {
        return count > 0 ? texts.text(key) + QStringLiteral(": ") + figure(section, count) : QString();
    };
    return {
        {QStringLiteral("pending"), figure(section, counts.pending)},
        {QStringLiteral("completed"), figure(section, counts.completed)},
        {QStringLiteral("cancelled"), line(u"cancelled", counts.cancelled)},
        {QStringLiteral("unknown"), line(u"unknown", counts.unknown)},
        {QStringLiteral("warning"), lines.warning},
        {QStringLiteral("updated"), lines.updated},
    };
}

QVariantMap PartnerDashboard::requests() const
{
    const PartnerRequestCounts counts(m_requests.rows.value_or(Rows {}));
    const Freshness lines = freshness(m_requests, language());
    return {
        {QStringLiteral("waiting"), figure(m_requests, counts.waiting)},
        {QStringLiteral("registered"), figure(m_requests, counts.registered)},
        {QStringLiteral("rejected"), figure(m_requests, counts.rejected)},
        {QStringLiteral("warning"), lines.warning},
        {QStringLiteral("updated"), lines.updated},
    };
}

void PartnerDashboard::refresh()
{
    runRefresh();
}

QCoro::Task<> PartnerDashboard::runRefresh()
{
    if (!shell())
        co_return;
    const quint64 generation = ++m_generation;
    QPointer<PartnerDashboard> self(this);
    if (!m_busy) {
        m_busy = true;
        emit busyChanged();
    }
    const SessionMap session = shell()->session();
    const QString first = firstDay();
    const QString last = lastDay();
    // The three reads start at once (tasks run until their first wait when made) and are awaited together.
    QCoro::Task<Section> supplier = readSection(
        [session, first, last] { return readPartnerFreight(session, first, last, QStringLiteral("F")); },
        m_supplier);
    QCoro::Task<Section> customer = readSection(
        [session, first, last] { return readPartnerFreight(session, first, last, QStringLiteral("C")); },
        m_customer);
    QCoro::Task<Section> requests = readSection([session] { return readRequests(session); }, m_requests);
    Section newSupplier = co_await supplier;
    Section newCustomer = co_await customer;
    Section newRequests = co_await requests;
    // A closed page or a later refresh: these results are dropped.
    if (!self || generation != m_generation)
        co_return;
    m_supplier = std::move(newSupplier);
    m_customer = std::move(newCustomer);
    m_requests = std::move(newRequests);
    m_busy = false;
    emit sectionsChanged();
    emit busyChanged();
}

void PartnerDashboard::pick()
{
    emit pickRequested(firstDay(), lastDay());
}

void PartnerDashboard::setPeriod(const QString &firstDay, const QString &lastDay)
{
    QDate first = QDate::fromString(firstDay, Qt::ISODate);
    QDate last = QDate::fromString(lastDay, Qt::ISODate);
    if (!first.isValid() || !last.isValid())
        return;
    if (last < first)
        std::swap(first, last);
    m_first = first;
    m_last = last;
    emit periodChanged();
    // The freight figures belong to the old period; the requests do not depend on it.
    m_supplier = m_customer = Section {};
    emit sectionsChanged();
    refresh();
}

void PartnerDashboard::history(const QString &role, const QString &status)
{
    if (!shell() || (role != u"F" && role != u"C"))
        return;
    PartnerFreightHistory::push(shell(), role, status, m_first, m_last);
}

void PartnerDashboard::openConfirmed()
{
    if (shell())
        shell()->open(Page::ConfirmedRequests);
}

void PartnerDashboard::readAgain()
{
    // The new session's own start reads everything already (sessionReplaced).
    if (!m_busy)
        refresh();
}
