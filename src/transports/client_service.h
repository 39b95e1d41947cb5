#pragma once

#include "service/text_map.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QUrl>

#include <gmpxx.h>
#include <optional>

// The small rules that the request and transport screens share. Rows are read as texts; nothing here
// keeps state.

// True when the text, trimmed and in lower case, is "1" or "true".
bool flag(QStringView text);

// A decimal integer of any length with an optional sign, surrounding white space allowed; nothing when
// the text is not such a number.
std::optional<mpz_class> parseInteger(QStringView text);

// The integer reading of a field: the parsed integer, or 0 when the text is not a decimal integer.
mpz_class integerReading(QStringView text);

// A request that was neither sent, registered nor rejected and has no transport number yet.
bool isDraft(const Row &request);

// The state word a request shows: "rejected", "registered", "draft" or "required" (a key of the client
// texts).
QString requestStatus(const Row &request);

// A calendar day as the service writes it: YYYY-MM-DD, the year padded to four digits.
QString isoDate(QDate day);
// The calendar day of a moment in its own time zone.
QString isoDate(const QDateTime &moment);

// The two queries of the search by transport number and document as they are compared: the number
// trimmed and without one leading "#" and the blanks after it, the document trimmed and in lower case.
struct TransportIdentifierQuery
{
    QString number;
    QString document;

    static TransportIdentifierQuery of(QStringView documentQuery, QStringView numberQuery);
    bool isEmpty() const { return number.isEmpty() && document.isEmpty(); }
    // Whether a row with this transport number and this transport document (in lower case) passes.
    bool matches(QStringView agenda, QStringView lowerGuide) const;
};

// The search by transport number (a leading "#" is ignored) and transport document (case-insensitive).
bool matchesTransportIdentifiers(const Row &row, QStringView documentQuery, QStringView numberQuery);

// The address of an attachment when it is a PDF on the file server over HTTPS; fails with FormatFailure
// ("Invalid freight attachment", or the parser's message for a text that is not an address).
QUrl attachmentUri(const QString &text);
