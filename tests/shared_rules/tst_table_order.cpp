#include "platform/preferences.h"
#include "test_registry.h"
#include "transports/transport_history_page.h"
#include "ui/table_columns.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

using Direction = TableOrder::Direction;

QStringList placed(const QStringList &texts, const QList<qsizetype> &order)
{
    QStringList out;
    for (const qsizetype i : order)
        out.append(texts.at(i));
    return out;
}

// A preferences file of its own, so that what one table remembers is seen by the next one made.
struct TempPreferences
{
    QTemporaryDir dir;
    SettingsPreferences store {dir.filePath(QStringLiteral("prefs.ini"))};
    TempPreferences() { Preferences::setInstance(&store); }
    ~TempPreferences() { Preferences::setInstance(nullptr); }
};

Row freight(QString agenda, QString city, QString day, QString quantity)
{
    return {{"Agenda", agenda}, {"Cidade_Origem", city}, {"Data_Origem", day}, {"Quantidade", quantity}};
}

QStringList agendas(const TransportHistoryPage &page)
{
    QStringList out;
    for (int i = 0; i < page.rows()->rowCount(); ++i)
        out.append(page.rows()->index(i).data(TransportRowModel::AgendaRole).toString());
    return out;
}

} // namespace

class TableOrderTest : public QObject
{
    Q_OBJECT

private slots:
    // Texts sort in the language's own order; equal texts keep the service's order both ways, and the
    // empty text comes first.
    void byText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("ascending");
        const QStringList input {"Zurique", "Öja", "Porto", "", "Évora", "Aveiro", "Ämmälä", "Oulu", "Porto"};
        QTest::newRow("pt") << "pt_PT"
                            << QStringList {"", "Ämmälä", "Aveiro", "Évora", "Öja", "Oulu", "Porto", "Porto", "Zurique"};
        // Finnish places Å, Ä and Ö after Z.
        QTest::newRow("fi") << "fi_FI"
                            << QStringList {"", "Aveiro", "Évora", "Oulu", "Porto", "Porto", "Zurique", "Ämmälä", "Öja"};
    }
    void byText()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, ascending);
        const QStringList input {"Zurique", "Öja", "Porto", "", "Évora", "Aveiro", "Ämmälä", "Oulu", "Porto"};
        const QCollator collator {QLocale(locale)};
        const QList<qsizetype> up = TableOrder::byText(input, collator, Direction::Ascending);
        QCOMPARE(placed(input, up), ascending);
        // The two "Porto" rows (positions 2 and 8) keep their order in both directions.
        QVERIFY(up.indexOf(2) < up.indexOf(8));
        const QList<qsizetype> down = TableOrder::byText(input, collator, Direction::Descending);
        QStringList reversed = ascending;
        std::reverse(reversed.begin(), reversed.end());
        QCOMPARE(placed(input, down), reversed);
        QVERIFY(down.indexOf(2) < down.indexOf(8));
        QCOMPARE(TableOrder::byText(input, collator, Direction::None), (QList<qsizetype> {0, 1, 2, 3, 4, 5, 6, 7, 8}));
    }

    void byValue()
    {
        const double none = std::nan("");
        const QList<double> values {3, none, 1, 3, 2.5, -4};
        QCOMPARE(TableOrder::byValue(values, Direction::Ascending), (QList<qsizetype> {1, 5, 2, 4, 0, 3}));
        QCOMPARE(TableOrder::byValue(values, Direction::Descending), (QList<qsizetype> {0, 3, 4, 2, 5, 1}));
        QCOMPARE(TableOrder::inOrder({4, 0, 1}, {1, 5, 2, 4, 0, 3}), (QList<qsizetype> {1, 4, 0}));
    }

    void values_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("day");
        QTest::addColumn<double>("value");
        const double none = std::nan("");
        QTest::newRow("day") << "2026-12-17" << true << 20261217000000.0;
        QTest::newRow("moment") << "2026-12-17T08:30:15" << true << 20261217083015.0;
        QTest::newRow("blank before the time") << "2026-12-17 08:30" << true << 20261217083000.0;
        QTest::newRow("not a day") << "17/12/2026" << true << none;
        QTest::newRow("letters") << "2026-1x-17" << true << none;
        QTest::newRow("empty day") << "" << true << none;
        QTest::newRow("point") << "12.5" << false << 12.5;
        QTest::newRow("comma") << " 1 250,75 " << false << 1250.75;
        QTest::newRow("negative") << "-3" << false << -3.0;
        QTest::newRow("text") << "abc" << false << none;
        QTest::newRow("empty number") << "" << false << none;
    }
    void values()
    {
        QFETCH(QString, text);
        QFETCH(bool, day);
        QFETCH(double, value);
        const double read = day ? TableOrder::dateValue(text) : TableOrder::numberValue(text);
        if (std::isnan(value))
            QVERIFY2(std::isnan(read), qPrintable(QString::number(read)));
        else
            QCOMPARE(read, value);
    }

    // A heading sorts up, then down, then back to the service's order; the order, the widths and the
    // density are remembered for the next table of the same name.
    void columnsRemembered()
    {
        TempPreferences prefs;
        const QList<TableColumn> columns {
            {.key = "number", .title = "N", .width = 80, .sort = TableColumn::Sort::Value, .number = true},
            {.key = "town", .title = "Town"},
            {.key = "open", .title = "Open", .width = 48, .sort = TableColumn::Sort::None, .action = true},
        };
        {
            TableColumns table("sample");
            table.setColumns(columns, "GB");
            QSignalSpy orders(&table, &TableColumns::orderChanged);
            table.sortBy(2); // the action column does not sort
            QCOMPARE(table.sortColumn(), nullptr);
            table.sortBy(1);
            QCOMPARE(table.sortColumn()->key, "town");
            QCOMPARE(table.direction(), Direction::Ascending);
            table.sortBy(1);
            QCOMPARE(table.direction(), Direction::Descending);
            QCOMPARE(table.columns().at(1).toMap().value("sorted"), "descending");
            table.sortBy(1);
            QCOMPARE(table.sortColumn(), nullptr);
            QCOMPARE(table.direction(), Direction::None);
            table.sortBy(0);
            QCOMPARE(orders.count(), 4);
            table.resize(1, 5000); // kept within bounds
            table.resize(0, std::nan(""));
            table.setCompact(true);
        }
        TableColumns again("sample");
        again.setColumns(columns, "GB");
        QCOMPARE(again.sortColumn()->key, "number");
        QCOMPARE(again.direction(), Direction::Ascending);
        QCOMPARE(again.columns().at(1).toMap().value("width").toReal(), TableColumns::maximumWidth);
        QCOMPARE(again.columns().at(0).toMap().value("width").toReal(), 80.0);
        QVERIFY(again.compact());
        QCOMPARE(again.tableWidth(), 80 + TableColumns::maximumWidth + 48);

        // A table that keeps the service's order does not sort, whatever was remembered.
        TableColumns statement("sample");
        statement.setSortable(false);
        statement.setColumns(columns, "GB");
        QCOMPARE(statement.sortColumn(), nullptr);
        statement.sortBy(1);
        QCOMPARE(statement.sortColumn(), nullptr);
        QVERIFY(!statement.columns().at(1).toMap().value("sortable").toBool());
    }

    // The row menu copies the number without its "#" and the row as one line of tab-separated fields.
    void copies()
    {
        TempPreferences prefs;
        TableColumns table("copies");
        table.setColumns({{.key = "number", .title = "N", .number = true},
                          {.key = "place", .title = "Place"},
                          {.key = "open", .title = "", .action = true}},
                         "PT");
        table.setCells([](int row, const TableColumn &column) -> TableCell {
            if (column.key == u"number")
                return {"#" + QString::number(row + 10), {}, {}};
            return {"Porto\tnorte", "Armazém\nSul", "PT"};
        });
        QCOMPARE(table.numberText(1), "11");
        QCOMPARE(table.rowText(0), "#10\tPorto norte · Armazém Sul");
        const QVariantList cells = table.cells(0);
        QCOMPARE(cells.size(), 3);
        QCOMPARE(cells.at(1).toMap().value("flag"), "PT");
        QCOMPARE(cells.at(2).toMap().value("text"), "");
    }

    // The history's rows follow the table's order with a filter on; a sort chosen while the rows are read
    // applies when they arrive; the third click gives the service's order back.
    void historySorted()
    {
        TempPreferences prefs;
        const Rows rows {
            freight("30", "Porto", "2024-02-07", "2"),   freight("4", "Évora", "2024-02-05T10:00", "10"),
            freight("200", "Aveiro", "2024-02-05", "2"), freight("17", "Zamora", "", "1,5"),
            freight("5", "évora", "2024-02-06", "x"),
        };
        TransportHistoryPage page;
        page.configure({{{"Lingua", "PT"}}, false, QDate(2024, 2, 1), QDate(2024, 2, 29), {}, {}, {}, ""});
        page.takeRows(rows);
        TableColumns *table = page.table();
        const auto column = [&](const QString &key) {
            for (int i = 0; i < table->columns().size(); ++i) {
                if (table->columns().at(i).toMap().value("key") == key)
                    return i;
            }
            return -1;
        };
        table->sortBy(column("transport"));
        QTRY_COMPARE(agendas(page), (QStringList {"4", "5", "17", "30", "200"}));
        table->sortBy(column("transport"));
        QTRY_COMPARE(agendas(page), (QStringList {"200", "30", "17", "5", "4"}));
        // Days by value, the empty one first; equal quantities in the service's order.
        table->sortBy(column("loading"));
        QTRY_COMPARE(agendas(page), (QStringList {"17", "200", "4", "5", "30"}));
        table->sortBy(column("quantity"));
        QTRY_COMPARE(agendas(page), (QStringList {"5", "17", "30", "200", "4"}));
        // Towns in Portuguese order, with a search on: only the rows it finds, still in order.
        table->sortBy(column("origin"));
        QTRY_COMPARE(agendas(page), (QStringList {"200", "5", "4", "30", "17"}));
        page.setSearchText("o");
        QTRY_COMPARE(agendas(page), (QStringList {"200", "5", "4", "30", "17"}));
        page.setSearchText("évo");
        QCOMPARE(agendas(page), (QStringList {"5", "4"}));
        table->sortBy(column("origin"));
        QTRY_COMPARE(agendas(page), (QStringList {"4", "5"}));
        page.setSearchText("");
        QCOMPARE(agendas(page), (QStringList {"17", "30", "4", "5", "200"}));
        table->sortBy(column("origin"));
        QTRY_COMPARE(agendas(page), (QStringList {"30", "4", "200", "17", "5"}));

        // A load already sorted: the rows arrive in the table's order.
        table->sortBy(column("transport"));
        QTRY_COMPARE(agendas(page).first(), "4");
        page.takeRows(rows.mid(0, 3));
        QCOMPARE(agendas(page), (QStringList {"4", "30", "200"}));
    }
};

BALIMOR_TEST_CLASS(TableOrderTest)
#include "tst_table_order.moc"
