#include "app/login.h"

#include "app/app.h"
#include "app/config.h"
#include "core/failures.h"
#include "core/language_code.h"
#include "platform/app_version.h"
#include "platform/biometrics.h"
#include "platform/deployment_settings.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"
#include "service/api_endpoint.h"
#include "service/partner_backend.h"
#include "service/test_session.h"
#include "texts/client_texts.h"
#include "texts/login_texts.h"
#include "texts/partner_texts.h"
#include "texts/request_texts.h"

#include <QGuiApplication>
#include <QInputMethod>

#include <typeinfo>

namespace {

// Set while the saved password is an older one that the store would neither replace nor remove.
QString passwordRefusedKey()
{
    return QStringLiteral("passwordRefused");
}

// A sign-in refused because the account is not a partner: the service refused the partner session, or
// its check answered that the account is not a partner.
bool refusedAsNonPartner(const std::exception &failure)
{
    if (typeid(failure) == typeid(PartnerAccessDenied))
        return true;
    return typeid(failure) == typeid(FormatFailure)
        && static_cast<const FormatFailure &>(failure).message() == PartnerBackend::notPartnerMessage();
}

} // namespace

Login::Login(QObject *parent)
    : QObject(parent)
{
}

Login::~Login()
{
    if (m_verifying)
        Biometrics::instance().cancel();
}

void Login::setApp(App *app)
{
    if (m_app == app)
        return;
    if (m_app)
        disconnect(m_app, nullptr, this, nullptr);
    m_app = app;
    if (m_app)
        connect(m_app, &App::localeChanged, this, &Login::textsChanged);
    emit appChanged();
    emit textsChanged();
}

void Login::setUserName(const QString &text)
{
    if (m_userName == text)
        return;
    m_userName = text;
    emit userNameChanged();
}

void Login::setPassword(const QString &text)
{
    if (m_password == text)
        return;
    m_password = text;
    emit passwordChanged();
}

QString Login::languageTag() const
{
    return m_app ? m_app->localeTag() : QStringLiteral("pt-PT");
}

const std::array<const char16_t *, 11> &Login::textKeys()
{
    static_assert(LoginTexts::count == 11, "one key for each text of the login screen");
    static const std::array<const char16_t *, 11> keys {u"title",
                                                        u"subtitle",
                                                        u"userName",
                                                        u"password",
                                                        u"showPassword",
                                                        u"hidePassword",
                                                        u"signIn",
                                                        u"biometricSignIn",
                                                        u"biometricPrompt",
                                                        u"biometricUnavailable",
                                                        u"credentialsMissing"};
    return keys;
}

QVariantMap Login::texts() const
{
    const LoginTexts table(languageTag());
    QVariantMap out;
    for (std::size_t i = 0; i < textKeys().size(); ++i)
        out.insert(QString::fromUtf16(textKeys()[i]), table.text(int(i)));
    return out;
}

QString Login::testLabel() const
{
    return LoginTexts(languageTag()).test();
}

QString Login::eyeTooltip() const
{
    return LoginTexts(languageTag()).text(m_passwordHidden ? 4 : 5);
}

QString Login::settingsTooltip() const
{
    return ClientTexts(languageTag()).text(u"settings");
}

QString Login::cancelText() const
{
    return RequestTexts(languageTag()).text(u"cancel");
}

QString Login::errorText() const
{
    const QString tag = languageTag();
    switch (m_error) {
    case Error::None:
        return {};
    case Error::Missing:
        return LoginTexts(tag).text(10);
    case Error::Failed:
        return LoginTexts(tag).failed();
    case Error::Eligibility:
        return PartnerTexts(tag).text(u"eligibility");
    case Error::Biometric:
        return LoginTexts(tag).text(9);
    }
    return {};
}

QString Login::makerLine() const
{
    const QString label = DeploymentSettings::makerWebLabel();
    if (m_version.isEmpty())
        return label;
    return label + QStringLiteral(" · v") + m_version;
}

bool Login::shown() const
{
    return m_app && !m_app->signedIn() && m_app->loginIdentity() == m_identity;
}

