// Journeys of the home page against the local service: the figures of the default 30 days against the
// service's own data, a new period and a failed read, F5 and the confirmed requests, and each role's
// freight list with its details, attachments and invoice, also for a freight outside the home page's
// period.

#include "app/app.h"
#include "app/app_window.h"
#include "app/partner_shell.h"
#include "core/failures.h"
#include "core/readers.h"
#include "dashboard/partner_dashboard.h"
#include "dashboard/partner_freight_history.h"
#include "journey_fixture.h"
#include "service/partner_backend.h"
#include "texts/navigation_texts.h"
#include "texts/partner_dashboard_texts.h"
#include "transports/client_service.h"
#include "transports/transport_detail_page.h"
#include "transports/transport_history_page.h"

#include <QQuickItem>
#include <QScopeGuard>
#include <QSet>
#include <QTest>

namespace {

// The local service logs list reads and detail reads alike under this action, so a count taken
// after clearLog() covers both. Opening a list and then one freight gives 2 entries, and only the
// detail's entry carries "Agenda".
const QString historyAction = QStringLiteral("Trans.Partner.History");
const QString requestsAction = QStringLiteral("Trans.Partner.Requests");
// Stands in a figure's place while nothing has been read for it, so it differs from "0", which is
// a figure read and counted.
const QString dash = QStringLiteral("—");
// These codes serve twice: as the "Tipo_Entidade" value of a read and as the section part of the
// page's object names, such as "dashboard-F-pending".
const QStringList freightRoles {QStringLiteral("F"), QStringLiteral("C")};
// The order matters to newPeriodShowsDashesUntilRead, which saves the figures in this order and
// compares them again by index.
const QStringList requestKeys {QStringLiteral("waiting"), QStringLiteral("registered"),
                               QStringLiteral("rejected")};

// Reads a flag of a service row. Blanks around the text and its case don't count, so " TRUE " is
// true, while "0", an empty text and any other word are false.
bool trueFlag(const QString &text)
{
    const QString t = text.trimmed().toLower();
    return t == u"1" || t == u"true";
}

// The freight figures counted here from the local service's rows, by the words that service describes a
// transport's state with (Portuguese and English; anything else is unidentified).
struct FreightTally
{
    // Counts each freight number once, under the first row that bears it, and puts it in exactly
    // one of the four counters. Rows without a number count nowhere. The count is made from the
    // raw rows, apart from the dashboard's own code, so the two can be compared.
    explicit FreightTally(const Rows &rows)
    {
        // The words are held in lower case because a row's description is trimmed and lowered
        // before the lookup. An entry with a capital letter would match nothing.
        static const QSet<QString> cancelledWords {"anulado", "cancelado", "cancelled"};
        static const QSet<QString> completedWords {"finalizado", "concluído", "concluido", "completed"};
        static const QSet<QString> pendingWords {"confirmado",  "confirmed",  "em planeamento", "planeado",
                                                 "in planning", "pendente",   "pending",        "em curso",
                                                 "em execução", "in progress"};
        QSet<QString> seen;
        for (const Row &row : rows) {
            const QString number = row.value(u"Agenda");
            // The number is recorded before the state is looked at, so a second row of the same
            // freight is skipped even when its state differs from the first.
            if (number.isEmpty() || seen.contains(number))
                continue;
            seen.insert(number);
            const QString word = row.value(u"Estado_Descricao").trimmed().toLower();
            // The order of these branches is the rule. Cancellation wins over everything: code "F"
            // with the description "Anulado" and flag "0" counts as cancelled. Next, code "F" wins
            // over the description, so "F" with "Em curso" counts as completed, not pending.
            if (trueFlag(row.value(u"Anulado")) || cancelledWords.contains(word))
                ++cancelled;
            else if (row.value(u"Estado") == u"F" || completedWords.contains(word))
                ++completed;
            else if (pendingWords.contains(word))
                ++pending;
            else
                ++unknown;
        }
    }
    // The constructor only increments, so these zeros are the starting values it relies on.
    int pending = 0, completed = 0, cancelled = 0, unknown = 0;
};

// The request figures counted here: sent requests, neither drafts nor cancelled.
struct RequestTally
{
    // Counts each request number once, by its first row, as rejected, registered or waiting. A
    // request with no flag set but "Agenda" 57 is no draft and counts as registered; with only
    // "Marcado" set and no agenda it counts as waiting.
    explicit RequestTally(const Rows &rows)
    {
        QSet<QString> seen;
        for (const Row &row : rows) {
            const QString number = row.value(u"Pedido");
            if (number.isEmpty() || seen.contains(number))
                continue;
            seen.insert(number);
            // The number is already in the seen set here, so a cancelled first row also keeps
            // later rows of the same request out of the count.
            if (trueFlag(row.value(u"Anulado")) || trueFlag(row.value(u"Cancelado")))
                continue;
            const bool sent = trueFlag(row.value(u"Marcado"));
            const bool validated = trueFlag(row.value(u"Validado"));
            const bool rejected = trueFlag(row.value(u"Rejeitado"));
            // toInt() gives 0 for empty or non-numeric text, which the lines below read as no
            // freight yet.
            const int agenda = row.value(u"Agenda").trimmed().toInt();
            if (!sent && !validated && !rejected && agenda == 0)
                continue; // a draft
            // The local flag hides the counter of the same name, hence this->. Rejection is asked
            // first, so a request both validated and rejected counts as rejected.
            if (rejected)
                ++this->rejected;
            else if (validated || agenda >= 1)
                ++registered;
            else
                ++waiting;
        }
    }
    int waiting = 0, registered = 0, rejected = 0;
};

// A freight of the level-7 partner in a role whose loading day lies in [from, to], with an invoice and an
// attachment the file server's rules accept; its row, its loading day and that attachment's address.
struct ServiceFreight
{
    // The row as the history read gave it. The attachment below is likewise the service's own
    // text, so it can be matched against the file list of the opened detail.
    Row row;
    QDate loading;
    QString attachment;
};

// Reads the role's history for the period, then the documents of one freight after another, and
// stops at the first that has both an invoice and an accepted attachment. Gives nullopt when none
// has. Its reads go through the same service as the page's, so callers clear the log after it and
// before counting what the page reads.
std::optional<ServiceFreight> freightWithInvoice(const SessionMap &session, const QString &role, QDate from,
                                                 QDate to)
{
    PartnerBackend backend(session);
    const Rows rows = Journey::wait(backend.history(isoDate(from), isoDate(to), role));
    for (const Row &row : rows) {
        // The first part of the reading is the invoice's number as text, where zero or less means
        // no invoice; the second is the list of attachments.
        const auto [document, files] = Journey::wait(backend.documents(row.value(u"Agenda"), role));
        if (integerReading(document) <= 0)
            continue;
        for (const Row &f : files) {
            try {
                // Called for its check alone: it throws Failure for an address that is not
                // accepted, and the empty handler then lets the loop try the next attachment.
                attachmentUri(f.value(u"URL"));
                // The first ten characters of the loading time are its yyyy-MM-dd part, which is
                // what Qt::ISODate needs for a plain day.
                return ServiceFreight {
                    row, QDate::fromString(row.value(u"Data_Origem").left(10), Qt::ISODate), f.value(u"URL")};
            } catch (const Failure &) {
            }
        }
    }
    return std::nullopt;
}

// Waits until nothing slides in the shell's stack (a click during a push transition lands beside).
void waitForStack(AppWindowDriver &ui)
{
    // The item is looked up anew at each try, and the null test comes first because the view may
    // not be there yet. A timeout records the failure and leaves only this helper, so the caller
    // goes on.
    QTRY_VERIFY(ui.item(QStringLiteral("partner-shell-view"))
                && !ui.item(QStringLiteral("partner-shell-view"))->property("busy").toBool());
}

} // namespace

