// Journeys of the lists' export against the local service: on every kind of list (the transport history
// in its period and month views, the assigned freight, the drafts and the confirmed requests) the rows
// written to the file, read back, are the rows on screen after a filter and a sort, in CSV and in a
// workbook; the statement and the outstanding documents likewise, their amounts exact; Ctrl+E opens the
// save dialog with the list's name and period.

#include "app/app.h"
#include "app/app_window.h"
#include "app/partner_shell.h"
#include "core/readers.h"
#include "dashboard/partner_confirmed_history_page.h"
#include "finance/finance_page.h"
#include "journey_fixture.h"
#include "requests/partner_list.h"
#include "spreadsheet_read.h"
#include "texts/request_texts.h"
#include "transports/customer_requests.h"
#include "transports/transport_history_page.h"
#include "ui/table_export.h"

#include <QCollator>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

namespace {

// What a column holds, as the journey reads the screen's text of it.
// Money: the screen shows an amount to the cent, the file holds its exact value (to the ten-thousandth).
enum class Holds { Text, Number, Day, Money };

Holds holdsOf(const QString &key)
{
    if (key == u"amount" || key == u"outstanding" || key == u"running" || key == u"debit" || key == u"credit"
        || key == u"balance")
        return Holds::Money;
    if (key == u"date" || key == u"due")
        return Holds::Day;
    if (key == u"transport" || key == u"request" || key == u"quantity" || key == u"freights")
        return Holds::Number;
    if (key == u"loading" || key == u"unloading")
        return Holds::Day;
    return Holds::Text;
}

// The number a cell shows ("#1 234", "1 200,5"), plainly: digits, "." before the decimals.
QString shownNumber(QString text)
{
    text.remove(u'#');
    text.replace(QChar(0x2212), u'-'); // the minus sign of some languages
    QString out;
    for (const QChar c : std::as_const(text)) {
        if (!c.isSpace())
            out += c == u',' ? u'.' : c;
    }
    return out;
}

// The rows of an exported file as texts: CSV fields as written, a workbook's numbers as their values and
// its dates as ISO days.
QList<QStringList> readBack(const QString &path, QChar separator, QString *problem)
{
    if (TableExport::formatOf(path) == TableExport::Format::Csv) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *problem = file.errorString();
            return {};
        }
        const QByteArray bytes = file.readAll();
        if (!bytes.startsWith("\xEF\xBB\xBF")) {
            *problem = QStringLiteral("no byte-order mark");
            return {};
        }
        bool ok = false;
        return SpreadsheetRead::csv(bytes.mid(3), separator, &ok, problem);
    }
    const SpreadsheetRead::Workbook book = SpreadsheetRead::workbook(path);
    if (!book.ok) {
        *problem = book.problem;
        return {};
    }
    if (!book.headingFrozen)
        *problem = QStringLiteral("the heading row is not frozen");
    QList<QStringList> records;
    for (const QList<SpreadsheetRead::Cell> &row : book.rows) {
        QStringList fields;
        for (const SpreadsheetRead::Cell &cell : row) {
            if (cell.type == SpreadsheetRead::Cell::Number && cell.format == u"yyyy-mm-dd")
                fields.append(QDate(1899, 12, 30).addDays(cell.text.toLongLong()).toString(Qt::ISODate));
            else if (cell.type == SpreadsheetRead::Cell::Number)
                fields.append(QString::number(cell.text.toDouble(), 'g', 15)
                                  .replace(u'.', separator == u';' ? u',' : u'.'));
            else
                fields.append(cell.text);
        }
        records.append(fields);
    }
    return records;
}

