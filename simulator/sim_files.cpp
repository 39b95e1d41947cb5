/*
 * Serves generated PDF files over HTTPS on the loopback address, with faults taken from a
 * scenario. Starting the server makes a fresh self-signed certificate and key, then listens; each
 * accepted socket is handed to the request handler, which answers once and ends the connection.
 * The bytes of a file are computed from its path alone, so no file is stored and the same path
 * gives the same bytes each time. A rule taken from the scenario can delay, drop, replace, cut
 * short or slow down the answer to an accepted request. Delays run on timers, so the sending code
 * has to cope with a socket that has gone in the meantime.
 */
#include "sim_files.h"

#include "sim_wire.h"

#include <QCryptographicHash>
#include <QPointer>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QTimer>

#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace {

// Runs an OpenSSL PEM writer against a memory BIO. A failed write gives an empty array, which
// later shows up as a null certificate or key in makeCertificate.
QByteArray pemOf(const std::function<int(BIO *)> &write)
{
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    if (!bio || write(bio.get()) != 1)
        return {};
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    // The data still belongs to the BIO, so it is copied here before the BIO is freed on return.
    return QByteArray(data, int(size));
}

// A self-signed certificate for the loopback names, valid for a week around now, and its key.
bool makeCertificate(QSslCertificate &certificate, QSslKey &key)
{
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> x509(X509_new(), &X509_free);
    if (!pkey || !x509)
        return false;
    X509 *x = x509.get();
    // Version numbers count from zero, so 2 means X.509 v3, which the extensions below need.
    X509_set_version(x, 2);
    // The mask keeps the serial non-negative and within 31 bits, so it also fits where long has 32
    // bits.
    ASN1_INTEGER_set(X509_get_serialNumber(x), long(QDateTime::currentSecsSinceEpoch() & 0x7fffffff));
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 7 * 24 * 3600);
    X509_set_pubkey(x, pkey.get());
    X509_NAME *name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char *>("calvora-sim"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("localhost"),
                               -1, -1, 0);
    // Issuer equals subject, as a self-signed certificate requires; the name must be complete by
    // now because it is copied.
    X509_set_issuer_name(x, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
    for (const auto &[nid, value] : {std::pair {NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1"},
                                     std::pair {NID_ext_key_usage, "serverAuth"}}) {
        X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        if (!ext)
            return false;
        // X509_add_ext stores a copy, so the extension made here still has to be freed.
        X509_add_ext(x, ext, -1);
        X509_EXTENSION_free(ext);
    }
    // Signing comes last because the signature covers every field set above. The result is the
    // signature size, with 0 for failure.
    if (X509_sign(x, pkey.get(), EVP_sha256()) == 0)
        return false;
    certificate = QSslCertificate(pemOf([x](BIO *b) { return PEM_write_bio_X509(b, x); }), QSsl::Pem);
    EVP_PKEY *k = pkey.get();
    key = QSslKey(
        pemOf([k](BIO *b) { return PEM_write_bio_PrivateKey(b, k, nullptr, nullptr, 0, nullptr, nullptr); }),
        QSsl::Ec, QSsl::Pem);
    return !certificate.isNull() && !key.isNull();
}

// The length is that of the body alone; callers append exactly that many bytes unless a cut is
// wanted.
QByteArray head(int status, const QByteArray &type, qint64 length)
{
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + SimWire::reasonPhrase(status)
        + "\r\nContent-Type: " + type + "\r\nContent-Length: " + QByteArray::number(length)
        + "\r\nConnection: close\r\n\r\n";
}

// Writes bytes from offset in pieces, one every pauseMs, up to end; then closes the connection.
void trickle(QPointer<QSslSocket> socket, QByteArray bytes, qsizetype offset, qsizetype end, int pauseMs)
{
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return;
    if (offset >= end) {
        socket->disconnectFromHost();
        return;
    }
    constexpr qsizetype piece = 8192;
    const qsizetype n = std::min(piece, end - offset);
    socket->write(bytes.constData() + offset, n);
    // The socket is the timer's context, so a pending step dies with it. The array is implicitly
    // shared, so capturing it by value copies no bytes. For 20000 bytes the pieces are 8192, 8192
    // and 3616, and one further step closes the connection.
    QTimer::singleShot(pauseMs, socket, [=] { trickle(socket, bytes, offset + n, end, pauseMs); });
}

} // namespace

SimFileServer::SimFileServer(SimScenario &scenario, std::function<bool(const QString &)> known)
    : m_scenario(scenario)
    , m_known(std::move(known))
{
}

SimFileServer::~SimFileServer() = default;

