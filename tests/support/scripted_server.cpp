#include "scripted_server.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <list>

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

} // namespace

QByteArray RecordedRequest::header(QByteArrayView name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

int RecordedRequest::headerCount(QByteArrayView name) const
{
    int count = 0;
    for (const auto &entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            ++count;
    }
    return count;
}

QString soapEnvelope(const QString &content)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                          "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                          "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><soap:Body>")
        + content + QStringLiteral("</soap:Body></soap:Envelope>");
}

ScriptedReply ScriptedReply::xml(QByteArray body, int status, QByteArray contentType)
{
    ScriptedReply reply;
    reply.status = status;
    reply.headers = {{"Content-Type", std::move(contentType)}};
    reply.body = std::move(body);
    return reply;
}

ScriptedReply ScriptedReply::soap(const QString &content, int status)
{
    return xml(soapEnvelope(content).toUtf8(), status);
}

ScriptedReply ScriptedReply::fault(const QString &faultString, int status)
{
    QString escaped = faultString.toHtmlEscaped();
    return soap(QStringLiteral("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>") + escaped
                    + QStringLiteral("</faultstring></soap:Fault>"),
                status);
}

ScriptedReply &ScriptedReply::withContentType(QByteArray contentType)
{
    headers.removeIf([](const auto &h) { return h.first.compare("Content-Type", Qt::CaseInsensitive) == 0; });
    headers.append(std::pair<QByteArray, QByteArray>("Content-Type", std::move(contentType)));
    return *this;
}

struct ScriptedServer::Connection
{
    QPointer<QTcpSocket> socket;
    QByteArray input;
    bool replying = false; // a reply is being delayed, trickled or withheld
    ScriptedReply reply;
    qsizetype sent = 0;
    QTimer timer;
};

ScriptedServer::ScriptedServer(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
    , m_default(ScriptedReply::fault(QStringLiteral("No reply was scripted for this request")))
{
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server, &QTcpServer::newConnection, this, &ScriptedServer::onNewConnection);
}

ScriptedServer::~ScriptedServer()
{
    for (auto &connection : m_connections) {
        connection->timer.stop();
        if (connection->socket) {
            connection->socket->disconnect(this);
            connection->socket->abort();
        }
    }
}

quint16 ScriptedServer::port() const
{
    return m_server->serverPort();
}

QUrl ScriptedServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
}

void ScriptedServer::enqueue(ScriptedReply reply)
{
    m_queue.push_back(std::move(reply));
}

void ScriptedServer::setHandler(std::function<ScriptedReply(const RecordedRequest &)> handler)
{
    m_handler = std::move(handler);
}

void ScriptedServer::setDefaultReply(ScriptedReply reply)
{
    m_default = std::move(reply);
}

bool ScriptedServer::waitForRequests(int count, std::chrono::milliseconds timeout)
{
    QElapsedTimer clock;
    clock.start();
    while (m_requests.size() < count && clock.elapsed() < timeout.count()) {
        QEventLoop loop;
        connect(this, &ScriptedServer::requestReceived, &loop, &QEventLoop::quit);
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return m_requests.size() >= count;
}

void ScriptedServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        auto connection = std::make_unique<Connection>();
        Connection *c = connection.get();
        c->socket = socket;
        socket->setParent(this);
        c->timer.setSingleShot(true);
        connect(socket, &QTcpSocket::readyRead, this, [this, c] { onReadable(c); });
        connect(socket, &QTcpSocket::disconnected, this, [this, c] { drop(c); });
        m_connections.push_back(std::move(connection));
    }
}

void ScriptedServer::onReadable(Connection *c)
{
    c->input += c->socket->readAll();
    while (!c->replying) {
        const qsizetype headEnd = c->input.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        const QList<QByteArray> lines = c->input.left(headEnd).split('\n');
        RecordedRequest request;
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        request.target = requestLine.value(1);
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            request.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
        }
        length = request.header("Content-Length").toLongLong();
        if (c->input.size() < headEnd + 4 + length)
            return;
        request.body = c->input.mid(headEnd + 4, length);
        c->input.remove(0, headEnd + 4 + length);
        m_requests.append(request);
        startReply(c, request);
        emit requestReceived();
    }
}

void ScriptedServer::startReply(Connection *c, const RecordedRequest &request)
{
    if (!m_queue.empty()) {
        c->reply = std::move(m_queue.front());
        m_queue.pop_front();
    } else if (m_handler) {
        c->reply = m_handler(request);
    } else {
        c->reply = m_default;
    }
    c->replying = true;
    c->sent = 0;
    if (c->reply.stall)
        return;
    c->timer.disconnect();
    if (c->reply.delay.count() > 0) {
        connect(&c->timer, &QTimer::timeout, this, [this, c] { sendHead(c); });
        c->timer.start(c->reply.delay);
    } else {
        sendHead(c);
    }
}

void ScriptedServer::sendHead(Connection *c)
{
    if (!c->socket)
        return;
    const ScriptedReply &reply = c->reply;
    QByteArray head
        = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    bool hasLength = false;
    for (const auto &[name, value] : reply.headers) {
        head += name + ": " + value + "\r\n";
        hasLength = hasLength || name.compare("Content-Length", Qt::CaseInsensitive) == 0;
    }
    if (!hasLength)
        head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    head += "\r\n";
    c->socket->write(head);
    if (reply.trickle.count() > 0 && !reply.body.isEmpty()) {
        c->timer.disconnect();
        c->timer.setSingleShot(false);
        connect(&c->timer, &QTimer::timeout, this, [this, c] { sendNextByte(c); });
        c->timer.start(reply.trickle);
        return;
    }
    if (reply.cutAfter >= 0 && reply.cutAfter < reply.body.size()) {
        c->socket->write(reply.body.left(reply.cutAfter));
        c->socket->disconnectFromHost();
        return;
    }
    c->socket->write(reply.body);
    c->sent = reply.body.size();
    finishReply(c);
}

void ScriptedServer::sendNextByte(Connection *c)
{
    if (!c->socket)
        return;
    if (c->reply.cutAfter >= 0 && c->sent >= c->reply.cutAfter) {
        c->timer.stop();
        c->socket->disconnectFromHost();
        return;
    }
    c->socket->write(c->reply.body.mid(c->sent, 1));
    if (++c->sent >= c->reply.body.size()) {
        c->timer.stop();
        c->timer.setSingleShot(true);
        finishReply(c);
    }
}

void ScriptedServer::finishReply(Connection *c)
{
    ++m_completed;
    c->replying = false;
    c->reply = {};
    // Requests that arrived on the same connection meanwhile are answered next.
    if (!c->input.isEmpty())
        QTimer::singleShot(0, this, [this, c, socket = c->socket] {
            if (socket)
                onReadable(c);
        });
}

void ScriptedServer::drop(Connection *c)
{
    c->timer.stop();
    if (c->replying)
        ++m_abandoned;
    c->replying = false;
    if (c->socket)
        c->socket->deleteLater();
    // The connection record stays until the server goes; it is small and tests are short.
}