// Whether an exported field holds what the screen shows in a cell of that kind.
bool sameValue(Holds holds, const QString &shown, const QString &field, QChar decimal)
{
    if (shown.isEmpty())
        return field.isEmpty();
    switch (holds) {
    case Holds::Text:
        return field == shown || field == TableExport::inert(shown);
    case Holds::Day: {
        const QDate day = serviceDay(shown);
        return day.isValid() ? field == isoDate(day) : field == TableExport::inert(shown);
    }
    case Holds::Number: {
        bool a = false, b = false;
        const double x = shownNumber(shown).toDouble(&a);
        const double y = QString(field).replace(decimal, u'.').toDouble(&b);
        return a && b && x == y;
    }
    case Holds::Money: {
        // The amount as the language writes it: its grouping marks dropped, its decimal mark a point.
        QString plain = shown;
        plain.replace(QChar(0x2212), u'-');
        plain.remove(decimal == u'.' ? u',' : u'.');
        plain.replace(decimal, u'.');
        plain.removeIf([](QChar c) { return c.isSpace(); });
        bool a = false, b = false;
        const double x = plain.toDouble(&a);
        const double y = QString(field).replace(decimal, u'.').toDouble(&b);
        return a && b && qAbs(x - y) <= 0.005 + 1e-9;
    }
    }
    return false;
}

} // namespace

class ExportJourneys : public JourneyFixture
{
    Q_OBJECT

private slots:
    void exportedRowsAreTheShownRows_data();
    void exportedRowsAreTheShownRows();
    void ctrlEOpensTheSaveDialog();
    void financeRowsAreTheShownRows_data();
    void financeRowsAreTheShownRows();

private:
    static void checkFile(const QString &path, const QString &language, TableColumns *table,
                          const QStringList &keys, const QStringList &titles, int count, bool joinDetail);
    // The table of the list on a page, once its rows are read; the list's name among the items.
    TableColumns *openList(AppWindowDriver &ui, int page, QString *name, QObject **screen);
};

TableColumns *ExportJourneys::openList(AppWindowDriver &ui, int page, QString *name, QObject **screen)
{
    ui.shell()->open(page);
    if (page == 3 || page == 10) {
        *name = QStringLiteral("requests");
        CustomerRequestsPage *requests = nullptr;
        [&] {
            QTRY_VERIFY((requests = ui.item(QStringLiteral("customer-requests"))
                             ? ui.item(QStringLiteral("customer-requests"))
                                   ->property("screen")
                                   .value<CustomerRequestsPage *>()
                             : nullptr));
            QTRY_COMPARE_WITH_TIMEOUT(requests->loadState(), Loading::Loaded, 15000);
        }();
        *screen = requests;
        return requests ? requests->table() : nullptr;
    }
    *name = QStringLiteral("history");
    TransportHistoryPage *history = nullptr;
    const QString item
        = page == 5 ? QStringLiteral("partner-page-5") : QStringLiteral("partner-list-%1").arg(page);
    [&] {
        QQuickItem *pageItem = nullptr;
        QTRY_VERIFY((pageItem = ui.item(item)));
        if (page == 5) {
            auto *confirmed = pageItem->findChild<PartnerConfirmedHistoryPage *>();
            history = confirmed ? confirmed->history() : nullptr;
        } else {
            auto *list = pageItem->findChild<PartnerList *>();
            history = list ? list->history() : nullptr;
        }
        QVERIFY(history);
        QTRY_COMPARE_WITH_TIMEOUT(history->loadState(), Loading::Loaded, 15000);
    }();
    *screen = history;
    return history ? history->table() : nullptr;
}

void ExportJourneys::exportedRowsAreTheShownRows_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("file");
    QTest::newRow("history csv") << 5 << "historico.csv";
    QTest::newRow("history xlsx") << 5 << "historico.xlsx";
    QTest::newRow("assigned csv") << 1 << "atribuidos.csv";
    QTest::newRow("scheduled month csv") << 4 << "agendados.csv";
    QTest::newRow("drafts csv") << 3 << "rascunhos.csv";
    QTest::newRow("confirmed requests xlsx") << 10 << "pedidos.xlsx";
}

