/*
 * Starts a service as a child process, learns its port from its standard output and changes its
 * behaviour over HTTP, while other probes gauge event loop gaps, logged warnings and memory.
 * start() has to succeed before the addresses or setRules() are of use, since all of them build on
 * the port that readLines() stores. Afterwards readLines() turns the service's request log into
 * largeReplyServed() signals, whose byte count is what StallMonitor::excuseFor() takes. The waits
 * in start() and setRules() run the event loop, so other slots can run inside them.
 */
#include "soak_probes.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QQmlEngine>
#include <QTest>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <atomic>

ServiceProcess::~ServiceProcess()
{
    // A running service gets five seconds to exit on request before it is killed.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
    }
}

bool ServiceProcess::start(const QString &program, const QString &database, const QStringList &world)
{
    // Port 0 lets the system pick a free port, so the real number is known only from the output.
    QStringList arguments {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--database"),
                           database, QStringLiteral("--verbose")};
    arguments << world;
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.setReadChannel(QProcess::StandardOutput);
    // Connected before the launch so that no early output goes unread; the wait below delivers it.
    // That wait also ends if the process exits, rather than lasting the full five minutes.
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &ServiceProcess::readLines);
    m_process.start(program, arguments);
    if (!m_process.waitForStarted(10000))
        return false;
    // The chosen port is the first thing the service prints; seeding a large world takes a while.
    (void)QTest::qWaitFor([&] { return m_port != 0 || m_process.state() == QProcess::NotRunning; }, 300000);
    return m_port != 0;
}

void ServiceProcess::readLines()
{
    m_pending.append(m_process.readAllStandardOutput());
    qsizetype end;
    // Output arrives in arbitrary chunks. Only complete lines are taken, and an unfinished tail
    // stays in m_pending for the next call.
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QByteArray line = m_pending.left(end).trimmed();
        m_pending.remove(0, end + 1);
        if (m_port == 0 && line.startsWith("port ")) {
            m_port = line.mid(5).toInt();
            continue;
        }
        // A served request: "<time> <path> <action> <status> <size> bytes".
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 2 || fields.constLast() != "bytes")
            continue;
        bool ok = false;
        // The size is counted from the end of the line: "... 200 2097152 bytes" gives 2097152,
        // which passes the 1 MiB threshold and is emitted.
        const qint64 bytes = fields.at(fields.size() - 2).toLongLong(&ok);
        if (ok && bytes >= 1 << 20)
            emit largeReplyServed(bytes);
    }
}

QString ServiceProcess::productionAddress() const
{
    return QStringLiteral("http://127.0.0.1:%1/service.asmx").arg(m_port);
}

QString ServiceProcess::testAddress() const
{
    return QStringLiteral("http://127.0.0.1:%1/test/service.asmx").arg(m_port);
}

bool ServiceProcess::setRules(const QJsonArray &rules)
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/admin/scenario").arg(m_port)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // An empty list sends DELETE, while a filled one is posted as an object with a "rules" array.
    QNetworkReply *reply = rules.isEmpty()
        ? network.deleteResource(request)
        : network.post(request, QJsonDocument(QJsonObject {{QStringLiteral("rules"), rules}}).toJson());
    (void)QTest::qWaitFor([&] { return reply->isFinished(); }, 10000);
    const bool ok = reply->isFinished() && reply->error() == QNetworkReply::NoError;
    if (!ok)
        std::fprintf(stderr, "soak: the service refused a scenario: %s\n", reply->readAll().constData());
    reply->deleteLater();
    return ok;
}

void StallMonitor::start()
{
    m_clock.start();
    m_last = 0;
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(1);
    // The unique connection keeps a second start() from running tick() twice per timeout. The
    // longest gaps found so far survive a restart.
    connect(&m_timer, &QTimer::timeout, this, &StallMonitor::tick, Qt::UniqueConnection);
    m_timer.start();
}

void StallMonitor::stop()
{
    m_timer.stop();
}

void StallMonitor::excuseFor(qint64 bytes)
{
    if (!m_clock.isValid())
        return;
    // Reading runs at well over 20 MB/s even on a slow machine; a second on top covers what follows it.
    m_excusedUntil = std::max(m_excusedUntil, m_clock.elapsed() + 1000 + bytes / 20000);
}

void StallMonitor::tick()
{
    const qint64 now = m_clock.elapsed();
    const qint64 gap = now - m_last;
    if (m_last > 0) {
        // The start of a gap decides where it counts. With an excuse until 2500, a gap from 2400
        // to 2900 is excused in full, but one starting at 2600 is not.
        if (m_last <= m_excusedUntil)
            m_longestExcused = std::max(m_longestExcused, gap);
        else
            m_longest = std::max(m_longest, gap);
    }
    m_last = now;
}

namespace QmlWarnings {
namespace {
// Atomic because Qt calls the handler on whichever thread logs a message.
std::atomic<int> qmlCount {0};
std::atomic<int> otherCount {0};
QtMessageHandler previous = nullptr;

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) {
        const QByteArray category(context.category ? context.category : "");
        // The category, the source file or the text alone is enough to count a message as QML's.
        const bool fromQml = category.startsWith("qml") || category.startsWith("js")
            || (context.file && QByteArray(context.file).endsWith(".qml")) || message.contains(u".qml:")
            || message.startsWith(u"qrc:/");
        (fromQml ? qmlCount : otherCount)++;
    }
    if (previous)
        previous(type, context, message);
}
} // namespace

void install()
{
    // Call this once: a second call would make handler() its own predecessor, and it would recurse
    // without end.
    previous = qInstallMessageHandler(handler);
}

int qml()
{
    return qmlCount;
}

int other()
{
    return otherCount;
}
} // namespace QmlWarnings

namespace {

qint64 statusBytes(QByteArrayView field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The kernel reports kB, so "VmRSS: 12345 kB" becomes 12345 * 1024 = 12641280. An
        // unreadable file or absent field gives 0.
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').constFirst().toLongLong() * 1024;
    }
    return 0;
}

} // namespace

qint64 residentBytes()
{
    return statusBytes("VmRSS:");
}

qint64 retainedBytes(QQuickWindow *window)
{
    if (QQmlEngine *engine = window ? qmlEngine(window) : nullptr)
        engine->collectGarbage();
    // Deferred deletions are sent explicitly because processEvents() does not run them by itself.
    // They follow the collection, which may queue more, and precede the trim, which can return
    // only memory already freed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    return residentBytes();
}

qint64 peakResidentBytes()
{
    return statusBytes("VmHWM:");
}

void resetPeakResident()
{
    // Linux starts the peak again from the current resident size on this request.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // If the file cannot be opened, the old peak simply stands.
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}
