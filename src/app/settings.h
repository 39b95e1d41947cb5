#pragma once

#include "app/config.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariantMap>

#include <array>
#include <optional>

class App;

// The settings screen, opened on top of the login screen or the partner shell: the interface language
// (applied and stored at once), the biometric and update switches (stored by Save) and, when opened
// with the session, the way to the profile.
class Settings : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(App *app READ app WRITE setApp NOTIFY appChanged REQUIRED)
    // The language given by the opener (the shell passes the session's); empty from the login screen.
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    // Opened with the session: offers the profile entry.
    Q_PROPERTY(bool withSession READ withSession WRITE setWithSession NOTIFY withSessionChanged)
    Q_PROPERTY(QString languageTag READ languageTag NOTIFY languageTagChanged)
    Q_PROPERTY(int languageIndex READ languageIndex NOTIFY languageTagChanged)
    Q_PROPERTY(QStringList languageNames READ languageNames CONSTANT)
    Q_PROPERTY(QStringList languageTags READ languageTags CONSTANT)
    Q_PROPERTY(bool biometric READ biometric WRITE setBiometric NOTIFY switchesChanged)
    Q_PROPERTY(
        bool biometricAutomatic READ biometricAutomatic WRITE setBiometricAutomatic NOTIFY switchesChanged)
    Q_PROPERTY(bool updates READ updates WRITE setUpdates NOTIFY switchesChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY languageTagChanged)
    Q_PROPERTY(QString title READ title NOTIFY languageTagChanged)
    Q_PROPERTY(QString profileTitle READ profileTitle NOTIFY languageTagChanged)

public:
    explicit Settings(QObject *parent = nullptr);

    App *app() const { return m_app; }
    void setApp(App *app);
    QString language() const { return m_language; }
    void setLanguage(const QString &language);
    bool withSession() const { return m_withSession; }
    void setWithSession(bool on);
    QString languageTag() const { return m_languageTag; }
    int languageIndex() const;
    QStringList languageNames() const;
    QStringList languageTags() const;
    bool biometric() const { return m_biometric; }
    void setBiometric(bool on);
    bool biometricAutomatic() const { return m_biometricAutomatic; }
    void setBiometricAutomatic(bool on);
    bool updates() const { return m_updates; }
    void setUpdates(bool on);
    bool saving() const { return m_saving; }
    // The screen's texts in its language, by key (see textKeys()).
    QVariantMap texts() const;
    // The keys of texts(), in the order of the settings text table.
    static const std::array<const char16_t *, 8> &textKeys();
    QString title() const;
    QString profileTitle() const;

    void classBegin() override { }
    void componentComplete() override;

    // A pick in the language list: applied to the whole interface and stored at once.
    Q_INVOKABLE void changeLanguage(const QString &tag);
    Q_INVOKABLE void pickLanguage(int index);
    // Stores the switches (with the loaded address and the screen's language) and closes the screen.
    Q_INVOKABLE void save();
    // The screen went away.
    Q_INVOKABLE void close();

signals:
    void appChanged();
    void languageChanged();
    void withSessionChanged();
    void languageTagChanged();
    void switchesChanged();
    void savingChanged();
    void closeRequested();

private:
    QCoro::Task<> open();
    QCoro::Task<> writeLanguages();
    QCoro::Task<> store();
    void setLanguageTag(const QString &tag);

    QPointer<App> m_app;
    QString m_language;
    bool m_withSession = false;
    QString m_languageTag = QStringLiteral("pt-PT");
    bool m_biometric = true;
    bool m_biometricAutomatic = false;
    bool m_updates = true;
    bool m_languageChanged = false;
    bool m_saving = false;
    bool m_closed = false;
    std::optional<Config> m_loaded;
    // Language writes wait behind each other; Save waits for the last.
    QStringList m_writeQueue;
    bool m_writing = false;
};
