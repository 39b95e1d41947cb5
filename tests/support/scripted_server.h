#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <utility>

class QTcpServer;
class QTcpSocket;

using HeaderList = QList<std::pair<QByteArray, QByteArray>>;

// One request as the server received it.
struct RecordedRequest
{
    QByteArray method; // "POST"
    QByteArray target; // the request target, e.g. "/service.asmx"
    HeaderList headers; // names and values exactly as received, in order
    QByteArray body; // the body bytes

    // The first value of a header (names compare without regard to case); empty when absent.
    QByteArray header(QByteArrayView name) const;
    // How many times a header appears.
    int headerCount(QByteArrayView name) const;
    QString text() const { return QString::fromUtf8(body); }
};

// What the server answers to one request.
struct ScriptedReply
{
    int status = 200;
    // Sent as given, in order. Content-Length is added unless it is given here.
    HeaderList headers {{"Content-Type", "text/xml; charset=utf-8"}};
    QByteArray body;
    std::chrono::milliseconds delay {0}; // wait this long before sending anything
    std::chrono::milliseconds trickle {0}; // when set, send the body one byte per interval
    bool stall = false; // read the request and never answer
    qsizetype cutAfter = -1; // when >= 0, close the connection after this many body bytes

    // A body with a Content-Type of "text/xml; charset=utf-8" (or the one given).
    static ScriptedReply xml(QByteArray body, int status = 200,
                             QByteArray contentType = "text/xml; charset=utf-8");
    // content placed inside a SOAP 1.1 envelope's Body, sent as UTF-8.
    static ScriptedReply soap(const QString &content, int status = 200);
    // A SOAP fault with the given faultstring.
    static ScriptedReply fault(const QString &faultString, int status = 500);

    ScriptedReply &withContentType(QByteArray contentType);
};

// The text of a SOAP 1.1 envelope whose Body holds content.
QString soapEnvelope(const QString &content);

// An HTTP/1.1 server on the loopback interface that records every request and answers with what a test
// scripted: queued replies in order, else the handler, else the default reply (a 500 SOAP fault, so an
// unexpected request shows up as a failure). Runs on the thread that made it; tests wait with an event loop.
class ScriptedServer : public QObject
{
    Q_OBJECT
public:
    explicit ScriptedServer(QObject *parent = nullptr);
    ~ScriptedServer() override;

    quint16 port() const;
    // http://127.0.0.1:<port><path>
    QUrl url(const QString &path = QStringLiteral("/service.asmx")) const;

    void enqueue(ScriptedReply reply);
    void setHandler(std::function<ScriptedReply(const RecordedRequest &)> handler);
    void setDefaultReply(ScriptedReply reply);

    const QList<RecordedRequest> &requests() const { return m_requests; }
    RecordedRequest lastRequest() const
    {
        return m_requests.isEmpty() ? RecordedRequest() : m_requests.last();
    }
    void clearRequests() { m_requests.clear(); }
    // Runs the event loop until count requests arrived in all, or the time is up.
    bool waitForRequests(int count, std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // Replies whose client went away before they were completely sent (a client that gave up).
    int abandonedReplies() const { return m_abandoned; }
    // Replies completely written to their client.
    int completedReplies() const { return m_completed; }

signals:
    void requestReceived();

private:
    struct Connection;
    void onNewConnection();
    void onReadable(Connection *connection);
    void startReply(Connection *connection, const RecordedRequest &request);
    void sendHead(Connection *connection);
    void sendNextByte(Connection *connection);
    void finishReply(Connection *connection);
    void drop(Connection *connection);

    QTcpServer *m_server;
    std::deque<ScriptedReply> m_queue;
    std::function<ScriptedReply(const RecordedRequest &)> m_handler;
    ScriptedReply m_default;
    QList<RecordedRequest> m_requests;
    std::list<std::unique_ptr<Connection>> m_connections;
    int m_abandoned = 0;
    int m_completed = 0;
};
