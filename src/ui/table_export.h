#pragma once

#include "core/failures.h"
#include "ui/table_columns.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <functional>

// A table's shown rows as an export writes them: plain data, so that a worker may write it.
struct TableSheet
{
    struct Column
    {
        QString title;
        TableColumn::Kind kind = TableColumn::Kind::Text;
    };
    // A cell's text as shown and its value (see TableCell::value).
    struct Cell
    {
        QString text;
        QString value;
        Cell() = default;
        Cell(QString text, QString value)
            : text(std::move(text))
            , value(std::move(value))
        {
        }
    };

    QString name; // the sheet's name in a workbook
    QList<Column> columns;
    // The rows: their cells row by row (columns.size() per row), or a reader that gives one row at a time
    // as the file is written (a list's export reads its rows so, on the worker that writes them).
    QList<Cell> cells;
    qsizetype readerRows = 0;
    std::function<void(qsizetype row, QList<Cell> &cells)> reader;

    qsizetype rowCount() const;
    // The cells of a row, into a list that may serve every row.
    void readRow(qsizetype row, QList<Cell> &out) const;
    // One cell (its row read for it).
    Cell at(qsizetype row, qsizetype column) const;
    // The same rows as cells, no longer read from their source.
    TableSheet materialized() const;
};

Q_DECLARE_TYPEINFO(TableSheet::Cell, Q_RELOCATABLE_TYPE);

// A file the export could not write; the message says why (never shown: the screen has its own text).
class ExportFailure : public Failure
{
public:
    using Failure::Failure;
};

// Writes tables to files that spreadsheet programs open: CSV (RFC 4180, UTF-8 with a byte-order mark,
// CRLF line ends) and Excel workbooks (.xlsx). Days are written as ISO days (date cells in a workbook),
// numbers and money as exact decimals (number cells), everything else as text. A text that a spreadsheet
// would take for a formula (it starts with "=", "+", "-", "@", a tab or a carriage return) gets a leading
// apostrophe; a number read by the program's own readers never does, so a negative amount stays a number.
namespace TableExport {

enum class Format { Csv, Xlsx };

// The field separator and the decimal mark that the spreadsheets of a locale expect: ";" and "," where
// the locale writes decimals with a comma, "," and "." otherwise.
struct Marks
{
    QChar separator;
    QChar decimal;
};
Marks marksOf(const QLocale &locale);

// The format a file name asks for by its suffix (.xlsx, else CSV).
Format formatOf(const QString &path);
QString suffixOf(Format format);

// The whole CSV file.
QByteArray csv(const TableSheet &sheet, const QLocale &locale);

// Writes the sheet to the file at path through a temporary file in its folder, renamed over it when
// complete: after a failure the file at path is as it was (or absent) and nothing else is left behind.
// Throws ExportFailure.
void write(const TableSheet &sheet, Format format, const QString &path, const QLocale &locale);

// A text with the leading apostrophe that keeps a spreadsheet from running it as a formula, when it needs
// one.
QString inert(const QString &text);

// The most significant digits a number cell of a workbook keeps exactly (a spreadsheet's number is a
// double): a number or an amount with more is written as a text of its exact digits instead.
constexpr int exactDigits = 15;

} // namespace TableExport
