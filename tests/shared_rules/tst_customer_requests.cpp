// The requests screen without its view: which rows each mode and filter keeps, the newest load, the
// cancellation's question, busy flag and notifications, and the partner page's cargo description.

#include "core/failures.h"
#include "platform/preferences.h"
#include "requests/partner_search_pages.h"
#include "test_registry.h"
#include "transports/customer_requests.h"
#include "ui/confirmation.h"

#include <QAbstractItemModelTester>
#include <QCoro/QCoroTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

Row request(std::initializer_list<TextMap::Entry> fields)
{
    return Row(fields);
}

// A world of rows in every state, in the service's order.
Rows world()
{
    return {
        request({{"Pedido", "31"},
                 {"Agenda", "0"},
                 {"Marcado", "0"},
                 {"Nome_Origem", "Armazém Porto"},
                 {"Nome_Destino", "Vigo Frio"},
                 {"Tipo_Carga_Descricao", "Paletes"},
                 {"Guia_Transporte", ""}}),
        request({{"Pedido", "30"},
                 {"Agenda", "0"},
                 {"Marcado", "1"},
                 {"Nome_Origem", "Braga"},
                 {"Guia_Transporte", "ABC-CMR-77"}}),
        request({{"Pedido", "29"}, {"Agenda", "412"}, {"Validado", "1"}, {"Nome_Origem", "Lisboa"}}),
        request({{"Pedido", "28"}, {"Agenda", "0"}, {"Rejeitado", "true"}, {"Nome_Origem", "Faro"}}),
        request({{"Pedido", "27"}, {"Agenda", "-3"}, {"Nome_Origem", "Nowhere"}}),
        request({{"Pedido", "26"}, {"Nome_Origem", "Évora"}, {"Data_Origem", "2026-03-05"}}),
        request({{"Pedido", "25"}, {"Agenda", "3120"}, {"Guia_Transporte", "xyz"}}),
    };
}

// Operations that record what the screen asks for; the loader answers with the rows it had when asked
// (or fails), after the next of `delays` (1 ms when none is left).
struct Recorder
{
    Rows rows = world();
    QList<int> delays;
    bool loadFails = false;
    bool cancelFails = false;
    int loads = 0;
    QStringList cancelled;
    QStringList notified;
    QStringList continued;
    QStringList viewed;

    static QCoro::Task<Rows> answer(Rows rows, bool fails, int delay)
    {
        co_await QCoro::sleepFor(std::chrono::milliseconds(delay));
        if (fails)
            throw GeneralFailure(QStringLiteral("down"));
        co_return rows;
    }
    // Takes the recorder by pointer: it outlives every screen of a test.
    static QCoro::Task<> cancelAfterAWhile(Recorder *r, QString number)
    {
        co_await QCoro::sleepFor(std::chrono::milliseconds(20));
        if (r->cancelFails)
            throw GeneralFailure(QStringLiteral("refused"));
        r->cancelled.append(number);
    }
    static QCoro::Task<> done() { co_return; }

    CustomerRequestsPage::Operations operations()
    {
        CustomerRequestsPage::Operations o;
        o.load = [this] {
            ++loads;
            return answer(rows, loadFails, delays.isEmpty() ? 1 : delays.takeFirst());
        };
        o.cancel = [this](QString number) { return cancelAfterAWhile(this, std::move(number)); };
        o.continueDraft = [this](Row row) {
            continued.append(row.value(u"Pedido"));
            return done();
        };
        o.view = [this](Row row) { viewed.append(row.value(u"Pedido")); };
        o.notify = [this](const QString &text) { notified.append(text); };
        return o;
    }
};

QStringList shownNumbers(const CustomerRequestsPage &page)
{
    QStringList out;
    for (const Row &row : page.shownRows())
        out.append(row.value(u"Pedido"));
    return out;
}