void Login::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void Login::setError(Error error)
{
    if (m_error == error)
        return;
    m_error = error;
    emit textsChanged();
}

void Login::setVerifying(bool on)
{
    if (m_verifying == on)
        return;
    m_verifying = on;
    emit verifyingChanged();
}

void Login::togglePasswordHidden()
{
    m_passwordHidden = !m_passwordHidden;
    emit passwordHiddenChanged();
    emit textsChanged();
}

void Login::userNameSubmitted()
{
    emit passwordFocusRequested();
    // The on-screen keyboard, where there is one, stays up for the password.
    if (qGuiApp)
        QGuiApplication::inputMethod()->show();
}

void Login::startTest()
{
    if (m_app && !m_busy)
        m_app->startTest();
}

void Login::componentComplete()
{
    if (m_app)
        m_identity = m_app->loginIdentity();
    // Loading may sign in (a test start) and so replace this screen: never while it is being made.
    QMetaObject::invokeMethod(
        this, [this] { loadLogin(); }, Qt::QueuedConnection);
}

QCoro::Task<> Login::loadLogin()
{
    QPointer<Login> self = this;
    const QString version = AppVersion::instance().version();
    try {
        const auto user = co_await Preferences::instance().readText(QStringLiteral("user"));
        if (!self)
            co_return;
        setUserName(user.value_or(QString()));
    } catch (const std::exception &) {
        // an unreadable store leaves the field empty
    }
    if (!self)
        co_return;
    if (m_userName.isEmpty())
        emit userNameFocusRequested();

    std::optional<Config> config;
    try {
        config = co_await Config::load();
    } catch (const std::exception &) {
        // the sign-in reports an unusable stored address; biometrics stay off
    }
    if (!self || !shown())
        co_return;

    // The screen before this one ended a test start with an ordinary sign-in: this one makes it.
    if (const auto handed = m_app->takeHandedSignIn()) {
        setUserName(handed->first);
        setPassword(handed->second);
        m_version = version;
        emit makerLineChanged();
        go();
        co_return;
    }

    if (m_app->testStarted()) {
        const QString credentials = DeploymentSettings::testCredentials();
        setUserName(credentials);
        setPassword(credentials);
        m_version = version;
        emit makerLineChanged();
        go();
        co_return;
    }

    bool available = false;
    if (config && config->biometric)
        available = co_await biometricUsable();
    if (!self || !shown())
        co_return;
    m_biometricAvailable = available;
    emit biometricAvailableChanged();
    m_version = version;
    emit makerLineChanged();
    if (available && config->biometricAutomatic)
        biometricLogin();
}

QCoro::Task<bool> Login::biometricUsable()
{
    try {
        // Not while the saved password is an older one that the store would not remove.
        const bool refused
            = (co_await Preferences::instance().readBool(passwordRefusedKey())).value_or(false);
        Biometrics &check = Biometrics::instance();
        bool usable = !refused && co_await check.canCheck();
        if (!usable && !refused)
            usable = co_await check.deviceSupported();
        if (!usable)
            co_return false;
        const auto saved = co_await SecureStore::instance().readText(SecureStore::passwordKey);
        co_return saved && !saved->isEmpty();
    } catch (const std::exception &) {
        co_return false;
    }
}

QCoro::Task<QString> Login::savedPassword()
{
    try {
        if ((co_await Preferences::instance().readBool(passwordRefusedKey())).value_or(false))
            co_return QString();
        const auto saved = co_await SecureStore::instance().readText(SecureStore::passwordKey);
        co_return saved.value_or(QString());
    } catch (const std::exception &) {
        co_return QString();
    }
}

void Login::go()
{
    if (m_busy)
        return;
    signIn();
}

