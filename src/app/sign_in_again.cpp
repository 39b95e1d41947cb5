#include "app/sign_in_again.h"

#include "app/app.h"
#include "app/login.h"
#include "app/partner_shell.h"
#include "core/failures.h"
#include "core/session.h"
#include "platform/biometrics.h"
#include "platform/preferences.h"
#include "service/partner_backend.h"
#include "service/test_session.h"
#include "texts/login_texts.h"
#include "texts/partner_texts.h"
#include "texts/request_texts.h"
#include "texts/shell_texts.h"

#include <typeinfo>

SignInAgain::SignInAgain(QObject *parent)
    : QObject(parent)
{
}

SignInAgain::~SignInAgain()
{
    m_password.fill(QChar(0));
}

void SignInAgain::setShell(PartnerShell *shell)
{
    if (shell == m_shell)
        return;
    if (m_shell)
        disconnect(m_shell, nullptr, this, nullptr);
    m_shell = shell;
    if (m_shell)
        connect(m_shell, &PartnerShell::sessionChanged, this, &SignInAgain::textsChanged);
    emit shellChanged();
    emit textsChanged();
}

QString SignInAgain::language() const
{
    return m_shell ? m_shell->language() : QStringLiteral("PT");
}

QString SignInAgain::userName() const
{
    if (!m_shell)
        return {};
    const SessionMap session = m_shell->session();
    // The user name the partner signed in with; a test session has only the service's own user.
    const QString email = session.value(u"Email");
    return email.isEmpty() ? session.value(u"User") : email;
}

bool SignInAgain::test() const
{
    return m_shell && m_shell->session().value(u"Test") == u"1";
}

void SignInAgain::setPassword(const QString &text)
{
    if (text == m_password)
        return;
    m_password = text;
    m_fromStore = false;
    emit passwordChanged();
}

void SignInAgain::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void SignInAgain::setError(Error error)
{
    if (error == m_error)
        return;
    m_error = error;
    emit textsChanged();
}

QString SignInAgain::errorText() const
{
    const QString lang = language();
    switch (m_error) {
    case Error::None:
        return {};
    case Error::Missing:
        return LoginTexts(lang).text(10);
    case Error::Failed:
        return LoginTexts(lang).failed();
    case Error::Eligibility:
        return PartnerTexts(lang).text(u"eligibility");
    case Error::Biometric:
        return LoginTexts(lang).text(9);
    }
    return {};
}

QVariantMap SignInAgain::texts() const
{
    const QString lang = language();
    const ShellTexts shell(lang);
    const LoginTexts login(lang);
    return {{QStringLiteral("title"), shell.text(u"signInAgain")},
            {QStringLiteral("text"), shell.text(test() ? u"testText" : u"signInText")},
            {QStringLiteral("userName"), login.text(2)},
            {QStringLiteral("password"), login.text(3)},
            {QStringLiteral("signIn"), shell.text(u"signInAgain")},
            {QStringLiteral("biometric"), login.text(7)},
            {QStringLiteral("cancel"), RequestTexts(lang).text(u"cancel")}};
}

void SignInAgain::forget()
{
    m_password.fill(QChar(0));
    m_password.clear();
    m_fromStore = false;
    emit passwordChanged();
}

void SignInAgain::prepare()
{
    forget();
    setError(Error::None);
    m_biometricAvailable = false;
    emit biometricAvailableChanged();
    if (!test())
        runPrepare();
}

QCoro::Task<> SignInAgain::runPrepare()
{
    QPointer<SignInAgain> self = this;
    const quint64 round = ++m_prepared;
    // As on the login screen: where the partner switched the biometric sign-in on, the saved password
    // is given only after the check; otherwise it fills the field (hidden, and never shown).
    bool biometric = false;
    try {
        biometric = (co_await Preferences::instance().readBool(QStringLiteral("biometric"))).value_or(false);
    } catch (const std::exception &) {
    }
    if (!self || round != m_prepared)
        co_return;
    if (biometric && co_await Login::biometricUsable()) {
        if (!self || round != m_prepared)
            co_return;
        m_biometricAvailable = true;
        emit biometricAvailableChanged();
        co_return;
    }
    QString saved = co_await Login::savedPassword();
    if (!self || round != m_prepared || !m_password.isEmpty() || m_busy)
        co_return; // the partner typed meanwhile
    if (!saved.isEmpty()) {
        m_password = std::move(saved);
        m_fromStore = true;
        emit passwordChanged();
    }
}

void SignInAgain::go()
{
    if (m_busy || !m_shell || !m_shell->app())
        return;
    signIn();
}

QCoro::Task<> SignInAgain::signIn()
{
    const bool testSession = test();
    // The password leaves the object at once: it lives in this call only.
    QString password = m_password;
    const bool fromStore = m_fromStore;
    forget();
    if (!testSession && password.isEmpty()) {
        setError(Error::Missing);
        co_return;
    }
    QPointer<SignInAgain> self = this;
    QPointer<PartnerShell> shell = m_shell;
    QPointer<App> app = m_shell->app();
    const SessionMap current = m_shell->session();
    const QString user = userName();
    setBusy(true);
    setError(Error::None);
    Error error = Error::None;
    try {
        SessionMap session;
        if (testSession) {
            session = co_await TestAccess::open(current.value(u"Lingua"));
        } else {
            // The session keeps the language it has now, so the page is not read in another one.
            const QString language = sessionLanguage(current);
            session = (co_await PartnerBackend::login(user, password, language))
                          .with(QStringLiteral("Lingua"), language);
        }
        bool kept = true;
        if (!testSession && !fromStore)
            kept = co_await Login::keepPassword(password);
        password.fill(QChar(0));
        // Signed out meanwhile, or another session came: this one is not wanted any more.
        if (!app || !shell || !app->signedIn() || app->session().value(u"Sessao") != current.value(u"Sessao"))
            co_return;
        app->onSignedIn(session);
        shell->readPageAgain();
        if (!kept)
            app->notify(LoginTexts(sessionLanguage(session)).passwordNotSaved());
        if (self) {
            self->setBusy(false);
            emit self->done();
        }
        co_return;
    } catch (const std::exception &failure) {
        const bool notPartner = typeid(failure) == typeid(PartnerAccessDenied)
            || (typeid(failure) == typeid(FormatFailure)
                && static_cast<const FormatFailure &>(failure).message()
                    == PartnerBackend::notPartnerMessage());
        error = notPartner ? Error::Eligibility : Error::Failed;
    }
    password.fill(QChar(0));
    if (self) {
        self->setError(error);
        self->setBusy(false);
    }
}

void SignInAgain::biometricLogin()
{
    if (m_busy || !m_biometricAvailable)
        return;
    biometricSignIn();
}

QCoro::Task<> SignInAgain::biometricSignIn()
{
    QPointer<SignInAgain> self = this;
    setBusy(true);
    try {
        const auto result = co_await Biometrics::instance().authenticate(LoginTexts(language()).text(8));
        if (!self)
            co_return;
        setBusy(false);
        if (result == Biometrics::Result::Error)
            throw Failure(QStringLiteral("BIOMETRIC"));
        if (result != Biometrics::Result::Match)
            co_return; // cancelled or not recognised: nothing to say
        QString saved = co_await Login::savedPassword();
        if (!self || saved.isEmpty())
            co_return;
        m_password = std::move(saved);
        m_fromStore = true;
        go();
    } catch (const std::exception &) {
        if (self) {
            setBusy(false);
            setError(Error::Biometric);
        }
    }
}
