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
