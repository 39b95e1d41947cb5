// The export of a table to CSV and to Excel workbooks, read back from the files written: quoting,
// separators and decimal marks of the language, line breaks, formula injection, numbers and money that stay
// numbers (exactly, beyond a double's digits too), days, non-ASCII text, an empty list, the columns a
// table gives an export, the proposed file name, and a failed write that leaves nothing behind.

#include "platform/preferences.h"
#include "spreadsheet_read.h"
#include "task_wait.h"
#include "test_registry.h"
#include "texts/client_texts.h"
#include "texts/export_texts.h"
#include "texts/request_texts.h"
#include "texts/table_texts.h"
#include "transports/transport_history_page.h"
#include "ui/table_export.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

using Kind = TableColumn::Kind;
using Format = TableExport::Format;

QLocale localeOf(const QString &language)
{
    return RequestTexts(language).locale();
}

// A sheet of one row: the case's cell, then a plain text, so that the separator after it shows.
TableSheet oneCell(Kind kind, const QString &text, const QString &value)
{
    TableSheet sheet;
    sheet.name = QStringLiteral("Histórico");
    sheet.columns = {{QStringLiteral("Valor"), kind}, {QStringLiteral("Fim"), Kind::Text}};
    sheet.cells = {{text, value}, {QStringLiteral("x"), {}}};
    return sheet;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A preferences file of its own, so that the export's remembered folder does not reach the user's.
struct TempPreferences
{
    QTemporaryDir dir;
    SettingsPreferences store {dir.filePath(QStringLiteral("prefs.ini"))};
    TempPreferences() { Preferences::setInstance(&store); }
    ~TempPreferences() { Preferences::setInstance(nullptr); }
};

Row freight(QString agenda, QString city, QString day, QString quantity, QString guide = {})
{
    return {
        {"Agenda", agenda},         {"Cidade_Origem", city}, {"Nome_Origem", city + QStringLiteral(" Lda")},
        {"Pais_Origem", "pt"},      {"Data_Origem", day},    {"Quantidade", quantity},
        {"Guia_Transporte", guide}, {"Chave", "AA-00-01"},   {"Reboque", "L-1"}};
}

} // namespace

class TableExportTest : public QObject
{
    Q_OBJECT

private:
    static void cells();

private slots:
    void csvCell_data() { cells(); }
    void csvCell();
    void workbookCell_data() { cells(); }
    void workbookCell();
    void csvFile();
    void workbookFile();
    void workbookManyRows();
    void emptyList_data();
    void emptyList();
    void sheetOfTable();
    void proposedFile();
    void suffixAndNotification();
    void failedWriteLeavesNothing_data();
    void failedWriteLeavesNothing();
};

