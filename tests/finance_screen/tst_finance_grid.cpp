// The finance table: what each cell shows (money in the locale, dates without their time, texts the
// service never had checked shown as they came), bold balance lines and shading, the description
// column's width, the order of the lines (money by its exact value, dates, texts; the statement not at
// all), the count line, and a long statement that makes items only for the lines in view.

#include "app/app.h"
#include "finance/current_account_rows.h"
#include "finance/finance_grid.h"
#include "finance/finance_page.h"
#include "platform/preferences.h"
#include "test_registry.h"
#include "texts/finance_table_texts.h"

#include <QAbstractItemModelTester>
#include <QCoro/QCoroTask>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <numeric>

class FinanceGridTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cells_data();
    void cells();
    void lineLooks();
    void widths_data();
    void widths();
    void exactMoneyOrder_data();
    void exactMoneyOrder();
    void debtSortsByHeading_data();
    void debtSortsByHeading();
    void statementKeepsServiceOrder();
    void copyNumberIsTheDocument();
    void countLine_data();
    void countLine();
    void longStatementMakesItemsOnlyInView();
    void printingMarksThePressedLine();
    void modelContract();
    void printingMarkStaysWithItsLine_data();
    void moneyColumnsStayInView_data();
    void moneyColumnsStayInView();
    void printingMarkStaysWithItsLine();

private:
    // The grid's view in a window of that size over the model.
    std::unique_ptr<QQuickWindow> show(FinanceGrid *grid, QSize size);
    static QList<QQuickItem *> lineItems(QQuickWindow *window);
    // The "Documento" of each line in the order shown.
    static QStringList shownDocuments(const FinanceGrid &grid);
    static QString cell(const FinanceGrid &grid, int row, int column);
    QQmlEngine m_engine;
    // What the tables remember goes to a file of the test's own.
    QTemporaryDir m_prefsDir;
    std::unique_ptr<SettingsPreferences> m_prefs;
};

void FinanceGridTest::initTestCase()
{
    QVERIFY(m_prefsDir.isValid());
    m_prefs = std::make_unique<SettingsPreferences>(m_prefsDir.filePath(QStringLiteral("prefs.ini")));
    Preferences::setInstance(m_prefs.get());
    m_engine.addImportPath(QStringLiteral("qrc:/"));
}

QStringList FinanceGridTest::shownDocuments(const FinanceGrid &grid)
{
    QStringList out;
    for (int i = 0; i < grid.rowCount(); ++i)
        out.append(grid.index(i).data(FinanceGrid::DocumentRole).toString());
    return out;
}

QString FinanceGridTest::cell(const FinanceGrid &grid, int row, int column)
{
    return grid.index(row)
        .data(FinanceGrid::CellsRole)
        .toList()
        .value(column)
        .toMap()
        .value(QStringLiteral("text"))
        .toString();
}

void FinanceGridTest::cells_data()
{
    QTest::addColumn<bool>("debt");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");

    QTest::newRow("date and time") << false << "Data_Movimento"
                                   << "2024-03-01T00:00:00"
                                   << "2024-03-01";
    QTest::newRow("date, blank, time") << true << "Data_Vencimento"
                                       << " 2024-03-01 10:00"
                                       << "2024-03-01";
    QTest::newRow("date alone") << true << "Data_Documento"
                                << "2024-03-01"
                                << "2024-03-01";
    QTest::newRow("money grouped") << false << "Valor_Debito"
                                   << "1234567,891"
                                   << "1,234,567.89";
    QTest::newRow("zero is blank") << false << "Valor_Credito"
                                   << "0,0000"
                                   << "";
    QTest::newRow("under half a cent") << true << "Subtotal"
                                       << "-0,0049"
                                       << "";
    QTest::newRow("negative") << true << "Subtotal"
                              << "-125.0000"
                              << "-125.00";
    // Texts the service's reading never checked: shown as they came instead of ending the program.
    QTest::newRow("unreadable total") << true << "Valor_Total"
                                      << "12,3,4"
                                      << "12,3,4";
    QTest::newRow("unreadable debt") << true << "Valor_Divida"
                                     << "n/a"
                                     << "n/a";
    QTest::newRow("description") << true << "Descricao"
                                 << "Fatura FT 2024/7"
                                 << "Fatura FT 2024/7";
}

