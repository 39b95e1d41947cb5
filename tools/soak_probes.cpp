/*
 * Drives a local service and takes the measurements of a long run from inside the measured
 * process. ServiceProcess starts the service, learns its port from its standard output and turns
 * its request log into largeReplyServed(), whose byte count is what StallMonitor::excuseFor()
 * expects. StallMonitor measures the distance between turns of the event loop and splits each
 * longer gap using CPU times read at both ends. The free functions read memory from /proc and the
 * allocator, and count live objects. ServiceProcess::start(), setRules() and retainedMemory() run
 * the event loop themselves, so other slots and timers may fire inside those calls.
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
#include <QQuickItem>
#include <QSet>
#include <QTest>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define BALIMOR_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// GCC announces AddressSanitizer through a macro and Clang through __has_feature. On a plain build
// the name stays undefined, which #if reads as 0.
#define BALIMOR_SOAK_ASAN 1
#endif
#endif
#if BALIMOR_SOAK_ASAN
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
// The allocator's statistics, declared here: GCC ships no <sanitizer/allocator_interface.h>.
extern "C" {
size_t __sanitizer_get_current_allocated_bytes();
size_t __sanitizer_get_heap_size();
}
#endif

#include <atomic>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

// Asks the service to end and gives it five seconds to do so before killing it, so a stuck service
// cannot hang the run.
ServiceProcess::~ServiceProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
    }
}

// Returns true once the service has announced its port. On a timeout it returns false but leaves
// the process running until the destructor ends it.
bool ServiceProcess::start(const QString &program, const QString &database, const QStringList &world)
{
    QStringList arguments {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--database"),
                           database, QStringLiteral("--verbose")};
    arguments << world;
    // Standard output is parsed line by line, so error output must not be mixed into it.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.setReadChannel(QProcess::StandardOutput);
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
    // Output arrives in arbitrary pieces. An unfinished last line stays in m_pending until its
    // newline comes.
    m_pending.append(m_process.readAllStandardOutput());
    qsizetype end;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QByteArray line = m_pending.left(end).trimmed();
        m_pending.remove(0, end + 1);
        if (m_port == 0 && line.startsWith("port ")) {
            // "port 41873" gives 41873. Text that is no number gives 0, which start() still takes
            // as no port yet.
            m_port = line.mid(5).toInt();
            continue;
        }
        // A served request: "<time> <path> <action> <status> <size> bytes".
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 2 || fields.constLast() != "bytes")
            continue;
        bool ok = false;
        // The size is taken from the end of the line, so the number of fields before it does not
        // matter. A line ending in "200 2097152 bytes" reports 2097152, as it reaches the 1 MiB
        // (1048576) threshold.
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

// Needs a start() that returned true, since the addresses contain the port. The variables are set
// in this process, so only code that reads them later, or a child started later, sees them.
void ServiceProcess::pointProgramHere() const
{
    qputenv("BALIMOR_PRODUCTION_ADDRESS", productionAddress().toUtf8());
    qputenv("BALIMOR_PRODUCTION_HOST", productionAddress().toUtf8());
    qputenv("BALIMOR_TEST_ADDRESS", testAddress().toUtf8());
}

bool ServiceProcess::setRules(const QJsonArray &rules)
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/admin/scenario").arg(m_port)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // An empty list is sent as a DELETE, and anything else as a POST of {"rules": [...]}. A reply
    // that has not finished within ten seconds counts as a failure.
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

namespace {

qint64 clockNs(clockid_t clock)
{
    timespec now {};
    clock_gettime(clock, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace

StallMonitor::~StallMonitor()
{
    if (m_schedstat >= 0)
        ::close(m_schedstat);
}

// Must be called on the thread to be measured: the schedstat file is bound to the thread that
// opens it, and the timer fires in this object's thread.
void StallMonitor::start()
{
    // The window's thread's own statistics: time on a CPU, time ready but waiting for one.
    if (m_schedstat < 0)
        m_schedstat = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
    m_clock.start();
    // Zero means there is no earlier turn to measure from, so the first tick only takes its
    // readings.
    m_last = 0;
    m_walkNs = 0;
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(1);
    // The unique connection keeps a second start() from making tick() run twice per timeout.
    connect(&m_timer, &QTimer::timeout, this, &StallMonitor::tick, Qt::UniqueConnection);
    m_timer.start();
}

void StallMonitor::stop()
{
    m_timer.stop();
}

void StallMonitor::forgetGap()
{
    // The next turn of the loop starts a fresh gap.
    m_last = 0;
    m_walkNs = 0;
}

// A 4000000-byte reply announced at 10000 ms excuses gaps that begin up to 11200 ms: 1000 ms flat
// plus 4000000 / 20000 = 200 ms. Taking the maximum keeps a later small reply from shortening the
// time granted to a larger one.
void StallMonitor::excuseFor(qint64 bytes)
{
    if (!m_clock.isValid())
        return;
    // Reading runs at well over 20 MB/s even on a slow machine; a second on top covers what follows it.
    m_excusedUntil = std::max(m_excusedUntil, m_clock.elapsed() + 1000 + bytes / 20000);
}

void StallMonitor::setStep(const QString &step)
{
    m_step = step;
    m_trail.clear();
}

void StallMonitor::note(const QString &doing)
{
    m_trail.append(doing);
    // The start of the gap and its last few things tell where it went.
    if (m_trail.size() > 5)
        m_trail.remove(1);
}

// Returns the time run and the time waited, in nanoseconds. If the kernel's file cannot be read,
// the thread's CPU clock gives the first and the second is 0, so time spent waiting for a CPU then
// counts as the program's own.
std::pair<qint64, qint64> StallMonitor::threadTimes() const
{
    if (m_schedstat >= 0) {
        char text[96];
        // Reading at offset 0 each time fetches fresh figures through the one open descriptor,
        // without seeking.
        const ssize_t read = ::pread(m_schedstat, text, sizeof text - 1, 0);
        if (read > 0) {
            text[read] = 0;
            long long run = 0;
            long long wait = 0;
            if (std::sscanf(text, "%lld %lld", &run, &wait) == 2)
                return {run, wait};
        }
    }
    return {clockNs(CLOCK_THREAD_CPUTIME_ID), 0};
}

// Only the outermost scope takes a starting time; inner ones just change the depth, so nested work
// is not charged twice.
void StallMonitor::beginWalkWork()
{
    if (m_walkDepth++ == 0)
        m_walkSinceNs = threadTimes().first;
}

void StallMonitor::endWalkWork()
{
    if (m_walkDepth > 0 && --m_walkDepth == 0)
        chargeWalkWork(threadTimes().first);
}

void StallMonitor::chargeWalkWork(qint64 runNs)
{
    m_walkNs += std::max<qint64>(0, runNs - m_walkSinceNs);
    // Moving the start forward lets an open scope be charged piece by piece, each piece to the gap
    // in which it was spent.
    m_walkSinceNs = runNs;
}

// Keeps the list sorted by own(), longest first, with at most `kept` entries. When full, a stall
// that does not beat the last entry is dropped; otherwise it goes in after its equals and the last
// one falls off.
void StallMonitor::record(QList<Stall> &list, const Stall &stall)
{
    if (list.size() == kept && list.constLast().own() >= stall.own())
        return;
    const auto at
        = std::find_if(list.begin(), list.end(), [&](const Stall &s) { return s.own() < stall.own(); });
    list.insert(at, stall);
    if (list.size() > kept)
        list.removeLast();
}

// Closes the gap since the previous turn and opens the next. A gap of 120 ms with 30 ms waiting
// and 40 ms of walk work leaves own() at 50 ms.
void StallMonitor::tick()
{
    const qint64 now = m_clock.elapsed();
    const qint64 gap = now - m_last;
    const auto [runNs, waitNs] = threadTimes();
    const qint64 processNs = clockNs(CLOCK_PROCESS_CPUTIME_ID);
    // A walk's scope still open at this turn of the loop has spent its time so far within this gap.
    if (m_walkDepth > 0)
        chargeWalkWork(runNs);
    if (m_last > 0) {
        // The start of the gap decides, so one that begins just inside the excused time is excused
        // whole, however long it lasts.
        const bool excused = m_last <= m_excusedUntil;
        (excused ? m_longestExcused : m_longest) = std::max(excused ? m_longestExcused : m_longest, gap);
        // Gaps of a frame or two are everyday; only longer ones are worth telling apart.
        if (gap >= 20) {
            Stall stall;
            stall.at = now;
            stall.wall = gap;
            stall.running = (runNs - m_lastRunNs) / 1000000;
            stall.waiting = (waitNs - m_lastWaitNs) / 1000000;
            // Walk time is part of running time, so it is capped there to keep the split
            // consistent.
            stall.walk = std::min(stall.running, m_walkNs / 1000000);
            stall.process = (processNs - m_lastProcessNs) / 1000000;
            stall.largeRead = excused;
            stall.step = m_step;
            stall.doing = m_trail.join(QStringLiteral(" > "));
            if (!excused)
                m_longestOwn = std::max(m_longestOwn, stall.own());
            record(excused ? m_worstExcused : m_worst, stall);
        }
    }
    m_last = now;
    m_lastRunNs = runNs;
    m_lastWaitNs = waitNs;
    m_lastProcessNs = processNs;
    m_walkNs = 0;
    // What was under way at this turn is where the next gap begins.
    if (m_trail.size() > 1)
        m_trail = QStringList {m_trail.constLast()};
}

namespace QmlWarnings {
namespace {
// Atomic because Qt may call a message handler from any thread.
std::atomic<int> qmlCount {0};
std::atomic<int> otherCount {0};
QtMessageHandler previous = nullptr;

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) {
        const QByteArray category(context.category ? context.category : "");
        // Script messages are known by category; warnings raised in C++ about a QML file are
        // caught by the file or the text instead.
        const bool fromQml = category.startsWith("qml") || category.startsWith("js")
            || (context.file && QByteArray(context.file).endsWith(".qml")) || message.contains(u".qml:")
            || message.startsWith(u"qrc:/");
        (fromQml ? qmlCount : otherCount)++;
    }
    if (previous)
        previous(type, context, message);
}
} // namespace

// Call this once. A second call would store handler() as its own predecessor, and the next message
// would recurse without end.
void install()
{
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

// The kernel writes these fields in kB, so "VmRSS:    2048 kB" gives 2097152. An unreadable file
// or a missing field gives 0.
qint64 statusBytes(QByteArrayView field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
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

// Takes the four resident figures from one pass over the file, so that they belong together. The
// allocator's two figures stay at -1 where neither branch below applies.
MemoryReading readMemory()
{
    MemoryReading out;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        const auto field = [](const QByteArray &line, QByteArrayView name) {
            return line.mid(name.size()).trimmed().split(' ').constFirst().toLongLong() * 1024;
        };
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                out.resident = field(line, "VmRSS:");
            else if (line.startsWith("RssAnon:"))
                out.anonymous = field(line, "RssAnon:");
            else if (line.startsWith("RssFile:"))
                out.files = field(line, "RssFile:");
            else if (line.startsWith("RssShmem:"))
                out.shared = field(line, "RssShmem:");
        }
    }
#if BALIMOR_SOAK_ASAN
    // AddressSanitizer's own allocator: the blocks the program holds, apart from the freed ones it holds
    // back and its red zones.
    out.live = qint64(__sanitizer_get_current_allocated_bytes());
    out.heap = qint64(__sanitizer_get_heap_size());
#elif defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    // Large blocks mapped on their own (hblkhd) lie outside the arena figures. They are both in
    // use and mapped, so they are added to both sums.
    out.live = qint64(info.uordblks + info.hblkhd);
    out.heap = qint64(info.arena + info.hblkhd);
#endif
    return out;
}

MemoryReading retainedMemory(QQuickWindow *window)
{
    if (QQmlEngine *engine = window ? qmlEngine(window) : nullptr)
        engine->collectGarbage();
    // The order matters: collecting garbage can queue objects for deletion, deleting them frees
    // memory, and only then is there something for malloc_trim() to give back.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    return readMemory();
}

// Walks object children and visual children together, because an item's visual parent need not be
// its QObject parent. An item reached both ways is counted once, thanks to `seen`; a null window
// is skipped.
QHash<QByteArray, int> objectCensus(QQuickWindow *window)
{
    QHash<QByteArray, int> counts;
    QSet<const QObject *> seen;
    QList<const QObject *> pending {QCoreApplication::instance(), window};
    if (QQmlEngine *engine = window ? qmlEngine(window) : nullptr)
        pending.append(engine);
    while (!pending.isEmpty()) {
        const QObject *object = pending.takeLast();
        if (!object || seen.contains(object))
            continue;
        seen.insert(object);
        ++counts[QByteArray(object->metaObject()->className())];
        for (const QObject *child : object->children())
            pending.append(child);
        if (const auto *item = qobject_cast<const QQuickItem *>(object)) {
            for (const QQuickItem *child : item->childItems())
                pending.append(child);
        } else if (const auto *quickWindow = qobject_cast<const QQuickWindow *>(object)) {
            pending.append(quickWindow->contentItem());
        }
    }
    return counts;
}

QStringList grownClasses(const QHash<QByteArray, int> &before, const QHash<QByteArray, int> &after, int most)
{
    QList<std::pair<int, QByteArray>> grown;
    for (auto it = after.begin(); it != after.end(); ++it) {
        // A class absent from the earlier census counts as 0 there. One going from 10 to 14 is
        // listed as "+4 (14)"; those that shrank or stayed level are left out.
        const int by = it.value() - before.value(it.key());
        if (by > 0)
            grown.append({by, it.key()});
    }
    std::sort(grown.begin(), grown.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QStringList out;
    // first() must not be asked for more entries than there are, hence the minimum; `most` must
    // not be negative.
    for (const auto &[by, name] : grown.first(std::min<qsizetype>(most, grown.size())))
        out << QStringLiteral("%1 +%2 (%3)").arg(QString::fromLatin1(name)).arg(by).arg(after.value(name));
    return out;
}

QString describe(const MemoryReading &r)
{
    const auto mib = [](qint64 bytes) { return QString::number(bytes / 1048576.0, 'f', 1); };
    QString line = QStringLiteral("resident %1 MiB (anonymous %2, files %3, shared %4)")
                       .arg(mib(r.resident), mib(r.anonymous), mib(r.files), mib(r.shared));
    if (r.live >= 0)
        line += QStringLiteral(", live heap %1 MiB, allocator's heap %2 MiB").arg(mib(r.live), mib(r.heap));
    return line;
}

bool sanitizerAllocator()
{
#if BALIMOR_SOAK_ASAN
    return true;
#else
    return false;
#endif
}

void printSanitizerStatistics()
{
#if BALIMOR_SOAK_ASAN
    std::fflush(stdout);
    __asan_print_accumulated_stats();
#endif
}

bool printHeapProfile(const char *when, int topPercent, int contexts)
{
#if BALIMOR_SOAK_ASAN
    // The streams are flushed around the profile because the sanitizer writes past stdio's
    // buffers, and the begin and end lines have to enclose its output.
    std::fflush(stdout);
    std::fprintf(stderr, "soak: heap profile %s begins\n", when);
    std::fflush(stderr);
    // Clamping before the conversion to size_t keeps a negative argument from becoming a huge one:
    // -5 percent becomes 1, and 250 becomes 100.
    __sanitizer_print_memory_profile(size_t(std::clamp(topPercent, 1, 100)), size_t(std::max(1, contexts)));
    std::fprintf(stderr, "soak: heap profile %s ends\n", when);
    std::fflush(stderr);
    return true;
#else
    Q_UNUSED(when)
    Q_UNUSED(topPercent)
    Q_UNUSED(contexts)
    return false;
#endif
}

qint64 peakResidentBytes()
{
    return statusBytes("VmHWM:");
}

void resetPeakResident()
{
    // Linux starts the peak again from the current resident size on this request.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // If the file cannot be opened the old peak stands, and peakResidentBytes() goes on reporting
    // the earlier maximum.
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}