// Each case: the column's kind, the cell's text and value, the language; what the CSV's field reads, and
// what the workbook's cell holds (a text or a number, its characters, its number format).
void TableExportTest::cells()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("csvLine"); // the record as written, the case's field then the separator and x
    QTest::addColumn<bool>("number"); // a number cell in the workbook
    QTest::addColumn<QString>("cellText"); // its text, or its value as the XML writes it
    QTest::addColumn<QString>("cellFormat");

    const int text = int(Kind::Text), date = int(Kind::Date), number = int(Kind::Number),
              money = int(Kind::Money);
    QTest::newRow("plain") << text << "Lisboa"
                           << ""
                           << "PT"
                           << "Lisboa;x" << false << "Lisboa"
                           << "General";
    QTest::newRow("quotes doubled") << text << "Transportes \"Rápidos\""
                                    << ""
                                    << "GB"
                                    << "\"Transportes \"\"Rápidos\"\"\",x" << false
                                    << "Transportes \"Rápidos\""
                                    << "General";
    QTest::newRow("GB comma quoted") << text << "Silva, Lda"
                                     << ""
                                     << "GB"
                                     << "\"Silva, Lda\",x" << false << "Silva, Lda"
                                     << "General";
    QTest::newRow("PT comma plain") << text << "Silva, Lda"
                                    << ""
                                    << "PT"
                                    << "Silva, Lda;x" << false << "Silva, Lda"
                                    << "General";
    QTest::newRow("PT semicolon quoted") << text << "Armazém; cais 3"
                                         << ""
                                         << "PT"
                                         << "\"Armazém; cais 3\";x" << false << "Armazém; cais 3"
                                         << "General";
    QTest::newRow("line break") << text << "Rua A\nPorto"
                                << ""
                                << "PT"
                                << "\"Rua A\nPorto\";x" << false << "Rua A\nPorto"
                                << "General";
    QTest::newRow("CRLF inside") << text << "Rua A\r\nPorto"
                                 << ""
                                 << "GB"
                                 << "\"Rua A\r\nPorto\",x" << false << "Rua A\r\nPorto"
                                 << "General";
    QTest::newRow("leading =") << text << "=HYPERLINK(\"http://x\")"
                               << ""
                               << "GB"
                               << "\"'=HYPERLINK(\"\"http://x\"\")\",x" << false
                               << "'=HYPERLINK(\"http://x\")"
                               << "General";
    QTest::newRow("leading = and separator") << text << "=1;2"
                                             << ""
                                             << "PT"
                                             << "\"'=1;2\";x" << false << "'=1;2"
                                             << "General";
    QTest::newRow("leading +") << text << "+351 912 000 000"
                               << ""
                               << "PT"
                               << "'+351 912 000 000;x" << false << "'+351 912 000 000"
                               << "General";
    QTest::newRow("leading -") << text << "-Porto"
                               << ""
                               << "PT"
                               << "'-Porto;x" << false << "'-Porto"
                               << "General";
    QTest::newRow("leading @") << text << "@SUM(A1)"
                               << ""
                               << "GB"
                               << "'@SUM(A1),x" << false << "'@SUM(A1)"
                               << "General";
    QTest::newRow("leading tab") << text << "\t=1"
                                 << ""
                                 << "GB"
                                 << "'\t=1,x" << false << "'\t=1"
                                 << "General";
    QTest::newRow("leading CR") << text << "\r=1"
                                << ""
                                << "GB"
                                << "\"'\r=1\",x" << false << "'\r=1"
                                << "General";
    QTest::newRow("non-ASCII company")
        << text << "Åsa Ødegård – Transportes Ñandú Çé"
        << ""
        << "NB"
        << "Åsa Ødegård – Transportes Ñandú Çé;x" << false << "Åsa Ødegård – Transportes Ñandú Çé"
        << "General";
    QTest::newRow("negative money PT") << money << "-1.234,50"
                                       << "-1234.5000"
                                       << "PT"
                                       << "-1234,50;x" << true << "-1234.5"
                                       << "#,##0.00";
    QTest::newRow("negative money GB") << money << "-1,234.50"
                                       << "-1234.5000"
                                       << "GB"
                                       << "-1234.50,x" << true << "-1234.5"
                                       << "#,##0.00";
    QTest::newRow("money beyond a double")
        << money << ""
        << "-123456789012345678901234.5600"
        << "PT"
        << "-123456789012345678901234,56;x" << false << "-123456789012345678901234,56"
        << "General";
    QTest::newRow("money of 17 digits") << money << ""
                                        << "1234567890123.4567"
                                        << "GB"
                                        << "1234567890123.4567,x" << false << "1234567890123.4567"
                                        << "General";
    QTest::newRow("money of 15 digits") << money << ""
                                        << "1234567890123.4500"
                                        << "GB"
                                        << "1234567890123.45,x" << true << "1234567890123.45"
                                        << "#,##0.00";
    QTest::newRow("money below a cent") << money << ""
                                        << "0.0050"
                                        << "PT"
                                        << "0,005;x" << true << "0.005"
                                        << "#,##0.00";
    QTest::newRow("whole money") << money << "7,00"
                                 << "7"
                                 << "FI"
                                 << "7,00;x" << true << "7"
                                 << "#,##0.00";
    QTest::newRow("negative integer") << number << "-3"
                                      << "-3"
                                      << "PT"
                                      << "-3;x" << true << "-3"
                                      << "0";
    QTest::newRow("decimal PT") << number << "12,5"
                                << "12.5"
                                << "PT"
                                << "12,5;x" << true << "12.5"
                                << "General";
    QTest::newRow("decimal GB") << number << "1,012.5"
                                << "1012.5"
                                << "GB"
                                << "1012.5,x" << true << "1012.5"
                                << "General";
    QTest::newRow("number without value") << number << "-abc"
                                          << ""
                                          << "PT"
                                          << "'-abc;x" << false << "'-abc"
                                          << "General";
    QTest::newRow("day") << date << "2026-12-17T08:30:00"
                         << "2026-12-17"
                         << "PT"
                         << "2026-12-17;x" << true
                         << QString::number(QDate(1899, 12, 30).daysTo(QDate(2026, 12, 17))) << "yyyy-mm-dd";
    QTest::newRow("day without value") << date << "amanhã"
                                       << ""
                                       << "PT"
                                       << "amanhã;x" << false << "amanhã"
                                       << "General";
    QTest::newRow("empty") << text << ""
                           << ""
                           << "PT"
                           << ";x" << false << ""
                           << "General";
}