void FinanceGridTest::cells()
{
    QFETCH(bool, debt);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    FinanceGrid grid;
    grid.setDebt(debt);
    grid.setLanguage(QStringLiteral("en-GB"));
    grid.setRows({Row {{field, value}}});
    const auto columns = FinanceGrid::columnsOf(debt);
    const QVariantList cells = grid.index(0).data(FinanceGrid::CellsRole).toList();
    QCOMPARE(cells.size(), qsizetype(columns.size()) + 1); // and the copy column
    int at = -1;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (QStringView(columns[i].field) == field)
            at = int(i);
        else
            QCOMPARE(cell(grid, 0, int(i)), QString()); // a missing field is an empty cell
    }
    QVERIFY(at >= 0);
    QCOMPARE(cell(grid, 0, at), shown);
}

void FinanceGridTest::lineLooks()
{
    FinanceGrid grid;
    grid.setRows({
        Row {{QStringLiteral("Sistema"), QStringLiteral("1")},
             {QStringLiteral("Documento"), QStringLiteral("-1")}},
        Row {{QStringLiteral("Sistema"), QStringLiteral("true")},
             {QStringLiteral("Documento"), QStringLiteral("0")}},
        Row {{QStringLiteral("Sistema"), QStringLiteral("TRUE")},
             {QStringLiteral("Documento"), QStringLiteral("12")}},
        Row {{QStringLiteral("Documento"), QStringLiteral("13")},
             {QStringLiteral("Anulado"), QStringLiteral(" 1 ")}},
        Row {{QStringLiteral("Documento"), QStringLiteral("14")}},
    });
    const QList<bool> bold {true, true, false, false, false};
    const QList<bool> printable {false, false, false, false, true};
    for (int i = 0; i < grid.rowCount(); ++i) {
        QCOMPARE(grid.index(i).data(FinanceGrid::SystemRole).toBool(), bold.at(i));
        QCOMPARE(grid.index(i).data(FinanceGrid::StrongRole).toBool(), bold.at(i));
        QCOMPARE(grid.index(i).data(FinanceGrid::ShadedRole).toBool(), i % 2 == 0);
        QCOMPARE(grid.index(i).data(FinanceGrid::CanPrintRole).toBool(), printable.at(i));
        // The table's "open" is the copy: only where there is one.
        QCOMPARE(grid.index(i).data(FinanceGrid::CanOpenRole).toBool(), printable.at(i));
    }
}

void FinanceGridTest::widths_data()
{
    QTest::addColumn<bool>("debt");
    QTest::addColumn<qreal>("available");
    QTest::addColumn<qreal>("description");

    // Statement: 698 of columns, 12 of gap after each and 52 for the copy column: 810 fit exactly.
    QTest::newRow("statement, room to spare") << false << 1000.0 << 452.0;
    QTest::newRow("statement, fits exactly") << false << 810.0 << 262.0;
    QTest::newRow("statement, 30 short") << false << 780.0 << 232.0;
    QTest::newRow("statement, 50 short") << false << 760.0 << 212.0;
    QTest::newRow("statement, far too narrow") << false << 668.0 << 212.0;
    // Debt: 806 of columns, 72 of gaps, 52 for the copy column: 930 fit exactly.
    QTest::newRow("debt, room to spare") << true << 1030.0 << 342.0;
    QTest::newRow("debt, 10 short") << true << 920.0 << 232.0;
    QTest::newRow("debt, far too narrow") << true << 668.0 << 192.0;
}

