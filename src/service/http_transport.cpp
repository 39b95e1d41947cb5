#include "service/http_transport.h"

#include "core/failures.h"
#include "platform/deployment_settings.h"
#include "service/service_watch.h"

#include <QCoreApplication>
#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>
#include <QTimer>

#include <memory>
#include <optional>

namespace {

std::chrono::milliseconds limitInUse = HttpTransport::exchangeLimit;

struct DeleteLater
{
    void operator()(QObject *object) const
    {
        if (object)
            object->deleteLater();
    }
};

// The errors the client derives from the HTTP status of a reply that arrived (Qt maps 400 and 418 to
// ProtocolInvalidOperationError, 407 to ProxyAuthenticationRequiredError, other 4xx and 5xx to the content
// and server ranges). Such a reply is judged by the caller's reply rules like any other; only the errors of
// the connection itself (refused, lost, TLS, ...) are failures of the transfer.
bool isReplyWithStatus(QNetworkReply::NetworkError error)
{
    return error == QNetworkReply::NoError || error == QNetworkReply::ProtocolInvalidOperationError
        || error == QNetworkReply::ProtocolUnknownError
        || error == QNetworkReply::ProxyAuthenticationRequiredError
        || (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError)
        || (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
}

QByteArray charsetOf(const QByteArray &contentType)
{
    const QList<QByteArray> parts = contentType.split(';');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray part = parts[i].trimmed();
        const qsizetype eq = part.indexOf('=');
        if (eq < 0 || part.left(eq).trimmed().toLower() != "charset")
            continue;
        QByteArray value = part.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2).trimmed();
        return value;
    }
    return {};
}

bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

// Qt's decoders drop a byte-order mark at the start, and only one: the text would then begin with a second
// mark the body held as if it were the first. Kept, the mark reaches the reader, which takes one mark
// before the document and refuses any other, as it does when it reads UTF-8 bytes as they stand.
constexpr QStringConverter::Flags keepingTheMark
    = QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;

bool decodeUtf16(QByteArrayView bytes, const QByteArray &charset, QString &text, QString *error)
{
    // A byte-order mark wins; without one, "UTF-16" is read in the order the first character shows (a
    // document starts with ASCII), big-endian when that says nothing. The mark stays in the text, as for
    // every charset (see decode()).
    auto order = charset == "utf-16le" ? QStringConverter::Utf16LE
        : charset == "utf-16be"        ? QStringConverter::Utf16BE
                                       : QStringConverter::Utf16;
    const bool le_bom = bytes.size() >= 2 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xFE;
    const bool be_bom = bytes.size() >= 2 && uchar(bytes[0]) == 0xFE && uchar(bytes[1]) == 0xFF;
    if (order == QStringConverter::Utf16) {
        if (le_bom)
            order = QStringConverter::Utf16LE;
        else if (be_bom)
            order = QStringConverter::Utf16BE;
        else if (bytes.size() >= 2 && bytes[0] != 0 && bytes[1] == 0)
            order = QStringConverter::Utf16LE;
        else
            order = QStringConverter::Utf16BE;
    }
    if (bytes.size() % 2 != 0)
        return fail(error, QStringLiteral("The reply ends inside a UTF-16 character"));
    QStringDecoder decoder(order, keepingTheMark);
    text = decoder(bytes);
    if (decoder.hasError())
        return fail(error, QStringLiteral("The reply is not valid UTF-16"));
    return true;
}

} // namespace