// Confirmed requests whose numbers, days and quantities read differently as text and as values, with
// an accented town, two equal quantities and one request that the guide filter hides; in the service's
// order.
Rows sortWorld()
{
    const auto sent = [](const char *number, const char *origin, const char *day, const char *quantity,
                         const char *guide) {
        return request({{"Pedido", number},
                        {"Marcado", "1"},
                        {"Nome_Origem", origin},
                        {"Data_Origem", day},
                        {"Quantidade", quantity},
                        {"Guia_Transporte", guide}});
    };
    return {sent("100", "Faro", "2026-03-05", "2", "CMR-1"), sent("9", "Évora", "2025-12-31", "10", "CMR-2"),
            sent("10", "Braga", "2026-11-01T08:30:00", "2", "CMR-3"),
            sent("11", "Aveiro", "2024-01-01", "1", "OTHER")};
}

// A preferences file of its own, so that no order chosen by one test is remembered by the next.
struct TempPreferences
{
    QTemporaryDir dir;
    SettingsPreferences store {dir.filePath(QStringLiteral("prefs.ini"))};
    TempPreferences() { Preferences::setInstance(&store); }
    ~TempPreferences() { Preferences::setInstance(nullptr); }
};

int columnOf(const TableColumns &table, const QString &key)
{
    const QVariantList columns = table.columns();
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).toMap().value(QStringLiteral("key")).toString() == key)
            return i;
    }
    return -1;
}

SessionMap session(const QString &lingua)
{
    return SessionMap {{"Sessao", "s"}, {"Lingua", lingua}};
}

} // namespace

class CustomerRequestsTest : public QObject
{
    Q_OBJECT

private slots:
    void filters_data()
    {
        QTest::addColumn<bool>("drafts");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QStringList>("shown");
        const QStringList allConfirmed {"30", "29", "28", "25"};
        QTest::newRow("drafts") << true << ""
                                << ""
                                << "" << QStringList {"31", "26"};
        QTest::newRow("confirmed; a negative Agenda is in neither list") << false << ""
                                                                         << ""
                                                                         << "" << allConfirmed;
        QTest::newRow("search a town, any case, blanks around") << true << "  ARMAZÉM "
                                                                << ""
                                                                << "" << QStringList {"31"};
        QTest::newRow("search a date") << true << "2026-03-05"
                                       << ""
                                       << "" << QStringList {"26"};
        QTest::newRow("search a request number") << false << "29"
                                                 << ""
                                                 << "" << QStringList {"29"};
        QTest::newRow("search a document, any case") << false << "cmr-77"
                                                     << ""
                                                     << "" << QStringList {"30"};
        QTest::newRow("number with a hash") << false << ""
                                            << "# 12"
                                            << "" << QStringList {"29", "25"};
        QTest::newRow("number of blanks filters nothing") << false << ""
                                                          << "   "
                                                          << "" << allConfirmed;
        QTest::newRow("document field") << false << ""
                                        << ""
                                        << "CMR-7" << QStringList {"30"};
        QTest::newRow("number and document both apply") << false << ""
                                                        << "412"
                                                        << "cmr" << QStringList {};
        QTest::newRow("drafts ignore the number and document") << true << ""
                                                               << "999"
                                                               << "nothing" << QStringList {"31", "26"};
    }
    void filters()
    {
        QFETCH(bool, drafts);
        QFETCH(QString, search);
        QFETCH(QString, number);
        QFETCH(QString, document);
        QFETCH(QStringList, shown);
        Recorder r;
        CustomerRequestsPage page(session("PT"), drafts, !drafts, r.operations());
        QTRY_COMPARE(page.loadState(), Loading::Loaded);
        page.setSearch(search);
        page.setNumber(number);
        page.setDocument(document);
        QCOMPARE(shownNumbers(page), shown);
        QCOMPARE(page.shownCount(), shown.size());
        // Both lists hold requests, so an empty result is the filters' doing and says so.
        QCOMPARE(page.filtersHideRows(), shown.isEmpty());

        page.clear();
        QVERIFY(!page.filtersHideRows());
        QVERIFY(page.search().isEmpty() && page.number().isEmpty() && page.document().isEmpty());
        QCOMPARE(page.shownCount(), drafts ? 2 : 4);
    }

