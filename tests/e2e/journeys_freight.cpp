// Journeys of the partner's freight lists: the assigned freight (page 1, a period with filters) and the
// scheduled transports (page 4, a month calendar), against the local service.

#include "app/partner_shell.h"
#include "core/readers.h"
#include "journey_fixture.h"
#include "requests/partner_list.h"
#include "texts/client_texts.h"
#include "texts/request_texts.h"
#include "transports/transport_history_page.h"

#include <QQuickItem>
#include <QTest>

namespace {

const QString agendaAction = QStringLiteral("Trans.Partner.Agenda");

} // namespace

class FreightJourneys : public JourneyFixture
{
    Q_OBJECT

private slots:
    void assignedListsThePeriod();
    void filtersNarrowWithoutCall();
    void dateButtonsReadThePeriodAgain();
    void monthView();
    void layouts_data();
    void layouts();
    void overtakenReplyNeverShows();
    void failedReadAndRetry();
    void rowOpensDetailWithoutCall();
    void largeWorldMonth();

private:
    // Opens a page of the freight lists and waits for its rows; gives its history screen.
    TransportHistoryPage *openList(AppWindowDriver &ui, int page);
    static int shownCount(TransportHistoryPage *history) { return history->rows()->rowCount(); }
};

TransportHistoryPage *FreightJourneys::openList(AppWindowDriver &ui, int page)
{
    ui.shell()->open(page);
    QQuickItem *item = nullptr;
    [&] { QTRY_VERIFY((item = ui.item(QStringLiteral("partner-list-%1").arg(page)))); }();
    auto *list = item ? item->findChild<PartnerList *>() : nullptr;
    if (!list)
        return nullptr;
    [&] { QTRY_COMPARE_WITH_TIMEOUT(list->history()->loadState(), Loading::Loaded, 15000); }();
    return list->history();
}

void FreightJourneys::assignedListsThePeriod()
{
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    m_service->clearLog();
    TransportHistoryPage *history = openList(ui, 1);
    QVERIFY(history);

    const QList<TextMap> calls = m_service->parametersOf(agendaAction);
    QCOMPARE(calls.size(), 1);
    const QDate today = QDate::currentDate();
    QCOMPARE(calls.first().value(u"Vista"), QStringLiteral("pedidos"));
    QCOMPARE(calls.first().value(u"Data_Inicio"), isoDate(today.addDays(-30)));
    QCOMPARE(calls.first().value(u"Data_Fim"), isoDate(today.addDays(90)));
    QCOMPARE(ui.text(QStringLiteral("history-start")).split(u'\n').last(), isoDate(today.addDays(-30)));

    const Rows &rows = history->loadedRows();
    QVERIFY(rows.size() > 0);
    QCOMPARE(shownCount(history), rows.size());
    for (const Row &row : rows) {
        QVERIFY(!row.contains(u"Documento_Cliente"));
        QVERIFY(row.contains(u"Cidade_Origem"));
        QVERIFY(row.contains(u"Chave"));
    }
    QTRY_VERIFY(ui.shows(QStringLiteral("history-row-0")));
}

void FreightJourneys::filtersNarrowWithoutCall()
{
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    TransportHistoryPage *history = openList(ui, 1);
    QVERIFY(history);
    m_service->clearLog();
    const Rows rows = history->loadedRows();
    QVERIFY(rows.size() > 2);
    const Row &target = rows.at(rows.size() / 2);

    showAllFilters(ui);
    QVERIFY(ui.type(QStringLiteral("history-os"), QStringLiteral("# ") + target.value(u"Agenda")));
    QTRY_VERIFY(shownCount(history) >= 1);
    QVERIFY(shownCount(history) < rows.size());
    QCOMPARE(history->rows()
                 ->data(history->rows()->index(0), TransportRowModel::AgendaRole)
                 .toString()
                 .contains(target.value(u"Agenda")),
             true);
    QVERIFY(ui.type(QStringLiteral("history-guide"), target.value(u"Guia_Transporte").toLower()));
    QTRY_COMPARE(shownCount(history), 1);
    QVERIFY(ui.type(QStringLiteral("history-guide"), QStringLiteral("no such document")));
    QTRY_COMPARE(shownCount(history), 0);
    QVERIFY(ui.shows(QStringLiteral("history-empty")));

    // Clear empties every field; the status choice narrows to one code.
    QVERIFY(ui.click(QStringLiteral("history-clear")));
    QTRY_COMPARE(shownCount(history), rows.size());
    QCOMPARE(ui.text(QStringLiteral("history-os")), QString());
    const QString code = target.value(u"Estado");
    const int expected = int(
        std::count_if(rows.begin(), rows.end(), [&](const Row &r) { return r.value(u"Estado") == code; }));
    QQuickItem *status = ui.item(history->statusIdentity());
    QVERIFY(status);
    const int codeIndex = int(history->statusCodes().indexOf(code)) + 1;
    QVERIFY(codeIndex > 0);
    QMetaObject::invokeMethod(status, "activated", Q_ARG(int, codeIndex));
    QTRY_COMPARE(shownCount(history), expected);
    QTRY_VERIFY(ui.item(QStringLiteral("status-%1-%2").arg(code).arg(history->statusTexts().size() - 1)));

    // The text search matches any value in lower case.
    QVERIFY(ui.click(QStringLiteral("history-clear")));
    QVERIFY(ui.type(QStringLiteral("history-search"), target.value(u"Nome_Origem").toUpper()));
    QTRY_VERIFY(shownCount(history) >= 1 && shownCount(history) < rows.size());
    QVERIFY(m_service->parametersOf(agendaAction).isEmpty());
}

