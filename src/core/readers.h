#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>

#include <gmpxx.h>
#include <optional>

// How the fields of rows are read: flags, integers and calendar days. Rows carry texts only; these rules
// say what a text means.

// True when the text, trimmed and in lower case, is "1" or "true".
bool flag(QStringView text);

// A decimal integer of any length with an optional sign, surrounding white space allowed; nothing when
// the text is not such a number.
std::optional<mpz_class> parseInteger(QStringView text);

// The integer reading of a field: the parsed integer, or 0 when the text is not a decimal integer.
mpz_class integerReading(QStringView text);

// A calendar day as the service writes it: YYYY-MM-DD, the year padded to four digits.
QString isoDate(QDate day);
// The calendar day of a moment in its own time zone.
QString isoDate(const QDateTime &moment);

// The calendar day of a day or a moment as the service writes it ("2026-12-17", "2026-12-17T08:30:00" or
// with a blank for the T, blanks around); an invalid date when the text is not one.
QDate serviceDay(QStringView text);

// A number as the service writes it (an optional sign, digits, a point or a comma before the decimals,
// blanks around) written plainly: "-" for a negative value, the digits, a "." before the decimals; empty
// when the text is not such a number. "12,50" gives "12.50", "+7" gives "7".
QString plainNumber(QStringView text);