// The description column takes all the room the table leaves, gives up what is missing, at most 50, and
// then the table scrolls sideways; every other column keeps its width.
void FinanceGridTest::widths()
{
    QFETCH(bool, debt);
    QFETCH(qreal, available);
    QFETCH(qreal, description);
    FinanceGrid grid;
    grid.setDebt(debt);
    TableColumns *table = grid.table();
    table->setAvailableWidth(available);
    const QVariantList shown = table->columns();
    const auto columns = FinanceGrid::columnsOf(debt);
    QCOMPARE(shown.size(), qsizetype(columns.size()) + 1);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const bool isDescription = QStringView(columns[i].field) == u"Descricao";
        QCOMPARE(shown.at(qsizetype(i)).toMap().value(QStringLiteral("width")).toReal(),
                 isDescription ? description : columns[i].width + FinanceGrid::columnGap);
    }
    QCOMPARE(shown.last().toMap().value(QStringLiteral("width")).toReal(), FinanceGrid::copyColumn);
    const qreal base = debt ? 230 : 250;
    // Sideways only when the description has given up all it may.
    QCOMPARE(table->tableWidth() > available,
             description == base + FinanceGrid::columnGap - 50 && table->tableWidth() != available);
    if (description > base + FinanceGrid::columnGap - 50)
        QCOMPARE(table->tableWidth(), available);
}

// Money sorts by its exact value: amounts past 2^53 ten-thousandths, which a double holds as one, stand
// apart; an unreadable amount comes first; equal amounts keep the service's order both ways.
void FinanceGridTest::exactMoneyOrder_data()
{
    QTest::addColumn<QStringList>("amounts");
    QTest::addColumn<QList<qsizetype>>("ascending");
    QTest::addColumn<QList<qsizetype>>("descending");
    const QStringList huge {
        "9007199254740993,0001", "9007199254740993", "9007199254740992,9999", "-9007199254740993", "n/a", "",
        "9007199254740993"};
    QTest::newRow("past 2^53") << huge << QList<qsizetype> {4, 3, 5, 2, 1, 6, 0}
                               << QList<qsizetype> {0, 1, 6, 2, 5, 3, 4};
    // Twenty digits and four decimals, differing only in the last one.
    QTest::newRow("last decimal") << QStringList {"12345678901234567890.0002", "12345678901234567890,0001",
                                                  "1.234.567,5", "1234567.5"}
                                  << QList<qsizetype> {2, 3, 1, 0} << QList<qsizetype> {0, 1, 2, 3};
}

void FinanceGridTest::exactMoneyOrder()
{
    QFETCH(QStringList, amounts);
    QFETCH(QList<qsizetype>, ascending);
    QFETCH(QList<qsizetype>, descending);
    // The case is one that a sort by double gets wrong.
    QCOMPARE(TableOrder::numberValue(u"9007199254740993,0001"), TableOrder::numberValue(u"9007199254740993"));
    QCOMPARE(FinanceGrid::moneyOrder(amounts, TableOrder::Direction::Ascending), ascending);
    QCOMPARE(FinanceGrid::moneyOrder(amounts, TableOrder::Direction::Descending), descending);
    QList<qsizetype> service(amounts.size());
    std::iota(service.begin(), service.end(), qsizetype(0));
    QCOMPARE(FinanceGrid::moneyOrder(amounts, TableOrder::Direction::None), service);
}

namespace {
Row debtLine(const char *document, const char *due, const char *description, const char *amount,
             const char *subtotal, bool system = false)
{
    return {{QStringLiteral("Documento"), QString::fromUtf8(document)},
            {QStringLiteral("Sistema"), system ? QStringLiteral("true") : QStringLiteral("false")},
            {QStringLiteral("Data_Vencimento"), QString::fromUtf8(due)},
            {QStringLiteral("Data_Documento"), QStringLiteral("2024-01-01T00:00:00")},
            {QStringLiteral("Descricao"), QString::fromUtf8(description)},
            {QStringLiteral("Valor_Total"), QString::fromUtf8(amount)},
            {QStringLiteral("Valor_Divida"), QString::fromUtf8(amount)},
            {QStringLiteral("Subtotal"), QString::fromUtf8(subtotal)}};
}
} // namespace

