#include "app/app.h"

#include "app/config.h"
#include "core/language_code.h"
#include "core/session.h"
#include "platform/deployment_settings.h"
#include "service/api_endpoint.h"
#include "texts/request_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace {

// The locales the interface offers, in the order the toolkit resolves them.
const QStringList supportedLocales
    = {QStringLiteral("pt_PT"), QStringLiteral("en_GB"), QStringLiteral("es_ES"), QStringLiteral("gl_ES"),
       QStringLiteral("ca_ES"), QStringLiteral("eu_ES"), QStringLiteral("fr_FR"), QStringLiteral("de_DE"),
       QStringLiteral("it_IT"), QStringLiteral("nl_NL"), QStringLiteral("ga_IE"), QStringLiteral("sv_SE"),
       QStringLiteral("da_DK"), QStringLiteral("fi_FI"), QStringLiteral("nb_NO")};

// The supported locale for a wanted one: the same locale, else the first of its language (en-US gives
// en-GB, pt-BR gives pt-PT), else Portuguese of Portugal.
QLocale supportedLocale(const QLocale &wanted)
{
    if (supportedLocales.contains(wanted.name()))
        return wanted;
    for (const QString &name : supportedLocales) {
        const QLocale candidate(name);
        if (candidate.language() == wanted.language())
            return candidate;
    }
    return QLocale(QStringLiteral("pt_PT"));
}

} // namespace

App::App(QObject *parent)
    : QObject(parent)
{
    m_localeTag = localeTag();
    QLocale::setDefault(locale());
    m_endpointConnection
        = connect(&ApiEndpoint::instance(), &ApiEndpoint::currentChanged, this, &App::endpointChanged);
    loadSettings();
}

App::~App()
{
    disconnect(m_endpointConnection);
}

QCoro::Task<> App::loadSettings()
{
    QPointer<App> self = this;
    Config config;
    try {
        config = co_await Config::load();
    } catch (const std::exception &) {
        co_return; // the stored settings stay unusable until the user saves new ones
    }
    if (!self || m_session || m_languageChosen)
        co_return;
    if (m_languageTag != config.language) {
        m_languageTag = config.language;
        emit languageTagChanged();
        updateLocale();
    }
}

QString App::bannerText() const
{
    if (m_session && m_session->value(u"Test") == u"1")
        return QStringLiteral("TEST · x");
    return {};
}

QString App::loginIdentity() const
{
    return ApiEndpoint::current().toString() + u':' + QString::number(m_testAttempts);
}

QLocale App::locale() const
{
    return supportedLocale(RequestTexts(m_session ? sessionLanguage(*m_session) : m_languageTag).locale());
}

QString App::localeTag() const
{
    return locale().name().replace(u'_', u'-');
}

QString App::localeName() const
{
    return locale().name();
}

void App::updateLocale()
{
    const QString tag = localeTag();
    if (tag == m_localeTag)
        return;
    m_localeTag = tag;
    QLocale::setDefault(locale());
    // The catalogue of the old language goes in any case: a language Qt has no texts for shows Qt's
    // English rather than the previous language's.
    m_qtTexts.reset();
    auto qtTexts = std::make_unique<QTranslator>();
    if (qtTexts->load(locale(), QStringLiteral("qt"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qtTexts.get());
        m_qtTexts = std::move(qtTexts);
    }
    emit localeChanged();
}

void App::setSession(std::optional<SessionMap> session)
{
    const bool wasSignedIn = m_session.has_value();
    m_session = std::move(session);
    emit sessionChanged();
    if (wasSignedIn != m_session.has_value())
        emit loginIdentityChanged(); // a login screen comes or goes
    updateLocale();
}

void App::onSignedIn(const SessionMap &session)
{
    m_handedSignIn.reset();
    m_testAttempts = 0;
    setSession(session);
}

void App::changeLanguage(const QString &tag)
{
    m_languageTag = tag;
    m_languageChosen = true;
    emit languageTagChanged();
    if (m_session)
        setSession(m_session->with(QStringLiteral("Lingua"), languageCode(tag)));
    else
        updateLocale();
}

void App::startTest()
{
    m_handedSignIn.reset();
    TestMode::set(true);
    // The endpoint change and the new counter make one new login screen, not two.
    m_holdIdentity = true;
    ApiEndpoint::setCurrent(ApiEndpoint::testAddress());
    m_holdIdentity = false;
    if (m_session)
        setSession(std::nullopt);
    ++m_testAttempts;
    emit loginIdentityChanged();
}

void App::notify(const QString &text)
{
    if (!text.isEmpty())
        emit notified(text);
}

void App::logout()
{
    TestMode::set(false);
    setSession(std::nullopt);
    restoreEndpoint();
}

QCoro::Task<> App::restoreEndpoint()
{
    try {
        co_await Config::load(); // puts the stored address back as the current one
    } catch (const std::exception &) {
        // an unusable stored address keeps the current one; the login screen reports the sign-in
    }
}

void App::leaveTest(const QString &userName, const QString &password)
{
    TestMode::set(false);
    m_handedSignIn = std::pair(userName, password);
    leavingTest();
}

QCoro::Task<> App::leavingTest()
{
    QPointer<App> self = this;
    // The address and the counter change together: one new login screen, made once both are back.
    m_holdIdentity = true;
    try {
        co_await Config::load(); // puts the stored address back as the current one
    } catch (const std::exception &) {
        // an unusable stored address: the new screen's sign-in reports it
    }
    if (!self)
        co_return;
    m_holdIdentity = false;
    m_testAttempts = 0;
    emit loginIdentityChanged();
}

std::optional<std::pair<QString, QString>> App::takeHandedSignIn()
{
    return std::exchange(m_handedSignIn, std::nullopt);
}

void App::endpointChanged()
{
    if (m_holdIdentity)
        return;
    if (m_session) {
        setSession(std::nullopt);
        return;
    }
    emit loginIdentityChanged();
}
