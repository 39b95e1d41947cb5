#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// A D-Bus bus of a test's own: a dbus-daemon that knows no services to start, so only what the test puts
// on it is there (no Secret Service, no fprintd). Stopped when the object goes.
class PrivateBus
{
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    bool isRunning() const { return !m_address.isEmpty(); }
    QString address() const { return m_address; }
    // The current environment with this bus as the session bus.
    QProcessEnvironment environment() const;
    // A connection of the test itself to the bus.
    QDBusConnection connection() const;
    // Waits (at most timeoutMs) until name has an owner on the bus.
    bool waitForName(const QString &name, int timeoutMs = 10000) const;

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QString m_connectionName;
};

// Waits (at most timeoutMs) until name has an owner on bus.
bool waitForBusName(QDBusConnection bus, const QString &name, int timeoutMs = 10000);

// True inside scripts/in-test-session, where GNOME Keyring and python3-dbusmock are there for sure: tests
// that would skip without them fail there instead.
bool inTestSession();

// Runs "python3 -m dbusmock" (with a Python that has the module; none: isAvailable() is false).
QString dbusmockPython();

// A Secret Service (python3-dbusmock) on a PrivateBus. Refusing: it is there but answers every call with
// an error, a credential store that refuses to keep anything. DismissingPrompts: it has no keyring yet
// and asks for one through a prompt, which the user always dismisses.
class FakeSecretService
{
public:
    enum class Kind { Refusing, DismissingPrompts };

    explicit FakeSecretService(const PrivateBus &bus, Kind kind = Kind::Refusing);
    // On the session bus of this process.
    explicit FakeSecretService(Kind kind);
    ~FakeSecretService();
    FakeSecretService(const FakeSecretService &) = delete;
    FakeSecretService &operator=(const FakeSecretService &) = delete;

    // False when python3-dbusmock is missing or the service did not come up.
    bool isRunning() const { return m_running; }
    // Freezes the service: it keeps its name on the bus but never answers again (a hung store).
    void stopAnswering();

private:
    void start(const QProcessEnvironment &environment, const QDBusConnection &bus, Kind kind);

    QTemporaryDir m_dir;
    QProcess m_process;
    bool m_running = false;
    bool m_frozen = false;
};
