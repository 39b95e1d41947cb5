#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

class QNetworkAccessManager;

// One HTTP exchange of a SOAP call.
struct HttpReply
{
    int status = 0;
    QByteArray contentType; // the Content-Type header as received, empty when absent
    QByteArray body; // the raw body bytes
    bool tooLarge = false; // the body exceeded maxReplyBytes() and was dropped; it never decodes
};

namespace HttpTransport {

// The platform's default client (one per process, living on the user-interface thread).
QNetworkAccessManager *defaultClient();

// A request for one exchange with one address: no redirect is followed (it could lead elsewhere), and no
// cookie or cache takes part.
QNetworkRequest isolatedRequest(const QUrl &url);

// The limit on a whole exchange, from sending to having read the complete body.
inline constexpr std::chrono::seconds exchangeLimit {30};

// The largest reply body accepted (the deployment's setting, 1 GiB by default); a bigger one is cut off
// as soon as it passes the bound (or at once when its declared length does) and counts as undecodable, so
// a hostile or broken service cannot exhaust memory.
qint64 maxReplyBytes();

// The limit that post() applies when it is given none: exchangeLimit unless changed. Tests shorten it.
std::chrono::milliseconds defaultLimit();
void setDefaultLimit(std::chrono::milliseconds limit);

// POSTs body to url with exactly the SOAPAction and Content-Type headers ("text/xml; charset=utf-8").
// Fails with TimeoutFailure when the whole exchange exceeds limit (defaultLimit() when none is given; the
// request is aborted and its late reply never reaches anyone), and with TransportFailure for the client's
// own failures. HTTP error statuses are replies, not failures. Redirects are not followed and no cookies
// are sent or kept. A null client means defaultClient().
QCoro::Task<HttpReply> post(QNetworkAccessManager *client, QUrl url, QByteArray soapAction, QByteArray body,
                            std::optional<std::chrono::milliseconds> limit = std::nullopt);

// Decodes a reply body by the charset of its Content-Type (ISO-8859-1 when none is named); a byte-order
// mark the body starts with stays in the text as U+FEFF, for the reader to take or refuse. Returns
// false when the charset is unknown, the bytes are not valid in it or the body was too large; error (when
// given) then says why.
bool decode(const HttpReply &reply, QString &text, QString *error = nullptr);

// Whether the Content-Type names UTF-8 as the body's charset (in any of the spellings decode() takes for
// it) and the body was kept; such a body can be read as it stands once its bytes are checked.
bool isUtf8(const HttpReply &reply);

} // namespace HttpTransport
