#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;

// Downloads a file (an attachment from the file server) into a device as it arrives, so that a large file
// never sits whole in memory.
namespace FileDownload {

// How a running download is told to stop from outside: the partner's cancel, or its screen going away.
class Control
{
public:
    // Stops the download; it then fails with StateFailure("CANCELLED"). The transfer is stopped from the
    // event loop, never inside the caller, so that a screen cancelling in its destructor is not called
    // back while it is being destroyed.
    void cancel();
    bool cancelled() const { return m_cancelled; }

    // The transfer in progress; set by get().
    void attach(QNetworkReply *reply);

private:
    bool m_cancelled = false;
    QPointer<QNetworkReply> m_reply;
};

// Bytes received so far and the whole size (-1 while the server has not said).
using Progress = std::function<void(qint64 received, qint64 total)>;

// How long a download may go without receiving a byte before it counts as stalled.
inline constexpr std::chrono::seconds idleLimit {30};

// GETs url (no redirects followed, no cookies, no cache) and writes the body into sink, which is open for
// writing. Returns the number of bytes written. Fails with TimeoutFailure when no byte arrives for idle,
// TransportFailure for the client's own failures (refused, TLS, the connection lost), GeneralFailure for
// a status other than 200, a body shorter than the length the server declared, a body larger than the
// deployment's limit on replies, or a sink that does not take the bytes, and StateFailure("CANCELLED")
// after control->cancel(). A null client means the platform's default one.
QCoro::Task<qint64> get(QNetworkAccessManager *client, QUrl url, QIODevice *sink, Progress progress,
                        std::shared_ptr<Control> control, std::chrono::milliseconds idle = idleLimit);

} // namespace FileDownload