void FreightJourneys::dateButtonsReadThePeriodAgain()
{
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    TransportHistoryPage *history = openList(ui, 1);
    QVERIFY(history);
    m_service->clearLog();
    const QDate first = QDate::fromString(history->firstDay(), Qt::ISODate);

    // The date buttons open the date dialog; its answer becomes the first or the last day.
    const auto answer = [&](const QString &button, const QDate &day) {
        QVERIFY(ui.click(button));
        answerDateDialog(ui, day);
    };
    const QDate next = first.addDays(1);
    answer(QStringLiteral("history-start"), next);
    QTRY_COMPARE(history->loadState(), Loading::Loaded);
    QTRY_COMPARE(m_service->parametersOf(agendaAction).size(), 1);
    QCOMPARE(m_service->parametersOf(agendaAction).first().value(u"Data_Inicio"), isoDate(next));
    QCOMPARE(history->firstDay(), isoDate(next));

    // A last day before the first day becomes the first day.
    answer(QStringLiteral("history-end"), next.addMonths(-1));
    QTRY_COMPARE(history->loadState(), Loading::Loaded);
    QTRY_COMPARE(m_service->parametersOf(agendaAction).size(), 2);
    QCOMPARE(m_service->parametersOf(agendaAction).last().value(u"Data_Fim"), isoDate(next));
    QCOMPARE(history->lastDay(), isoDate(next));
}

void FreightJourneys::monthView()
{
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    m_service->clearLog();
    TransportHistoryPage *history = openList(ui, 4);
    QVERIFY(history);
    const QDate today = QDate::currentDate();
    const QDate monthStart(today.year(), today.month(), 1);
    QList<TextMap> calls = m_service->parametersOf(agendaAction);
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().value(u"Vista"), QStringLiteral("agendados"));
    QCOMPARE(calls.first().value(u"Data_Inicio"), isoDate(monthStart));
    QCOMPARE(calls.first().value(u"Data_Fim"), isoDate(monthStart.addMonths(1).addDays(-1)));
    QCOMPARE(ui.text(QStringLiteral("history-period")),
             isoDate(monthStart) + QStringLiteral(" — ") + isoDate(monthStart.addMonths(1).addDays(-1)));

    // Moving the calendar reads the next month.
    QVERIFY(ui.click(QStringLiteral("month-grid-next")));
    QTRY_COMPARE(m_service->parametersOf(agendaAction).size(), 2);
    const QDate nextMonth = monthStart.addMonths(1);
    QCOMPARE(m_service->parametersOf(agendaAction).last().value(u"Data_Inicio"), isoDate(nextMonth));
    QTRY_COMPARE(history->loadState(), Loading::Loaded);
    const Rows rows = history->loadedRows();
    QVERIFY(!rows.isEmpty());

    // A day filters without a call (the service writes days with or without a time); "all" clears it.
    const QString day = rows.first().value(u"Data_Origem").left(10);
    const int onDay = int(std::count_if(
        rows.begin(), rows.end(), [&](const Row &r) { return r.value(u"Data_Origem").left(10) == day; }));
    QTRY_VERIFY(ui.click(QStringLiteral("month-grid-day-") + day));
    QTRY_COMPARE(shownCount(history), onDay);
    QCOMPARE(ui.text(QStringLiteral("history-period")), day);
    QVERIFY(ui.click(QStringLiteral("history-all")));
    QTRY_COMPARE(shownCount(history), rows.size());
    QCOMPARE(m_service->parametersOf(agendaAction).size(), 2);
}

void FreightJourneys::layouts_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("table");
    QTest::addColumn<QString>("calendar"); // month view: "beside", "above" or "button"
    QTest::newRow("period 700") << 1 << 700 << true << "";
    QTest::newRow("period 699") << 1 << 699 << false << "";
    QTest::newRow("month 780") << 4 << 780 << false << "beside";
    QTest::newRow("month 779") << 4 << 779 << true << "above";
    QTest::newRow("month 600") << 4 << 600 << false << "above";
}

