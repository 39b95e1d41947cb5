#pragma once

#include "core/text_map.h"

#include <QCoro/QCoroTask>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QTranslator>
#include <QUrl>

#include <memory>
#include <optional>
#include <utility>

// The root state of the client: the signed-in session (absent while signed out), the interface language
// before sign-in, the switch into a test session, sign-out, and the reaction to a change of the API
// address. One instance lives for the whole run; its view shows the login screen or the partner shell.
class App : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY sessionChanged)
    Q_PROPERTY(QString bannerText READ bannerText NOTIFY sessionChanged)
    Q_PROPERTY(QString loginIdentity READ loginIdentity NOTIFY loginIdentityChanged)
    Q_PROPERTY(bool testStarted READ testStarted NOTIFY loginIdentityChanged)
    Q_PROPERTY(QString languageTag READ languageTag NOTIFY languageTagChanged)
    Q_PROPERTY(QString localeTag READ localeTag NOTIFY localeChanged)
    Q_PROPERTY(QString localeName READ localeName NOTIFY localeChanged)

public:
    explicit App(QObject *parent = nullptr);
    ~App() override;

    bool signedIn() const { return m_session.has_value(); }
    // The session map; empty while signed out.
    SessionMap session() const { return m_session.value_or(SessionMap {}); }
    QString bannerText() const;
    // The current API address, a colon and the test attempt counter: a change gives a fresh login screen.
    QString loginIdentity() const;
    bool testStarted() const { return m_testAttempts > 0; }
    int testAttempts() const { return m_testAttempts; }
    QString languageTag() const { return m_languageTag; }
    bool languageChosen() const { return m_languageChosen; }
    // The interface locale: the session's language, else the language tag, resolved among the
    // supported locales.
    QLocale locale() const;
    QString localeTag() const; // "pt-PT"
    QString localeName() const; // "pt_PT", for Qt.locale()

    // Takes a new session (replacing any) and resets the test attempt counter.
    void onSignedIn(const SessionMap &session);
    // Sets the interface language; a session gets a copy whose "Lingua" is the tag's code.
    Q_INVOKABLE void changeLanguage(const QString &tag);
    // Switches to the test service and asks for a fresh login screen, which signs in there.
    Q_INVOKABLE void startTest();
    // Ends the session and puts the stored address back.
    Q_INVOKABLE void logout();
    // An ordinary sign-in typed on the login screen of a test start (one whose test sign-in failed): the
    // test is over. The test-mode flag goes off, the stored address comes back and the test attempt
    // counter goes to 0, together, which gives one fresh login screen; that screen signs in with these
    // credentials, as an ordinary sign-in that shows its own outcome and keeps its password.
    void leaveTest(const QString &userName, const QString &password);
    // The credentials handed to the next login screen by leaveTest, once.
    std::optional<std::pair<QString, QString>> takeHandedSignIn();
    // Shows a short notification at the bottom of the window. It belongs to the window, not to a screen,
    // so a text shown just before a page switch or a pop stays visible after it; a new one replaces the
    // one shown.
    Q_INVOKABLE void notify(const QString &text);

signals:
    void sessionChanged();
    void loginIdentityChanged();
    void languageTagChanged();
    void localeChanged();
    void notified(const QString &text);
    // The mouse's back button was pressed in the window: the screen on top goes back.
    void backRequested();

private:
    QCoro::Task<> loadSettings();
    QCoro::Task<> restoreEndpoint();
    QCoro::Task<> leavingTest();
    void endpointChanged();
    void setSession(std::optional<SessionMap> session);
    void updateLocale();

    std::optional<SessionMap> m_session;
    int m_testAttempts = 0;
    QString m_languageTag = QStringLiteral("pt-PT");
    bool m_languageChosen = false;
    bool m_holdIdentity = false;
    std::optional<std::pair<QString, QString>> m_handedSignIn;
    QString m_localeTag;
    // Qt's own texts (the standard buttons of dialogs) in the locale's language, where the system has them.
    std::unique_ptr<QTranslator> m_qtTexts;
    QMetaObject::Connection m_endpointConnection;
};
