#include "platform/preferences.h"

#include "core/failures.h"
#include "platform/platform_slot.h"

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <QSettings>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

Preferences &Preferences::instance()
{
    return PlatformSlot<Preferences>::get<SettingsPreferences>();
}

void Preferences::setInstance(Preferences *store)
{
    PlatformSlot<Preferences>::replacement = store;
}

namespace {

// A fresh QSettings per call, so every call sees what other parts of the program wrote.
std::unique_ptr<QSettings> open(const QString &file)
{
    if (file.isEmpty())
        return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                           QStringLiteral("Balimor"), QStringLiteral("Balimor"));
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

// What a write asks for: a value, or an invalid QVariant for a removal.
using Changes = std::map<QString, QVariant>;

bool write(const QString &file, const Changes &changes)
{
    const auto settings = open(file);
    for (const auto &[key, value] : changes) {
        if (value.isValid())
            settings->setValue(key, value);
        else
            settings->remove(key);
    }
    settings->sync();
    return settings->status() == QSettings::NoError;
}

} // namespace

// What the task of one write waits for: the end of the batch that holds it, and whether the file kept it.
struct Kept
{
    QPromise<void> written;
    std::atomic<bool> kept {false};
};

// The writes asked and not yet in the file, and the thread that writes them. Standard threads, mutex and
// atomics rather than Qt's: a thread checker sees their order even where Qt was not built for one.
struct SettingsPreferences::Writer
{
    explicit Writer(QString iniFile)
        : file(std::move(iniFile))
    {
    }

    ~Writer()
    {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        if (thread.joinable())
            thread.join(); // it writes what is left first
    }

    std::shared_ptr<Kept> ask(const QString &key, const QVariant &value)
    {
        auto kept = std::make_shared<Kept>();
        kept->written.start();
        {
            std::lock_guard lock(mutex);
            asked[key] = value;
            waiting.push_back(kept);
            if (!thread.joinable())
                thread = std::thread([this] { run(); });
        }
        wake.notify_one();
        return kept;
    }

    // Writes what was asked, a batch at a time, until the store goes.
    void run()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !asked.empty(); });
            if (asked.empty())
                return;
            writing = std::move(asked);
            asked.clear();
            std::vector<std::shared_ptr<Kept>> done;
            done.swap(waiting);
            lock.unlock();
            const bool ok = write(file, writing);
            lock.lock();
            writing.clear(); // the file holds the batch now (or never will): reads go back to it
            if (asked.empty())
                idle.notify_all();
            lock.unlock();
            for (const auto &each : done) {
                each->kept.store(ok, std::memory_order_release);
                each->written.finish();
            }
            lock.lock();
        }
    }

    // Returns once nothing asked is waiting or being written.
    void finish()
    {
        std::unique_lock lock(mutex);
        idle.wait(lock, [this] { return asked.empty() && writing.empty(); });
    }

    const QString file;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    Changes asked; // not yet taken by a batch
    Changes writing; // the batch being written
    std::vector<std::shared_ptr<Kept>> waiting; // the tasks of the writes in `asked`
    bool stopping = false;
    std::thread thread;
};

SettingsPreferences::SettingsPreferences()
    : m_writer(std::make_unique<Writer>(QString()))
{
}

SettingsPreferences::SettingsPreferences(QString iniFile)
    : m_file(std::move(iniFile))
    , m_writer(std::make_unique<Writer>(m_file))
{
}

SettingsPreferences::~SettingsPreferences()
{
    finish();
}

void SettingsPreferences::finish()
{
    m_writer->finish();
}

QString SettingsPreferences::fileName() const
{
    return open(m_file)->fileName();
}

std::optional<QString> SettingsPreferences::text(const QString &key) const
{
    {
        // A write not yet in the file is what the store holds.
        std::lock_guard lock(m_writer->mutex);
        for (const Changes *changes : {&m_writer->asked, &m_writer->writing}) {
            if (const auto found = changes->find(key); found != changes->end()) {
                if (!found->second.isValid())
                    return std::nullopt;
                return found->second.toString();
            }
        }
    }
    const QVariant value = open(m_file)->value(key);
    if (!value.isValid())
        return std::nullopt;
    // An INI value with unquoted commas comes back as a list; it was one text when written.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u',');
    return value.toString();
}

QCoro::Task<std::optional<QString>> SettingsPreferences::readText(const QString &key)
{
    co_return text(key);
}

QCoro::Task<std::optional<bool>> SettingsPreferences::readBool(const QString &key)
{
    const std::optional<QString> stored = text(key);
    if (!stored)
        co_return std::nullopt;
    const QString value = stored->trimmed().toLower();
    if (value == u"true" || value == u"1")
        co_return true;
    if (value == u"false" || value == u"0")
        co_return false;
    co_return std::nullopt;
}

QCoro::Task<> SettingsPreferences::writeText(const QString &key, const QString &value)
{
    return store(key, value);
}

QCoro::Task<> SettingsPreferences::writeBool(const QString &key, bool value)
{
    return store(key, value);
}

QCoro::Task<> SettingsPreferences::remove(const QString &key)
{
    return store(key, QVariant());
}

QCoro::Task<> SettingsPreferences::store(QString key, QVariant value)
{
    // Asked before the first wait, so a caller that starts several writes and then waits has them all
    // asked at once, and a read right after sees them.
    const std::shared_ptr<Kept> kept = m_writer->ask(key, value);
    co_await kept->written.future();
    if (!kept->kept.load(std::memory_order_acquire))
        throw GeneralFailure(QStringLiteral("PREFERENCES_WRITE_FAILED"));
}