namespace HttpTransport {

QNetworkAccessManager *defaultClient()
{
    static QPointer<QNetworkAccessManager> client;
    if (!client) {
        client = new QNetworkAccessManager(QCoreApplication::instance());
        client->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    return client;
}

qint64 maxReplyBytes()
{
    return DeploymentSettings::maxReplyBytes();
}

std::chrono::milliseconds defaultLimit()
{
    return limitInUse;
}

void setDefaultLimit(std::chrono::milliseconds limit)
{
    limitInUse = limit;
}

QNetworkRequest isolatedRequest(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    return request;
}

QCoro::Task<HttpReply> post(QNetworkAccessManager *client, QUrl url, QByteArray soapAction, QByteArray body,
                            std::optional<std::chrono::milliseconds> limit)
{
    if (!client)
        client = defaultClient();

    QNetworkRequest request = isolatedRequest(url);
    request.setRawHeader("SOAPAction", soapAction);
    request.setRawHeader("Content-Type", "text/xml; charset=utf-8");

    // The limit covers the whole exchange, so it is one timer started before sending rather than the
    // client's inactivity timeout, which a reply trickling in would keep resetting.
    std::unique_ptr<QTimer, DeleteLater> timer(new QTimer);
    timer->setSingleShot(true);
    std::unique_ptr<QNetworkReply, DeleteLater> reply(client->post(request, body));
    QNetworkReply *const r = reply.get();
    // The client holds at most this much of the body before it is copied out: the rest waits in the
    // connection rather than in a second copy of the body.
    r->setReadBufferSize(qint64(8) << 20);

    bool timedOut = false;
    bool tooLarge = false;
    const qint64 bound = maxReplyBytes();
    // The body arrives in pieces and is gathered in one buffer, reserved whole when the length is declared.
    // It is copied a slice at a time, each in a pass of the event loop of its own: hundreds of megabytes
    // may wait when the slices are taken, and copying them at once would hold up the window. A slice is
    // small: its copy is also the first write into the reserved buffer's fresh pages, and slices of 256 KiB
    // held the window up to 11 ms each on a slow machine.
    constexpr qint64 slice = qint64(64) << 10;
    QByteArray received;
    QTimer more; // takes the next slice when one was left
    more.setSingleShot(true);
    more.setInterval(0);

    // A piece that arrives only starts the slices, which the timer takes one pass of the event loop at a
    // time: pieces arrive in bunches, each with its own signal, and were each to take a slice, a bunch
    // would be copied in one go.
    const auto pieceArrived = [&] {
        if (!more.isActive())
            more.start();
    };
    const auto readAvailable = [&] {
        if (tooLarge)
            return;
        const qint64 available = r->bytesAvailable();
        if (received.size() + available > bound) {
            tooLarge = true;
            received = {};
            r->abort();
            return;
        }
        if (available <= 0)
            return;
        // Straight into the buffer, without a piece of its own in between.
        const qint64 take = qMin(available, slice);
        const qsizetype before = received.size();
        received.resize(before + take);
        const qint64 got = r->read(received.data() + before, take);
        received.resize(before + qMax<qint64>(got, 0));
        if (got > 0 && r->bytesAvailable() > 0)
            more.start();
    };
    const auto checkDeclaredLength = [&] {
        if (tooLarge)
            return;
        bool known = false;
        const qint64 length = r->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (!known || length <= 0)
            return;
        if (length > bound) {
            tooLarge = true;
            received = {};
            r->abort();
        } else if (length + 1 > received.capacity()) {
            // One byte more than the body: the parser ends it with a character of its own.
            received.reserve(length + 1);
        }
    };
    // The receiver of every connection below, ended right after the exchange, on this thread: that frees
    // the connections' functions here, where they were made, and none that captures this frame outlives
    // it, however the frame ends. Cutting them with disconnect() would not free them: this frame resumes
    // inside the reply's finished signal, and Qt only marks a connection cut while its sender emits, to
    // free it when the sender's connections are next tidied, from whichever thread does that (often the
    // network client's own, as it ends its side of the request).
    std::optional<QObject> exchange;
    exchange.emplace();
    QObject::connect(timer.get(), &QTimer::timeout, &*exchange, [&] {
        timedOut = true;
        r->abort();
    });
    QObject::connect(r, &QNetworkReply::metaDataChanged, &*exchange, checkDeclaredLength);
    QObject::connect(r, &QIODevice::readyRead, &*exchange, pieceArrived);
    QObject::connect(&more, &QTimer::timeout, &*exchange, readAvailable);
    timer->start(limit.value_or(limitInUse));

    if (!r->isFinished())
        co_await r;

    // Nothing of this exchange may run after this point: the captures above live in this frame.
    timer->stop();
    more.stop();
    exchange.reset();

    if (timedOut) {
        ServiceWatch::instance().reportUnreachable();
        throw TimeoutFailure();
    }

    HttpReply result;
    const QVariant status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    result.status = status.isValid() ? status.toInt() : 0;
    result.contentType = r->rawHeader("Content-Type");
    if (tooLarge) {
        ServiceWatch::instance().reportAnswered();
        result.tooLarge = true;
        co_return result;
    }
    const QNetworkReply::NetworkError error = r->error();
    if (!status.isValid() || !isReplyWithStatus(error)) {
        ServiceWatch::instance().reportUnreachable();
        throw TransportFailure(int(error), r->errorString());
    }
    ServiceWatch::instance().reportAnswered();
    // The rest of the body, still a slice at a time.
    for (;;) {
        const qsizetype before = received.size();
        readAvailable();
        more.stop();
        if (tooLarge || r->bytesAvailable() <= 0 || received.size() == before)
            break;
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    }
    if (tooLarge) {
        result.tooLarge = true;
        co_return result;
    }
    result.body = std::move(received);
    co_return result;
}

bool isUtf8(const HttpReply &reply)
{
    if (reply.tooLarge)
        return false;
    const QByteArray charset = charsetOf(reply.contentType);
    if (charset.isEmpty())
        return false;
    // Qt's own name matching decides, so that both ways of reading agree on what names UTF-8.
    const QStringDecoder decoder(charset.constData());
    return decoder.isValid() && qstrcmp(decoder.name(), "UTF-8") == 0;
}

bool decode(const HttpReply &reply, QString &text, QString *error)
{
    text.clear();
    if (reply.tooLarge)
        return fail(error, QStringLiteral("The reply is larger than %1 bytes").arg(maxReplyBytes()));
    const QByteArray charset = charsetOf(reply.contentType).toLower();
    if (charset.isEmpty()) {
        text = QString::fromLatin1(reply.body);
        return true;
    }
    if (charset == "utf-16" || charset == "utf-16le" || charset == "utf-16be")
        return decodeUtf16(reply.body, charset, text, error);

    // Everything else by name: Qt's own codecs (UTF-8, UTF-32, ISO-8859-1) and, where Qt has ICU, every
    // charset ICU knows.
    QStringDecoder decoder(charset.constData(), keepingTheMark);
    if (!decoder.isValid())
        return fail(error, QStringLiteral("Unknown charset: %1").arg(QString::fromLatin1(charset)));
    text = decoder(reply.body);
    if (decoder.hasError()) {
        text.clear();
        return fail(error, QStringLiteral("The reply is not valid %1").arg(QString::fromLatin1(charset)));
    }
    return true;
}

} // namespace HttpTransport