// Each test makes its own window driver and signs in as the level-7 user, so a test doesn't build
// on the page another one left open. The expected values come from the local service, read through
// a PartnerBackend with the same session, and from its log of received requests. Tests that count
// requests clear that log just before the step they measure.
class DashboardJourneys : public JourneyFixture
{
    Q_OBJECT

private slots:
    void figuresOfTheDefaultPeriod();
    void newPeriodShowsDashesUntilRead();
    // Qt Test runs a slot named after a test with "_data" first, then the test once for each row
    // it added. The names must stay paired.
    void failedReadKeepsItsSection_data();
    void failedReadKeepsItsSection();
    void keysAndConfirmedRequests();
    void boxesLayout_data();
    void boxesLayout();
    void freightToInvoice_data();
    void freightToInvoice();
    void detailOutsideThePeriod();
    void completedFigureIsItsList_data();
    void completedFigureIsItsList();

private:
    // The home page's screen once its first refresh is over.
    PartnerDashboard *loadedDashboard(AppWindowDriver &ui);
    // The texts the page shows for a section ("F", "C" or "requests"): figures and lines by key.
    static QString shown(AppWindowDriver &ui, const QString &section, const QString &key);
    // Answers the open range dialog with a period, as the partner's choice would.
    void answerRange(AppWindowDriver &ui, QDate first, QDate last);
    // Opens the freight list of a role from its view button; gives its history screen once read.
    TransportHistoryPage *openList(AppWindowDriver &ui, const QString &role);
    // Narrows the open list to one freight number and opens its detail.
    TransportDetailPage *openDetail(AppWindowDriver &ui, TransportHistoryPage *list, const QString &agenda);
};

// Gives null when the page or its screen isn't found, so callers check the result before using it.
PartnerDashboard *DashboardJourneys::loadedDashboard(AppWindowDriver &ui)
{
    QQuickItem *page = nullptr;
    // On failure the QTRY macros leave with a plain return, which a function that returns a value
    // can't contain. The lambda takes that return; the code after it still runs and has to cope
    // with a null page.
    [&] { QTRY_VERIFY((page = ui.item(QStringLiteral("partner-page-0")))); }();
    auto *dashboard = page ? page->findChild<PartnerDashboard *>() : nullptr;
    if (!dashboard)
        return nullptr;
    // An idle screen may simply not have begun its first refresh, so the requests' read time is
    // awaited as well. That time is set by a good read, which is why a test whose first requests
    // read fails can't use this helper.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(!dashboard->busy() && dashboard->requestsSection().time, 15000); }();
    return dashboard;
}

// Figures and text lines are named differently: for section "F", "pending" is read from
// "dashboard-F-pending-value", while "updated" falls through to "dashboard-F-updated".
QString DashboardJourneys::shown(AppWindowDriver &ui, const QString &section, const QString &key)
{
    const QString name = QStringLiteral("dashboard-%1-%2").arg(section, key);
    // A box's figure is its value label; a line hidden while empty reads as "".
    if (QObject *item = ui.item(name + QStringLiteral("-value")))
        return item->property("text").toString();
    return ui.text(name);
}

