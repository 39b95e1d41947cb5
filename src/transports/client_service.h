#pragma once

#include "core/text_map.h"

#include <QString>
#include <QUrl>

// The small rules that the request and transport screens share. Rows are read as texts (see
// core/readers.h); nothing here keeps state.

// A request that was neither sent, registered nor rejected and has no transport number yet.
bool isDraft(const Row &request);

// The state word a request shows: "rejected", "registered", "draft" or "required" (a key of the client
// texts).
QString requestStatus(const Row &request);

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