QCoro::Task<> Login::signIn()
{
    const QString user = m_userName.trimmed();
    const QString password = m_password;
    if (user.isEmpty() || password.isEmpty()) {
        setError(Error::Missing);
        co_return;
    }
    setBusy(true);
    setError(Error::None);

    // The screen may be replaced (and deleted) while this runs: after every wait only `app` and the
    // locals are used, and the screen itself only when `self` is still there.
    QPointer<Login> self = this;
    QPointer<App> app = m_app;
    const bool testStarted = app && app->testStarted();
    try {
        const QString credentials = DeploymentSettings::testCredentials();
        // The user name is compared without regard to letter case, the password exactly.
        const bool test = user.compare(credentials, Qt::CaseInsensitive) == 0 && password == credentials;
        if (test && !testStarted) {
            if (app)
                app->startTest(); // this screen is replaced; the new one signs in
            co_return;
        }
        if (!test && testStarted) {
            // A failed test start is over: a fresh screen with the stored address makes this sign-in.
            if (app)
                app->leaveTest(user, password);
            co_return;
        }
        if (!test)
            TestMode::set(false);
        const Config config = co_await Config::load();
        if (test) {
            const SessionMap session = co_await TestAccess::open(config.language);
            if (app)
                app->onSignedIn(session);
        } else {
            const QString language = languageCode(config.language);
            const SessionMap session = co_await PartnerBackend::login(user, password, language);
            co_await Preferences::instance().writeText(QStringLiteral("user"), user);
            bool passwordKept = true;
            if (!testStarted)
                passwordKept = co_await keepPassword(password);
            if (app) {
                app->onSignedIn(session.with(QStringLiteral("Lingua"), language));
                if (!passwordKept)
                    app->notify(LoginTexts(language).passwordNotSaved());
            }
        }
    } catch (const std::exception &failure) {
        if (self && self->shown())
            self->setError(refusedAsNonPartner(failure) ? Error::Eligibility : Error::Failed);
    }
    if (self && self->shown())
        self->setBusy(false);
}

// Without any credential store on this desktop the password is simply not kept, and biometric sign-in
// stays unavailable (there is nothing to tell). A store that is there but cannot take it (its prompt to
// create or unlock a keyring dismissed, or unable to show one, or refusing the write) does not stop the
// sign-in either, since the credentials were right. Then no password may stay behind for a biometric
// sign-in to send in place of this one: the older saved password is removed and biometric sign-in is
// switched off; should the store refuse the removal too, the preferences remember that the saved password
// is not this account's, and biometric sign-in is not offered until a password is saved again. False in
// that case: the partner is told.
QCoro::Task<bool> Login::keepPassword(QString password)
{
    Preferences &store = Preferences::instance();
    try {
        co_await SecureStore::instance().writeText(SecureStore::passwordKey, password);
        if ((co_await store.readBool(passwordRefusedKey())).value_or(false))
            co_await store.remove(passwordRefusedKey());
        co_return true;
    } catch (const Failure &) {
    }
    co_await store.writeBool(QStringLiteral("biometric"), false);
    co_await store.writeBool(QStringLiteral("biometricAutomatic"), false);
    bool removed = true;
    try {
        co_await SecureStore::instance().remove(SecureStore::passwordKey);
    } catch (const Failure &) {
        removed = false;
    }
    if (!removed)
        co_await store.writeBool(passwordRefusedKey(), true);
    co_return false;
}

void Login::biometricLogin()
{
    if (m_busy || m_verifying)
        return;
    biometricSignIn();
}

void Login::cancelBiometric()
{
    if (m_verifying)
        Biometrics::instance().cancel();
}

QCoro::Task<> Login::biometricSignIn()
{
    QPointer<Login> self = this;
    setVerifying(true);
    try {
        const auto result = co_await Biometrics::instance().authenticate(LoginTexts(languageTag()).text(8));
        if (!self)
            co_return;
        setVerifying(false);
        if (result == Biometrics::Result::Error)
            throw Failure(QStringLiteral("BIOMETRIC"));
        if (result != Biometrics::Result::Match)
            co_return; // cancelled or not recognised: nothing to say
        const auto saved = co_await SecureStore::instance().readText(SecureStore::passwordKey);
        if (!self || !saved || saved->isEmpty())
            co_return;
        if (!shown())
            co_return;
        setPassword(*saved);
        go();
    } catch (const std::exception &) {
        if (self) {
            setVerifying(false);
            if (shown())
                setError(Error::Biometric);
        }
    }
}