// The outstanding documents sort by a heading (ascending, descending, the service's order again), each
// line keeping the running balance the service's order gave it; the running balance itself does not sort.
void FinanceGridTest::debtSortsByHeading_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("ascending");
    QTest::addColumn<QStringList>("descending");
    // Lines: -1 opening (no due date, 200), 11 (2024-03-01, 50,5), 12 (2024-02-28, 9007199254740993,0001),
    // 13 (2024-03-01 10:00, 50.5), 0 closing (no due date, 0).
    QTest::newRow("amount") << "amount"
                            << "PT" << QStringList {"0", "11", "13", "-1", "12"}
                            << QStringList {"12", "-1", "11", "13", "0"};
    QTest::newRow("due date") << "due"
                              << "PT" << QStringList {"-1", "0", "12", "11", "13"}
                              << QStringList {"13", "11", "12", "-1", "0"};
    QTest::newRow("document, PT") << "document"
                                  << "PT" << QStringList {"11", "13", "-1", "0", "12"}
                                  << QStringList {"12", "0", "-1", "11", "13"};
    // Finnish sorts Ä after Z.
    QTest::newRow("document, FI") << "document"
                                  << "FI" << QStringList {"-1", "0", "12", "11", "13"}
                                  << QStringList {"11", "13", "12", "0", "-1"};
}

void FinanceGridTest::debtSortsByHeading()
{
    QFETCH(QString, key);
    QFETCH(QString, language);
    QFETCH(QStringList, ascending);
    QFETCH(QStringList, descending);
    const Rows rows {
        debtLine("-1", "", "Saldo anterior", "200", "200.0000", true),
        debtLine("11", "2024-03-01T00:00:00", "Ämmälä", "50,5", "250.5000"),
        debtLine("12", "2024-02-28", "Zeta", "9007199254740993,0001", "9007199254741243.5001"),
        debtLine("13", "2024-03-01 10:00", "Ämmälä", "50.5", "9007199254741294.0001"),
        debtLine("0", "", "Saldo em dívida", "0", "9007199254741294.0001", true),
    };
    FinanceGrid grid;
    grid.setDebt(true);
    grid.setLanguage(language);
    QCoro::waitFor(grid.show(rows));
    TableColumns *table = grid.table();
    QVERIFY(table->sortable());
    const QVariantList columns = table->columns();
    int column = -1;
    int running = -1;
    for (int i = 0; i < columns.size(); ++i) {
        const QString k = columns.at(i).toMap().value(QStringLiteral("key")).toString();
        if (k == key)
            column = i;
        if (k == u"running")
            running = i;
    }
    QVERIFY(column >= 0 && running >= 0);
    const QStringList service {"-1", "11", "12", "13", "0"};
    QCOMPARE(shownDocuments(grid), service);

    // The running balance does not sort, and says why.
    QVERIFY(!columns.at(running).toMap().value(QStringLiteral("sortable")).toBool());
    QVERIFY(!columns.at(running).toMap().value(QStringLiteral("note")).toString().isEmpty());
    table->sortBy(running);
    QVERIFY(!table->sortColumn());

    // Each shown line keeps the running balance of its own line.
    const auto balancesKept = [&] {
        for (int i = 0; i < grid.rowCount(); ++i) {
            const Row &line = grid.shownRow(i);
            if (cell(grid, i, running) != financialAmount(line.value(u"Subtotal"), language))
                return false;
        }
        return true;
    };
    table->sortBy(column);
    QTRY_COMPARE(shownDocuments(grid), ascending);
    QVERIFY(balancesKept());
    QCOMPARE(table->columns().at(column).toMap().value(QStringLiteral("sorted")).toString(),
             QStringLiteral("ascending"));
    table->sortBy(column);
    QTRY_COMPARE(shownDocuments(grid), descending);
    QVERIFY(balancesKept());
    table->sortBy(column);
    QTRY_COMPARE(shownDocuments(grid), service);
    // The rows themselves are never reordered: the service's order is kept underneath.
    QCOMPARE(grid.rows().first().value(u"Documento"), QStringLiteral("-1"));

    // New lines arrive sorted as the table asks.
    table->sortBy(column);
    QTRY_COMPARE(shownDocuments(grid), ascending);
    QCoro::waitFor(grid.show(rows));
    QCOMPARE(shownDocuments(grid), ascending);
    table->sortBy(column);
    table->sortBy(column); // the service's order again, for the next case (the choice is remembered)
    QTRY_COMPARE(shownDocuments(grid), service);
}

