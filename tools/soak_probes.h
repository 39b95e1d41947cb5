#pragma once

// What the endurance run measures and whom it talks to: the local service in a process of its own, the
// window's stalls, the console's QML warnings and the process's resident memory.

#include <QElapsedTimer>
#include <QJsonArray>
#include <QObject>
#include <QProcess>
#include <QQuickWindow>
#include <QTimer>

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

// The longest gap between two turns of the event loop, seen by a 1 ms timer. A gap that begins while a
// large reply is being read is kept apart: that read is measured on its own.
class StallMonitor : public QObject
{
    Q_OBJECT

public:
    void start();
    void stop();
    qint64 longest() const { return m_longest; }
    qint64 longestExcused() const { return m_longestExcused; }
    // A reply of this size has just been sent: gaps in the time its reading may take are excused.
    void excuseFor(qint64 bytes);

private:
    void tick();

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_excusedUntil = 0;
    qint64 m_longest = 0;
    qint64 m_longestExcused = 0;
};

// Counts the console's warnings, QML's apart, and still prints them.
namespace QmlWarnings {
void install();
int qml();
int other();
} // namespace QmlWarnings

// The process's resident set size, in bytes.
qint64 residentBytes();
// The resident memory the window's program still holds, in bytes: read after the script engine has
// collected its garbage, the objects waiting to be deleted are gone and the allocator has given its free
// memory back, so that garbage not yet collected and memory kept for reuse do not read as growth.
qint64 retainedBytes(QQuickWindow *window);
// The highest resident set size since the process started or since resetPeakResident(), in bytes.
qint64 peakResidentBytes();
void resetPeakResident();