// Returns the port listened on, or 0 with the reason in error, which must not be null. Passing
// port 0 lets the system choose a free one, hence the answer comes from serverPort().
quint16 SimFileServer::start(quint16 port, QString *error)
{
    if (!QSslSocket::supportsSsl() || !makeCertificate(m_certificate, m_key)) {
        *error = QStringLiteral("the file server has no TLS");
        return 0;
    }
    m_server = new QSslServer(this);
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(m_certificate);
    configuration.setPrivateKey(m_key);
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_server->setSslConfiguration(configuration);
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (m_server->hasPendingConnections()) {
            auto *socket = qobject_cast<QSslSocket *>(m_server->nextPendingConnection());
            if (!socket)
                continue;
            connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QIODevice::readyRead, this, [this, socket] { answer(socket); });
            // Data that arrived before readyRead was connected would raise no new signal, so it is
            // handled at once.
            if (socket->bytesAvailable() > 0)
                answer(socket);
        }
    });
    if (!m_server->listen(QHostAddress::LocalHost, port)) {
        *error = QStringLiteral("the file server cannot listen on 127.0.0.1:%1").arg(port);
        return 0;
    }
    return m_server->serverPort();
}

quint16 SimFileServer::port() const
{
    return m_server ? m_server->serverPort() : 0;
}

QByteArray SimFileServer::bytesOf(const QString &path)
{
    // A one-page PDF naming its file, padded by a comment of a size of its own (30 to 200 KiB), so that
    // downloads take a measurable while.
    const QByteArray digest = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256);
    const int padding = 30 * 1024 + int((uchar(digest[0]) << 8 | uchar(digest[1])) % (170 * 1024));
    QByteArray title = path.toLatin1();
    // Backslash and parentheses have a meaning inside a PDF string literal and would break the Tj
    // operand.
    title.replace('\\', "").replace('(', "").replace(')', "");
    QByteArray content = "BT /F1 14 Tf 72 770 Td (Calvora " + title + ") Tj ET\n";
    const QByteArray line = "% " + digest.toHex() + "\n";
    // Whole lines of 67 bytes are added, so the content may pass the target by up to 66 bytes.
    while (content.size() < padding)
        content += line;

    QByteArray out = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    const auto object = [&](const QByteArray &body) {
        // The offset is noted before the body is appended, and the list's new size becomes the
        // object number. The calls below must therefore keep their order, since references such as
        // "4 0 R" rely on it.
        offsets.append(out.size());
        out += QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R"
           " /Resources << /Font << /F1 5 0 R >> >> >>");
    object("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream");
    object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f \n";
    // Each cross-reference entry must be exactly 20 bytes, hence the ten padded digits and the
    // space before the newline.
    for (qsizetype at : offsets)
        out += QByteArray::number(at).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

void SimFileServer::answer(QSslSocket *socket)
{
    // One request per connection: its head, then the answer and the end of the connection.
    if (socket->property("answered").toBool() || !socket->canReadLine())
        return;
    // Peeking leaves the bytes in the buffer, so an incomplete head is looked at again in full on
    // the next readyRead.
    QByteArray request = socket->peek(16384);
    if (!request.contains("\r\n\r\n"))
        return;
    socket->setProperty("answered", true);
    const QList<QByteArray> first = request.left(request.indexOf("\r\n")).split(' ');
    const QByteArray method = first.value(0);
    const QString path = QString::fromLatin1(first.value(1));

    static const QRegularExpression filePath(QStringLiteral("^/File/[0-9a-fA-F-]+_[0-9]+\\.pdf$"));
    QPointer<QSslSocket> guarded = socket;
    const auto finish = [guarded](const QByteArray &bytes) {
        if (!guarded)
            return;
        guarded->write(bytes);
        guarded->disconnectFromHost();
    };
    if (method != "GET") {
        finish(head(405, "text/plain", 0));
        return;
    }
    if (!filePath.match(path).hasMatch() || !m_known(path)) {
        finish(head(404, "text/plain", 9) + "Not Found");
        return;
    }

    // Asked only after the method and path are accepted, so refused requests never use up a rule.
    const std::optional<SimMisbehaviour> rule = m_scenario.takeExact(QStringLiteral("File"));
    const QByteArray body = bytesOf(path);
    // Everything is captured by value because this may run from a timer after answer() has
    // returned. Drop takes precedence over an error status, and that over cutting and trickling.
    const auto send = [guarded, body, rule, finish] {
        if (!guarded || guarded->state() != QAbstractSocket::ConnectedState)
            return;
        if (rule && rule->drop) {
            guarded->abort();
            return;
        }
        if (rule && rule->httpStatus && rule->httpStatus != 200) {
            finish(head(rule->httpStatus, "text/plain", 5) + "Error");
            return;
        }
        const QByteArray whole = head(200, "application/pdf", body.size()) + body;
        const qsizetype headSize = whole.size() - body.size();
        // Cut short: the length of the whole file is declared, part of it is sent, the connection ends.
        const qsizetype end = rule && rule->cutAfter >= 0
            ? headSize + std::min<qsizetype>(rule->cutAfter, body.size())
            : whole.size();
        // The head goes out at once and only the body is paced; end still applies, so a slow
        // answer can also be cut short.
        if (rule && rule->trickleMs > 0) {
            guarded->write(whole.left(headSize));
            trickle(guarded, whole, headSize, end, rule->trickleMs);
        } else if (end < whole.size()) {
            guarded->write(whole.left(end));
            guarded->flush();
            guarded->disconnectFromHost();
        } else {
            finish(whole);
        }
    };
    if (rule && rule->delayMs > 0)
        QTimer::singleShot(rule->delayMs, this, send);
    else
        send();
}
