#include "platform/preferences.h"

#include "core/failures.h"
#include "platform/platform_slot.h"

#include <QCoro/QCoroFuture>
#include <QPromise>
#include <QSettings>

#include <memory>

Preferences &Preferences::instance()
{
    return PlatformSlot<Preferences>::get<SettingsPreferences>();
}

void Preferences::setInstance(Preferences *store)
{
    PlatformSlot<Preferences>::replacement = store;
}

SettingsPreferences::SettingsPreferences()
{
    m_writer.setMaxThreadCount(1); // one writer: the writes reach the file in the order they were asked
}

SettingsPreferences::SettingsPreferences(QString iniFile)
    : m_file(std::move(iniFile))
{
    m_writer.setMaxThreadCount(1);
}

SettingsPreferences::~SettingsPreferences()
{
    // Nothing asked for is lost.
    m_writer.waitForDone();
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

std::optional<QString> text(const QString &file, const QString &key)
{
    const auto settings = open(file);
    const QVariant value = settings->value(key);
    if (!value.isValid())
        return std::nullopt;
    // An INI value with unquoted commas comes back as a list; it was one text when written.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u',');
    return value.toString();
}

void write(const QString &file, const QString &key, const QVariant &value)
{
    const auto settings = open(file);
    if (value.isValid())
        settings->setValue(key, value);
    else
        settings->remove(key);
    settings->sync();
    if (settings->status() != QSettings::NoError)
        throw GeneralFailure(QStringLiteral("PREFERENCES_WRITE_FAILED"));
}

} // namespace

QString SettingsPreferences::fileName() const
{
    return open(m_file)->fileName();
}

QCoro::Task<std::optional<QString>> SettingsPreferences::readText(const QString &key)
{
    // Copies: the caller's key and this store may be gone once the writes before the read have ended.
    const QString file = m_file;
    const QString name = key;
    co_await written();
    co_return text(file, name);
}

QCoro::Task<std::optional<bool>> SettingsPreferences::readBool(const QString &key)
{
    const QString file = m_file;
    const QString name = key;
    co_await written();
    const std::optional<QString> stored = text(file, name);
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
    co_await store(key, value);
}

QCoro::Task<> SettingsPreferences::writeBool(const QString &key, bool value)
{
    co_await store(key, value);
}

QCoro::Task<> SettingsPreferences::remove(const QString &key)
{
    co_await store(key, QVariant());
}

QCoro::Task<> SettingsPreferences::store(const QString &key, const QVariant &value)
{
    // The key and the value are copied into the job before the first wait.
    auto promise = std::make_shared<QPromise<bool>>();
    QFuture<bool> done = promise->future();
    promise->start();
    m_lastWrite = done;
    m_writer.start([promise, file = m_file, key, value] {
        bool kept = true;
        try {
            write(file, key, value);
        } catch (const GeneralFailure &) {
            kept = false;
        }
        promise->addResult(kept);
        promise->finish();
    });
    co_await done;
    if (!done.result())
        throw GeneralFailure(QStringLiteral("PREFERENCES_WRITE_FAILED"));
}

QCoro::Task<> SettingsPreferences::written()
{
    const QFuture<bool> last = m_lastWrite;
    if (!last.isFinished())
        co_await last;
}