// The dialog must already have been asked for by a click. The period goes in through the dialog's
// own "picked", so the page handles it as a choice made on the calendar, and the days may come in
// either order.
void DashboardJourneys::answerRange(AppWindowDriver &ui, QDate first, QDate last)
{
    QObject *dialog = ui.window()->findChild<QObject *>(QStringLiteral("dashboard-range-dialog"));
    QVERIFY(dialog);
    // A popup is "opened" only when its entry transition is over, so the answer isn't given to a
    // dialog still on its way in.
    QTRY_VERIFY(dialog->property("opened").toBool());
    QCOMPARE(dialog->property("minimumDate").toString(), QStringLiteral("2000-01-01"));
    QCOMPARE(dialog->property("maximumDate").toString(), QStringLiteral("2100-12-31"));
    // The method is found by name and argument types at run time, so both days are passed as
    // QString in ISO form.
    QMetaObject::invokeMethod(dialog, "picked", Q_ARG(QString, isoDate(first)),
                              Q_ARG(QString, isoDate(last)));
    QMetaObject::invokeMethod(dialog, "close");
    // "visible" stays true during the exit transition, and a modal dialog still closing would take
    // the next click. Waiting for "opened" to turn false would end too early.
    QTRY_VERIFY(!dialog->property("visible").toBool());
}

// Gives null as soon as the button, the pushed page or its screen is missing. On success the
// list's first read is over and the stack is at rest, so the caller can click in it straight away.
TransportHistoryPage *DashboardJourneys::openList(AppWindowDriver &ui, const QString &role)
{
    const QString button = QStringLiteral("dashboard-%1-view").arg(role);
    [&] { QTRY_VERIFY(ui.item(button)); }();
    if (!ui.click(button))
        return nullptr;
    QQuickItem *item = nullptr;
    [&] { QTRY_VERIFY((item = ui.item(QStringLiteral("dashboard-history-") + role))); }();
    // The pushed page exists before it has finished sliding in, so finding the item isn't enough
    // for the clicks that follow.
    waitForStack(ui);
    auto *screen = item ? item->property("screen").value<PartnerFreightHistory *>() : nullptr;
    TransportHistoryPage *history = screen ? screen->history() : nullptr;
    if (!history)
        return nullptr;
    [&] { QTRY_COMPARE_WITH_TIMEOUT(history->loadState(), Loading::Loaded, 15000); }();
    return history;
}

// Once the filter leaves a single row, row 0 must be the wanted freight, whatever the list's
// order. The detail is given back as soon as it stands still, perhaps before its data is read, so
// callers wait for its load state or for something it shows.
TransportDetailPage *DashboardJourneys::openDetail(AppWindowDriver &ui, TransportHistoryPage *list,
                                                   const QString &agenda)
{
    showAllFilters(ui);
    [&] { QVERIFY(ui.type(QStringLiteral("history-os"), agenda)); }();
    [&] { QTRY_COMPARE(list->rows()->rowCount(), 1); }();
    // The row itself is clicked here. Before the count has come down to 1, "history-row-0" could
    // be a different freight.
    [&] { QVERIFY(ui.click(QStringLiteral("history-row-0"))); }();
    QQuickItem *detail = nullptr;
    [&] { QTRY_VERIFY((detail = ui.item(QStringLiteral("transport-detail")))); }();
    waitForStack(ui);
    return detail ? detail->property("screen").value<TransportDetailPage *>() : nullptr;
}

void DashboardJourneys::figuresOfTheDefaultPeriod()
{
    AppWindowDriver ui;
    // Cleared before signing in, because the home page starts its first refresh by itself and
    // those reads are the ones counted below.
    m_service->clearLog();
    signInAs(ui, LocalService::level7User());
    PartnerDashboard *dashboard = loadedDashboard(ui);
    QVERIFY(dashboard);
    const SessionMap session = ui.app()->session();

    // The 30 days up to today, for both roles, read at the same time as the requests.
    const QDate today = QDate::currentDate();
    // Both ends belong to the period: today and the 29 days before it make 30.
    const QDate first = today.addDays(-29);
    // The log is copied here, before the PartnerBackend reads further down add history entries of
    // their own.
    const QList<TextMap> reads = m_service->parametersOf(historyAction);
    QCOMPARE(reads.size(), 2);
    // The two roles are read at the same time and may arrive in either order, so they are compared
    // as a set. Together with the count of 2 this shows one read for each role.
    QSet<QString> roles;
    for (const TextMap &read : reads) {
        QCOMPARE(read.value(u"Data_Inicio"), isoDate(first));
        QCOMPARE(read.value(u"Data_Fim"), isoDate(today));
        QVERIFY(!read.contains(u"Agenda"));
        roles.insert(read.value(u"Tipo_Entidade"));
    }
    QCOMPARE(roles, (QSet<QString> {QStringLiteral("F"), QStringLiteral("C")}));
    QCOMPARE(m_service->parametersOf(requestsAction).size(), 1);
    QCOMPARE(ui.text(QStringLiteral("dashboard-period")),
             isoDate(first) + QStringLiteral(" — ") + isoDate(today));
    QCOMPARE(ui.text(QStringLiteral("dashboard-name")), session.value(u"Name"));

    // The figures equal the service's world for that period, counted here.
    const PartnerDashboardTexts texts(QStringLiteral("PT"));
    // Summed over both roles so that the comparisons can't succeed merely because the service had
    // nothing to count.
    int freight = 0;
    for (const QString &role : freightRoles) {
        PartnerBackend backend(session);
        // Asks for the same days and role as the page did, then counts the rows here.
        const FreightTally tally(Journey::wait(backend.history(isoDate(first), isoDate(today), role)));
        freight += tally.pending + tally.completed;
        QCOMPARE(shown(ui, role, QStringLiteral("pending")), QString::number(tally.pending));
        QCOMPARE(shown(ui, role, QStringLiteral("completed")), QString::number(tally.completed));
        // A count of zero hides the line altogether, so the expected text is then empty. A count
        // of 3 gives the label followed by ": 3". The line for unidentified freight follows the
        // same rule.
        QCOMPARE(shown(ui, role, QStringLiteral("cancelled")),
                 tally.cancelled ? texts.text(u"cancelled") + QStringLiteral(": %1").arg(tally.cancelled)
                                 : QString());
        QCOMPARE(shown(ui, role, QStringLiteral("unknown")),
                 tally.unknown ? texts.text(u"unknown") + QStringLiteral(": %1").arg(tally.unknown)
                               : QString());
        QCOMPARE(shown(ui, role, QStringLiteral("warning")), QString());
        // Only the day is compared; the time of day after it depends on when the read ended.
        QVERIFY(shown(ui, role, QStringLiteral("updated"))
                    .startsWith(QStringLiteral("Atualizado: ") + isoDate(today)));
    }
    QVERIFY2(freight > 0, "the local service has freight in the last 30 days");

    PartnerBackend backend(session);
    const RequestTally requests(Journey::wait(backend.requests()));
    QVERIFY(requests.waiting + requests.registered + requests.rejected > 0);
    QCOMPARE(shown(ui, QStringLiteral("requests"), QStringLiteral("waiting")),
             QString::number(requests.waiting));
    QCOMPARE(shown(ui, QStringLiteral("requests"), QStringLiteral("registered")),
             QString::number(requests.registered));
    QCOMPARE(shown(ui, QStringLiteral("requests"), QStringLiteral("rejected")),
             QString::number(requests.rejected));
    QCOMPARE(shown(ui, QStringLiteral("requests"), QStringLiteral("warning")), QString());
}