// The list narrowed by a filter and sorted by its origin, descending; the file the export button writes
// holds its headings (the table's in their order, with the columns an export adds between them) and the
// shown rows in the shown order, each cell's value as the screen shows it.
void ExportJourneys::exportedRowsAreTheShownRows()
{
    QFETCH(int, page);
    QFETCH(QString, file);
    // Wide enough for the month view's table beside its calendar.
    AppWindowDriver ui(QSize(1600, 900));
    signInAs(ui, LocalService::level7User());
    QString name;
    QObject *screen = nullptr;
    TableColumns *table = openList(ui, page, &name, &screen);
    QVERIFY(table);
    const auto shownCount = [&] { return screen->property("shownCount").toInt(); };
    const int loaded = shownCount();
    QVERIFY2(loaded > 3, qPrintable(QString::number(loaded)));

    // The filter: a search that keeps some of the rows; in the month view, the day with the most freight.
    auto *history = qobject_cast<TransportHistoryPage *>(screen);
    if (history && history->monthView()) {
        QString busiest;
        int most = 0;
        for (const QString &day : history->markedDates()) {
            history->selectDay(day);
            if (shownCount() > most) {
                most = shownCount();
                busiest = day;
            }
        }
        QVERIFY2(most > 1, qPrintable(QString::number(most)));
        history->selectDay(busiest);
    } else {
        bool narrowed = false;
        for (const char *query : {"ra", "es", "or", "ar", "ei", "a"}) {
            QVERIFY(ui.type(name + QStringLiteral("-search"), QString::fromUtf8(query)));
            QTRY_COMPARE(screen->property(history ? "searchText" : "search").toString(),
                         QString::fromUtf8(query));
            if ((narrowed = shownCount() < loaded && shownCount() > 1))
                break;
        }
        QVERIFY(narrowed);
    }
    const int filtered = shownCount();

    // Sorted by the origin, descending (two clicks on its heading).
    QStringList keys, titles;
    for (const QVariant &column : table->columns()) {
        const QVariantMap map = column.toMap();
        if (!map.value("action").toBool()) {
            keys.append(map.value("key").toString());
            titles.append(map.value("title").toString());
        }
    }
    const int origin = int(keys.indexOf(QStringLiteral("origin")));
    QVERIFY(origin >= 0);
    QVERIFY(ui.click(name + QStringLiteral("-heading-origin")));
    QVERIFY(ui.click(name + QStringLiteral("-heading-origin")));
    const QString language = ui.app()->session().value(u"Lingua");
    const QCollator collation(RequestTexts(language).locale());
    const auto descending = [&] {
        for (int i = 1; i < shownCount(); ++i) {
            if (collation.compare(table->cells(i - 1).at(origin).toMap().value("text").toString(),
                                  table->cells(i).at(origin).toMap().value("text").toString())
                < 0)
                return false;
        }
        return true;
    };
    QTRY_VERIFY(descending());
    QCOMPARE(shownCount(), filtered);

    // The export, as the save dialog's answer would start it.
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    QSignalSpy exported(table, &TableColumns::exported);
    QQuickItem *button = ui.item(name + QStringLiteral("-export"));
    QVERIFY(button);
    QVERIFY(button->isVisible());
    QVERIFY(QMetaObject::invokeMethod(button, "exportTo", Q_ARG(QString, path)));
    QTRY_COMPARE(exported.size(), 1);
    QCOMPARE(exported.first().at(0).toBool(), true);
    QCOMPARE(exported.first().at(1).toString(), path);

    checkFile(path, language, table, keys, titles, filtered, false);
    if (QTest::currentTestFailed())
        return;
    // The window says where the list went.
    QTRY_VERIFY([&] {
        for (QObject *o : AppWindow::objects(ui.window())) {
            if (o->objectName() == u"snack-bar" && o->property("opened").toBool())
                return o->property("text").toString() == QStringLiteral("Lista exportada: ") + file;
        }
        return false;
    }());
}

