#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>

class QNetworkAccessManager;

// One HTTP exchange of a SOAP call.
struct HttpReply
{
    int status = 0;
    QByteArray contentType; // the Content-Type header as received, empty when absent
    QByteArray body;        // the raw body bytes
};

namespace HttpTransport {

// The platform's default client (one per process, living on the user-interface thread).
QNetworkAccessManager *defaultClient();

// The limit on a whole exchange, from sending to having read the complete body.
inline constexpr std::chrono::seconds exchangeLimit{30};

// POSTs body to url with exactly the SOAPAction and Content-Type headers. Fails with TimeoutFailure when
// the whole exchange exceeds limit (the request is aborted and its late reply never reaches anyone), and
// with TransportFailure for the client's own failures. HTTP error statuses are replies, not failures.
QCoro::Task<HttpReply> post(QNetworkAccessManager *client, QUrl url, QByteArray soapAction, QByteArray body,
                            std::chrono::milliseconds limit = exchangeLimit);

// Decodes a reply body by the charset of its Content-Type (ISO-8859-1 when none is named). Returns
// false when the charset is unknown or the bytes are not valid in it.
bool decode(const HttpReply &reply, QString &text);

} // namespace HttpTransport