// The statement's running balance needs the service's order: no heading sorts, and the headings say so.
void FinanceGridTest::statementKeepsServiceOrder()
{
    FinanceGrid grid;
    grid.setLanguage(QStringLiteral("FI"));
    grid.setRows({Row {{QStringLiteral("Documento"), QStringLiteral("2")},
                       {QStringLiteral("Valor_Debito"), QStringLiteral("5")}},
                  Row {{QStringLiteral("Documento"), QStringLiteral("1")},
                       {QStringLiteral("Valor_Debito"), QStringLiteral("1")}}});
    TableColumns *table = grid.table();
    QVERIFY(!table->sortable());
    QCOMPARE(table->orderNote(), FinanceTableTexts(QStringLiteral("FI")).text(u"serviceOrder"));
    QVERIFY(!table->orderNote().isEmpty());
    const QVariantList columns = table->columns();
    for (int i = 0; i < columns.size(); ++i) {
        const QVariantMap c = columns.at(i).toMap();
        QVERIFY(!c.value(QStringLiteral("sortable")).toBool());
        if (!c.value(QStringLiteral("action")).toBool())
            QCOMPARE(c.value(QStringLiteral("note")).toString(), table->orderNote());
        table->sortBy(i);
        QVERIFY(!table->sortColumn());
    }
    QTest::qWait(50);
    QCOMPARE(shownDocuments(grid), (QStringList {"2", "1"}));
}

// "Copy number" copies the document's own number; balance lines have none.
void FinanceGridTest::copyNumberIsTheDocument()
{
    FinanceGrid grid;
    grid.setDebt(true);
    grid.setRows({debtLine("-1", "", "Saldo anterior", "200", "200.0000", true),
                  debtLine(" 3000123 ", "2024-03-01", "Fatura FT 2024/7", "10", "210.0000"),
                  debtLine("0", "", "Saldo em dívida", "0", "210.0000", true)});
    QCOMPARE(grid.table()->numberText(0), QString());
    QCOMPARE(grid.table()->numberText(1), QStringLiteral("3000123"));
    QCOMPARE(grid.table()->numberText(2), QString());
    // The comfortable row names the document under its description.
    const QVariantMap described = grid.index(1).data(FinanceGrid::CellsRole).toList().at(2).toMap();
    QCOMPARE(described.value(QStringLiteral("detail")).toString(), QStringLiteral("Documento 3000123"));
    // The copied row: the cells in the headings' order, tab-separated, the copy column left out.
    QCOMPARE(grid.table()->rowText(1).split(u'\t').size(), 6);
    QVERIFY(grid.table()->rowText(1).startsWith(
        QStringLiteral("2024-03-01\t2024-01-01\tFatura FT 2024/7 · Documento 3000123\t10,00")));
}

void FinanceGridTest::countLine_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("debt");
    QTest::addColumn<QStringList>("documents"); // "Documento" of each line
    QTest::addColumn<QString>("line");

    const QString opening = QStringLiteral("-1");
    const QString closing = QStringLiteral("0");
    QTest::newRow("PT, only balance lines")
        << "PT" << false << QStringList {opening, closing} << "EUR · 0 movimentos";
    QTest::newRow("PT, one document")
        << "pt-PT" << true << QStringList {opening, "7", closing} << "EUR · 1 documento";
    QTest::newRow("GB, three") << "en-GB" << false << QStringList {opening, "1", "2", "3", "", "x"}
                               << "EUR · 3 movements";
    QTest::newRow("FI, two documents") << "fi-FI" << true << QStringList {"4", " 5 "} << "EUR · 2 asiakirjaa";
    QTest::newRow("FI, one movement") << "FI" << false << QStringList {opening, "9"} << "EUR · 1 tapahtuma";
    QTest::newRow("GA, five") << "ga-IE" << false << QStringList {"1", "2", "3", "4", "5", closing}
                              << "EUR · Idirbhearta: 5";
}

