// The finance table: what each cell shows (money in the locale, dates without their time, texts the
// service never had checked shown as they came), bold balance lines and shading, the description
// column's width, the count line, and a long statement that makes items only for the lines in view.

#include "app/app.h"
#include "finance/finance_grid.h"
#include "finance/finance_page.h"
#include "test_registry.h"

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <memory>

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
    QQmlEngine m_engine;
};

void FinanceGridTest::initTestCase()
{
    m_engine.addImportPath(QStringLiteral("qrc:/"));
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
    const QStringList cells = grid.index(0).data(FinanceGrid::CellsRole).toStringList();
    QCOMPARE(cells.size(), qsizetype(columns.size()));
    int at = -1;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (QStringView(columns[i].field) == field)
            at = int(i);
        else
            QCOMPARE(cells.at(qsizetype(i)), QString()); // a missing field is an empty cell
    }
    QVERIFY(at >= 0);
    QCOMPARE(cells.at(at), shown);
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
        QCOMPARE(grid.index(i).data(FinanceGrid::ShadedRole).toBool(), i % 2 == 0);
        QCOMPARE(grid.index(i).data(FinanceGrid::CanPrintRole).toBool(), printable.at(i));
    }
}

void FinanceGridTest::widths_data()
{
    QTest::addColumn<bool>("debt");
    QTest::addColumn<qreal>("available");
    QTest::addColumn<qreal>("description");

    // Statement: 698 of columns, 64 of gaps and margins, 64 for the copy column: 826 fit exactly.
    QTest::newRow("statement, room to spare") << false << 1000.0 << 424.0;
    QTest::newRow("statement, fits exactly") << false << 826.0 << 250.0;
    QTest::newRow("statement, 30 short") << false << 796.0 << 220.0;
    QTest::newRow("statement, 50 short") << false << 776.0 << 200.0;
    QTest::newRow("statement, far too narrow") << false << 566.0 << 200.0;
    // Debt: 806 of columns, 76 of gaps and margins: 946 fit exactly.
    QTest::newRow("debt, room to spare") << true << 1046.0 << 330.0;
    QTest::newRow("debt, 10 short") << true << 936.0 << 220.0;
    QTest::newRow("debt, far too narrow") << true << 566.0 << 180.0;
}

void FinanceGridTest::widths()
{
    QFETCH(bool, debt);
    QFETCH(qreal, available);
    QFETCH(qreal, description);
    const QList<qreal> widths = FinanceGrid::widths(debt, available);
    const auto columns = FinanceGrid::columnsOf(debt);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const bool isDescription = QStringView(columns[i].field) == u"Descricao";
        QCOMPARE(widths.at(qsizetype(i)), isDescription ? description : columns[i].width);
    }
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
                      "Window { property alias grid: view.grid; visible: true\n"
                      " FinanceGridView { id: view; objectName: 'finance-grid'; anchors.fill: parent } }",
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
        if (item->objectName().startsWith(u"finance-line-"))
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
    QQuickItem *list = drawnItem(window.get(), u"finance-rows");
    QVERIFY(list);
    QCOMPARE(list->property("count").toInt(), 20000);
    // 700 high shows about a dozen lines of 56; the view may keep a few more ready, never thousands.
    QVERIFY2(lineItems(window.get()).size() < 40,
             qPrintable(QString::number(lineItems(window.get()).size())));

    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    QTest::qWait(50);
    const QList<QQuickItem *> atEnd = lineItems(window.get());
    QVERIFY2(atEnd.size() < 40, qPrintable(QString::number(atEnd.size())));
    const bool lastShown = std::any_of(atEnd.begin(), atEnd.end(), [](QQuickItem *item) {
        return item->objectName() == u"finance-line-19999" && item->isVisible();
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
    // Two lines of one document: only the one pressed shows the progress; every copy button waits.
    FinanceGrid grid;
    grid.setRows({Row {{QStringLiteral("Documento"), QStringLiteral("55")}},
                  Row {{QStringLiteral("Documento"), QStringLiteral("55")}},
                  Row {{QStringLiteral("Documento"), QStringLiteral("56")}}});
    auto window = show(&grid, QSize(900, 400));
    QVERIFY(window);
    QSignalSpy pressed(&grid, &FinanceGrid::printRequested);
    grid.print(1);
    QCOMPARE(pressed.size(), 1);
    QCOMPARE(pressed.first().first().toInt(), 1);
    grid.setPrintingRow(1);
    QTest::qWait(20);
    QList<QQuickItem *> buttons;
    QList<QQuickItem *> progress;
    for (QQuickItem *item : drawnItems(window.get())) {
        if (item->objectName() == u"finance-copy-progress" && item->isVisible())
            progress.append(item);
        else if (item->objectName().startsWith(u"finance-copy-") && item->isVisible())
            buttons.append(item);
    }
    QCOMPARE(progress.size(), 1);
    QCOMPARE(buttons.size(), 2); // line 0 (same document) and line 2 keep their buttons
    for (QQuickItem *b : buttons)
        QVERIFY(!b->isEnabled());
    QQuickItem *line1 = drawnItem(window.get(), u"finance-line-1");
    QVERIFY(line1 && progress.first()->parentItem()->parentItem() == line1);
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
    grid.setRows(after);
    QCOMPARE(grid.printingRow(), marked);
    QVERIFY(grid.printing());
    grid.setPrintingRow(-1);
    QCOMPARE(grid.printingRow(), -1);
    QVERIFY(!grid.printing());
}

// However narrow the grid and however far the table is scrolled sideways, the money columns' headings
// are whole and in view; the other columns give way.
void FinanceGridTest::moneyColumnsStayInView_data()
{
    QTest::addColumn<bool>("debt");
    QTest::addColumn<int>("width");
    QTest::newRow("statement, the grid of a 600 px window") << false << 566;
    QTest::newRow("debt, the grid of a 600 px window") << true << 566;
    QTest::newRow("debt, wide") << true << 1200;
}

void FinanceGridTest::moneyColumnsStayInView()
{
    QFETCH(bool, debt);
    QFETCH(int, width);
    FinanceGrid grid;
    grid.setDebt(debt);
    grid.setRows({Row {{QStringLiteral("Descricao"), QStringLiteral("Fatura 1")}}});
    auto window = show(&grid, QSize(width, 400));
    QVERIFY(window);
    QQuickItem *view = drawnItem(window.get(), u"finance-grid");
    QVERIFY(view);
    const qreal viewport = view->property("viewportWidth").toReal();
    QStringList money;
    for (const QVariant &c : grid.columns()) {
        if (c.toMap().value(QStringLiteral("numeric")).toBool())
            money.append(c.toMap().value(QStringLiteral("heading")).toString());
    }
    QCOMPARE(money.size(), 3);
    for (const qreal offset : {0.0, view->property("maxOffset").toReal()}) {
        view->setProperty("offsetX", offset);
        QTest::qWait(20);
        int seen = 0;
        for (QQuickItem *item : drawnItems(window.get())) {
            if (!item->inherits("QQuickLabel") || !item->isVisible()
                || !money.contains(item->property("text").toString()))
                continue;
            const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            QVERIFY2(rect.left() >= 0 && rect.right() <= viewport + 0.5,
                     qPrintable(QStringLiteral("%1 at %2..%3 of %4")
                                    .arg(item->property("text").toString())
                                    .arg(rect.left())
                                    .arg(rect.right())
                                    .arg(viewport)));
            ++seen;
        }
        QCOMPARE(seen, 3); // the heading of each money column, once
    }
}

BALIMOR_TEST_CLASS(FinanceGridTest)
#include "tst_finance_grid.moc"