void DashboardJourneys::newPeriodShowsDashesUntilRead()
{
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    PartnerDashboard *dashboard = loadedDashboard(ui);
    QVERIFY(dashboard);
    // Requests don't depend on the freight period. Their figures are kept to show that a new
    // period leaves them standing.
    QStringList requestFigures;
    for (const QString &key : requestKeys)
        requestFigures.append(shown(ui, QStringLiteral("requests"), key));
    QVERIFY(!requestFigures.contains(dash));

    // The freight of the new period is held back by the service for a while.
    m_service->clearLog();
    // The delay opens a stretch of time in which the page has the new period but not its freight.
    // It is set before the dialog is answered, because the reads go out on the answer.
    m_service->delayReplies(historyAction, 1500, 0, 2);
    // Four months back plus 20 days ends roughly 100 days ago, well before the default period
    // begins 29 days ago, so the two periods share no day.
    const QDate first = QDate::currentDate().addMonths(-4);
    const QDate last = first.addDays(20);
    QVERIFY(ui.click(QStringLiteral("dashboard-period")));
    answerRange(ui, last, first); // a range answered either way round
    // The later day was handed over first, yet the page shows the earlier one first, and the reads
    // checked below carry the same order.
    QCOMPARE(ui.text(QStringLiteral("dashboard-period")),
             isoDate(first) + QStringLiteral(" — ") + isoDate(last));
    // From here to the dashes nothing waits: these checks have to run while the replies are still
    // held back.
    QVERIFY(dashboard->busy());
    QVERIFY(ui.shows(QStringLiteral("dashboard-progress")));
    QVERIFY(!ui.item(QStringLiteral("dashboard-refresh"))->isEnabled());
    for (const QString &role : freightRoles) {
        // The old figures must go at once, or they would stand under the new period as if they
        // belonged to it. The update time goes with them.
        QCOMPARE(shown(ui, role, QStringLiteral("pending")), dash);
        QCOMPARE(shown(ui, role, QStringLiteral("completed")), dash);
        QCOMPARE(shown(ui, role, QStringLiteral("updated")), QString());
    }
    for (qsizetype i = 0; i < requestKeys.size(); ++i)
        QCOMPARE(shown(ui, QStringLiteral("requests"), requestKeys.at(i)), requestFigures.at(i));

    // The reads of the new period come back: the figures are that period's.
    QTRY_VERIFY_WITH_TIMEOUT(!dashboard->busy(), 15000);
    QVERIFY(!ui.shows(QStringLiteral("dashboard-progress")));
    const QList<TextMap> reads = m_service->parametersOf(historyAction);
    // One read for each role. The log is taken before the tallies below read the same action.
    QCOMPARE(reads.size(), 2);
    for (const TextMap &read : reads) {
        QCOMPARE(read.value(u"Data_Inicio"), isoDate(first));
        QCOMPARE(read.value(u"Data_Fim"), isoDate(last));
    }
    PartnerBackend backend(ui.app()->session());
    for (const QString &role : freightRoles) {
        const FreightTally tally(Journey::wait(backend.history(isoDate(first), isoDate(last), role)));
        QCOMPARE(shown(ui, role, QStringLiteral("pending")), QString::number(tally.pending));
        QCOMPARE(shown(ui, role, QStringLiteral("completed")), QString::number(tally.completed));
    }
}

void DashboardJourneys::failedReadKeepsItsSection_data()
{
    QTest::addColumn<QString>("failing"); // "requests", or "freight": the first History read received
    QTest::addColumn<bool>("firstRead"); // the very first read fails (nothing shown before)
    QTest::newRow("requests") << "requests" << false;
    QTest::newRow("one freight read") << "freight" << false;
    // For a failing first read only the requests are covered. The test's branch for that case
    // makes the requests action fail without looking at the "failing" column.
    QTest::newRow("requests, first read") << "requests" << true;
}

