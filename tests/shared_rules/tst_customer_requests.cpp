// The requests screen without its view: which rows each mode and filter keeps, the newest load, the
// cancellation's question, busy flag and notifications, and the partner page's cargo description.

#include "core/failures.h"
#include "requests/partner_search_pages.h"
#include "test_registry.h"
#include "transports/customer_requests.h"
#include "ui/confirmation.h"

#include <QAbstractItemModelTester>
#include <QCoro/QCoroTimer>
#include <QSignalSpy>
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
