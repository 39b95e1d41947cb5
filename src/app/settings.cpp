#include "app/settings.h"

#include "app/app.h"
#include "platform/preferences.h"
#include "service/soap_client.h"
#include "texts/client_settings_texts.h"
#include "texts/client_texts.h"
#include "texts/entity_profile_texts.h"
#include "texts/languages.h"
#include "texts/request_texts.h"

#include <QCoro/QCoroSignal>

namespace {
QString tagOf(const QString &language)
{
    return Languages::tag(RequestTexts(language).locale());
}
} // namespace

Settings::Settings(QObject *parent)
    : QObject(parent)
{
}

void Settings::setApp(App *app)
{
    if (m_app == app)
        return;
    m_app = app;
    emit appChanged();
}

void Settings::setLanguage(const QString &language)
{
    if (m_language == language)
        return;
    m_language = language;
    emit languageChanged();
}

void Settings::setWithSession(bool on)
{
    if (m_withSession == on)
        return;
    m_withSession = on;
    emit withSessionChanged();
}

void Settings::setLanguageTag(const QString &tag)
{
    if (m_languageTag == tag)
        return;
    m_languageTag = tag;
    emit languageTagChanged();
}

int Settings::languageIndex() const
{
    return languageTags().indexOf(m_languageTag);
}

QStringList Settings::languageTags() const
{
    QStringList out;
    for (const Language &l : Languages::all)
        out.append(QString::fromUtf16(l.tag));
    return out;
}

QStringList Settings::languageNames() const
{
    QStringList out;
    for (const Language &l : Languages::all)
        out.append(QString::fromUtf16(l.name));
    return out;
}

void Settings::setBiometric(bool on)
{
    if (m_biometric == on)
        return;
    m_biometric = on;
    if (!on)
        m_biometricAutomatic = false;
    emit switchesChanged();
}

void Settings::setBiometricAutomatic(bool on)
{
    if (m_biometricAutomatic == on || (on && !m_biometric))
        return;
    m_biometricAutomatic = on;
    emit switchesChanged();
}

void Settings::setUpdates(bool on)
{
    if (m_updates == on)
        return;
    m_updates = on;
    emit switchesChanged();
}

const std::array<const char16_t *, 8> &Settings::textKeys()
{
    static_assert(ClientSettingsTexts::size == 8, "one key for each text of the settings screen");
    static const std::array<const char16_t *, 8> keys {
        u"save", u"language", u"biometric", u"biometricHint", u"biometricAutomatic", u"biometricAutomaticHint",
        u"updates", u"updatesHint"};
    return keys;
}

QVariantMap Settings::texts() const
{
    const ClientSettingsTexts table(m_languageTag);
    QVariantMap out;
    for (std::size_t i = 0; i < textKeys().size(); ++i)
        out.insert(QString::fromUtf16(textKeys()[i]), table.text(int(i)));
    return out;
}

QString Settings::title() const
{
    return ClientTexts(m_languageTag).text(u"settings");
}

QString Settings::profileTitle() const
{
    return EntityProfileTexts(m_languageTag).text(u"title");
}

void Settings::componentComplete()
{
    setLanguageTag(m_language.isEmpty() ? QStringLiteral("pt-PT") : tagOf(m_language));
    open();
}

QCoro::Task<> Settings::open()
{
    QPointer<Settings> self = this;
    Config config;
    try {
        config = co_await Config::load();
    } catch (const std::exception &) {
        co_return; // the switches keep their defaults; Save tries again
    }
    if (!self || m_closed)
        co_return;
    m_loaded = config;
    if (m_language.isEmpty() && !m_languageChanged)
        setLanguageTag(tagOf(config.language));
    m_biometric = config.biometric;
    m_biometricAutomatic = config.biometric && config.biometricAutomatic;
    m_updates = config.updates;
    emit switchesChanged();
}

void Settings::pickLanguage(int index)
{
    const QStringList tags = languageTags();
    if (index >= 0 && index < tags.size())
        changeLanguage(tags.at(index));
}

void Settings::changeLanguage(const QString &tag)
{
    setLanguageTag(tag);
    m_languageChanged = true;
    if (m_app)
        m_app->changeLanguage(tag);
    m_writeQueue.append(tag);
    if (!m_writing)
        writeLanguages();
}

QCoro::Task<> Settings::writeLanguages()
{
    // Writes the queued picks one after the other; the App's store outlives this screen, so a pick is
    // stored even when the screen closes meanwhile.
    QPointer<Settings> self = this;
    m_writing = true;
    while (self && !m_writeQueue.isEmpty()) {
        const QString tag = m_writeQueue.takeFirst();
        try {
            co_await Preferences::instance().writeText(QStringLiteral("lang"), tag);
        } catch (const std::exception &) {
            // the language stays applied for this run
        }
    }
    if (self) {
        m_writing = false;
        emit savingChanged(); // wakes a waiting Save
    }
}

void Settings::save()
{
    if (m_saving)
        return;
    store();
}

QCoro::Task<> Settings::store()
{
    QPointer<Settings> self = this;
    m_saving = true;
    emit savingChanged();
    try {
        while (m_writing) {
            co_await qCoro(this, &Settings::savingChanged);
            if (!self)
                co_return;
        }
        Config base;
        if (m_loaded) {
            base = *m_loaded;
        } else {
            base = co_await Config::load();
            if (!self)
                co_return;
        }
        Config config = base;
        config.language = m_languageTag;
        config.biometric = m_biometric;
        config.biometricAutomatic = m_biometric && m_biometricAutomatic;
        config.updates = m_updates;
        co_await config.save();
        if (!self)
            co_return;
        m_saving = false;
        emit savingChanged();
        if (!m_closed)
            emit closeRequested();
    } catch (const std::exception &) {
        if (self) {
            m_saving = false;
            emit savingChanged();
        }
    }
}

void Settings::close()
{
    m_closed = true;
}
