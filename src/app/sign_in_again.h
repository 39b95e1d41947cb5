#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QVariantMap>

class PartnerShell;

// The new sign-in offered when the service has ended the partner session: the same account (the user
// name is fixed), the password typed or taken from the credential store, or the biometric check where the
// login offers it. A sign-in that succeeds replaces the session and has the current page read again as it
// stands. The password is kept only until the sign-in it was given for has ended.
class SignInAgain : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PartnerShell *shell READ shell WRITE setShell NOTIFY shellChanged REQUIRED)
    Q_PROPERTY(QString userName READ userName NOTIFY shellChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    // A test session signs in again on the test service, without a password.
    Q_PROPERTY(bool test READ test NOTIFY shellChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool biometricAvailable READ biometricAvailable NOTIFY biometricAvailableChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY textsChanged)
    // By key: title, text, userName, password, signIn, biometric, cancel.
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY textsChanged)

public:
    explicit SignInAgain(QObject *parent = nullptr);
    ~SignInAgain() override;

    PartnerShell *shell() const { return m_shell; }
    void setShell(PartnerShell *shell);
    QString userName() const;
    QString password() const { return m_password; }
    void setPassword(const QString &text);
    bool test() const;
    bool busy() const { return m_busy; }
    bool biometricAvailable() const { return m_biometricAvailable; }
    QString errorText() const;
    QVariantMap texts() const;

    // The dialog opens: the error goes, the password field is filled from the credential store (or the
    // biometric check is offered instead, where the partner asked for it).
    Q_INVOKABLE void prepare();
    Q_INVOKABLE void go();
    Q_INVOKABLE void biometricLogin();
    // The dialog closes without signing in: nothing of the password stays.
    Q_INVOKABLE void forget();

signals:
    void shellChanged();
    void passwordChanged();
    void busyChanged();
    void biometricAvailableChanged();
    void textsChanged();
    // The session was replaced: the dialog closes.
    void done();

private:
    enum class Error { None, Missing, Failed, Eligibility, Biometric };

    QCoro::Task<> runPrepare();
    QCoro::Task<> signIn();
    QCoro::Task<> biometricSignIn();
    void setBusy(bool busy);
    void setError(Error error);
    QString language() const;

    QPointer<PartnerShell> m_shell;
    QString m_password;
    // Whether the password field holds the saved password (not typed): it is not saved again.
    bool m_fromStore = false;
    bool m_busy = false;
    bool m_biometricAvailable = false;
    quint64 m_prepared = 0;
    Error m_error = Error::None;
};
