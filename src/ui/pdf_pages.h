#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Printable A4 pages as PDF, laid out from plain data: a title with the lines under it (the company
// first), the date the pages were made, then tables whose heading row is repeated on every page they run
// onto, and "n / N" at the foot of every page. Text stays text in the file, so viewers can search and
// copy it. Everything here may run on any thread: it uses no object of the window.
namespace PdfPages {

struct Column
{
    QString heading;
    qreal share = 1; // the column's part of the table's width, against the other columns' parts
    bool right = false; // right-aligned (money)
    bool muted = false; // the labels of a list of values
};

struct Line
{
    QStringList cells; // one per column; missing cells are empty
    bool bold = false; // balance lines
};

struct Table
{
    QString title; // above the table; none when empty
    QList<Column> columns;
    bool headings = true; // the heading row, repeated on every page the table runs onto
    bool shaded = true; // every other line on a light band, as on screen
    QList<Line> lines;
};

struct Document
{
    QString title; // large, at the top of the first page; also the file's title
    QStringList details; // under the title: the first in bold (the company), then period, address ...
    QString made; // when the pages were made, at the top right
    QString footer; // at the foot of every page, beside the page numbers
    QList<Table> tables;
};

struct Rendered
{
    QByteArray pdf;
    int pages = 0;
};

// When pages were made, as they say it: "2026-12-17 10:31".
QString madeAt(const QDateTime &moment);

// A cell shows at most this many lines; a longer text is cut there rather than push a line off its page.
inline constexpr int maxCellLines = 6;

// Lays the document out on A4 pages and writes them as PDF.
Rendered render(const Document &document);

// Makes the document (make runs on a worker of Qt's thread pool, so it may read a long list), lays it
// out and writes it to path through a temporary file renamed into place once complete. True when the
// file is there, whole; false when it could not be written, and then nothing was left behind.
QCoro::Task<bool> write(std::function<Document()> make, QString path);

} // namespace PdfPages
