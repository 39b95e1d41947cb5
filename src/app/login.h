#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariantMap>

#include <array>

class App;

// The login screen: signs in with user name and password, with the biometric check and the saved
// password, or starts a test session. Its view creates it with the App; it loads itself once complete.
class Login : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(App *app READ app WRITE setApp NOTIFY appChanged REQUIRED)
    Q_PROPERTY(QString userName READ userName WRITE setUserName NOTIFY userNameChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool passwordHidden READ passwordHidden NOTIFY passwordHiddenChanged)
    Q_PROPERTY(bool biometricAvailable READ biometricAvailable NOTIFY biometricAvailableChanged)
    Q_PROPERTY(bool verifying READ verifying NOTIFY verifyingChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY textsChanged)
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY textsChanged)
    Q_PROPERTY(QString testLabel READ testLabel NOTIFY textsChanged)
    Q_PROPERTY(QString eyeTooltip READ eyeTooltip NOTIFY textsChanged)
    Q_PROPERTY(QString makerLine READ makerLine NOTIFY makerLineChanged)
    Q_PROPERTY(QString settingsTooltip READ settingsTooltip NOTIFY textsChanged)
    Q_PROPERTY(QString cancelText READ cancelText NOTIFY textsChanged)

public:
    explicit Login(QObject *parent = nullptr);
    ~Login() override;

    App *app() const { return m_app; }
    void setApp(App *app);
    QString userName() const { return m_userName; }
    void setUserName(const QString &text);
    QString password() const { return m_password; }
    void setPassword(const QString &text);
    bool busy() const { return m_busy; }
    bool passwordHidden() const { return m_passwordHidden; }
    bool biometricAvailable() const { return m_biometricAvailable; }
    bool verifying() const { return m_verifying; }
    QString errorText() const;
    // The screen's texts in the interface language, by key (see textKeys()).
    QVariantMap texts() const;
    // The keys of texts(), in the order of the login text table.
    static const std::array<const char16_t *, 11> &textKeys();
    QString testLabel() const;
    QString eyeTooltip() const;
    QString makerLine() const;
    QString settingsTooltip() const;
    QString cancelText() const;

    // Whether this screen is the one App shows.
    bool shown() const;

    // Whether a biometric sign-in can be offered, the biometric setting being on: the check can be used
    // (or the device supports it), and a password is saved that is this account's. Any failure on the way
    // counts as no.
    static QCoro::Task<bool> biometricUsable();
    // Keeps a password that signed in for the biometric sign-in; false when the store would not take it
    // (the partner is told).
    static QCoro::Task<bool> keepPassword(QString password);
    // The saved password, unless it is an older one the store would not replace (see keepPassword); empty
    // when there is none or the store cannot be read.
    static QCoro::Task<QString> savedPassword();

    void classBegin() override { }
    void componentComplete() override;

    // Signs in with the typed credentials (or starts the test with the test credentials).
    Q_INVOKABLE void go();
    // Signs in with the biometric check and the saved password.
    Q_INVOKABLE void biometricLogin();
    // Ends a running biometric check.
    Q_INVOKABLE void cancelBiometric();
    Q_INVOKABLE void togglePasswordHidden();
    Q_INVOKABLE void startTest();
    // The user name was submitted: the password field takes the focus, the on-screen keyboard shows.
    Q_INVOKABLE void userNameSubmitted();

signals:
    void appChanged();
    void userNameChanged();
    void passwordChanged();
    void busyChanged();
    void passwordHiddenChanged();
    void biometricAvailableChanged();
    void verifyingChanged();
    void textsChanged();
    void makerLineChanged();
    void passwordFocusRequested();
    // No user name is kept: typing starts in the user name field.
    void userNameFocusRequested();

private:
    enum class Error { None, Missing, Failed, Eligibility, Biometric };

    QCoro::Task<> loadLogin();
    QCoro::Task<> signIn();
    QCoro::Task<> biometricSignIn();
    void setBusy(bool busy);
    void setError(Error error);
    void setVerifying(bool on);
    QString languageTag() const;

    QPointer<App> m_app;
    QString m_identity; // the App's login identity when this screen was made
    QString m_userName;
    QString m_password;
    QString m_version;
    bool m_busy = false;
    bool m_passwordHidden = true;
    bool m_biometricAvailable = false;
    bool m_verifying = false;
    Error m_error = Error::None;
};