void DashboardJourneys::failedReadKeepsItsSection()
{
    QFETCH(QString, failing);
    QFETCH(bool, firstRead);
    AppWindowDriver ui;
    // Has to be arranged before signing in, since the first refresh follows on its own.
    if (firstRead)
        m_service->failAction(requestsAction);
    signInAs(ui, LocalService::level7User());
    // The page is looked up here instead of through loadedDashboard(), which waits for a good
    // requests read that one of the cases doesn't have. The supplier section's time is awaited
    // instead, as the first freight reads succeed in every row.
    QQuickItem *page = nullptr;
    QTRY_VERIFY((page = ui.item(QStringLiteral("partner-page-0"))));
    PartnerDashboard *dashboard = page->findChild<PartnerDashboard *>();
    QVERIFY(dashboard);
    QTRY_VERIFY_WITH_TIMEOUT(!dashboard->busy() && dashboard->supplierSection().time, 15000);

    const QStringList sections {QStringLiteral("F"), QStringLiteral("C"), QStringLiteral("requests")};
    const PartnerDashboardTexts texts(QStringLiteral("PT"));
    if (firstRead) {
        // Nothing was ever read: dashes and the warning alone.
        for (const QString &key : requestKeys)
            QCOMPARE(shown(ui, QStringLiteral("requests"), key), dash);
        QCOMPARE(shown(ui, QStringLiteral("requests"), QStringLiteral("warning")),
                 texts.text(u"unavailable"));
        QCOMPARE(shown(ui, QStringLiteral("requests"), QStringLiteral("updated")), QString());
        // The failure stays in its own section: the supplier freight, read in the same refresh,
        // shows figures and no warning.
        QVERIFY(shown(ui, QStringLiteral("F"), QStringLiteral("warning")).isEmpty());
        QVERIFY(shown(ui, QStringLiteral("F"), QStringLiteral("pending")) != dash);
        return;
    }

    // What each section shows before the failing refresh.
    const QStringList keys {QStringLiteral("pending"),  QStringLiteral("completed"),
                            QStringLiteral("waiting"),  QStringLiteral("registered"),
                            QStringLiteral("rejected"), QStringLiteral("updated")};
    // Keyed by section and key joined, as in "Fpending". Keys a section doesn't use are stored
    // too; they only have to read the same afterwards.
    QHash<QString, QString> before;
    for (const QString &section : sections) {
        for (const QString &key : keys)
            before.insert(section + key, shown(ui, section, key));
    }

    m_service->clearLog();
    if (failing == u"requests")
        m_service->failAction(requestsAction);
    else
        m_service->failAction(historyAction); // the first History request received: its role fails
    QVERIFY(ui.click(QStringLiteral("dashboard-refresh")));
    QTRY_VERIFY(!dashboard->busy());
    // Which freight role fails isn't known beforehand, because both reads go out together. The log
    // tells: if its first entry has "C", the customer section must show the warning and the
    // supplier section must not.
    QString failed = QStringLiteral("requests");
    if (failing == u"freight") {
        const QList<TextMap> reads = m_service->parametersOf(historyAction);
        QCOMPARE(reads.size(), 2);
        failed = reads.first().value(u"Tipo_Entidade");
    }

    // Two sentences when older figures are still on show; the first read's failure has only the
    // first of them.
    const QString warning = texts.text(u"unavailable") + u' ' + texts.text(u"previous");
    for (const QString &section : sections) {
        QCOMPARE(shown(ui, section, QStringLiteral("warning")), section == failed ? warning : QString());
        // The other sections were read again successfully, so their update time may have moved on.
        // Only the absence of a warning is checked for them.
        if (section != failed)
            continue;
        // The failed section keeps its figures and the time of its last good read.
        for (const QString &key : keys)
            QCOMPARE(shown(ui, section, key), before.value(section + key));
    }
}

void DashboardJourneys::keysAndConfirmedRequests()
{
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    PartnerDashboard *dashboard = loadedDashboard(ui);
    QVERIFY(dashboard);

    // F5 reads the three sections again.
    m_service->clearLog();
    ui.key(Qt::Key_F5);
    // The screen is also idle before the key has taken effect, so the logged requests read is
    // needed to tell a finished refresh from one not yet begun.
    QTRY_VERIFY(!dashboard->busy() && m_service->parametersOf(requestsAction).size() == 1);
    QCOMPARE(m_service->parametersOf(historyAction).size(), 2);

    // While the role's list is pushed over the page, F5 is the list's.
    TransportHistoryPage *list = openList(ui, QStringLiteral("F"));
    QVERIFY(list);
    m_service->clearLog();
    ui.key(Qt::Key_F5);
    // One history read and no requests read mark this as the list's refresh. The home page's own
    // would give two and one.
    QTRY_COMPARE(m_service->parametersOf(historyAction).size(), 1);
    QTRY_COMPARE(list->loadState(), Loading::Loaded);
    QCOMPARE(m_service->parametersOf(requestsAction).size(), 0);
    ui.key(Qt::Key_Escape);
    QTRY_COMPARE(ui.shell()->depth(), 0);
    waitForStack(ui);

    // Tab goes down the page, every box that opens a list included; the last button, below the window's
    // height, is scrolled into view when it takes the focus, and Enter opens the confirmed requests.
    QQuickItem *refresh = nullptr;
    QTRY_VERIFY((refresh = ui.item(QStringLiteral("dashboard-refresh"))));
    // Gives the Tab walk a known starting point. The names below are in focus order, one Tab each,
    // so an added or moved control on the page changes this list.
    refresh->forceActiveFocus(Qt::TabFocusReason);
    for (const char *name : {"period", "F-pending", "F-completed", "F-view", "C-pending", "C-completed",
                             "C-view", "confirmed"}) {
        ui.key(Qt::Key_Tab);
        QQuickItem *item = ui.item(QStringLiteral("dashboard-") + QLatin1String(name));
        // The name is the failure message, so the report tells at which stop the walk went astray.
        QVERIFY2(item && item->hasActiveFocus(), name);
    }
    QQuickItem *confirmed = ui.item(QStringLiteral("dashboard-confirmed"));
    // Taken in window coordinates after the focus has moved. The whole button has to lie within
    // the window's height, not just its top edge.
    const QRectF onWindow = confirmed->mapRectToScene(QRectF(0, 0, confirmed->width(), confirmed->height()));
    QVERIFY(onWindow.top() >= 0 && onWindow.bottom() <= ui.window()->height());
    ui.key(Qt::Key_Return);
    QTRY_COMPARE(ui.shell()->page(), 10);
}

