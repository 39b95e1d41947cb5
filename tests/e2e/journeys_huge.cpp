// Journeys of a big partner: the level-7 partner of the local service's huge world (ten years of freight,
// about 155,000 transports as carrier) reads its whole history on the confirmed history page, filters it,
// sorts it by a column and opens a freight; a reload started while a read runs wins; leaving the page
// while a worker reads leaves no trace of its rows; a reply past the deployment's bound fails with the
// screen's read error. The world is seeded once into a file of the build tree (about a minute) and read
// from it afterwards. This class runs on its own (tst_e2e_huge), so that the other journeys keep their time.

#include "app/pages.h"
#include "app/partner_shell.h"
#include "core/readers.h"
#include "dashboard/partner_confirmed_history_page.h"
#include "journey_fixture.h"
#include "texts/client_texts.h"
#include "texts/request_texts.h"
#include "transports/transport_filter_index.h"
#include "transports/transport_history_page.h"

#include <QPointer>
#include <QQuickItem>
#include <QTest>
#include <QThreadPool>

namespace {

const QString historyAction = QStringLiteral("Trans.Partner.History");

// Reading 150 MB and more takes a while on a loaded machine.
constexpr int longRead = 300000;

// The first day that takes in the whole of the huge world's ten years.
QDate tenYearsBack()
{
    return QDate::currentDate().addYears(-11);
}

// Whether every row's loading day lies in the period.
bool allWithin(const Rows &rows, QDate first, QDate last)
{
    for (const Row &row : rows) {
        const QDate day = QDate::fromString(row.value(u"Data_Origem").left(10), Qt::ISODate);
        if (!day.isValid() || day < first || day > last)
            return false;
    }
    return true;
}

} // namespace

class HugeWorldJourneys : public JourneyFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void wholeHistoryReadsFiltersSortsAndOpens();
    void reloadDuringReadWins();
    void leavingWhileReadingLeavesNoRows();
    void replyPastTheBoundFails();

private:
    // Signs in as the level-7 partner and opens the confirmed history; gives its list once read.
    TransportHistoryPage *openHistory(AppWindowDriver &ui);
    // Sets the first day through its button and the date dialog (the read starts; it is not awaited).
    void pickFirstDay(AppWindowDriver &ui, QDate day);
};

void HugeWorldJourneys::initTestCase()
{
    JourneyFixture::initTestCase();
    m_service
        = std::make_unique<LocalService>(LocalService::World::Huge, QStringLiteral(BALIMOR_HUGE_WORLD_FILE));
    QVERIFY(m_service->started());
}

void HugeWorldJourneys::cleanup()
{
    qunsetenv("BALIMOR_MAX_REPLY_BYTES");
    // No worker of one journey may still run into the next.
    QThreadPool::globalInstance()->waitForDone();
    JourneyFixture::cleanup();
}

TransportHistoryPage *HugeWorldJourneys::openHistory(AppWindowDriver &ui)
{
    TransportHistoryPage *history = nullptr;
    [&] {
        signInAs(ui, LocalService::level7User());
        ui.shell()->open(Page::ConfirmedHistory);
        QQuickItem *view = nullptr;
        QTRY_VERIFY((view = ui.item(QStringLiteral("transport-history"))));
        history = view->property("screen").value<TransportHistoryPage *>();
        QVERIFY(history);
        QTRY_COMPARE_WITH_TIMEOUT(history->loadState(), Loading::Loaded, longRead);
    }();
    return history;
}

void HugeWorldJourneys::pickFirstDay(AppWindowDriver &ui, QDate day)
{
    QVERIFY(ui.click(QStringLiteral("history-start")));
    answerDateDialog(ui, day);
}