    void rowsShowStatusAndActions()
    {
        Recorder r;
        r.rows.append(request({{"Pedido", " "}, {"Agenda", "0"}})); // a draft that does not name its request
        CustomerRequestsPage page(session("GB"), true, false, r.operations());
        QTRY_COMPARE(page.loadState(), Loading::Loaded);
        const CustomerRequestRows &rows = *page.rows();
        QCOMPARE(rows.rowCount(), 3);
        auto data = [&](int row, int role) { return rows.data(rows.index(row), role); };
        QCOMPARE(data(0, CustomerRequestRows::NumberRole).toString(), QStringLiteral("#31"));
        QCOMPARE(data(0, CustomerRequestRows::StatusRole).toString(), QStringLiteral("Draft"));
        QCOMPARE(data(0, CustomerRequestRows::ContinuableRole).toBool(), true);
        QCOMPARE(data(2, CustomerRequestRows::ContinuableRole).toBool(), false);

        // Continuing reloads the list once the opened screen is closed; a draft without its number is
        // never opened.
        const int loadsBefore = r.loads;
        page.continueDraft(0);
        QCOMPARE(r.continued, QStringList {"31"});
        QTRY_COMPARE(r.loads, loadsBefore + 1);
        QTRY_COMPARE(page.loadState(), Loading::Loaded);
        page.continueDraft(2);
        page.open(2);
        QCOMPARE(r.continued, QStringList {"31"});
        page.open(1); // Enter on a draft continues it
        QCOMPARE(r.continued, (QStringList {"31", "26"}));

        CustomerRequestsPage confirmed(session("GB"), false, true, r.operations());
        QTRY_COMPARE(confirmed.loadState(), Loading::Loaded);
        QCOMPARE(
            confirmed.rows()->data(confirmed.rows()->index(0), CustomerRequestRows::StatusRole).toString(),
            QStringLiteral("Requested"));
        confirmed.open(0); // Enter on a sent request views it
        QCOMPARE(r.viewed, QStringList {"30"});
    }

    // The rows keep the list-model contract through a load, a filter, a failed read and a reload.
    void rowModelContract()
    {
        Recorder r;
        CustomerRequestsPage page(session("PT"), false, true, r.operations());
        QAbstractItemModelTester tester(page.rows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QTRY_COMPARE(page.loadState(), Loading::Loaded);
        QCOMPARE(page.shownCount(), 4);
        page.setNumber("12");
        QCOMPARE(shownNumbers(page), (QStringList {"29", "25"}));
        r.loadFails = true;
        page.reload();
        QTRY_COMPARE(page.loadState(), Loading::Failed);
        QCOMPARE(page.shownCount(), 0);
        r.loadFails = false;
        r.rows.removeLast();
        page.reload();
        QTRY_COMPARE(page.loadState(), Loading::Loaded);
        QCOMPARE(shownNumbers(page), QStringList {"29"});
    }

    void newestLoadWinsAndFailureShows()
    {
        Recorder r;
        r.delays = {60, 1};
        CustomerRequestsPage page(session("PT"), true, false, r.operations());
        QCOMPARE(page.loadState(), Loading::Pending);
        // A second load started before the first: the first lands last and is dropped.
        r.rows = {request({{"Pedido", "99"}})};
        page.reload();
        QTRY_COMPARE(page.loadState(), Loading::Loaded);
        QCOMPARE(shownNumbers(page), QStringList {"99"});
        QTest::qWait(100);
        QCOMPARE(shownNumbers(page), QStringList {"99"});

        r.loadFails = true;
        page.reload();
        QCOMPARE(page.loadState(), Loading::Pending);
        QCOMPARE(page.shownCount(), 0);
        QTRY_COMPARE(page.loadState(), Loading::Failed);
        r.loadFails = false;
        page.reload();
        QTRY_COMPARE(page.loadState(), Loading::Loaded);
    }

    void languageChangeReloads()
    {
        Recorder r;
        CustomerRequestsPage page(session("PT"), true, false, r.operations());
        QTRY_COMPARE(page.loadState(), Loading::Loaded);
        QCOMPARE(page.title(), QStringLiteral("Pesquisa de rascunhos"));
        page.setSession(session("PT").with(QStringLiteral("Name"), QStringLiteral("x")));
        QCOMPARE(r.loads, 1);
        page.setSession(session("GB"));
        QCOMPARE(r.loads, 2);
        QCOMPARE(page.title(), QStringLiteral("Search drafts"));
        // The plain back text, not the agreed prices'.
        QCOMPARE(page.texts().value(QStringLiteral("back")).toString(), QStringLiteral("Back"));
    }

    void cancellation_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QStringList>("cancelled");
        QTest::addColumn<QString>("notified");
        QTest::addColumn<int>("loads");
        QTest::newRow("confirmed") << true << false << QStringList {"31"} << "Draft cancelled." << 2;
        QTest::newRow("answered no") << false << false << QStringList {} << "" << 1;
        QTest::newRow("refused") << true << true << QStringList {}
                                 << "Unable to save the request. Please try again." << 1;
    }
    void cancellation()
    {
        QFETCH(bool, answer);
        QFETCH(bool, fails);
        QFETCH(QStringList, cancelled);
        QFETCH(QString, notified);
        QFETCH(int, loads);
        Recorder r;
        r.cancelFails = fails;
        CustomerRequestsPage page(session("GB"), true, false, r.operations());
        QTRY_COMPARE(page.loadState(), Loading::Loaded);

        page.cancel(0);
        Confirmation *question = page.confirmation();
        QVERIFY(question->asking());
        QCOMPARE(question->title(), QStringLiteral("Cancel draft"));
        QCOMPARE(question->text(), QStringLiteral("Do you want to cancel this draft?"));
        QCOMPARE(question->yesText(), QStringLiteral("Confirm"));
        QCOMPARE(question->noText(), QStringLiteral("Back"));
        question->answer(answer);
        if (answer) {
            QTRY_VERIFY(page.busy());
            page.cancel(1); // one cancellation at a time
            QVERIFY(!question->asking());
        }
        QTRY_VERIFY(!page.busy());
        QTRY_COMPARE(r.loads, loads);
        QCOMPARE(r.cancelled, cancelled);
        QCOMPARE(r.notified, notified.isEmpty() ? QStringList {} : QStringList {notified});
        QTRY_COMPARE(page.loadState(), Loading::Loaded);
    }

