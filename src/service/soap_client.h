#pragma once

#include "core/language_code.h"
#include "core/text_map.h"
#include "service/http_transport.h"

#include <QCoro/QCoroTask>
#include <QUrl>

#include <chrono>
#include <memory>
#include <pugixml.hpp>

class QNetworkAccessManager;

// A parsed reply. Shared so that rows and values can be read after the call returned.
using ReplyDocument = std::shared_ptr<const pugi::xml_document>;

// The client of the service's general operation, Mob: builds the envelope, posts it, judges the reply.
// Also the home of the reply readers (value, rows); languageCode names the rule of core/ for its callers.
class CustomerSoap
{
public:
    static inline const QString nilSession = QStringLiteral("00000000-0000-0000-0000-000000000000");

    // Without a client the platform's default one is used; the client is never closed here.
    explicit CustomerSoap(QNetworkAccessManager *client = nullptr);

    // The current API endpoint, read at every call.
    static QUrl endpoint();

    // Sends action with parameters (in order) and returns the reply once it passed the reply rules.
    // Fails with GeneralFailure, TimeoutFailure or TransportFailure.
    QCoro::Task<ReplyDocument> call(QString action, TextMap parameters, QString session = nilSession);

    // The reply rules of Mob: the parsed reply when it passes them, else a GeneralFailure. session is the
    // value sent, which an Error element may repeat.
    static ReplyDocument judge(const HttpReply &reply, const QString &session);
    // The same, taking the reply's body: it is parsed without a copy.
    static ReplyDocument judge(HttpReply &&reply, const QString &session);

    // Signs in and returns the session map (without "Partner").
    QCoro::Task<SessionMap> login(QString email, QString password);

    // The first element named `name` (a leaf preferred), its text content trimmed; empty when absent.
    static QString value(const pugi::xml_document &document, QStringView name);
    static QString value(const ReplyDocument &document, QStringView name) { return value(*document, name); }

    // Rows of a table sent as flat runs of siblings, each row starting at a leaf element named `name`.
    static Rows rows(const pugi::xml_document &document, QStringView name);
    static Rows rows(const ReplyDocument &document, QStringView name) { return rows(*document, name); }
    // The rows of a document read no further: when nothing else holds the document, the memory of the
    // reply's bytes behind the rows cut so far goes back on the way, so that a large reply does not stay
    // whole beside its rows.
    static Rows takeRows(ReplyDocument document, QStringView name);

    // Any language text (a tag such as "pt-PT", a code such as "GB") reduced to its two-letter code.
    static QString languageCode(QStringView text) { return ::languageCode(text); }

    // XML character-data escaping of the wire format.
    static QString escape(QStringView text);

    // The Mob request body for a given request number (the clock's microseconds in real calls).
    static QByteArray envelope(const QString &action, const TextMap &parameters, const QString &session,
                               qint64 requestNumber);

    // Parses a decoded reply body; null when it is not one well-formed XML document. One byte-order mark
    // (U+FEFF) may open the text; any other before the document element is refused. Entities other than
    // the five predefined ones and character references are never expanded, and a document that declares
    // a document type is refused. error (when given) says why a parse failed.
    static ReplyDocument parse(const QString &text, QString *error = nullptr);

    // Reads a reply as it came: decoded by the charset of its Content-Type and parsed as parse() does. A
    // body in UTF-8 is checked and parsed as it stands. Null, with error saying why, when it does not decode
    // or parse.
    static ReplyDocument read(const HttpReply &reply, QString *error = nullptr);
    // The same, taking the reply's body: a UTF-8 body is parsed where it is, without a copy, and the
    // document keeps it.
    static ReplyDocument read(HttpReply &&reply, QString *error = nullptr);

    QNetworkAccessManager *client() const { return m_client; }

private:
    static ReplyDocument judged(ReplyDocument document, int status, const QString &session);
    static Rows rowsOf(const pugi::xml_document &document, QStringView name, const ReplyDocument *releasing);

    QNetworkAccessManager *m_client;
};