void HugeWorldJourneys::wholeHistoryReadsFiltersSortsAndOpens()
{
    AppWindowDriver ui;
    TransportHistoryPage *history = openHistory(ui);
    QVERIFY(history);
    m_service->clearLog();

    pickFirstDay(ui, tenYearsBack());
    QTRY_COMPARE_WITH_TIMEOUT(history->loadState(), Loading::Loaded, longRead);
    // The whole period, in one reply well past the old ceiling of 32 MiB.
    QCOMPARE(m_service->replyBytesOf(historyAction).size(), 1);
    const qint64 bytes = m_service->replyBytesOf(historyAction).constFirst();
    const Rows &rows = history->loadedRows();
    QVERIFY2(rows.size() >= 150000, qPrintable(QString::number(rows.size())));
    QVERIFY2(bytes > 150'000'000, qPrintable(QString::number(bytes)));
    QCOMPARE(history->loadedCount(), int(rows.size()));
    QVERIFY(allWithin(rows, tenYearsBack(), QDate::currentDate().addDays(1)));

    // The completed freight, as the page opens; then a search over every value of every row.
    const QString query = QStringLiteral("porto");
    qsizetype completed = 0;
    qsizetype found = 0;
    for (const Row &row : rows) {
        if (row.value(u"Estado") != u"F")
            continue;
        ++completed;
        QStringList values;
        row.visit([&](const QString &, QStringView value) { values.append(value.toString()); });
        if (TransportFilterIndex::folded(values.join(u' ')).contains(query))
            ++found;
    }
    QVERIFY(completed > 0 && completed < rows.size());
    QCOMPARE(history->shownCount(), int(completed));
    QVERIFY(found > 0 && found < completed);
    QVERIFY(ui.type(QStringLiteral("history-search"), QStringLiteral("Porto")));
    QTRY_COMPARE(history->shownCount(), int(found));

    // Sorted by the transport number: ascending on the first click, descending on the second (the
    // service sends the latest loading days first, which is neither).
    const auto sortedBy = [history](int sign) {
        TransportRowModel *model = history->rows();
        for (int i = 1; i < model->rowCount(); ++i) {
            const qlonglong a = model->data(model->index(i - 1), TransportRowModel::AgendaRole).toLongLong();
            const qlonglong b = model->data(model->index(i), TransportRowModel::AgendaRole).toLongLong();
            if ((b - a) * sign < 0)
                return false;
        }
        return model->rowCount() > 1;
    };
    QVERIFY(!sortedBy(1));
    QVERIFY(ui.click(QStringLiteral("history-heading-transport")));
    QTRY_VERIFY_WITH_TIMEOUT(sortedBy(1), 30000);
    QCOMPARE(history->table()->direction(), TableOrder::Direction::Ascending);
    QVERIFY(ui.click(QStringLiteral("history-heading-transport")));
    QTRY_VERIFY_WITH_TIMEOUT(sortedBy(-1), 30000);
    QCOMPARE(history->table()->direction(), TableOrder::Direction::Descending);
    QCOMPARE(history->shownCount(), int(found));

    // The first freight opens with its detail, read by its number, and the list is still there after it.
    const QString first
        = history->rows()->data(history->rows()->index(0), TransportRowModel::AgendaRole).toString();
    m_service->clearLog();
    QVERIFY(ui.click(QStringLiteral("history-view-0")));
    QTRY_COMPARE(ui.shell()->depth(), 1);
    QTRY_VERIFY(ui.shows(QStringLiteral("transport-detail")));
    QTRY_VERIFY(!m_service->parameters(historyAction, QStringLiteral("Agenda")).isEmpty());
    QCOMPARE(m_service->parameters(historyAction, QStringLiteral("Agenda")).constFirst(), first);
    QVERIFY(ui.click(QStringLiteral("transport-back")));
    QTRY_COMPARE(ui.shell()->depth(), 0);
    QCOMPARE(history->shownCount(), int(found));
}