void FreightJourneys::layouts()
{
    QFETCH(int, page);
    QFETCH(int, width);
    QFETCH(bool, table);
    QFETCH(QString, calendar);
    AppWindowDriver ui(QSize(width, 860));
    signInAs(ui, LocalService::level7User());
    TransportHistoryPage *history = openList(ui, page);
    QVERIFY(history);
    QTRY_VERIFY(ui.item(QStringLiteral("history-row-0")));
    QQuickItem *pageItem = ui.item(QStringLiteral("partner-list-%1").arg(page));
    QCOMPARE(pageItem->width(), qreal(width)); // narrow windows keep the menu in a drawer
    QQuickItem *row = ui.item(QStringLiteral("history-row-0"));
    // Table rows are two lines high (comfortable) and as wide as the columns; cards fill the list.
    if (table)
        QCOMPARE(row->height(), 54.0);
    QCOMPARE(ui.shows(QStringLiteral("history-view-0")), true);
    if (page == 1) {
        QCOMPARE(row->width() > pageItem->width(), table);
        return;
    }
    QQuickItem *card = ui.item(QStringLiteral("history-calendar-card"));
    QVERIFY(card);
    QCOMPARE(card->width() == 320, calendar == u"beside");
    QCOMPARE(card->height() == 400, calendar == u"above");
}

void FreightJourneys::overtakenReplyNeverShows()
{
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    TransportHistoryPage *history = openList(ui, 1);
    QVERIFY(history);
    const Rows whole = history->loadedRows();

    // The period of the first row alone is read slowly; a one-day period later overtakes it.
    m_service->delayAction(agendaAction, 2500);
    history->pick(false, history->firstDay()); // slow: one day
    QCOMPARE(history->loadState(), Loading::Pending);
    QVERIFY(ui.shows(QStringLiteral("history-progress")));
    QVERIFY(!ui.shows(QStringLiteral("history-filters")));
    const QString lastDay = isoDate(QDate::currentDate().addDays(90));
    history->pick(false, lastDay);
    QTRY_COMPARE(history->loadState(), Loading::Loaded);
    QTest::qWait(3000);
    QCOMPARE(history->lastDay(), lastDay);
    QCOMPARE(history->loadedRows().size(), whole.size());
    QCOMPARE(shownCount(history), whole.size());
}

void FreightJourneys::failedReadAndRetry()
{
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    m_service->failAction(agendaAction);
    ui.shell()->open(1);
    QTRY_VERIFY(ui.shows(QStringLiteral("history-read-error")));
    QCOMPARE(ui.text(QStringLiteral("history-read-error")), ClientTexts().text(u"readError"));
    QVERIFY(!ui.shows(QStringLiteral("history-filters")));
    QVERIFY(ui.click(QStringLiteral("history-retry")));
    QTRY_VERIFY(ui.shows(QStringLiteral("history-row-0")));
    QVERIFY(ui.shows(QStringLiteral("history-filters")));
}

void FreightJourneys::rowOpensDetailWithoutCall()
{
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    TransportHistoryPage *history = openList(ui, 1);
    QVERIFY(history);
    m_service->clearLog();
    QVERIFY(ui.click(QStringLiteral("history-view-0")));
    QTRY_COMPARE(ui.shell()->depth(), 1);
    QTRY_VERIFY(ui.shows(QStringLiteral("transport-detail")));
    QVERIFY(!ui.shows(QStringLiteral("transport-invoice-shortcut")));
    QVERIFY(ui.click(QStringLiteral("transport-back")));
    QTRY_COMPARE(ui.shell()->depth(), 0);
    QCOMPARE(history->loadState(), Loading::Loaded);
    QVERIFY(m_service->actions().isEmpty());
}

void FreightJourneys::largeWorldMonth()
{
    auto large = std::make_unique<LocalService>(true);
    QVERIFY(large->started());
    {
        AppWindowDriver ui;
        signInAs(ui, LocalService::level7User());
        TransportHistoryPage *history = openList(ui, 4);
        QVERIFY(history);
        const Rows rows = history->loadedRows();
        QVERIFY2(rows.size() > 500, qPrintable(QString::number(rows.size())));
        const QString day = rows.at(rows.size() / 2).value(u"Data_Origem").left(10);
        history->selectDay(day);
        QVERIFY(shownCount(history) > 0 && shownCount(history) < rows.size());
        QCOMPARE(large->parametersOf(agendaAction).size(), 1);
    }
    large.reset();
    // The other journeys talk to the normal world again.
    m_service = std::make_unique<LocalService>();
    QVERIFY(m_service->started());
}

BALIMOR_TEST_CLASS(FreightJourneys)
#include "journeys_freight.moc"
