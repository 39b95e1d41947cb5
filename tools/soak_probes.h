#pragma once

// What the endurance run measures and whom it talks to: the local service in a process of its own, the
// window's stalls, the console's QML warnings and the process's resident memory.

#include <QElapsedTimer>
#include <QJsonArray>
#include <QObject>
#include <QProcess>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <utility>

// calvora-sim started on a free loopback port with a database file, its misbehaviour set over HTTP. It
// reports each reply large enough that reading it may hold the window up.
class ServiceProcess : public QObject
{
    Q_OBJECT

public:
    ~ServiceProcess() override;
    // world: the service's options that choose its world ("--large", "--huge"; none for the normal one).
    bool start(const QString &program, const QString &database, const QStringList &world);
    QString productionAddress() const;
    QString testAddress() const;
    // Points the program started after this at the service (its production and test addresses).
    void pointProgramHere() const;
    // Replaces the service's misbehaviour with these rules (none: it behaves).
    bool setRules(const QJsonArray &rules);

signals:
    void largeReplyServed(qint64 bytes);

private:
    void readLines();

    QProcess m_process;
    int m_port = 0;
    QByteArray m_pending;
};

// One gap of the window's event loop, and who had the window's thread meanwhile.
struct Stall
{
    qint64 at = 0; // when the gap ended, in ms since the monitor started
    qint64 wall = 0; // the gap, in ms
    qint64 running = 0; // the window's thread on a CPU
    qint64 waiting = 0; // the window's thread ready to run but waiting for a CPU: the machine's time
    qint64 walk = 0; // the window's thread running the walk's own work (finding items, reading memory)
    qint64 process = 0; // CPU time of the whole process, every thread
    bool largeRead = false; // the gap began while a large reply was being read
    QString step; // the walk's step and page
    QString doing; // what the walk did in the gap, oldest first
    // The gap less the machine's part and the walk's: what the program itself held the window for,
    // whether running or blocked.
    qint64 own() const { return std::max<qint64>(0, wall - waiting - walk); }
    // The thread neither ran nor waited for a CPU: it slept or was blocked.
    qint64 blocked() const { return std::max<qint64>(0, wall - running - waiting); }
};

// The gaps between two turns of the event loop, seen by a 1 ms timer. A gap that begins while a large
// reply is being read is kept apart: that read is measured on its own. Each gap is split into the time the
// window's thread ran, waited for a CPU (the machine's, from the kernel's scheduler statistics) and was
// blocked, so that a stall of the program can be told from one of a busy machine.
class StallMonitor : public QObject
{
    Q_OBJECT

public:
    ~StallMonitor() override;
    void start();
    void stop();
    // When the monitor started, in ms of the monotonic clock; a stall's `at` counts from here.
    qint64 startedAt() const { return m_clock.msecsSinceReference(); }
    // The longest gaps by wall time, outside and during a large reply's read.
    qint64 longest() const { return m_longest; }
    qint64 longestExcused() const { return m_longestExcused; }
    // The longest gap the program itself held the window for, outside a large reply's read.
    qint64 longestOwn() const { return m_longestOwn; }
    // The gaps the program held the window longest for, longest first (at most `kept` of each), outside
    // and during a large reply's read.
    const QList<Stall> &worst() const { return m_worst; }
    const QList<Stall> &worstExcused() const { return m_worstExcused; }
    // Whether the kernel tells how long the thread waited for a CPU; without it, waiting reads as 0.
    bool schedulerKnown() const { return m_schedstat >= 0; }
    // The gap under way is the measurement's own (a heap profile waiting for its symbols), not the
    // program's: it is not counted.
    void forgetGap();
    // A reply of this size has just been sent: gaps in the time its reading may take are excused.
    void excuseFor(qint64 bytes);

    // The walk's step now under way (its action and page), and the next thing it does within the step.
    void setStep(const QString &step);
    void note(const QString &doing);
    // The walk's own work on the window's thread begins and ends (see WalkWork); scopes may nest.
    void beginWalkWork();
    void endWalkWork();