void FinanceGridTest::countLine()
{
    QFETCH(QString, language);
    QFETCH(bool, debt);
    QFETCH(QStringList, documents);
    QFETCH(QString, line);
    Rows rows;
    for (const QString &d : documents)
        rows.append(Row {{QStringLiteral("Documento"), d}});
    QCOMPARE(FinancePage::countLineOf(language, debt, rows), line);
}

std::unique_ptr<QQuickWindow> FinanceGridTest::show(FinanceGrid *grid, QSize size)
{
    QQmlComponent component(&m_engine);
    component.setData("import QtQuick\nimport Balimor\n"
                      "Window { property FinanceGrid grid; visible: true\n"
                      " DataTable { objectName: 'finance-table'; anchors.fill: parent; name: 'finance'\n"
                      "  table: grid.table; model: grid; shaded: true } }",
                      QUrl());
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(
        component.createWithInitialProperties({{QStringLiteral("grid"), QVariant::fromValue(grid)}})));
    if (!window) {
        qWarning() << component.errors();
        return window;
    }
    window->resize(size);
    if (!QTest::qWaitForWindowExposed(window.get()))
        return {};
    QTest::qWait(50);
    return window;
}

namespace {
// Every item drawn in the window, walking the visual tree (delegates are children of their view's
// content, not of the view as objects).
QList<QQuickItem *> drawnItems(QQuickWindow *window)
{
    QList<QQuickItem *> out;
    QList<QQuickItem *> pending {window->contentItem()};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeLast();
        out.append(item);
        pending.append(item->childItems());
    }
    return out;
}

QQuickItem *drawnItem(QQuickWindow *window, QStringView name)
{
    for (QQuickItem *item : drawnItems(window)) {
        if (item->objectName() == name)
            return item;
    }
    return nullptr;
}
} // namespace

QList<QQuickItem *> FinanceGridTest::lineItems(QQuickWindow *window)
{
    QList<QQuickItem *> out;
    for (QQuickItem *item : drawnItems(window)) {
        if (item->objectName().startsWith(u"finance-row-"))
            out.append(item);
    }
    return out;
}

void FinanceGridTest::longStatementMakesItemsOnlyInView()
{
    Rows rows;
    rows.reserve(20000);
    for (int i = 0; i < 20000; ++i) {
        rows.append(Row {{QStringLiteral("Documento"), QString::number(i + 1)},
                         {QStringLiteral("Descricao"), QStringLiteral("Fatura %1").arg(i + 1)},
                         {QStringLiteral("Valor_Debito"), QStringLiteral("10,5")},
                         {QStringLiteral("Subtotal"), QStringLiteral("%1.5000").arg(i * 10)}});
    }
    FinanceGrid grid;
    grid.setRows(std::move(rows));
    auto window = show(&grid, QSize(900, 700));
    QVERIFY(window);
    QQuickItem *list = drawnItem(window.get(), u"finance-list");
    QVERIFY(list);
    QCOMPARE(list->property("count").toInt(), 20000);
    // 700 high shows about a dozen lines of 54; the view may keep a few more ready, never thousands.
    QVERIFY2(lineItems(window.get()).size() < 40,
             qPrintable(QString::number(lineItems(window.get()).size())));

    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    QTest::qWait(50);
    const QList<QQuickItem *> atEnd = lineItems(window.get());
    QVERIFY2(atEnd.size() < 40, qPrintable(QString::number(atEnd.size())));
    const bool lastShown = std::any_of(atEnd.begin(), atEnd.end(), [](QQuickItem *item) {
        return item->objectName() == u"finance-row-19999" && item->isVisible();
    });
    QVERIFY(lastShown);
}