void DashboardJourneys::boxesLayout_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<bool>("oneLine"); // the request boxes
    // The page keeps 24 on each side: 600 leaves 552 for the boxes, 540 leaves 492.
    QTest::newRow("wide") << 1280 << true;
    // This width and the next lie on either side of the limit of 500: 552 keeps the boxes in one
    // line, 492 stacks them.
    QTest::newRow("narrow, 552 for the boxes") << 600 << true;
    QTest::newRow("narrow, 492 for the boxes") << 540 << false;
    // 380 less the two margins leaves 332 for the boxes.
    QTest::newRow("narrowest") << 380 << false;
}

// The freight boxes stand side by side, equally wide; the request boxes in one line of three equal boxes
// with gaps of 10 from 500 available on, else each on a line of its own, as wide as the page's column.
void DashboardJourneys::boxesLayout()
{
    QFETCH(int, windowWidth);
    QFETCH(bool, oneLine);
    AppWindowDriver ui(QSize(windowWidth, 860));
    signInAs(ui, LocalService::level7User());
    QVERIFY(loadedDashboard(ui));
    // Scene coordinates make boxes with different parents comparable. A missing box gives an empty
    // rectangle, which the width checks then reject.
    const auto box = [&](const QString &name) {
        QQuickItem *item = ui.item(QStringLiteral("dashboard-") + name);
        return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
    };
    const QRectF heading = box(QStringLiteral("requests-heading"));
    QVERIFY(heading.width() > 0);
    const qreal column = heading.width(); // the heading fills the page's column
    for (const QString &role : freightRoles) {
        const QRectF pending = box(role + QStringLiteral("-pending"));
        const QRectF completed = box(role + QStringLiteral("-completed"));
        QCOMPARE(pending.top(), completed.top());
        QVERIFY(qAbs(pending.width() - completed.width()) <= 1);
        // The gap of 10 may be off by one, since an odd width can't be split into two equal boxes
        // on whole pixels.
        QVERIFY(qAbs(completed.left() - pending.right() - 10) <= 1);
        QCOMPARE(completed.right(), heading.right());
    }
    const QRectF waiting = box(QStringLiteral("requests-waiting"));
    const QRectF registered = box(QStringLiteral("requests-registered"));
    const QRectF rejected = box(QStringLiteral("requests-rejected"));
    // The layout places boxes on whole pixels.
    const auto near = [](qreal a, qreal b) { return qAbs(a - b) <= 1; };
    for (const QRectF &r : {waiting, registered, rejected}) {
        // In one line the two gaps take 20: with a column of 552 each box is (552 - 20) / 3 =
        // 177.3 wide, met by 177 or 178. Stacked, each box is as wide as the column.
        QVERIFY2(near(r.width(), oneLine ? (column - 20) / 3 : column),
                 qPrintable(QString::number(r.width())));
        QVERIFY(r.height() > 40);
    }
    if (oneLine) {
        QCOMPARE(registered.top(), waiting.top());
        QCOMPARE(rejected.top(), waiting.top());
        QVERIFY(near(registered.left() - waiting.right(), 10));
        QVERIFY(near(rejected.right(), heading.right()));
    } else {
        QCOMPARE(registered.left(), waiting.left());
        QCOMPARE(registered.top() - waiting.bottom(), 10.0);
        QCOMPARE(rejected.top() - registered.bottom(), 10.0);
    }
}

void DashboardJourneys::freightToInvoice_data()
{
    QTest::addColumn<QString>("role");
    QTest::newRow("supplier") << "F";
    QTest::newRow("customer") << "C";
}