void TableExportTest::csvCell()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QString, value);
    QFETCH(QString, language);
    QFETCH(QString, csvLine);
    const QByteArray bytes = TableExport::csv(oneCell(Kind(kind), text, value), localeOf(language));
    const QChar separator = TableExport::marksOf(localeOf(language)).separator;
    const QByteArray expected = QByteArrayLiteral("\xEF\xBB\xBF")
        + QStringLiteral("Valor%1Fim\r\n").arg(separator).toUtf8() + csvLine.toUtf8() + "\r\n";
    QCOMPARE(bytes, expected);
    // And a reader of the format gets the cell back.
    bool ok = false;
    const QList<QStringList> records = SpreadsheetRead::csv(bytes.mid(3), separator, &ok);
    QVERIFY(ok);
    QCOMPARE(records.size(), 2);
    QCOMPARE(records.at(1).size(), 2);
    QCOMPARE(records.at(1).at(1), QStringLiteral("x"));
}

void TableExportTest::workbookCell()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QString, value);
    QFETCH(QString, language);
    QFETCH(bool, number);
    QFETCH(QString, cellText);
    QFETCH(QString, cellFormat);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.xlsx"));
    TableExport::write(oneCell(Kind(kind), text, value), Format::Xlsx, path, localeOf(language));
    const SpreadsheetRead::Workbook book = SpreadsheetRead::workbook(path);
    QVERIFY2(book.ok, qPrintable(book.problem));
    QCOMPARE(book.rows.size(), 2);
    const SpreadsheetRead::Cell &cell = book.rows.at(1).at(0);
    QCOMPARE(cell.type == SpreadsheetRead::Cell::Number, number);
    if (cellText.isEmpty()) {
        QCOMPARE(cell.type, SpreadsheetRead::Cell::Empty);
        return;
    }
    if (number)
        QCOMPARE(cell.text.toDouble(), cellText.toDouble());
    else
        QCOMPARE(cell.text, cellText);
    QCOMPARE(cell.format, cellFormat);
    // Digits kept as a text stand right, where numbers stand.
    if (Kind(kind) == Kind::Money && !number)
        QVERIFY(cell.alignRight);
}

// A whole file: byte-order mark, CRLF after every record and nowhere else outside quotes, one record per
// row, every field back as written.
void TableExportTest::csvFile()
{
    TableSheet sheet;
    sheet.columns = {
        {"Transporte", Kind::Number}, {"Origem", Kind::Text}, {"Data", Kind::Date}, {"Valor", Kind::Money}};
    for (int i = 0; i < 50; ++i) {
        sheet.cells += {
            {QStringLiteral("#%1").arg(i), QString::number(i)},
            {i % 7 == 0 ? QStringLiteral("Rua %1\nCais \"B\"; Porto").arg(i) : QStringLiteral("Braga"), {}},
            {{}, QDate(2026, 1, 1).addDays(i).toString(Qt::ISODate)},
            {{}, QStringLiteral("-%1.2500").arg(i * 1000)}};
    }
    const QByteArray bytes = TableExport::csv(sheet, localeOf(QStringLiteral("PT")));
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(bytes.endsWith("\r\n"));
    bool ok = false;
    QString problem;
    const QList<QStringList> records = SpreadsheetRead::csv(bytes.mid(3), u';', &ok, &problem);
    QVERIFY2(ok, qPrintable(problem));
    QCOMPARE(records.size(), 51);
    QCOMPARE(records.at(0), QStringList({"Transporte", "Origem", "Data", "Valor"}));
    for (int i = 0; i < 50; ++i) {
        const QStringList expected {
            QString::number(i),
            i % 7 == 0 ? QStringLiteral("Rua %1\nCais \"B\"; Porto").arg(i) : QStringLiteral("Braga"),
            QDate(2026, 1, 1).addDays(i).toString(Qt::ISODate),
            i == 0 ? QStringLiteral("-0,25") : QStringLiteral("-%1,25").arg(i * 1000)};
        QCOMPARE(records.at(i + 1), expected);
    }
}

