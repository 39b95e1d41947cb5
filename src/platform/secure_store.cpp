#include "platform/secure_store.h"

#include "core/failures.h"
#include "platform/platform_slot.h"

#include <QCoroDBusPendingCall>
#include <QCoroSignal>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <qt6keychain/keychain.h>

#include <memory>

namespace {

constexpr int busTimeoutMs = 3000;

// The names under which a credential store answers on the session bus: the Secret Service (GNOME
// Keyring, KeePassXC, ...) and KWallet, which QtKeychain uses on KDE.
const QStringList storeNames = {QStringLiteral("org.freedesktop.secrets"),
                                QStringLiteral("org.kde.kwalletd6"), QStringLiteral("org.kde.kwalletd5")};

// The names on the session bus (ListNames) or those it can start (ListActivatableNames); nothing when
// the bus does not answer.
QCoro::Task<std::optional<QStringList>> busNames(QDBusConnection bus, const QString &method)
{
    const QDBusMessage message = QDBusMessage::createMethodCall(
        QString::fromLatin1("org.freedesktop.DBus"), QString::fromLatin1("/org/freedesktop/DBus"),
        QString::fromLatin1("org.freedesktop.DBus"), method);
    QDBusPendingCall call = bus.asyncCall(message, busTimeoutMs);
    co_await call;
    const QDBusMessage reply = call.reply();
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        co_return std::nullopt;
    co_return reply.arguments().constFirst().toStringList();
}

// Whether a credential store runs on the session bus or can be started there. QtKeychain reports a
// missing Secret Service as a generic error, so a failed job is judged by asking the bus. Without a
// session bus there is no store; a bus that cannot say counts as having one, so that a real failure
// is never taken for a missing store.
QCoro::Task<bool> credentialStoreOnBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        co_return false;
    const std::optional<QStringList> running = co_await busNames(bus, QString::fromLatin1("ListNames"));
    const std::optional<QStringList> startable
        = co_await busNames(bus, QString::fromLatin1("ListActivatableNames"));
    if (!running || !startable)
        co_return true;
    for (const QString &name : storeNames) {
        if (running->contains(name) || startable->contains(name))
            co_return true;
    }
    co_return false;
}

QCoro::Task<bool> noCredentialStore(QKeychain::Error error)
{
    if (error == QKeychain::NoBackendAvailable)
        co_return true;
    if (error != QKeychain::OtherError && error != QKeychain::NotImplemented)
        co_return false;
    co_return !(co_await credentialStoreOnBus());
}

struct JobDeleter
{
    void operator()(QKeychain::Job *job) const { job->deleteLater(); }
};

template<typename JobType> using JobPointer = std::unique_ptr<JobType, JobDeleter>;

// Whether the process has a session bus at all: without one QtKeychain can wait for ever, so no job is
// started and there is no credential store.
bool sessionBusConnected()
{
    return QDBusConnection::sessionBus().isConnected();
}

// Starts the job and waits for it, at most `limit`; nothing when it did not finish in time. A job that
// overruns is let go rather than deleted: QtKeychain's backends call back into a running job, so it
// deletes itself once it finishes, and nothing of ours is connected to it any more.
template<typename JobType>
QCoro::Task<std::optional<QKeychain::Error>> run(JobPointer<JobType> &job, std::chrono::milliseconds limit)
{
    job->start();
    const auto finished
        = co_await qCoro(static_cast<QKeychain::Job *>(job.get()), &QKeychain::Job::finished, limit);
    if (!finished) {
        job.release()->setAutoDelete(true);
        co_return std::nullopt;
    }
    co_return job->error();
}

[[noreturn]] void fail()
{
    throw GeneralFailure(QStringLiteral("SECURE_STORE_FAILED"));
}

} // namespace

SecureStore &SecureStore::instance()
{
    return PlatformSlot<SecureStore>::get<KeychainSecureStore>();
}

void SecureStore::setInstance(SecureStore *store)
{
    PlatformSlot<SecureStore>::replacement = store;
}

KeychainSecureStore::KeychainSecureStore(QString service, std::chrono::milliseconds jobLimit)
    : m_service(std::move(service))
    , m_jobLimit(jobLimit)
{
}

QCoro::Task<std::optional<QString>> KeychainSecureStore::readText(const QString &key)
{
    if (!sessionBusConnected())
        co_return std::nullopt;
    JobPointer<QKeychain::ReadPasswordJob> job(new QKeychain::ReadPasswordJob(m_service));
    job->setAutoDelete(false);
    job->setKey(key);
    const std::optional<QKeychain::Error> error = co_await run(job, m_jobLimit);
    if (!error)
        co_return std::nullopt; // a store that does not answer keeps nothing we can use
    if (*error == QKeychain::NoError)
        co_return job->textData();
    if (*error == QKeychain::EntryNotFound || co_await noCredentialStore(*error))
        co_return std::nullopt;
    fail();
}

QCoro::Task<SecureStore::WriteResult> KeychainSecureStore::writeText(const QString &key, const QString &value)
{
    if (!sessionBusConnected())
        co_return WriteResult::NoCredentialStore;
    JobPointer<QKeychain::WritePasswordJob> job(new QKeychain::WritePasswordJob(m_service));
    job->setAutoDelete(false);
    // Never fall back to a file of our own: the secret stays in the credential store or nowhere.
    job->setInsecureFallback(false);
    job->setKey(key);
    job->setTextData(value);
    const std::optional<QKeychain::Error> error = co_await run(job, m_jobLimit);
    if (!error)
        fail();
    if (*error == QKeychain::NoError)
        co_return WriteResult::Stored;
    if (co_await noCredentialStore(*error))
        co_return WriteResult::NoCredentialStore;
    fail();
}

QCoro::Task<> KeychainSecureStore::remove(const QString &key)
{
    if (!sessionBusConnected())
        co_return;
    JobPointer<QKeychain::DeletePasswordJob> job(new QKeychain::DeletePasswordJob(m_service));
    job->setAutoDelete(false);
    job->setKey(key);
    const std::optional<QKeychain::Error> error = co_await run(job, m_jobLimit);
    if (!error)
        fail();
    if (*error == QKeychain::NoError || *error == QKeychain::EntryNotFound)
        co_return;
    if (co_await noCredentialStore(*error))
        co_return;
    fail();
}