void HugeWorldJourneys::reloadDuringReadWins()
{
    AppWindowDriver ui;
    TransportHistoryPage *history = openHistory(ui);
    QVERIFY(history);
    const QDate first = QDate::fromString(history->firstDay(), Qt::ISODate);
    const QDate last = QDate::fromString(history->lastDay(), Qt::ISODate);
    const qsizetype recent = history->loadedRows().size();
    m_service->clearLog();

    // Five years: the reply is sent and the worker reads it when the period is narrowed again.
    pickFirstDay(ui, QDate::currentDate().addYears(-5));
    QTRY_COMPARE_WITH_TIMEOUT(m_service->replyBytesOf(historyAction).size(), 1, longRead);
    QVERIFY(m_service->replyBytesOf(historyAction).constFirst() > 50'000'000);
    QCOMPARE(history->loadState(), Loading::Pending);
    pickFirstDay(ui, first);
    QTRY_COMPARE_WITH_TIMEOUT(history->loadState(), Loading::Loaded, longRead);
    // Once every worker has finished, the screen still holds the rows of the newer read only.
    QThreadPool::globalInstance()->waitForDone();
    QTest::qWait(100);
    QCOMPARE(m_service->replyBytesOf(historyAction).size(), 2);
    QCOMPARE(history->loadState(), Loading::Loaded);
    QCOMPARE(history->firstDay(), isoDate(first));
    QCOMPARE(history->loadedRows().size(), recent);
    QVERIFY(allWithin(history->loadedRows(), first, last));
    QCOMPARE(history->loadedCount(), int(recent));
}

void HugeWorldJourneys::leavingWhileReadingLeavesNoRows()
{
    AppWindowDriver ui;
    QPointer<TransportHistoryPage> history = openHistory(ui);
    QVERIFY(history);
    const qsizetype recent = history->loadedRows().size();
    m_service->clearLog();

    pickFirstDay(ui, QDate::currentDate().addYears(-5));
    QTRY_COMPARE_WITH_TIMEOUT(m_service->replyBytesOf(historyAction).size(), 1, longRead);
    QCOMPARE(history->loadState(), Loading::Pending);
    // Away to the home page while the worker reads the reply; the history screen goes.
    ui.shell()->open(Page::Home);
    QTRY_VERIFY(!history);
    QThreadPool::globalInstance()->waitForDone();
    QTest::qWait(100);
    QVERIFY(!ui.item(QStringLiteral("history-list")));
    QVERIFY(!ui.item(QStringLiteral("transport-history")));

    // Back on the history page: a new screen with the default period, none of the five years' rows.
    ui.shell()->open(Page::ConfirmedHistory);
    QQuickItem *view = nullptr;
    QTRY_VERIFY((view = ui.item(QStringLiteral("transport-history"))));
    auto *again = view->property("screen").value<TransportHistoryPage *>();
    QVERIFY(again);
    QTRY_COMPARE_WITH_TIMEOUT(again->loadState(), Loading::Loaded, longRead);
    QCOMPARE(again->loadedRows().size(), recent);
    QTRY_VERIFY(ui.item(QStringLiteral("status-rows")));
    QVERIFY(ui.item(QStringLiteral("status-rows"))
                ->property("text")
                .toString()
                .contains(RequestTexts(again->language()).locale().toString(int(recent))));
}

void HugeWorldJourneys::replyPastTheBoundFails()
{
    AppWindowDriver ui;
    TransportHistoryPage *history = openHistory(ui);
    QVERIFY(history);
    m_service->clearLog();

    // A bound of 20 MB: five years of freight are far past it.
    qputenv("BALIMOR_MAX_REPLY_BYTES", "20000000");
    pickFirstDay(ui, QDate::currentDate().addYears(-5));
    QTRY_COMPARE_WITH_TIMEOUT(history->loadState(), Loading::Failed, longRead);
    QTRY_VERIFY(ui.shows(QStringLiteral("history-read-error")));
    QCOMPARE(ui.item(QStringLiteral("history-read-error"))->property("text").toString(),
             ClientTexts(history->language()).text(u"readError"));
    QVERIFY(ui.shows(QStringLiteral("history-retry")));
    QVERIFY(!ui.shows(QStringLiteral("history-filters")));
    QVERIFY(!ui.shows(QStringLiteral("history-list")));
    QCOMPARE(history->loadedCount(), 0);

    // Within the bound again, the retry reads the same period.
    qunsetenv("BALIMOR_MAX_REPLY_BYTES");
    QVERIFY(ui.click(QStringLiteral("history-retry")));
    QTRY_COMPARE_WITH_TIMEOUT(history->loadState(), Loading::Loaded, longRead);
    QVERIFY(history->loadedCount() > 50000);
    QVERIFY(ui.shows(QStringLiteral("history-filters")));
}

BALIMOR_TEST_CLASS_ALONE(HugeWorldJourneys)
#include "journeys_huge.moc"
