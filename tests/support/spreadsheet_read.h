#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Reads exported spreadsheet files back the way a spreadsheet program would, for tests: CSV by RFC 4180
// and Excel workbooks from their zip parts (the sheet's XML, its shared strings and its styles).
namespace SpreadsheetRead {

// The records of a CSV text (no byte-order mark): fields split at the separator outside quotes, doubled
// quotes read as one; a record ends at CRLF outside quotes. False in ok when the text breaks the format
// (a bare quote inside an unquoted field, an unterminated quote, a line end other than CRLF).
QList<QStringList> csv(const QByteArray &utf8, QChar separator, bool *ok = nullptr,
                       QString *problem = nullptr);

// One cell of a workbook's first sheet.
struct Cell
{
    enum Type { Empty, Text, Number } type = Empty;
    QString text; // a text's characters, or a number's value as the XML writes it
    QString format; // the number format's code ("General" when none)
    bool bold = false;
    bool alignRight = false;
};

struct Workbook
{
    bool ok = false;
    QString problem;
    QString sheetName;
    QList<QList<Cell>> rows; // from row 1, each as long as the longest
    bool headingFrozen = false; // the first row stays while the rest scrolls
    QList<double> widths; // by column, 0 when not set
    bool autoFilter = false;
    QStringList parts; // the zip's file names
};
Workbook workbook(const QString &path);

} // namespace SpreadsheetRead