// A workbook as spreadsheet programs open it without a question: its parts, a bold heading row that stays
// while the rows scroll, a filter on the headings, columns as wide as their content, the sheet's name.
void TableExportTest::workbookFile()
{
    TableSheet sheet;
    sheet.name = QStringLiteral("Histórico: 2026/12 [PT]");
    sheet.columns = {{"Transporte", Kind::Number}, {"Empresa de origem", Kind::Text}, {"Data", Kind::Date}};
    const QString longName = QStringLiteral("Transportes Internacionais do Norte e Centro, Lda");
    sheet.cells
        = {{"#1", "1"}, {longName, {}}, {{}, "2026-12-17"}, {"#2", "2"}, {"Ana", {}}, {{}, "2026-12-18"}};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("b.xlsx"));
    TableExport::write(sheet, Format::Xlsx, path, localeOf(QStringLiteral("GB")));
    const SpreadsheetRead::Workbook book = SpreadsheetRead::workbook(path);
    QVERIFY2(book.ok, qPrintable(book.problem));
    for (const char *part : {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml",
                             "xl/_rels/workbook.xml.rels", "xl/worksheets/sheet1.xml", "xl/styles.xml"})
        QVERIFY2(book.parts.contains(QString::fromLatin1(part)), part);
    // The characters a sheet's name may not hold are left out.
    QCOMPARE(book.sheetName, QStringLiteral("Histórico 202612 PT"));
    QCOMPARE(book.rows.size(), 3);
    for (const SpreadsheetRead::Cell &heading : book.rows.at(0)) {
        QCOMPARE(heading.type, SpreadsheetRead::Cell::Text);
        QVERIFY(heading.bold);
    }
    QCOMPARE(book.rows.at(0).at(1).text, QStringLiteral("Empresa de origem"));
    QVERIFY(!book.rows.at(1).at(1).bold);
    QVERIFY(book.headingFrozen);
    QVERIFY(book.autoFilter);
    QCOMPARE(book.widths.size(), 3);
    QVERIFY2(book.widths.at(1) >= longName.size(), qPrintable(QString::number(book.widths.at(1))));
    QVERIFY(book.widths.at(2) >= 10 && book.widths.at(2) < 20);
    QVERIFY(book.widths.at(0) >= QStringLiteral("Transporte").size());
}

// More rows than are prepared at a time: every row back in its place and in its form, across the blocks,
// with texts that need an apostrophe, characters beyond the basic plane, a control character and a last row
// that holds nothing.
void TableExportTest::workbookManyRows()
{
    constexpr int rows = 5000;
    TableSheet sheet;
    sheet.columns = {
        {"Transporte", Kind::Number}, {"Origem", Kind::Text}, {"Data", Kind::Date}, {"Valor", Kind::Money}};
    const auto textOf = [](int i) {
        if (i % 7 == 0)
            return QStringLiteral("=SUM(A%1)").arg(i);
        if (i % 11 == 0)
            return QStringLiteral("Açores \U0001F69A %1\x01" "fim").arg(i);
        return QStringLiteral("Braga %1").arg(i);
    };
    const QDate first(2026, 1, 1);
    for (int i = 0; i < rows - 1; ++i)
        sheet.cells += {{QStringLiteral("#%1").arg(i), QString::number(i)},
                        {textOf(i), {}},
                        {{}, first.addDays(i % 400).toString(Qt::ISODate)},
                        {{}, QStringLiteral("-%1.2500").arg(i)}};
    sheet.cells += {{}, {}, {}, {}};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("many.xlsx"));
    TableExport::write(sheet, Format::Xlsx, path, localeOf(QStringLiteral("PT")));
    const SpreadsheetRead::Workbook book = SpreadsheetRead::workbook(path);
    QVERIFY2(book.ok, qPrintable(book.problem));
    // The last row holds no cell, so the sheet ends with the one before it.
    QCOMPARE(book.rows.size(), rows);
    const qint64 epoch = QDate(1899, 12, 30).toJulianDay();
    for (int i = 0; i < rows - 1; ++i) {
        const QList<SpreadsheetRead::Cell> &row = book.rows.at(i + 1);
        QCOMPARE(row.size(), 4);
        QCOMPARE(row.at(0).type, SpreadsheetRead::Cell::Number);
        QCOMPARE(row.at(0).text, QString::number(i));
        QCOMPARE(row.at(1).type, SpreadsheetRead::Cell::Text);
        QString text = textOf(i);
        if (i % 7 == 0)
            text.prepend(u'\'');
        text.replace(u'\x01', u' ');
        QCOMPARE(row.at(1).text, text);
        QCOMPARE(row.at(2).type, SpreadsheetRead::Cell::Number);
        QCOMPARE(row.at(2).format, QStringLiteral("yyyy-mm-dd"));
        QCOMPARE(row.at(2).text.toLongLong(), first.addDays(i % 400).toJulianDay() - epoch);
        QCOMPARE(row.at(3).type, SpreadsheetRead::Cell::Number);
        QCOMPARE(row.at(3).format, QStringLiteral("#,##0.00"));
        QCOMPARE(row.at(3).text.toDouble(), -(i + 0.25));
    }
}