// A role's list, one freight's detail, one of its attachments and its invoice, each reaching the
// launcher, all asked for in the role of the list.
void DashboardJourneys::freightToInvoice()
{
    QFETCH(QString, role);
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    PartnerDashboard *dashboard = loadedDashboard(ui);
    QVERIFY(dashboard);
    // The freight is looked for in the dashboard's own period, because the list opened from the
    // page starts with those days and has to contain it.
    const QDate first = QDate::fromString(dashboard->firstDay(), Qt::ISODate);
    const QDate last = QDate::fromString(dashboard->lastDay(), Qt::ISODate);
    const std::optional<ServiceFreight> freight = freightWithInvoice(ui.app()->session(), role, first, last);
    QVERIFY2(freight, "the local service has an invoiced freight with an attachment in the last 30 days");
    const QString agenda = freight->row.value(u"Agenda");

    m_service->clearLog();
    TransportHistoryPage *list = openList(ui, role);
    QVERIFY(list);
    // The view button hands over the page's period and no state filter. The "completed" box opens
    // the same list with filter "F", as completedFigureIsItsList checks.
    QCOMPARE(list->firstDay(), dashboard->firstDay());
    QCOMPARE(list->lastDay(), dashboard->lastDay());
    QCOMPARE(list->statusFilter(), QString());
    // Comparing with a list of one role also proves that opening made a single history read.
    QCOMPARE(m_service->parameters(historyAction, QStringLiteral("Tipo_Entidade")), QStringList {role});
    const PartnerDashboardTexts texts(QStringLiteral("PT"));
    QCOMPARE(ui.text(QStringLiteral("top-bar-title")), texts.text(role == u"F" ? u"supplier" : u"customer"));

    TransportDetailPage *detail = openDetail(ui, list, agenda);
    QVERIFY(detail);
    // openDetail() doesn't wait for the data, so this is where the test waits for the detail to
    // offer its invoice.
    QTRY_VERIFY(ui.shows(QStringLiteral("transport-invoice-shortcut")));
    // Every way back along the list, the detail and its sheet is named "back", nothing else.
    const auto namedBack = [&](const QString &name) {
        const QQuickItem *button = ui.item(name);
        return button && button->property("tip").toString() == NavigationTexts::back(QStringLiteral("PT"));
    };
    QVERIFY(namedBack(QStringLiteral("transport-back")));
    const QList<TextMap> reads = m_service->parametersOf(historyAction);
    // The first entry is the list's read, the second the detail's, which adds the freight number
    // and keeps the list's period and role.
    QCOMPARE(reads.size(), 2);
    QCOMPARE(reads.last().value(u"Agenda"), agenda);
    QCOMPARE(reads.last().value(u"Tipo_Entidade"), role);
    QCOMPARE(reads.last().value(u"Data_Inicio"), dashboard->firstDay());
    QCOMPARE(reads.last().value(u"Data_Fim"), dashboard->lastDay());
    QCOMPARE(
        m_service->parameters(QStringLiteral("Trans.Partner.Documents"), QStringLiteral("Tipo_Entidade")),
        QStringList {role});

    QVERIFY(ui.click(QStringLiteral("transport-invoice-shortcut")));
    QTRY_COMPARE(m_launcher.opened.size(), 1);
    QCOMPARE(m_launcher.opened.constLast().scheme(), QStringLiteral("https"));
    QCOMPARE(m_service->parameters(QStringLiteral("Trans.Partner.Invoice"), QStringLiteral("Tipo_Entidade")),
             QStringList {role});
    QCOMPARE(m_service->parameters(QStringLiteral("Trans.Partner.Invoice"), QStringLiteral("Agenda")),
             QStringList {agenda});

    QVERIFY(ui.click(QStringLiteral("transport-files-shortcut")));
    QTRY_VERIFY(ui.popupOpen(QStringLiteral("transport-files-sheet")));
    QTRY_VERIFY(ui.shows(QStringLiteral("transport-file-0")));
    QVERIFY(namedBack(QStringLiteral("transport-files-close")));
    const QList<Row> &files = detail->files()->files();
    // The clickable entries are named by their position in the detail's file list, so the
    // attachment found earlier is located there by its address. It stays -1 when the address isn't
    // in the list.
    int good = -1;
    for (int i = 0; i < files.size() && good < 0; ++i) {
        if (files.at(i).value(u"URL") == freight->attachment)
            good = i;
    }
    QVERIFY(good >= 0);
    QVERIFY(ui.click(QStringLiteral("transport-file-%1").arg(good)));
    // The launcher keeps what it was given, in order: the invoice came first, so the attachment is
    // the second entry.
    QTRY_COMPARE(m_launcher.opened.size(), 2);
    QCOMPARE(m_launcher.opened.constLast().toString(), freight->attachment);
    QVERIFY(ui.click(QStringLiteral("transport-files-close")));
    // The sheet has slid away (until then it takes the clicks).
    QObject *sheet = ui.window()->findChild<QObject *>(QStringLiteral("transport-files-sheet"));
    QTRY_VERIFY(sheet && !sheet->property("visible").toBool());

    // Back to the list, then to the home page.
    QVERIFY(ui.click(QStringLiteral("transport-back")));
    // Depth counts the pages pushed over the home page: 2 with the detail open, 1 on the list, 0
    // at home.
    QTRY_COMPARE(ui.shell()->depth(), 1);
    waitForStack(ui);
    QVERIFY(namedBack(QStringLiteral("dashboard-history-back")));
    QVERIFY(ui.click(QStringLiteral("dashboard-history-back")));
    QTRY_COMPARE(ui.shell()->depth(), 0);
}

// A freight loaded months before the home page's period, reached by moving the list's first day: its
// detail is read within the list's period and opens.
void DashboardJourneys::detailOutsideThePeriod()
{
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    PartnerDashboard *dashboard = loadedDashboard(ui);
    QVERIFY(dashboard);
    const QDate today = QDate::currentDate();
    // From 200 to 60 days back, so the freight ends up before the home page's first day, 29 days
    // back, and can't be in the list as it opens.
    const std::optional<ServiceFreight> freight = freightWithInvoice(ui.app()->session(), QStringLiteral("F"),
                                                                     today.addDays(-200), today.addDays(-60));
    QVERIFY2(freight, "the local service has an invoiced freight two to six months back");
    const QString agenda = freight->row.value(u"Agenda");

    TransportHistoryPage *list = openList(ui, QStringLiteral("F"));
    QVERIFY(list);
    QVERIFY(ui.click(QStringLiteral("history-start")));
    answerDateDialog(ui, freight->loading);
    // The list still counts as loaded from its first read just after the answer. Waiting for the
    // new first day beforehand keeps the next line from succeeding on that older state.
    QTRY_COMPARE(list->firstDay(), isoDate(freight->loading));
    QTRY_COMPARE_WITH_TIMEOUT(list->loadState(), Loading::Loaded, 15000);

    m_service->clearLog();
    TransportDetailPage *detail = openDetail(ui, list, agenda);
    QVERIFY(detail);
    QTRY_COMPARE_WITH_TIMEOUT(detail->loadState(), Loading::Loaded, 15000);
    QVERIFY(!ui.shows(QStringLiteral("transport-read-error")));
    QCOMPARE(detail->row().value(u"Agenda"), agenda);
    const QList<TextMap> reads = m_service->parametersOf(historyAction);
    // The list was read before the log was cleared, so the one entry is the detail's.
    QCOMPARE(reads.size(), 1);
    QCOMPARE(reads.first().value(u"Agenda"), agenda);
    QCOMPARE(reads.first().value(u"Data_Inicio"), isoDate(freight->loading));
    // Only the first day was moved, so the period reaches from the loading day to the home page's
    // last day.
    QCOMPARE(reads.first().value(u"Data_Fim"), dashboard->lastDay());
}

