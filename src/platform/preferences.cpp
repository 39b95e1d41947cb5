#include "platform/preferences.h"

#include "core/failures.h"
#include "platform/platform_slot.h"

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

SettingsPreferences::SettingsPreferences() = default;

SettingsPreferences::SettingsPreferences(QString iniFile)
    : m_file(std::move(iniFile))
{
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
    co_return text(m_file, key);
}

QCoro::Task<std::optional<bool>> SettingsPreferences::readBool(const QString &key)
{
    const std::optional<QString> stored = text(m_file, key);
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
    write(m_file, key, value);
    co_return;
}

QCoro::Task<> SettingsPreferences::writeBool(const QString &key, bool value)
{
    write(m_file, key, value);
    co_return;
}

QCoro::Task<> SettingsPreferences::remove(const QString &key)
{
    write(m_file, key, QVariant());
    co_return;
}