void TableExportTest::emptyList_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("csv") << int(Format::Csv);
    QTest::newRow("xlsx") << int(Format::Xlsx);
}

// No rows: the headings alone.
void TableExportTest::emptyList()
{
    QFETCH(int, format);
    TableSheet sheet;
    sheet.columns = {{"Transporte", Kind::Number}, {"Origem", Kind::Text}};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.") + TableExport::suffixOf(Format(format)));
    TableExport::write(sheet, Format(format), path, localeOf(QStringLiteral("GB")));
    if (Format(format) == Format::Csv) {
        QCOMPARE(fileBytes(path), QByteArray("\xEF\xBB\xBFTransporte,Origem\r\n"));
        return;
    }
    const SpreadsheetRead::Workbook book = SpreadsheetRead::workbook(path);
    QVERIFY2(book.ok, qPrintable(book.problem));
    QCOMPARE(book.rows.size(), 1);
    QCOMPARE(book.rows.at(0).at(0).text, QStringLiteral("Transporte"));
    QCOMPARE(book.rows.at(0).at(1).text, QStringLiteral("Origem"));
}

// The table gives an export the shown rows in their order and the columns in theirs, without the action
// column; the flag and the second line in columns of their own; days and numbers with their values.
void TableExportTest::sheetOfTable()
{
    TempPreferences preferences;
    TransportHistoryPage page;
    TransportHistoryPage::Setup setup;
    setup.session = {{"Lingua", "PT"}};
    page.configure(std::move(setup));
    page.takeRows({freight("12", "Braga", "2026-12-03T08:00:00", "1200,5", "CMR-1"),
                   freight("7", "Évora", "2026-12-01", "30"), freight("31", "Aveiro", "2026-12-02", "-4"),
                   freight("5", "Braga", "amanhã", "x")});
    page.setSearchText(QStringLiteral("a")); // every row has an "a"
    page.setNumberText(QStringLiteral("1")); // 12 and 31
    const TableSheet sheet = page.table()->sheet();
    QStringList headings;
    for (const TableSheet::Column &column : sheet.columns)
        headings.append(column.title);
    // The table's headings in their order, the export's own after the column each belongs to.
    const ClientTexts client(QStringLiteral("PT"));
    const RequestTexts request(QStringLiteral("PT"));
    const ExportTexts exports(QStringLiteral("PT"));
    QCOMPARE(
        headings,
        QStringList({client.text(u"transport"), request.text(u"guide"), client.text(u"status"),
                     exports.text(u"originCountry"), request.text(u"origin"), exports.text(u"originCompany"),
                     request.text(u"date"), exports.text(u"destinationCountry"), request.text(u"destination"),
                     exports.text(u"destinationCompany"), TableTexts(QStringLiteral("PT")).text(u"unloading"),
                     request.text(u"cargo"), request.text(u"quantity"), client.text(u"vehicle"),
                     client.text(u"trailers")}));
    QCOMPARE(headings.at(3), QStringLiteral("País de origem"));
    QCOMPARE(sheet.rowCount(), 2);
    QCOMPARE(sheet.at(0, 0).text, QStringLiteral("#12"));
    QCOMPARE(sheet.at(0, 0).value, QStringLiteral("12"));
    QCOMPARE(sheet.at(0, 1).text, QStringLiteral("CMR-1"));
    QCOMPARE(sheet.at(0, 3).text, QStringLiteral("PT"));
    QCOMPARE(sheet.at(0, 4).text, QStringLiteral("Braga"));
    QCOMPARE(sheet.at(0, 5).text, QStringLiteral("Braga Lda"));
    QCOMPARE(sheet.at(0, 6).value, QStringLiteral("2026-12-03"));
    QCOMPARE(sheet.at(0, 12).value, QStringLiteral("1200.5"));
    QCOMPARE(sheet.at(0, 14).text, QStringLiteral("L-1"));
    QCOMPARE(sheet.at(1, 0).value, QStringLiteral("31"));
    QCOMPARE(sheet.at(1, 12).value, QStringLiteral("-4"));

    // Sorted by the day, descending: the table's order.
    const int day = 3; // the loading day among the table's columns
    QCOMPARE(page.table()->columns().at(day).toMap().value("key").toString(), QStringLiteral("loading"));
    page.table()->sortBy(day);
    page.table()->sortBy(day);
    page.setNumberText(QString());
    const auto order = [&] {
        const TableSheet sorted = page.table()->sheet();
        QStringList numbers;
        for (qsizetype row = 0; row < sorted.rowCount(); ++row)
            numbers.append(sorted.at(row, 0).value);
        return numbers;
    };
    // A day that does not read comes before every day, so last when descending.
    QTRY_COMPARE(order(), QStringList({"12", "31", "7", "5"}));
    const TableSheet sorted = page.table()->sheet();
    QCOMPARE(sorted.at(3, 6).value, QString());
    QCOMPARE(sorted.at(3, 6).text, QStringLiteral("amanhã"));
}