// The lines keep the list-model contract as they are read, marked while a copy prints, shown in another
// language and kind, read again and emptied.
void FinanceGridTest::modelContract()
{
    FinanceGrid grid;
    QAbstractItemModelTester tester(&grid, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const Row line {{QStringLiteral("Documento"), QStringLiteral("55")}};
    grid.setRows({line, line, line});
    QCOMPARE(grid.rowCount(), 3);
    grid.setPrintingRow(1);
    grid.setLanguage(QStringLiteral("en-GB"));
    grid.setDebt(true);
    grid.setPrintingRow(-1);
    grid.setRows({line});
    QCOMPARE(grid.rowCount(), 1);
    grid.setRows({});
    QCOMPARE(grid.rowCount(), 0);
}

void FinanceGridTest::printingMarksThePressedLine()
{
    // Two lines of one document: only the one pressed is marked (the finance journey sees its progress
    // in that line's row); every copy button waits.
    FinanceGrid grid;
    grid.setRows({Row {{QStringLiteral("Documento"), QStringLiteral("55")}},
                  Row {{QStringLiteral("Documento"), QStringLiteral("55")}},
                  Row {{QStringLiteral("Documento"), QStringLiteral("56")}}});
    QSignalSpy pressed(&grid, &FinanceGrid::printRequested);
    grid.print(1);
    grid.print(3); // no such line
    QCOMPARE(pressed.size(), 1);
    QCOMPARE(pressed.first().first().toInt(), 1);
    QSignalSpy marked(&grid, &FinanceGrid::printingChanged);
    grid.setPrintingRow(1);
    QCOMPARE(marked.size(), 1);
    QVERIFY(grid.printing());
    QCOMPARE(grid.printingRow(), 1);
    grid.setRows(grid.rows()); // the same lines read again: the first of the two equal ones is marked
    QCOMPARE(grid.printingRow(), 0);
}

// A new search while a copy is fetched: the mark goes with the line pressed, wherever the new lines put
// it, and no other line takes it; the fetch holds every copy button until it ends.
void FinanceGridTest::printingMarkStaysWithItsLine_data()
{
    const auto line = [](const char *document) {
        return Row {{QStringLiteral("Documento"), QString::fromLatin1(document)},
                    {QStringLiteral("Descricao"), QStringLiteral("Fatura ") + QString::fromLatin1(document)}};
    };
    QTest::addColumn<Rows>("after");
    QTest::addColumn<int>("marked");
    QTest::newRow("the same lines") << Rows {line("55"), line("56"), line("57")} << 1;
    QTest::newRow("the line further down") << Rows {line("57"), line("58"), line("55"), line("56")} << 3;
    QTest::newRow("the line gone") << Rows {line("55"), line("57")} << -1;
    QTest::newRow("no lines") << Rows {} << -1;
    // The first line marked, then the lines sorted by their description, descending: it moves to the end.
    QTest::newRow("sorted") << Rows {} << 2;
}

void FinanceGridTest::printingMarkStaysWithItsLine()
{
    QFETCH(Rows, after);
    QFETCH(int, marked);
    FinanceGrid grid;
    grid.setRows({Row {{QStringLiteral("Documento"), QStringLiteral("55")},
                       {QStringLiteral("Descricao"), QStringLiteral("Fatura 55")}},
                  Row {{QStringLiteral("Documento"), QStringLiteral("56")},
                       {QStringLiteral("Descricao"), QStringLiteral("Fatura 56")}},
                  Row {{QStringLiteral("Documento"), QStringLiteral("57")},
                       {QStringLiteral("Descricao"), QStringLiteral("Fatura 57")}}});
    grid.setPrintingRow(1);
    QCOMPARE(grid.printingRow(), 1);
    if (QByteArray(QTest::currentDataTag()) == "sorted") {
        grid.setPrintingRow(-1);
        grid.setDebt(true);
        grid.setPrintingRow(0);
        grid.table()->sortBy(2); // the document's description
        grid.table()->sortBy(2);
        QTRY_COMPARE(grid.shownRow(0).value(u"Documento"), QStringLiteral("57"));
        QCOMPARE(grid.shownRow(marked).value(u"Documento"), QStringLiteral("55"));
        QCOMPARE(grid.printingRow(), marked);
        QVERIFY(grid.printing());
        grid.table()->sortBy(2); // the service's order again (the choice is remembered)
        QTRY_COMPARE(grid.printingRow(), 0);
        grid.setPrintingRow(-1);
        QVERIFY(!grid.printing());
        return;
    }
    grid.setRows(after);
    QCOMPARE(grid.printingRow(), marked);
    QVERIFY(grid.printing());
    grid.setPrintingRow(-1);
    QCOMPARE(grid.printingRow(), -1);
    QVERIFY(!grid.printing());
}

// However narrow the table and however far it is scrolled sideways, the money columns' headings and
// cells are whole and in view; the other columns pass under them.
void FinanceGridTest::moneyColumnsStayInView_data()
{
    QTest::addColumn<bool>("debt");
    QTest::addColumn<int>("width");
    QTest::newRow("statement, just wide enough for the table") << false << 720;
    QTest::newRow("debt, just wide enough for the table") << true << 720;
    QTest::newRow("debt, wide") << true << 1200;
}

void FinanceGridTest::moneyColumnsStayInView()
{
    QFETCH(bool, debt);
    QFETCH(int, width);
    FinanceGrid grid;
    grid.setDebt(debt);
    grid.setRows({Row {{QStringLiteral("Descricao"), QStringLiteral("Fatura 1")},
                       {QStringLiteral("Valor_Debito"), QStringLiteral("1234,5")},
                       {QStringLiteral("Valor_Credito"), QStringLiteral("234,5")},
                       {QStringLiteral("Valor_Total"), QStringLiteral("1234,5")},
                       {QStringLiteral("Valor_Divida"), QStringLiteral("1234,5")},
                       {QStringLiteral("Subtotal"), QStringLiteral("1234.5")}}});
    auto window = show(&grid, QSize(width, 400));
    QVERIFY(window);
    QQuickItem *list = drawnItem(window.get(), u"finance-list");
    QVERIFY(list);
    const QRectF viewport = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
    const qreal maxOffset = std::max(0.0, grid.table()->tableWidth() - list->width());
    QCOMPARE(maxOffset > 0, width < 1000);
    QStringList money;
    for (const QVariant &c : grid.table()->columns()) {
        if (c.toMap().value(QStringLiteral("pinned")).toBool()
            && !c.toMap().value(QStringLiteral("action")).toBool())
            money.append(c.toMap().value(QStringLiteral("title")).toString());
    }
    QCOMPARE(money.size(), 3);
    for (const qreal offset : {0.0, maxOffset / 2, maxOffset}) {
        list->setProperty("contentX", offset);
        QTest::qWait(20);
        int seen = 0;
        for (QQuickItem *item : drawnItems(window.get())) {
            const QString text = item->property("text").toString();
            const bool isMoney = money.contains(text)
                || text == financialAmount(u"1234,5", QStringLiteral("PT"))
                || text == financialAmount(u"234,5", QStringLiteral("PT"));
            if (!item->inherits("QQuickText") || !item->isVisible() || !isMoney)
                continue;
            const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            QVERIFY2(rect.left() >= viewport.left() - 0.5 && rect.right() <= viewport.right() + 0.5,
                     qPrintable(QStringLiteral("%1 at %2..%3 of %4..%5")
                                    .arg(text)
                                    .arg(rect.left())
                                    .arg(rect.right())
                                    .arg(viewport.left())
                                    .arg(viewport.right())));
            ++seen;
        }
        QCOMPARE(seen, 6); // the heading and the cell of each money column, once
    }
}

BALIMOR_TEST_CLASS(FinanceGridTest)
#include "tst_finance_grid.moc"
