#include "core/failures.h"
#include "platform/preferences.h"
#include "requests/assigned_row.h"
#include "test_registry.h"
#include "transports/client_service.h"
#include "transports/transport_history_page.h"

#include <QAbstractItemModelTester>
#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <numeric>

namespace {

Rows sampleRows()
{
    return {
        {{"Agenda", "120"},
         {"Estado", "F"},
         {"Estado_Descricao", "Finalizado"},
         {"Guia_Transporte", "ABC-CMR-77"},
         {"Cidade_Origem", "Porto"},
         {"Data_Origem", "2024-02-05"}},
        {{"Agenda", "3121"},
         {"Estado", "P"},
         {"Estado_Descricao", "Pendente"},
         {"Guia_Transporte", "GT-1"},
         {"Cidade_Origem", "Lisboa"},
         {"Data_Origem", "2024-02-05T08:00"}},
        {{"Estado", "F"},
         {"Estado_Descricao", "Completed"},
         {"Cidade_Origem", "Vigo"},
         {"Data_Origem", "2024-02-06"}},
        {{"Agenda", "77"}, {"Cidade_Origem", "ÉVORA"}, {"Nome_Origem", "Armazém Sul"}, {"Data_Origem", "x"}},
    };
}

} // namespace

class TransportHistoryTest : public QObject
{
    Q_OBJECT

private slots:
    void defaultPeriod_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("month");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::newRow("31 May 2023") << QDate(2023, 5, 31) << false << "2023-03-03"
                                     << "2023-06-01";
        QTest::newRow("31 May 2024, leap year") << QDate(2024, 5, 31) << false << "2024-03-02"
                                                << "2024-06-01";
        QTest::newRow("15 January 2024") << QDate(2024, 1, 15) << false << "2023-10-15"
                                         << "2024-01-16";
        QTest::newRow("31 December") << QDate(2023, 12, 31) << false << "2023-10-01"
                                     << "2024-01-01";
        QTest::newRow("February 2024, month") << QDate(2024, 2, 10) << true << "2024-02-01"
                                              << "2024-02-29";
        QTest::newRow("February 2023, month") << QDate(2023, 2, 28) << true << "2023-02-01"
                                              << "2023-02-28";
    }
    void defaultPeriod()
    {
        QFETCH(QDate, today);
        QFETCH(bool, month);
        const auto [first, last] = TransportHistoryPage::defaultPeriod(month, today);
        QTEST(first.toString(Qt::ISODate), "first");
        QTEST(last.toString(Qt::ISODate), "last");
    }

    void filter_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QList<qsizetype>>("shown");
        using L = QList<qsizetype>;
        QTest::newRow("nothing") << ""
                                 << ""
                                 << ""
                                 << ""
                                 << "" << L {0, 1, 2, 3};
        QTest::newRow("any value, lower case") << "évora"
                                               << ""
                                               << ""
                                               << ""
                                               << "" << L {3};
        QTest::newRow("values joined with a blank") << "porto 2024"
                                                    << ""
                                                    << ""
                                                    << ""
                                                    << "" << L {0};
        QTest::newRow("no match across rows") << "x"
                                              << ""
                                              << ""
                                              << ""
                                              << "" << L {3};
        QTest::newRow("several hits in one row") << "2024-02"
                                                 << ""
                                                 << ""
                                                 << ""
                                                 << "" << L {0, 1, 2};
        QTest::newRow("number with hash") << ""
                                          << "# 12"
                                          << ""
                                          << ""
                                          << "" << L {0, 1};
        QTest::newRow("number needs Agenda") << ""
                                             << "7"
                                             << ""
                                             << ""
                                             << "" << L {3};
        QTest::newRow("document") << ""
                                  << ""
                                  << "cmr-7"
                                  << ""
                                  << "" << L {0};
        QTest::newRow("status") << ""
                                << ""
                                << ""
                                << "F"
                                << "" << L {0, 2};
        QTest::newRow("day ignores the time") << ""
                                              << ""
                                              << ""
                                              << ""
                                              << "2024-02-05" << L {0, 1};
        QTest::newRow("all at once") << "porto"
                                     << "120"
                                     << "abc"
                                     << "F"
                                     << "2024-02-05" << L {0};
        QTest::newRow("one fails") << "lisboa"
                                   << ""
                                   << ""
                                   << "F"
                                   << "" << L {};
    }
    void filter()
    {
        QFETCH(QString, search);
        QFETCH(QString, number);
        QFETCH(QString, document);
        QFETCH(QString, status);
        QFETCH(QString, day);
        TransportFilterIndex index;
        index.build(sampleRows());
        QTEST(index.filter({search, number, document, status, day}), "shown");
    }

    // The document field matches each row's own guide in lower case, as matchesTransportIdentifiers does,
    // letters beyond ASCII included, and never a text across two guides.
    void documentMatchesEachGuide_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QList<qsizetype>>("shown");
        using L = QList<qsizetype>;
        QTest::newRow("upper-case guide") << "cmr-77" << L {0};
        QTest::newRow("beyond ASCII") << QString::fromUtf16(u"GT-Ç1") << L {2, 3};
        QTest::newRow("the last guide") << QString::fromUtf16(u"ç1x") << L {3};
        QTest::newRow("across two guides") << "77gt" << L {};
        QTest::newRow("only where it stands") << "x" << L {3};
    }
    void documentMatchesEachGuide()
    {
        QFETCH(QString, document);
        const Rows rows {{{"Guia_Transporte", "ABC-CMR-77"}},
                         {{"Guia_Transporte", ""}},
                         {{"Guia_Transporte", QString::fromUtf16(u"GT-Ç1")}},
                         {{"Guia_Transporte", QString::fromUtf16(u"gt-ç1X")}}};
        TransportFilterIndex index;
        index.build(rows);
        QList<qsizetype> expected;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (matchesTransportIdentifiers(rows[i], document, {}))
                expected.append(i);
        }
        QTEST(expected, "shown");
        QCOMPARE(index.filter({{}, {}, document, {}, {}}), expected);
    }

    // A search finds its text wherever it stands in a row (the search looks at several places at once,
    // so every offset and length around those blocks counts), in one scan or within earlier results,
    // and never across two rows.
    void searchFindsEveryPlace()
    {
        const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
        for (int length = 1; length <= 40; ++length) {
            for (int size = 1; size <= 6 && size <= length; ++size) {
                for (int at = 0; at + size <= length; ++at) {
                    QString text(length, u'x');
                    const QString needle = alphabet.mid(at % 20, size);
                    text.replace(at, size, needle);
                    QString nearMiss = needle;
                    nearMiss[size - 1] = u'y'; // the same start, another end
                    Rows rows {{{"Cidade_Origem", QStringLiteral("x")}},
                               {{"Cidade_Origem", text}},
                               {{"Cidade_Origem", needle.left(size - 1)}}};
                    TransportFilterIndex index;
                    index.build(rows);
                    const QList<qsizetype> all {0, 1, 2};
                    const auto where = [&](const QString &search, const QList<qsizetype> *within) {
                        return index.filter({search, {}, {}, {}, {}}, within);
                    };
                    const QList<qsizetype> expected {1};
                    QCOMPARE(where(needle, nullptr), expected);
                    QCOMPARE(where(needle, &all), expected);
                    const QList<qsizetype> none;
                    QCOMPARE(where(nearMiss, nullptr), text.contains(nearMiss) ? expected : none);
                    QCOMPARE(where(nearMiss, &all), text.contains(nearMiss) ? expected : none);
                }
            }
        }
        // Across the end of one row and the start of the next is not a hit.
        TransportFilterIndex index;
        index.build({{{"Cidade_Origem", QStringLiteral("abcdefghijklmnop")}},
                     {{"Cidade_Origem", QStringLiteral("qrstuvwxyz")}}});
        QCOMPARE(index.filter({QStringLiteral("opqr"), {}, {}, {}, {}}), QList<qsizetype>());
        QCOMPARE(index.filter({QStringLiteral("op"), {}, {}, {}, {}}), QList<qsizetype> {0});
    }

    // A long list is searched in parts side by side, one byte a character unless a row's text needs more:
    // the rows found are exactly those whose own text holds the search, at the parts' edges too, in one
    // scan or within earlier results. A row without values and a search holding a NUL find nothing.
    void searchInParts_data()
    {
        QTest::addColumn<QString>("place"); // the town of the rows that hold the search
        QTest::addColumn<QString>("other"); // the town of one row that does not
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("found");
        QTest::newRow("one byte a character") << "Évora-Sul"
                                              << "Porto"
                                              << "évora-sul" << 6;
        // The angstrom sign is å in lower case.
        QTest::newRow("folded into one byte")
            << QString::fromUtf16(u"\u212Bland") << "Porto" << QString::fromUtf16(u"åland") << 6;
        QTest::newRow("beyond one byte in the search only") << "Évora"
                                                            << "Porto" << QString::fromUtf16(u"évora ω") << 0;
        QTest::newRow("two bytes a character")
            << QString::fromUtf16(u"Ωmega") << "Porto" << QString::fromUtf16(u"ωmega") << 6;
        QTest::newRow("two bytes, found in one byte rows")
            << "Vigo" << QString::fromUtf16(u"Ωmega") << "vigo" << 6;
        QTest::newRow("the other row only") << "Vigo"
                                            << "Porto"
                                            << "porto" << 1;
        QTest::newRow("a NUL") << "Porto"
                               << "Vigo" << QStringLiteral("por") + QChar(0) + QStringLiteral("to") << 0;
    }
    void searchInParts()
    {
        QFETCH(QString, place);
        QFETCH(QString, other);
        QFETCH(QString, search);
        QFETCH(int, found);
        // Six thousand rows of some 300 characters: three parts, whose edges fall at a third and two thirds.
        constexpr qsizetype count = 6000;
        const QString filler(300, u'x');
        const QList<qsizetype> holding {0,        count / 3 - 1, count / 3, 2 * count / 3 - 1, 2 * count / 3,
                                        count - 1};
        Rows rows;
        for (qsizetype i = 0; i < count; ++i) {
            if (i == count / 2) {
                rows.append(Row {}); // a row without values
                continue;
            }
            Row row {{"Agenda", QString::number(i)}, {"Nome_Origem", filler}};
            if (holding.contains(i))
                row.insert(QStringLiteral("Cidade_Origem"), place);
            else if (i == count / 2 + 1)
                row.insert(QStringLiteral("Cidade_Origem"), other);
            rows.append(row);
        }
        TransportFilterIndex index;
        index.build(rows);
        QVERIFY(index.textSize() > 3 * (qsizetype(1) << 19));
        const QString folded = TransportFilterIndex::folded(search);
        QList<qsizetype> expected;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QStringList values;
            rows[i].visit([&](const QString &, QStringView value) { values.append(value.toString()); });
            if (!folded.contains(QChar(0))
                && TransportFilterIndex::folded(values.join(u' ')).contains(folded))
                expected.append(i);
        }
        QCOMPARE(expected.size(), found);
        QCOMPARE(index.filter({folded, {}, {}, {}, {}}), expected);
        QList<qsizetype> all(count);
        std::iota(all.begin(), all.end(), 0);
        QCOMPARE(index.filter({folded, {}, {}, {}, {}}, &all), expected);
        const QList<qsizetype> some {count / 3 - 1, count / 2, count / 2 + 1, count - 1};
        QList<qsizetype> expectedInSome;
        std::copy_if(some.begin(), some.end(), std::back_inserter(expectedInSome),
                     [&](qsizetype i) { return expected.contains(i); });
        QCOMPARE(index.filter({folded, {}, {}, {}, {}}, &some), expectedInSome);
    }

    // The status choices come from every loaded row; the last row of a code names it.
    void statusOptions()
    {
        TransportHistoryPage page;
        page.configure(
            {SessionMap {{"Lingua", "GB"}}, false, QDate(2024, 1, 1), QDate(2024, 2, 1), {}, {}, {}, "X"});
        page.takeRows(sampleRows());
        QCOMPARE(page.statusTexts(), (QStringList {"All", "Completed", "Pending"}));
        QCOMPARE(page.statusFilter(), QString()); // X is not offered
        QCOMPARE(page.statusIdentity(), "status--2");
        page.chooseStatus(1);
        QCOMPARE(page.statusIdentity(), "status-F-2");
        QCOMPARE(page.rows()->rowCount(), 2);
        QVERIFY(!page.filtersHideRows());
        page.setSearchText("no such town");
        QVERIFY(page.filtersHideRows());
        page.clear();
        QVERIFY(!page.filtersHideRows());
        page.takeRows({}); // an empty period is not hidden by anything
        QVERIFY(!page.filtersHideRows());

        TransportHistoryPage completed;
        completed.configure({SessionMap {{"Lingua", "PT"}}, false, {}, {}, {}, {}, {}, "F"});
        completed.takeRows({{{"Agenda", "1"}, {"Estado", "P"}, {"Estado_Descricao", "Pendente"}}});
        QCOMPARE(completed.statusTexts(), (QStringList {"Todas", "Pendente", "Finalizado"}));
        QCOMPARE(completed.statusIndex(), 2);
        QCOMPARE(completed.rows()->rowCount(), 0);
        QVERIFY(completed.filtersHideRows()); // the one pending row is hidden by the status
    }

    // Only the newest load reaches the screen; a failure shows until a reload brings rows.
    void loading()
    {
        int calls = 0;
        bool fail = false;
        QStringList periods;
        TransportHistoryPage::Loader loader = [&](QString first, QString last) -> QCoro::Task<Rows> {
            const int call = ++calls;
            periods.append(first + "/" + last);
            const bool failing = fail;
            return [](int call, bool failing) -> QCoro::Task<Rows> {
                QTimer timer;
                timer.start(call == 1 ? 200 : 10); // the first answer comes last
                co_await timer;
                if (failing)
                    throw GeneralFailure(QStringLiteral("down"));
                co_return Rows {{{"Agenda", QString::number(call)}}};
            }(call, failing);
        };
        TransportHistoryPage page;
        page.configure({{}, false, QDate(2024, 3, 1), QDate(2024, 2, 1), loader, {}, "a", ""});
        QCOMPARE(page.loadState(), Loading::Pending);
        page.setSearchText("  2 ");
        page.pick(false, "2024-01-15"); // before the first day: the last day becomes the first
        QCOMPARE(page.lastDay(), "2024-03-01");
        QTRY_COMPARE(page.loadState(), Loading::Loaded);
        QTest::qWait(300);
        QCOMPARE(page.loadedRows().first().value(u"Agenda"), "2");
        QCOMPARE(page.rows()->rowCount(), 1);
        QCOMPARE(periods, (QStringList {"2024-03-01/2024-02-01", "2024-03-01/2024-03-01"}));

        // The same reload key keeps the rows; another reads again with the filters kept.
        page.configure({{}, false, {}, {}, loader, {}, "a", ""});
        QCOMPARE(page.loadState(), Loading::Loaded);
        fail = true;
        page.configure({{}, false, {}, {}, loader, {}, "b", ""});
        QTRY_COMPARE(page.loadState(), Loading::Failed);
        fail = false;
        page.reload();
        QTRY_COMPARE(page.loadState(), Loading::Loaded);
        QCOMPARE(page.searchText(), "  2 ");
        QCOMPARE(page.rows()->rowCount(), 0); // "4" does not contain "2"
        QCOMPARE(calls, 4);
    }

    // What the screen derives from loaded rows is made on a worker; a screen closed while the worker runs
    // is not touched when the worker ends, and a newer load's rows are the ones shown.
    void derivedOffTheWindowThread()
    {
        QThread *const window = QThread::currentThread();
        std::atomic<int> calls {0};
        std::atomic<bool> offThread {true};
        const TransportHistoryPage::StatusOf slowStatus = [&](const Row &row) {
            if (QThread::currentThread() == window)
                offThread = false;
            if (calls++ == 0)
                QThread::msleep(300);
            return row.value(u"Estado");
        };
        int load = 0;
        TransportHistoryPage::Loader loader = [&](QString, QString) -> QCoro::Task<Rows> {
            const int which = ++load;
            return [](int which) -> QCoro::Task<Rows> {
                Rows rows = sampleRows();
                rows.first().insert(QStringLiteral("Agenda"), QString::number(which));
                co_return rows;
            }(which);
        };

        auto *closing = new TransportHistoryPage;
        closing->setStatusOf(slowStatus);
        closing->configure({{}, false, QDate(2024, 2, 1), QDate(2024, 2, 29), loader, {}, "a", ""});
        QTRY_VERIFY(calls > 0);
        delete closing; // while its worker sleeps
        QTest::qWait(500);
        QVERIFY(offThread);

        calls = 0;
        TransportHistoryPage page;
        page.setStatusOf(slowStatus);
        page.configure({{}, false, QDate(2024, 2, 1), QDate(2024, 2, 29), loader, {}, "a", ""});
        QTRY_VERIFY(calls > 0);
        page.reload(); // the first load's worker is still asleep
        QTRY_COMPARE(page.loadState(), Loading::Loaded);
        QTest::qWait(500);
        QCOMPARE(page.loadedRows().first().value(u"Agenda"), QString::number(load));
        QCOMPARE(page.rows()->rowCount(), 4);
        QVERIFY(offThread);
    }

    // The shown rows keep the list-model contract through a load, a search, a reload and the search
    // cleared.
    void rowModelContract()
    {
        TransportHistoryPage page;
        QAbstractItemModelTester tester(page.rows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        page.configure({{}, false, QDate(2024, 2, 1), QDate(2024, 2, 29), {}, {}, {}, ""});
        page.takeRows(sampleRows());
        QCOMPARE(page.rows()->rowCount(), 4);
        page.setSearchText("or"); // Porto, ÉVORA
        QCOMPARE(page.rows()->rowCount(), 2);
        page.takeRows(sampleRows().mid(0, 2));
        QCOMPARE(page.rows()->rowCount(), 1);
        page.setSearchText("");
        QCOMPARE(page.rows()->rowCount(), 2);
    }

    // A list too long to filter within a frame is filtered on a worker, in the table's order; whatever
    // the list shows after the keystroke (a later keystroke, new rows) wins over that worker's result.
    void longListFilteredOnAWorker()
    {
        // Two thousand rows of some 600 characters each: past what is filtered on the window's thread.
        Rows rows;
        const QString filler(600, u'x');
        for (int i = 0; i < 2000; ++i) {
            rows.append({{"Agenda", QString::number(2000 - i)},
                         {"Cidade_Origem", i % 4 == 0 ? "Porto" : "Vigo"},
                         {"Nome_Origem", filler}});
        }
        const auto shown = [](TransportHistoryPage &page) {
            QStringList out;
            for (int i = 0; i < page.rows()->rowCount(); ++i)
                out.append(page.rows()->index(i).data(TransportRowModel::OriginCityRole).toString() + u'/'
                           + page.rows()->index(i).data(TransportRowModel::AgendaRole).toString());
            return out;
        };
        // The order chosen is remembered: in a preferences file of the test's own.
        QTemporaryDir dir;
        SettingsPreferences prefs(dir.filePath(QStringLiteral("prefs.ini")));
        Preferences::setInstance(&prefs);
        const auto restore = qScopeGuard([] { Preferences::setInstance(nullptr); });
        TransportHistoryPage page;
        QAbstractItemModelTester tester(page.rows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        page.configure({{}, false, QDate(2024, 2, 1), QDate(2024, 2, 29), {}, {}, {}, ""});
        page.takeRows(rows);
        QCOMPARE(page.rows()->rowCount(), 2000);
        page.table()->sortBy(0); // by the transport number, against the service's order
        QTRY_COMPARE(shown(page).constFirst(), "Vigo/1");

        page.setSearchText("Porto");
        QStringList porto;
        for (int agenda = 4; agenda <= 2000; agenda += 4)
            porto.append("Porto/" + QString::number(agenda));
        QTRY_COMPARE(shown(page), porto);

        // A keystroke whose worker is still to answer, then one the list shows at once (its rows were
        // shown before): the worker's answer is dropped.
        page.setSearchText("Vig");
        page.setSearchText("Porto");
        QTest::qWait(200);
        QCOMPARE(shown(page), porto);

        // New rows while a worker filters the old ones: the old rows' answer is dropped.
        page.setSearchText("Vigo");
        page.takeRows(rows.mid(0, 8));
        QTest::qWait(200);
        QCOMPARE(
            shown(page),
            (QStringList {"Vigo/1993", "Vigo/1994", "Vigo/1995", "Vigo/1997", "Vigo/1998", "Vigo/1999"}));
    }

    void monthDays()
    {
        TransportHistoryPage page;
        page.configure({{}, true, {}, {}, {}, {}, {}, "F"});
        QCOMPARE(page.statusFilter(), QString());
        page.takeRows(sampleRows());
        // Each day once, without the time; a text that names no day marks none.
        QCOMPARE(page.markedDates(), (QStringList {"2024-02-05", "2024-02-06"}));
        page.selectDay("2024-02-05");
        QCOMPARE(page.rows()->rowCount(), 2);
        QCOMPARE(page.periodText(), "2024-02-05");
        page.clearDay();
        QCOMPARE(page.rows()->rowCount(), 4);
        page.pickMonthDay("2023-11-20");
        QCOMPARE(page.firstDay(), "2023-11-01");
        QCOMPARE(page.lastDay(), "2023-11-30");
        QCOMPARE(page.selectedDay(), "2023-11-20");
        page.showMonth(2024, 2);
        QCOMPARE(page.rangeText(), "2024-02-01 — 2024-02-29");
        QCOMPARE(page.selectedDay(), QString());
    }

    // A row without a transport number is listed but does not open.
    void opening()
    {
        QStringList opened;
        TransportHistoryPage page;
        page.configure(
            {{}, false, {}, {}, {}, [&](const Row &row) { opened.append(row.value(u"Agenda")); }, {}, {}});
        page.takeRows(sampleRows());
        for (int i = 0; i < 4; ++i)
            page.open(i);
        QCOMPARE(opened, (QStringList {"120", "3121", "77"}));
        QCOMPARE(page.rows()->data(page.rows()->index(2), TransportRowModel::CanOpenRole).toBool(), false);
    }

    // The trailers cell joins only the trailers a freight has.
    void trailers_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("shown");
        QTest::newRow("both") << "L-1"
                              << "L-2"
                              << "L-1 · L-2";
        QTest::newRow("first only") << "L-1"
                                    << ""
                                    << "L-1";
        QTest::newRow("second only") << ""
                                     << "L-2"
                                     << "L-2";
        QTest::newRow("blank second") << "L-1"
                                      << "  "
                                      << "L-1";
        QTest::newRow("none") << ""
                              << ""
                              << "";
    }

    void trailers()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, shown);
        TransportHistoryPage page;
        page.takeRows({Row {{QStringLiteral("Agenda"), QStringLiteral("1")},
                            {QStringLiteral("Reboque"), first},
                            {QStringLiteral("Reboque2"), second}}});
        QCOMPARE(page.rows()->data(page.rows()->index(0), TransportRowModel::TrailersRole).toString(), shown);
    }
};

BALIMOR_TEST_CLASS(TransportHistoryTest)
#include "tst_transport_history.moc"
