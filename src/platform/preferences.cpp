#include "platform/preferences.h"

#include "core/failures.h"
#include "platform/platform_slot.h"

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QMutex>
#include <QPromise>
#include <QSettings>
#include <QThreadPool>

#include <map>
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

// The writes asked and not yet in the file, shared with the thread that writes them.
struct SettingsPreferences::Writer
{
    explicit Writer(QString iniFile)
        : file(std::move(iniFile))
    {
        pool.setMaxThreadCount(1);
    }

    // Writes what was asked, a batch at a time, until nothing is left (on the pool's thread).
    void run()
    {
        for (;;) {
            std::vector<std::shared_ptr<QPromise<bool>>> done;
            {
                QMutexLocker lock(&mutex);
                if (asked.empty()) {
                    running = false;
                    return;
                }
                writing = std::move(asked);
                asked.clear();
                done.swap(waiting);
            }
            const bool kept = write(file, writing);
            {
                // The file holds the batch now (or never will): reads go back to it.
                QMutexLocker lock(&mutex);
                writing.clear();
            }
            for (const auto &promise : done) {
                promise->addResult(kept);
                promise->finish();
            }
        }
    }

    const QString file;
    QThreadPool pool;
    mutable QMutex mutex;
    Changes asked; // not yet taken by a batch
    Changes writing; // the batch being written
    std::vector<std::shared_ptr<QPromise<bool>>> waiting; // the tasks of the writes in `asked`
    bool running = false;
};

SettingsPreferences::SettingsPreferences()
    : m_writer(std::make_shared<Writer>(QString()))
{
}

SettingsPreferences::SettingsPreferences(QString iniFile)
    : m_file(std::move(iniFile))
    , m_writer(std::make_shared<Writer>(m_file))
{
}

SettingsPreferences::~SettingsPreferences()
{
    finish();
}

void SettingsPreferences::finish()
{
    m_writer->pool.waitForDone();
}

QString SettingsPreferences::fileName() const
{
    return open(m_file)->fileName();
}

std::optional<QString> SettingsPreferences::text(const QString &key) const
{
    {
        // A write not yet in the file is what the store holds.
        QMutexLocker lock(&m_writer->mutex);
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
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    const QFuture<bool> kept = promise->future();
    bool start = false;
    {
        QMutexLocker lock(&m_writer->mutex);
        m_writer->asked[key] = value;
        m_writer->waiting.push_back(promise);
        start = !std::exchange(m_writer->running, true);
    }
    if (start)
        m_writer->pool.start([writer = m_writer] { writer->run(); });
    co_await kept;
    if (!kept.result())
        throw GeneralFailure(QStringLiteral("PREFERENCES_WRITE_FAILED"));
}