    void screenGoneDuringCancellation()
    {
        Recorder r;
        auto page = std::make_unique<CustomerRequestsPage>(session("PT"), true, false, r.operations());
        QTRY_COMPARE(page->loadState(), Loading::Loaded);
        page->cancel(0);
        page->confirmation()->answer(true);
        QTRY_VERIFY(page->busy());
        page.reset();
        QTest::qWait(40);
        QCOMPARE(r.cancelled, QStringList {"31"});
        QVERIFY(r.notified.isEmpty());
    }

    void sortsByHeading_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("ascending");
        QTest::addColumn<QStringList>("descending");
        // Numbers by value (9 before 10 before 100), days by value with or without a time, towns in
        // Portuguese collation (É among the E), equal quantities in the service's order both ways.
        QTest::newRow("request number")
            << "request" << QStringList {"9", "10", "100"} << QStringList {"100", "10", "9"};
        QTest::newRow("loading day") << "loading" << QStringList {"9", "100", "10"}
                                     << QStringList {"10", "100", "9"};
        QTest::newRow("origin text") << "origin" << QStringList {"10", "9", "100"}
                                     << QStringList {"100", "9", "10"};
        QTest::newRow("quantity with a tie")
            << "quantity" << QStringList {"100", "10", "9"} << QStringList {"9", "100", "10"};
    }
    // A heading sorts the shown rows up, then down, then back to the service's order, with the guide
    // filter on; the row model and the cells follow the order.
    void sortsByHeading()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, ascending);
        QFETCH(QStringList, descending);
        TempPreferences preferences;
        Recorder r;
        r.rows = sortWorld();
        CustomerRequestsPage page(session("PT"), false, true, r.operations());
        QTRY_COMPARE(page.loadState(), Loading::Loaded);
        page.setDocument(QStringLiteral("cmr"));
        const QStringList service {"100", "9", "10"};
        QCOMPARE(shownNumbers(page), service);

        TableColumns &table = *page.table();
        const int column = columnOf(table, key);
        QVERIFY(column >= 0);
        table.sortBy(column);
        QTRY_COMPARE(shownNumbers(page), ascending);
        // What the table shows and copies follows the same order.
        QCOMPARE(page.rows()->data(page.rows()->index(0), CustomerRequestRows::RequestRole).toString(),
                 ascending.first());
        QCOMPARE(table.numberText(0), ascending.first());
        table.sortBy(column);
        QTRY_COMPARE(shownNumbers(page), descending);
        table.sortBy(column);
        QTRY_COMPARE(shownNumbers(page), service);

        // A sort kept while the list is read again applies to the new rows, filter still on.
        table.sortBy(column);
        QTRY_COMPARE(shownNumbers(page), ascending);
        page.reload();
        QTRY_COMPARE(page.loadState(), Loading::Loaded);
        QTRY_COMPARE(shownNumbers(page), ascending);
    }

    // The cells of a confirmed request in the table's columns: flags with the places, the quantity in the
    // language's numbers, the status text, nothing in the action column.
    void cells()
    {
        TempPreferences preferences;
        Recorder r;
        r.rows = {request({{"Pedido", "7"},
                           {"Validado", "1"},
                           {"Nome_Origem", "Porto"},
                           {"Pais_Origem", " pt"},
                           {"Nome_Destino", "Vigo"},
                           {"Pais_Destino", "es "},
                           {"Quantidade", "1234.5"},
                           {"Quantidade_Fretes", "3"},
                           {"Data_Origem", "2026-03-05"},
                           {"Guia_Transporte", "G-1"},
                           {"Tipo_Carga_Descricao", "Paletes"}})};
        CustomerRequestsPage page(session("GB"), false, true, r.operations());
        QTRY_COMPARE(page.loadState(), Loading::Loaded);
        QCOMPARE(page.shownCount(), 1);
        const QVariantList cells
            = page.rows()->data(page.rows()->index(0), CustomerRequestRows::CellsRole).toList();
        QStringList keys, texts, flags;
        for (const QVariant &column : page.table()->columns())
            keys.append(column.toMap().value(QStringLiteral("key")).toString());
        QCOMPARE(keys,
                 (QStringList {"request", "status", "origin", "loading", "destination", "cargo", "quantity",
                               "freights", "guide", "actions"}));
        QCOMPARE(cells.size(), keys.size());
        for (const QVariant &cell : cells) {
            texts.append(cell.toMap().value(QStringLiteral("text")).toString());
            flags.append(cell.toMap().value(QStringLiteral("flag")).toString());
        }
        QCOMPARE(texts,
                 (QStringList {"#7", "Registered", "Porto", "2026-03-05", "Vigo", "Paletes", "1,234.5", "3",
                               "G-1", ""}));
        QCOMPARE(flags, (QStringList {"", "", "PT", "", "ES", "", "", "", "", ""}));
        QCOMPARE(page.table()->numberText(0), QStringLiteral("7"));
        QCOMPARE(page.table()->rowText(0).split(u'\t').first(), QStringLiteral("#7"));
    }

    void cargoDescription()
    {
        const Rows rows = PartnerRequestsPage::withCargoDescription({
            request({{"Pedido", "1"}, {"Tipo_Carga", "Granel"}, {"Tipo_Carga_Descricao", "Granel sólido"}}),
            request({{"Pedido", "2"}, {"Tipo_Carga", "Paletes"}}),
            request({{"Pedido", "3"}, {"Tipo_Carga", "Paletes"}, {"Tipo_Carga_Descricao", ""}}),
            request({{"Pedido", "4"}}),
        });
        QCOMPARE(rows.at(0).value(u"Tipo_Carga_Descricao"), QStringLiteral("Granel sólido"));
        QCOMPARE(rows.at(1).value(u"Tipo_Carga_Descricao"), QStringLiteral("Paletes"));
        QCOMPARE(rows.at(2).value(u"Tipo_Carga_Descricao"), QString());
        QVERIFY(rows.at(3).contains(u"Tipo_Carga_Descricao"));
        QCOMPARE(rows.at(3).value(u"Tipo_Carga_Descricao"), QString());
    }
};

BALIMOR_TEST_CLASS(CustomerRequestsTest)
#include "tst_customer_requests.moc"
