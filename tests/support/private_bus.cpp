#include "private_bus.h"

#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <QUuid>

#include <csignal>
#include <sys/types.h>

namespace {

// A session-type bus that starts nothing on demand: no <servicedir>, no standard_session_servicedirs.
const char *busConfig = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

} // namespace

PrivateBus::PrivateBus()
{
    if (!m_dir.isValid())
        return;
    const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QString::fromLatin1(busConfig).arg(m_dir.path()).toUtf8());
    file.close();

    m_daemon.setProgram(QStringLiteral("dbus-daemon"));
    m_daemon.setArguments({QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                           QStringLiteral("--print-address=1")});
    m_daemon.setProcessChannelMode(QProcess::SeparateChannels);
    m_daemon.start();
    if (!m_daemon.waitForStarted(5000))
        return;
    QDeadlineTimer deadline(10000);
    while (!m_daemon.canReadLine() && !deadline.hasExpired() && m_daemon.state() == QProcess::Running)
        m_daemon.waitForReadyRead(100);
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    if (m_address.isEmpty())
        return;
    m_connectionName = QStringLiteral("test-bus-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QDBusConnection::connectToBus(m_address, m_connectionName);
}

PrivateBus::~PrivateBus()
{
    if (!m_connectionName.isEmpty())
        QDBusConnection::disconnectFromBus(m_connectionName);
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(3000)) {
            m_daemon.kill();
            m_daemon.waitForFinished(3000);
        }
    }
}

QProcessEnvironment PrivateBus::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    return environment;
}

QDBusConnection PrivateBus::connection() const
{
    return QDBusConnection(m_connectionName);
}

bool PrivateBus::waitForName(const QString &name, int timeoutMs) const
{
    return waitForBusName(connection(), name, timeoutMs);
}

bool waitForBusName(QDBusConnection bus, const QString &name, int timeoutMs)
{
    if (!bus.isConnected())
        return false;
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (bus.interface()->isServiceRegistered(name))
            return true;
        QThread::msleep(20);
    }
    return false;
}

namespace {

QString findDbusmockPython()
{
    // python3-dbusmock installs into the distribution's Python, which need not be the first on PATH.
    QStringList candidates;
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (!onPath.isEmpty())
        candidates << onPath;
    const QString system
        = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    if (!system.isEmpty() && system != onPath)
        candidates << system;
    for (const QString &python : std::as_const(candidates)) {
        QProcess probe;
        probe.start(python, {QStringLiteral("-c"), QStringLiteral("import dbusmock")});
        if (probe.waitForFinished(20000) && probe.exitStatus() == QProcess::NormalExit
            && probe.exitCode() == 0)
            return python;
    }
    return {};
}

} // namespace

QString dbusmockPython()
{
    static const QString python = findDbusmockPython();
    return python;
}

bool inTestSession()
{
    return qEnvironmentVariable("BALIMOR_TEST_SESSION") == u"1";
}

namespace {

// The dbusmock template of a Secret Service that prompts for a keyring and whose prompts are dismissed.
const char *dismissingTemplate
    = R"PY('''python3-dbusmock template: a Secret Service whose default keyring must first be created (or unlocked)
through a prompt, and whose every prompt the user dismisses. What a desktop does when the partner closes
the dialog that asks for a keyring password.'''

import dbus

BUS_NAME = 'org.freedesktop.secrets'
MAIN_OBJ = '/org/freedesktop/secrets'
MAIN_IFACE = 'org.freedesktop.Secret.Service'
SYSTEM_BUS = False

SESSION = '/org/freedesktop/secrets/session/s1'
PROMPT = '/org/freedesktop/secrets/prompt/p1'
PROMPT_IFACE = 'org.freedesktop.Secret.Prompt'


def load(mock, parameters):
    mock.AddMethods(MAIN_IFACE, [
        # Only the plain transfer: the client falls back to it.
        ('OpenSession', 'sv', 'vo',
         'if args[0] != "plain":\n'
         '    raise dbus.exceptions.DBusException("unsupported", name="org.freedesktop.DBus.Error.NotSupported")\n'
         f'ret = (dbus.String("", variant_level=1), dbus.ObjectPath("{SESSION}"))'),
        ('ReadAlias', 's', 'o', 'ret = dbus.ObjectPath("/")'),
        ('SearchItems', 'a{ss}', 'aoao', 'ret = ([], [])'),
        ('Unlock', 'ao', 'aoo', f'ret = ([], dbus.ObjectPath("{PROMPT}"))'),
        ('Lock', 'ao', 'aoo', 'ret = (args[0], dbus.ObjectPath("/"))'),
        ('CreateCollection', 'a{sv}s', 'oo', f'ret = (dbus.ObjectPath("/"), dbus.ObjectPath("{PROMPT}"))'),
        ('GetSecrets', 'aoo', 'a{o(oayays)}', 'ret = dbus.Dictionary({}, signature="o(oayays)")'),
    ])
    mock.AddProperties(MAIN_IFACE, {'Collections': dbus.Array([], signature='o')})
    mock.AddObject(SESSION, 'org.freedesktop.Secret.Session', {}, [('Close', '', '', '')])
    mock.AddObject(PROMPT, PROMPT_IFACE, {}, [
        ('Prompt', 's', '',
         f'self.EmitSignal("{PROMPT_IFACE}", "Completed", "bv", [True, dbus.ObjectPath("/", variant_level=1)])'),
        ('Dismiss', '', '',
         f'self.EmitSignal("{PROMPT_IFACE}", "Completed", "bv", [True, dbus.ObjectPath("/", variant_level=1)])'),
    ])
)PY";

} // namespace

FakeSecretService::FakeSecretService(const PrivateBus &bus, Kind kind)
{
    if (bus.isRunning())
        start(bus.environment(), bus.connection(), kind);
}

FakeSecretService::FakeSecretService(Kind kind)
{
    start(QProcessEnvironment::systemEnvironment(), QDBusConnection::sessionBus(), kind);
}

void FakeSecretService::start(const QProcessEnvironment &environment, const QDBusConnection &bus, Kind kind)
{
    const QString python = dbusmockPython();
    if (python.isEmpty() || !m_dir.isValid())
        return;
    QStringList arguments {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--session")};
    if (kind == Kind::DismissingPrompts) {
        const QString templateFile = m_dir.filePath(QStringLiteral("dismissing_secret_service.py"));
        QFile file(templateFile);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(dismissingTemplate);
        file.close();
        arguments << QStringLiteral("--template") << templateFile;
    } else {
        arguments << QStringLiteral("org.freedesktop.secrets") << QStringLiteral("/org/freedesktop/secrets")
                  << QStringLiteral("org.freedesktop.Secret.Service");
    }
    m_process.setProcessEnvironment(environment);
    m_process.start(python, arguments);
    m_running
        = m_process.waitForStarted(5000) && waitForBusName(bus, QStringLiteral("org.freedesktop.secrets"));
}

void FakeSecretService::stopAnswering()
{
    if (m_process.state() != QProcess::NotRunning && ::kill(pid_t(m_process.processId()), SIGSTOP) == 0)
        m_frozen = true;
}

FakeSecretService::~FakeSecretService()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    if (m_frozen)
        ::kill(pid_t(m_process.processId()), SIGCONT);
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}
