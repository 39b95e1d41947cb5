#pragma once

#include <QCollator>
#include <QList>
#include <QString>

#include <cmath>

// The order of a table's rows by one column. Orders are positions into the rows as the service gave them;
// rows that compare equal keep the service's order, ascending or descending. The functions take plain
// data, so a worker thread may run them.
namespace TableOrder {

enum class Direction { None, Ascending, Descending };

// Texts in the collation of a language (accents and case as its readers expect); an empty text comes
// before any other.
QList<qsizetype> byText(const QList<QString> &texts, const QCollator &collator, Direction direction);
// Numbers, dates and money as values; NaN (no value) comes before any value.
QList<qsizetype> byValue(const QList<double> &values, Direction direction);

// The positions of shown (some of the rows, each once) in the order given (every row's position once).
QList<qsizetype> inOrder(const QList<qsizetype> &shown, const QList<qsizetype> &order);

// The value of a day or a moment as the service writes it ("2026-12-17", "2026-12-17T08:30:00" or with a
// blank for the T): yyyymmddhhmmss as a number, NaN when the text is not such a date.
double dateValue(QStringView text);
// The value of a number as the service writes it (a point or a comma before the decimals, blanks
// allowed), NaN when the text is not one.
double numberValue(QStringView text);

} // namespace TableOrder