void DashboardJourneys::completedFigureIsItsList_data()
{
    QTest::addColumn<QString>("estado");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("annulled");
    QTest::addColumn<bool>("completed"); // whether the freight counts as completed
    // The cancel flag wins over both the code and the description.
    QTest::newRow("code F, cancelled") << "F"
                                       << "Finalizado"
                                       << "1" << false;
    // The same with blanks and capitals around the flag, which must still be read as set.
    QTest::newRow("code F, cancelled with blanks") << "F"
                                                   << "Finalizado"
                                                   << " TRUE " << false;
    // The flag is clear here; the description alone is enough to take the freight out of the
    // completed ones.
    QTest::newRow("code F, described as cancelled") << "F"
                                                    << "Anulado"
                                                    << "0" << false;
    // With no sign of cancellation, code "F" outweighs a description that says the freight is
    // under way.
    QTest::newRow("code F, described as in progress") << "F"
                                                      << "Em curso"
                                                      << "0" << true;
    QTest::newRow("another code, described as completed") << "T"
                                                          << "Concluído"
                                                          << "0" << true;
    // With an empty code the description decides, in English as well as in Portuguese.
    QTest::newRow("no code, described as completed in English") << ""
                                                                << "Completed"
                                                                << "0" << true;
}

// A freight whose code, description and cancel flag disagree: the "completed" figure and the list that
// figure opens hold the same freight.
void DashboardJourneys::completedFigureIsItsList()
{
    QFETCH(QString, estado);
    QFETCH(QString, description);
    QFETCH(QString, annulled);
    QFETCH(bool, completed);
    const QString role = QStringLiteral("F");
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    PartnerDashboard *dashboard = loadedDashboard(ui);
    QVERIFY(dashboard);
    // The service may already hold completed freight in the period, so the test looks at the
    // change in the figure, not at its value alone.
    const QString figureBefore = shown(ui, role, QStringLiteral("completed"));

    // One freight of the period, not completed, takes the mixed state.
    PartnerBackend backend(ui.app()->session());
    const Rows rows = Journey::wait(backend.history(dashboard->firstDay(), dashboard->lastDay(), role));
    // An unfinished freight that isn't cancelled is taken, so giving it the mixed state changes
    // the figure by one or not at all.
    const auto chosen = std::find_if(rows.cbegin(), rows.cend(), [](const Row &row) {
        const QString code = row.value(u"Estado");
        return (code == u"C" || code == u"P" || code == u"E" || code == u"T")
            && !trueFlag(row.value(u"Anulado"));
    });
    QVERIFY2(chosen != rows.cend(), "the local service has unfinished freight in the last 30 days");
    const Row original = *chosen;
    const qint64 agenda = original.value(u"Agenda").toLongLong();
    QVERIFY(m_service->storeTransportState(agenda, estado, description, annulled));
    // Puts the old state back however the test ends, including the early return of a failed check.
    // It is declared after the values it captures by reference, so it runs before they are
    // destroyed.
    const auto restore = qScopeGuard([&] {
        m_service->storeTransportState(agenda, original.value(u"Estado"), original.value(u"Estado_Descricao"),
                                       original.value(u"Anulado"));
    });

    m_service->clearLog();
    QVERIFY(ui.click(QStringLiteral("dashboard-refresh")));
    // Both freight reads must have been answered first. Idle alone would also hold before the
    // click has started the refresh.
    QTRY_COMPARE(m_service->statusesOf(historyAction).size(), 2);
    QTRY_VERIFY(!dashboard->busy());
    const QString figure = shown(ui, role, QStringLiteral("completed"));
    // With 4 completed before, the figure must now be 5 for a row expected as completed and still
    // 4 for the others.
    QCOMPARE(figure.toInt(), figureBefore.toInt() + (completed ? 1 : 0));

    // Opens the list through the figure's own box, which sets the state filter, and not through
    // the view button that openList() uses.
    QVERIFY(ui.click(QStringLiteral("dashboard-F-completed")));
    QQuickItem *item = nullptr;
    QTRY_VERIFY((item = ui.item(QStringLiteral("dashboard-history-F"))));
    waitForStack(ui);
    auto *screen = item->property("screen").value<PartnerFreightHistory *>();
    QVERIFY(screen);
    TransportHistoryPage *list = screen->history();
    QTRY_COMPARE_WITH_TIMEOUT(list->loadState(), Loading::Loaded, 15000);
    QCOMPARE(list->statusFilter(), QStringLiteral("F"));
    // Compared as text with what the box shows, so the box and its list must agree for the whole
    // period and not just for the altered freight.
    QCOMPARE(QString::number(list->rows()->rowCount()), figure);
    bool listed = false;
    // The model's rows are the filtered ones, while loadedRows() holds all that were read.
    // sourceIndex() leads from a shown row to its place there; using i directly could pick a
    // freight the filter hides.
    for (int i = 0; i < list->rows()->rowCount(); ++i)
        listed = listed
            || list->loadedRows().at(list->rows()->sourceIndex(i)).value(u"Agenda")
                == QString::number(agenda);
    // Equal counts could still hide a swap of two freights, so the altered one is also looked for
    // by its number.
    QCOMPARE(listed, completed);
}

BALIMOR_TEST_CLASS(DashboardJourneys)
#include "journeys_dashboard.moc"