// The file the dialog proposes: the list's word in the language and its period, then the day of the export
// where a list has no period.
void TableExportTest::proposedFile()
{
    TempPreferences preferences;
    TableColumns table(QStringLiteral("history"));
    table.setColumns({{.key = "a", .title = "A"}}, QStringLiteral("PT"));
    table.setExportNaming([] {
        return TableColumns::ExportNaming {"history", "2026-09-16-2026-12-17", "Histórico"};
    });
    QCOMPARE(table.proposedFile(0).fileName(), QStringLiteral("historico-2026-09-16-2026-12-17.csv"));
    QCOMPARE(table.proposedFile(1).fileName(), QStringLiteral("historico-2026-09-16-2026-12-17.xlsx"));
    QVERIFY(table.proposedFile(0).isLocalFile());
    table.setColumns({{.key = "a", .title = "A"}}, QStringLiteral("fi-FI"));
    QCOMPARE(table.proposedFile(0).fileName(), QStringLiteral("historia-2026-09-16-2026-12-17.csv"));
    table.setExportNaming([] { return TableColumns::ExportNaming {"drafts", {}, {}}; });
    table.setColumns({{.key = "a", .title = "A"}}, QStringLiteral("GB"));
    QCOMPARE(table.proposedFile(1).fileName(),
             QStringLiteral("drafts-%1.xlsx").arg(QDate::currentDate().toString(Qt::ISODate)));
}

