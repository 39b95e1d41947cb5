#include "service/file_download.h"

#include "core/failures.h"
#include "service/http_transport.h"

#include <QCoro/QCoroNetworkReply>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <optional>

namespace FileDownload {

namespace {

struct DeleteLater
{
    void operator()(QObject *object) const
    {
        if (object)
            object->deleteLater();
    }
};

} // namespace

void Control::cancel()
{
    m_cancelled = true;
    if (m_reply) {
        QPointer<QNetworkReply> reply = m_reply;
        QTimer::singleShot(0, reply, [reply] {
            if (reply)
                reply->abort();
        });
    }
}

void Control::attach(QNetworkReply *reply)
{
    m_reply = reply;
}

QCoro::Task<qint64> get(QNetworkAccessManager *client, QUrl url, QIODevice *sink, Progress progress,
                        std::shared_ptr<Control> control, std::chrono::milliseconds idle)
{
    if (!client)
        client = HttpTransport::defaultClient();
    if (!control)
        control = std::make_shared<Control>();
    if (control->cancelled())
        throw StateFailure(QStringLiteral("CANCELLED"));

    // One GET of one address: a redirect could lead off the file server, so none is followed.
    const QNetworkRequest request = HttpTransport::isolatedRequest(url);

    std::unique_ptr<QTimer, DeleteLater> timer(new QTimer);
    timer->setSingleShot(true);
    std::unique_ptr<QNetworkReply, DeleteLater> reply(client->get(request));
    QNetworkReply *const r = reply.get();
    control->attach(r);

    bool timedOut = false;
    bool refused = false; // a status other than 200: its body is not the file
    bool tooLarge = false;
    bool sinkFailed = false;
    qint64 written = 0;
    qint64 declared = -1;
    const qint64 bound = HttpTransport::maxReplyBytes();

    // Stopped from the event loop: aborting inside the reply's own signal makes it report twice.
    const auto stop = [&](bool &reason) {
        reason = true;
        QMetaObject::invokeMethod(r, &QNetworkReply::abort, Qt::QueuedConnection);
    };
    const auto checkHead = [&] {
        const QVariant status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid() && status.toInt() != 200) {
            stop(refused);
            return;
        }
        bool known = false;
        const qint64 length = r->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        declared = known ? length : -1;
        if (declared > bound)
            stop(tooLarge);
    };
    const auto readAvailable = [&] {
        if (refused || tooLarge || sinkFailed)
            return;
        const QByteArray piece = r->readAll();
        if (piece.isEmpty())
            return;
        if (written + piece.size() > bound) {
            stop(tooLarge);
            return;
        }
        if (sink->write(piece) != piece.size()) {
            stop(sinkFailed);
            return;
        }
        written += piece.size();
        timer->start(idle);
        if (progress)
            progress(written, declared);
    };
    // The receiver of the connections below, ended right after the transfer on this thread, which frees
    // their functions here and now (as in HttpTransport::post: a connection cut with disconnect() while the
    // reply emits finished is freed later, from whichever thread next tidies the reply's connections).
    std::optional<QObject> transfer;
    transfer.emplace();
    QObject::connect(timer.get(), &QTimer::timeout, &*transfer, [&] { stop(timedOut); });
    QObject::connect(r, &QNetworkReply::metaDataChanged, &*transfer, checkHead);
    QObject::connect(r, &QIODevice::readyRead, &*transfer, readAvailable);
    timer->start(idle);

    if (!r->isFinished())
        co_await r;

    // Nothing of this transfer may run after this point: the captures above live in this frame.
    timer->stop();
    transfer.reset();
    control->attach(nullptr);

    if (control->cancelled())
        throw StateFailure(QStringLiteral("CANCELLED"));
    if (timedOut)
        throw TimeoutFailure();
    if (refused)
        throw GeneralFailure(QStringLiteral("The file server refused the file"));
    if (tooLarge)
        throw GeneralFailure(QStringLiteral("The file is larger than %1 bytes").arg(bound));
    if (sinkFailed)
        throw GeneralFailure(QStringLiteral("The file could not be written"));
    if (r->error() != QNetworkReply::NoError)
        throw TransportFailure(int(r->error()), r->errorString());
    const QVariant status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || status.toInt() != 200)
        throw GeneralFailure(QStringLiteral("The file server refused the file"));
    // What arrived with the end of the transfer.
    const QByteArray rest = r->readAll();
    if (written + rest.size() > bound)
        throw GeneralFailure(QStringLiteral("The file is larger than %1 bytes").arg(bound));
    if (!rest.isEmpty() && sink->write(rest) != rest.size())
        throw GeneralFailure(QStringLiteral("The file could not be written"));
    written += rest.size();
    bool known = false;
    const qint64 length = r->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (known)
        declared = length;
    if (declared >= 0 && written != declared)
        throw GeneralFailure(QStringLiteral("The file arrived cut short"));
    co_return written;
}

} // namespace FileDownload
