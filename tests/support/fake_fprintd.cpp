#include "fake_fprintd.h"

#include "private_bus.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cctype>

namespace {

// The dbusmock template of the fake.
const char *fprintdTemplate = R"PY('''A fake fprintd for Balimor's tests.'''
import dbus

BUS_NAME = 'net.reactivated.Fprint'
MAIN_OBJ = '/net/reactivated/Fprint/Manager'
MAIN_IFACE = 'net.reactivated.Fprint.Manager'
SYSTEM_BUS = True

DEVICE_PATH = '/net/reactivated/Fprint/Device/0'
DEVICE_IFACE = 'net.reactivated.Fprint.Device'


def failure(name, text):
    return f'raise dbus.exceptions.DBusException({text!r}, name={name!r})'


def load(mock, parameters):
    if not parameters.get('device', True):
        mock.AddMethod(MAIN_IFACE, 'GetDefaultDevice', '', 'o',
                       failure('net.reactivated.Fprint.Error.NoSuchDevice', 'No devices available'))
        mock.AddMethod(MAIN_IFACE, 'GetDevices', '', 'ao', 'ret = dbus.Array([], signature="o")')
        return
    mock.AddMethod(MAIN_IFACE, 'GetDefaultDevice', '', 'o', f'ret = dbus.ObjectPath({DEVICE_PATH!r})')
    mock.AddMethod(MAIN_IFACE, 'GetDevices', '', 'ao', f'ret = [dbus.ObjectPath({DEVICE_PATH!r})]')

    fingers = parameters.get('fingers', [])
    statuses = parameters.get('statuses', [])
    if fingers:
        list_code = f'ret = dbus.Array({fingers!r}, signature="s")'
    else:
        list_code = failure('net.reactivated.Fprint.Error.NoEnrolledPrints', 'No enrolled prints')
    claim_code = failure(parameters['claim_error'], 'Claim refused') if parameters.get('claim_error') else ''
    if parameters.get('start_error'):
        start_code = failure(parameters['start_error'], 'Verification refused')
    else:
        start_code = ('from gi.repository import GLib\n'
                      f'for i, (result, done) in enumerate({statuses!r}):\n'
                      '    GLib.timeout_add(50 * (i + 1), lambda r=result, d=done, device=self: '
                      f'device.EmitSignal({DEVICE_IFACE!r}, "VerifyStatus", "sb", [r, d]) and False)\n')

    mock.AddObject(DEVICE_PATH, DEVICE_IFACE,
                   {'name': 'Fake reader', 'scan-type': 'press', 'num-enroll-stages': dbus.Int32(5)},
                   [('ListEnrolledFingers', 's', 'as', list_code),
                    ('Claim', 's', '', claim_code),
                    ('Release', '', '', ''),
                    ('VerifyStart', 's', '', start_code),
                    ('VerifyStop', '', '', '')])
)PY";

} // namespace

FakeFprintd::FakeFprintd(const PrivateBus &bus, const Setup &setup)
{
    const QString python = dbusmockPython();
    if (python.isEmpty() || !bus.isRunning() || !m_dir.isValid())
        return;
    const QString templateFile = m_dir.filePath(QStringLiteral("fake_fprintd.py"));
    QFile file(templateFile);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(fprintdTemplate);
    file.close();

    QJsonArray statuses;
    for (const auto &[result, done] : setup.statuses)
        statuses.append(QJsonArray {result, done});
    const QJsonObject parameters {
        {QStringLiteral("device"), setup.device},
        {QStringLiteral("fingers"), QJsonArray::fromStringList(setup.fingers)},
        {QStringLiteral("statuses"), statuses},
        {QStringLiteral("claim_error"), setup.claimError},
        {QStringLiteral("start_error"), setup.startError},
    };

    m_process.setProcessEnvironment(bus.environment());
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(python,
                    {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--session"),
                     QStringLiteral("--template"), templateFile, QStringLiteral("--parameters"),
                     QString::fromUtf8(QJsonDocument(parameters).toJson(QJsonDocument::Compact))});
    m_running
        = m_process.waitForStarted(5000) && bus.waitForName(QStringLiteral("net.reactivated.Fprint"), 20000);
}

FakeFprintd::~FakeFprintd()
{
    stop();
}

QStringList FakeFprintd::calls()
{
    // The mock logs a call before it answers it, but the line may still sit in the pipe: take in all
    // that is there.
    while (m_process.state() == QProcess::Running && m_process.waitForReadyRead(20))
        m_log += m_process.readAllStandardOutput();
    m_log += m_process.readAllStandardOutput();
    // Each line of the mock's log: "<time> <Method><arguments>".
    QStringList names;
    for (const QByteArray &line : m_log.split('\n')) {
        const int space = line.indexOf(' ');
        if (space < 0)
            continue;
        const QByteArray rest = line.mid(space + 1);
        if (rest.contains(" raised: ")) // the error a call answered with, not another call
            continue;
        int end = 0;
        while (end < rest.size() && (std::isalnum(static_cast<unsigned char>(rest[end])) || rest[end] == '_'))
            ++end;
        if (end > 0)
            names << QString::fromLatin1(rest.left(end));
    }
    return names;
}

void FakeFprintd::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_log += m_process.readAllStandardOutput();
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    m_log += m_process.readAllStandardOutput();
    m_running = false;
}