// A file name without a known suffix takes the format chosen and its suffix; the notification says where
// the list went, or that it could not be saved.
void TableExportTest::suffixAndNotification()
{
    TempPreferences preferences;
    QTemporaryDir dir;
    TableColumns table(QStringLiteral("history"));
    table.setColumns({{.key = "a", .title = "A"}, {.key = "b", .title = "B", .action = true}},
                     QStringLiteral("PT"));
    table.setRowCount([] { return 2; });
    table.setCells([](int row, const TableColumn &) {
        return TableCell {QStringLiteral("r%1").arg(row), {}, {}};
    });
    QStringList notices;
    table.setNotify([&](const QString &text) { notices.append(text); });

    QVERIFY(Support::wait(table.exportFile(dir.filePath(QStringLiteral("lista")), 1)));
    QVERIFY(SpreadsheetRead::workbook(dir.filePath(QStringLiteral("lista.xlsx"))).ok);
    QCOMPARE(notices.value(0), QStringLiteral("Lista exportada: lista.xlsx"));
    QCOMPARE(table.exportFormat(), 1);
    // The next proposal is in the folder exported to.
    QCOMPARE(QFileInfo(table.proposedFile(0).toLocalFile()).absolutePath(),
             QFileInfo(dir.path()).absoluteFilePath());

    // A file URL ending in .csv is a CSV file whatever the format chosen; no action column.
    QVERIFY(Support::wait(table.exportFile(QUrl::fromLocalFile(dir.filePath("lista.csv")).toString(), 1)));
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("lista.csv"))),
             QByteArray("\xEF\xBB\xBF"
                        "A\r\nr0\r\nr1\r\n"));

    QVERIFY(!Support::wait(table.exportFile(dir.filePath(QStringLiteral("no/such/folder/x.csv")))));
    QCOMPARE(notices.value(2), QStringLiteral("Não foi possível gravar o ficheiro x.csv."));
    QVERIFY(!table.exporting());
}

void TableExportTest::failedWriteLeavesNothing_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("how");
    for (const Format format : {Format::Csv, Format::Xlsx}) {
        const int f = int(format);
        const QByteArray suffix = TableExport::suffixOf(format).toLatin1();
        QTest::addRow("%s missing folder", suffix.constData()) << f << "missing folder";
        QTest::addRow("%s a folder in the way", suffix.constData()) << f << "folder";
        QTest::addRow("%s disk full halfway", suffix.constData()) << f << "full";
    }
}

// The file at the target stays as it was (or absent), and no temporary file is left beside it.
void TableExportTest::failedWriteLeavesNothing()
{
    QFETCH(int, format);
    QFETCH(QString, how);
    // Temporary files of this test's own, so that another program exporting at the same time is not
    // taken for a scratch workbook left behind.
    QTemporaryDir scratchHome;
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", scratchHome.path().toLocal8Bit());
    const auto restoreTemp = qScopeGuard([&oldTemp] {
        if (oldTemp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", oldTemp);
    });
    QCOMPARE(QDir::tempPath(), scratchHome.path());
    QTemporaryDir dir;
    const QString name = QStringLiteral("lista.") + TableExport::suffixOf(Format(format));
    QString path = dir.filePath(name);
    if (how == u"missing folder")
        path = dir.filePath(QStringLiteral("nowhere/") + name);
    if (how == u"folder")
        QVERIFY(QDir(dir.path()).mkdir(name));
    const QByteArray before("the list exported yesterday");
    if (how == u"full") {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(before);
    }
    const QStringList present = entries(dir.path());

    // Enough rows to pass the limit a full disk sets below, compressed in a workbook too.
    TableSheet sheet;
    sheet.columns = {{"Origem", Kind::Text}, {"Valor", Kind::Money}};
    for (int i = 0; i < 20000; ++i) {
        const QString noise = QString::fromLatin1(
            QCryptographicHash::hash(QByteArray::number(i), QCryptographicHash::Sha256).toHex());
        sheet.cells += {{noise, {}}, {{}, QString::number(i * 7919) + ".5"}};
    }

    // A full disk: files may not grow past 64 KiB (writes beyond fail rather than stop the program).
    rlimit saved {};
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (how == u"full") {
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit limit = saved;
        limit.rlim_cur = 64 * 1024;
        QVERIFY(limit.rlim_max == RLIM_INFINITY || limit.rlim_max > limit.rlim_cur);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    bool failed = false;
    try {
        TableExport::write(sheet, Format(format), path, localeOf(QStringLiteral("PT")));
    } catch (const ExportFailure &) {
        failed = true;
    }
    if (how == u"full")
        setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(failed);
    QCOMPARE(entries(dir.path()), present);
    if (how == u"full")
        QCOMPARE(fileBytes(path), before);
    // No scratch workbook is left among the temporary files either.
    QCOMPARE(QDir::temp().entryList({QStringLiteral("balimor-export-*")}, QDir::Files), QStringList());
}

BALIMOR_TEST_CLASS(TableExportTest)
#include "tst_table_export.moc"