// Ctrl+E on a list opens the desktop's save dialog, proposing the list's word and period as the file's
// name; Escape closes it and nothing is written.
void ExportJourneys::ctrlEOpensTheSaveDialog()
{
    AppWindowDriver ui(QSize(1280, 800));
    signInAs(ui, LocalService::level7User());
    QString name;
    QObject *screen = nullptr;
    TableColumns *table = openList(ui, 5, &name, &screen);
    QVERIFY(table);
    auto *history = qobject_cast<TransportHistoryPage *>(screen);
    QVERIFY(history);
    QObject *dialog = nullptr;
    for (QObject *o : AppWindow::objects(ui.window())) {
        if (o->objectName() == u"history-export-dialog")
            dialog = o;
    }
    QVERIFY(dialog);
    QVERIFY(!dialog->property("visible").toBool());
    QTest::keyClick(ui.window(), Qt::Key_E, Qt::ControlModifier);
    QTRY_VERIFY(dialog->property("visible").toBool());
    const QUrl proposed = dialog->property("selectedFile").toUrl();
    QCOMPARE(proposed.fileName(),
             QStringLiteral("historico-%1-%2.csv").arg(history->firstDay(), history->lastDay()));
    QVERIFY(QMetaObject::invokeMethod(dialog, "reject"));
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QVERIFY(!QFileInfo::exists(proposed.toLocalFile()));

    // The button names its key for the mouse and for screen readers.
    QQuickItem *button = ui.item(QStringLiteral("history-export"));
    QVERIFY(button);
    QCOMPARE(button->property("tip").toString(), QStringLiteral("Exportar (Ctrl+E)"));
}

void ExportJourneys::financeRowsAreTheShownRows_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("file");
    QTest::newRow("outstanding documents csv, sorted by amount") << 8 << "pt-PT"
                                                                 << "dividas.csv";
    QTest::newRow("outstanding documents xlsx, sorted by amount, FI") << 8 << "fi-FI"
                                                                      << "erat.xlsx";
    QTest::newRow("statement csv, GB") << 7 << "en-GB"
                                       << "statement.csv";
}

// The statement or the outstanding documents of one address (the filter), the outstanding documents
// sorted by their amount, descending: the file holds the shown lines in the shown order, each amount the
// exact value the screen shows.
void ExportJourneys::financeRowsAreTheShownRows()
{
    QFETCH(int, page);
    QFETCH(QString, language);
    QFETCH(QString, file);
    AppWindowDriver ui(QSize(1280, 800));
    signInAs(ui, LocalService::level7User());
    ui.app()->changeLanguage(language);
    if (!ui.click(QStringLiteral("partner-menu-%1").arg(page)))
        ui.shell()->choose(page);
    FinancePage *screen = nullptr;
    const auto shown
        = [&] { return screen && screen->loadState() == Loading::Loaded && screen->grid()->count() > 0; };
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (QObject *o : AppWindow::objects(ui.window())) {
                if (auto *p = qobject_cast<FinancePage *>(o))
                    screen = p;
            }
            return shown() && screen->languageCode() == language.right(2).toUpper();
        }(),
        15000);
    const int all = screen->grid()->count();

    // The filter: the first address, searched again.
    QTRY_VERIFY(screen->addressChoices().size() > 1);
    QQuickItem *selector = ui.item(QStringLiteral("finance-address-%"));
    QVERIFY(selector);
    QMetaObject::invokeMethod(selector, "activated", Q_ARG(int, 1));
    QVERIFY(screen->selectedAddress() != u"%");
    QVERIFY(ui.click(QStringLiteral("finance-search")));
    QTRY_VERIFY_WITH_TIMEOUT(shown() && screen->grid()->count() != all, 15000);
    TableColumns *table = screen->grid()->table();
    const int lines = screen->grid()->count();
    QVERIFY2(lines > 2, qPrintable(QString::number(lines)));

    QStringList keys, titles;
    for (const QVariant &column : table->columns()) {
        const QVariantMap map = column.toMap();
        if (!map.value("action").toBool()) {
            keys.append(map.value("key").toString());
            titles.append(map.value("title").toString());
        }
    }
    if (page == 8) {
        const int amount = int(keys.indexOf(QStringLiteral("amount")));
        QVERIFY(amount >= 0);
        QVERIFY(ui.click(QStringLiteral("finance-heading-amount")));
        QVERIFY(ui.click(QStringLiteral("finance-heading-amount")));
        QTRY_VERIFY(table->direction() == TableOrder::Direction::Descending);
        const auto descending = [&] {
            for (int i = 1; i < lines; ++i) {
                const auto valueAt = [&](int row) {
                    return shownNumber(table->cells(row).at(amount).toMap().value("text").toString())
                        .toDouble();
                };
                if (valueAt(i - 1) < valueAt(i))
                    return false;
            }
            return true;
        };
        QTRY_VERIFY(descending());
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    QSignalSpy exported(table, &TableColumns::exported);
    QQuickItem *button = ui.item(QStringLiteral("finance-export"));
    QVERIFY(button);
    QVERIFY(button->isVisible());
    QVERIFY(QMetaObject::invokeMethod(button, "exportTo", Q_ARG(QString, path)));
    QTRY_COMPARE(exported.size(), 1);
    QCOMPARE(exported.first().at(0).toBool(), true);

    checkFile(path, language, table, keys, titles, lines, true);
}

