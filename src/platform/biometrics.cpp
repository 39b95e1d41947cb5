#include "platform/biometrics.h"

#include <QCoroDBusPendingCall>
#include <QCoroSignal>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusServiceWatcher>
#include <QPointer>

#include <optional>
#include <pwd.h>
#include <unistd.h>

namespace {

Biometrics *replacement = nullptr;

const QString service = QStringLiteral("net.reactivated.Fprint");
const QString managerPath = QStringLiteral("/net/reactivated/Fprint/Manager");
const QString managerInterface = QStringLiteral("net.reactivated.Fprint.Manager");
const QString deviceInterface = QStringLiteral("net.reactivated.Fprint.Device");

// fprintd answers its queries at once; a bus that does not answer within this time has no usable
// fprintd. Claiming may open the device, which takes longer.
constexpr int queryTimeoutMs = 3000;
constexpr int claimTimeoutMs = 10000;

QDBusConnection fprintBus()
{
    const QString choice = qEnvironmentVariable("BALIMOR_FPRINT_BUS");
    if (choice.isEmpty() || choice == u"system")
        return QDBusConnection::systemBus();
    if (choice == u"session")
        return QDBusConnection::sessionBus();
    // One connection per address: a name already in use would hand back the connection to another bus.
    return QDBusConnection::connectToBus(choice, QStringLiteral("balimor-fprint ") + choice);
}

QString currentUser()
{
    if (const passwd *entry = getpwuid(getuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

QCoro::Task<QDBusMessage> call(QDBusConnection bus, const QString &path, const QString &interface,
                               const QString &method, const QVariantList &arguments = {},
                               int timeoutMs = queryTimeoutMs)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    QDBusPendingCall pending = bus.asyncCall(message, timeoutMs);
    co_await pending;
    co_return pending.reply();
}

bool failed(const QDBusMessage &reply)
{
    return reply.type() != QDBusMessage::ReplyMessage;
}

QCoro::Task<std::optional<QString>> defaultDevice(QDBusConnection bus)
{
    if (!bus.isConnected())
        co_return std::nullopt;
    const QDBusMessage reply
        = co_await call(bus, managerPath, managerInterface, QString::fromLatin1("GetDefaultDevice"));
    if (failed(reply) || reply.arguments().isEmpty())
        co_return std::nullopt;
    const QString path = reply.arguments().constFirst().value<QDBusObjectPath>().path();
    if (path.isEmpty())
        co_return std::nullopt;
    co_return path;
}

} // namespace

// Waits for the end of one verification: the device's final VerifyStatus, fprintd leaving the bus, or
// a cancel.
class VerifyListener : public QObject
{
    Q_OBJECT
public:
    std::optional<Biometrics::Result> result;

    void resolve(Biometrics::Result outcome)
    {
        if (result)
            return;
        result = outcome;
        emit resolved();
    }

public slots:
    void status(const QString &status, bool done)
    {
        if (!done)
            return; // retry-scan, swipe-too-short, ...: fprintd keeps verifying
        if (status == u"verify-match")
            resolve(Biometrics::Result::Match);
        else if (status == u"verify-no-match")
            resolve(Biometrics::Result::NoMatch);
        else
            resolve(Biometrics::Result::Error);
    }
    void vanished() { resolve(Biometrics::Result::Error); }

signals:
    void resolved();
};

struct FprintBiometrics::Private
{
    QDBusConnection bus = fprintBus();
    QPointer<VerifyListener> running;
};

Biometrics &Biometrics::instance()
{
    if (replacement)
        return *replacement;
    // Made once and kept to the end of the process: its D-Bus connection must not be torn down after
    // Qt's own D-Bus machinery at exit.
    static FprintBiometrics *real = new FprintBiometrics;
    return *real;
}

void Biometrics::setInstance(Biometrics *check)
{
    replacement = check;
}

FprintBiometrics::FprintBiometrics(QObject *parent)
    : Biometrics(parent)
    , d(new Private)
{
}

FprintBiometrics::~FprintBiometrics()
{
    cancel();
    delete d;
}

QCoro::Task<bool> FprintBiometrics::deviceSupported()
{
    const auto device = co_await defaultDevice(d->bus);
    co_return device.has_value();
}

QCoro::Task<bool> FprintBiometrics::canCheck()
{
    const auto device = co_await defaultDevice(d->bus);
    if (!device)
        co_return false;
    QVariantList user;
    user << currentUser();
    const QDBusMessage reply
        = co_await call(d->bus, *device, deviceInterface, QString::fromLatin1("ListEnrolledFingers"), user);
    // fprintd answers NoEnrolledPrints as an error when the user has none.
    if (failed(reply) || reply.arguments().isEmpty())
        co_return false;
    co_return !qdbus_cast<QStringList>(reply.arguments().constFirst()).isEmpty();
}

QCoro::Task<Biometrics::Result> FprintBiometrics::authenticate(const QString &reason)
{
    if (d->running)
        co_return Result::Error;
    // The check may outlive this object (a screen closed meanwhile); only touch it while it exists.
    const QPointer<FprintBiometrics> self(this);
    QDBusConnection bus = d->bus;
    VerifyListener listener;
    d->running = &listener;
    emit verifying(reason);

    const auto finish = [&](Result result) {
        if (self) {
            self->d->running = nullptr;
            emit self->finished();
        }
        return result;
    };

    const auto device = co_await defaultDevice(bus);
    if (!device)
        listener.resolve(Result::Error);
    if (listener.result)
        co_return finish(*listener.result);

    QDBusServiceWatcher watcher(service, bus, QDBusServiceWatcher::WatchForUnregistration);
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceUnregistered, &listener,
                     &VerifyListener::vanished);
    const QString signal = QString::fromLatin1("VerifyStatus");
    bus.connect(service, *device, deviceInterface, signal, &listener, SLOT(status(QString, bool)));

    QVariantList user;
    user << currentUser();
    const QDBusMessage claimed
        = co_await call(bus, *device, deviceInterface, QString::fromLatin1("Claim"), user, claimTimeoutMs);
    bool started = false;
    if (failed(claimed)) {
        listener.resolve(Result::Error);
    } else if (!listener.result) {
        QVariantList anyFinger;
        anyFinger << QString::fromLatin1("any");
        const QDBusMessage reply
            = co_await call(bus, *device, deviceInterface, QString::fromLatin1("VerifyStart"), anyFinger);
        started = !failed(reply);
        if (!started)
            listener.resolve(Result::Error);
        else if (!listener.result)
            co_await qCoro(&listener, &VerifyListener::resolved);
    }

    // Leave the device as found: stop the verification and release the claim, whatever the outcome.
    if (started)
        co_await call(bus, *device, deviceInterface, QString::fromLatin1("VerifyStop"));
    if (!failed(claimed))
        co_await call(bus, *device, deviceInterface, QString::fromLatin1("Release"));
    bus.disconnect(service, *device, deviceInterface, signal, &listener, SLOT(status(QString, bool)));
    co_return finish(*listener.result);
}

void FprintBiometrics::cancel()
{
    if (d->running)
        d->running->resolve(Result::Cancelled);
}

#include "biometrics.moc"