    static constexpr int kept = 6;

private:
    void tick();
    static void record(QList<Stall> &list, const Stall &stall);
    void chargeWalkWork(qint64 runNs);
    // The window's thread's time on a CPU and waiting for one, in ns.
    std::pair<qint64, qint64> threadTimes() const;

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_lastRunNs = 0;
    qint64 m_lastWaitNs = 0;
    qint64 m_lastProcessNs = 0;
    qint64 m_walkNs = 0;
    int m_walkDepth = 0;
    qint64 m_walkSinceNs = 0;
    qint64 m_excusedUntil = 0;
    qint64 m_longest = 0;
    qint64 m_longestExcused = 0;
    qint64 m_longestOwn = 0;
    int m_schedstat = -1;
    QString m_step;
    QStringList m_trail;
    QList<Stall> m_worst;
    QList<Stall> m_worstExcused;
};

// Charges the scope's CPU time on the window's thread to the walk rather than to the program.
class WalkWork
{
public:
    explicit WalkWork(StallMonitor *monitor)
        : m_monitor(monitor)
    {
        if (m_monitor)
            m_monitor->beginWalkWork();
    }
    ~WalkWork()
    {
        if (m_monitor)
            m_monitor->endWalkWork();
    }
    WalkWork(const WalkWork &) = delete;
    WalkWork &operator=(const WalkWork &) = delete;

private:
    StallMonitor *m_monitor;
};

// Counts the console's warnings, QML's apart, and still prints them.
namespace QmlWarnings {
void install();
int qml();
int other();
} // namespace QmlWarnings

// The process's resident set size, in bytes.
qint64 residentBytes();

// The memory of the process at one moment, split so that a growth can be told apart: blocks the program
// holds (the live heap) from what the allocator keeps for reuse, and both from the pages of files.
struct MemoryReading
{
    qint64 resident = 0; // VmRSS
    qint64 anonymous = 0; // RssAnon: the heap, the stacks, textures kept in memory
    qint64 files = 0; // RssFile: pages of libraries, fonts and other mapped files
    qint64 shared = 0; // RssShmem: shared images of the display
    qint64 live = -1; // the allocator's blocks in use by the program (-1: not known)
    qint64 heap = -1; // what the allocator has mapped for its blocks, in use or not (-1: not known)
};
MemoryReading readMemory();
// A reading of the memory the window's program still holds: taken after the script engine has collected
// its garbage, the objects waiting to be deleted are gone and the allocator has given its free memory
// back, so that garbage not yet collected and memory kept for reuse do not read as growth.
MemoryReading retainedMemory(QQuickWindow *window);
// The objects alive by class name: those under the application, the window's engine and the window
// (children and visual children), so that a class whose count keeps growing can be named.
QHash<QByteArray, int> objectCensus(QQuickWindow *window);
// The classes whose count grew most from one census to the next, "name +n (now)", at most `most`.
QStringList grownClasses(const QHash<QByteArray, int> &before, const QHash<QByteArray, int> &after,
                         int most = 8);
// One line for the console: resident, anonymous, files, live heap and what the allocator keeps beside it.
QString describe(const MemoryReading &reading);
// Whether AddressSanitizer's allocator stands in for the C library's.
bool sanitizerAllocator();
// The sanitizer's own figures (its allocator and its store of allocation stacks) on the console; nothing
// on a build without AddressSanitizer.
void printSanitizerStatistics();
// The live heap grouped by the stack that allocated it, largest first (those that make up the top
// `topPercent` of it, at most `contexts` stacks), on the error console between a line "soak: heap profile
// <when> begins" and one that ends it, so that two of them can be compared (tools/heap-profile-diff).
// Returns false, printing nothing, on a build without AddressSanitizer.
bool printHeapProfile(const char *when, int topPercent, int contexts);
// The highest resident set size since the process started or since resetPeakResident(), in bytes.
qint64 peakResidentBytes();
void resetPeakResident();