// The exported file read back: the table's headings in its order (with the export's own columns among
// them), then count rows that hold what the screen shows, row by row. joinDetail: a cell's second line,
// which has no column of its own, follows its text as a copied row has it.
void ExportJourneys::checkFile(const QString &path, const QString &language, TableColumns *table,
                               const QStringList &keys, const QStringList &titles, int count, bool joinDetail)
{
    const QLocale locale = RequestTexts(language).locale();
    const QChar separator = TableExport::marksOf(locale).separator;
    const QChar decimal = TableExport::marksOf(locale).decimal;
    QString problem;
    const QList<QStringList> records = readBack(path, separator, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(records.size(), count + 1);
    const QStringList headings = records.first();
    QList<qsizetype> at;
    for (const QString &title : titles) {
        const qsizetype found = headings.indexOf(title);
        QVERIFY2(found >= 0, qPrintable(title + QStringLiteral(" in ") + headings.join(u'|')));
        QVERIFY2(at.isEmpty() || found > at.last(), qPrintable(title));
        at.append(found);
    }
    for (int row = 0; row < count; ++row) {
        const QVariantList cells = table->cells(row);
        const QStringList &fields = records.at(row + 1);
        QCOMPARE(fields.size(), headings.size());
        for (qsizetype c = 0; c < keys.size(); ++c) {
            const QVariantMap cell = cells.at(c).toMap();
            const QString detail = joinDetail ? cell.value("detail").toString() : QString();
            const QString shown = cell.value("text").toString()
                + (detail.isEmpty() ? QString() : QStringLiteral(" · ") + detail);
            const QString field = fields.at(at.at(c));
            // A running balance the screen leaves blank is written as its zero.
            if (shown.isEmpty() && keys.at(c) == u"running" && !field.isEmpty()) {
                QCOMPARE(QString(field).replace(decimal, u'.').toDouble(), 0.0);
                continue;
            }
            QVERIFY2(sameValue(holdsOf(keys.at(c)), shown, field, decimal),
                     qPrintable(QStringLiteral("row %1 %2: shown \"%3\", written \"%4\"")
                                    .arg(row)
                                    .arg(keys.at(c), shown, field)));
        }
    }
}

BALIMOR_TEST_CLASS(ExportJourneys)
#include "journeys_export.moc"
