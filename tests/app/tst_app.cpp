// The root state, the partner shell's menu rules and the settings screen's switches and stores, without
// a window.

#include "app/app.h"
#include "app/login.h"
#include "app/partner_shell.h"
#include "app/settings.h"
#include "memory_secure_store.h"
#include "outcome.h"
#include "platform/biometrics.h"
#include "platform/deployment_settings.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"
#include "scripted_server.h"
#include "service/api_endpoint.h"
#include "service/test_session.h"
#include "texts/client_settings_texts.h"
#include "texts/login_texts.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

template<typename T> T wait(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

SessionMap partnerSession(const QString &level, const QString &lingua = QStringLiteral("PT"))
{
    return SessionMap {{QStringLiteral("Sessao"), QStringLiteral("8c1e2a4b-9d3f-4e5a-8b7c-6d5e4f3a2b1c")},
                       {QStringLiteral("Level"), level},
                       {QStringLiteral("Lingua"), lingua},
                       {QStringLiteral("Partner"), QStringLiteral("1")}};
}

// A fingerprint reader that is there and never asked to verify in these tests.
class ReadyBiometrics : public Biometrics
{
public:
    QCoro::Task<bool> canCheck() override { co_return true; }
    QCoro::Task<bool> deviceSupported() override { co_return true; }
    QCoro::Task<Result> authenticate(const QString &) override { co_return Result::Cancelled; }
    void cancel() override { }
};

QStringList identities(const QVariantList &menu)
{
    QStringList out;
    for (const QVariant &v : menu)
        out.append(v.toMap().value(QStringLiteral("identity")).toString());
    return out;
}

} // namespace

class AppTests : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void locale_data();
    void locale();
    void changeLanguageCopiesTheSession();
    void qtTextsFollowTheLanguage();
    void endpointChangeSignsOut();
    void testStartAndSignOut();

    void menu_data();
    void menu();
    void financePagesNeedLevel7();
    void pages_data();
    void pages();
    void choose();

    void biometricOffTurnsAutomaticOff();
    void screenTextsByKey();
    void embeddedPictures();
    void pickedLanguageIsStoredAtOnce();
    void saveStoresTheSwitches();

    void signInWhateverTheCredentialStore_data();
    void signInWhateverTheCredentialStore();

    void testAddressWrittenDifferently_data();
    void testAddressWrittenDifferently();
    void testCredentialsInAnyCase_data();
    void testCredentialsInAnyCase();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<SettingsPreferences> m_prefs;
};

void AppTests::init()
{
    QFile::remove(m_dir.filePath(QStringLiteral("prefs.ini")));
    m_prefs = std::make_unique<SettingsPreferences>(m_dir.filePath(QStringLiteral("prefs.ini")));
    Preferences::setInstance(m_prefs.get());
    TestMode::set(false);
    ApiEndpoint::setCurrent(QUrl(DeploymentSettings::productionAddress()));
}

void AppTests::cleanup()
{
    Preferences::setInstance(nullptr);
    SecureStore::setInstance(nullptr);
    TestMode::set(false);
}

void AppTests::locale_data()
{
    QTest::addColumn<QString>("storedLanguage");
    QTest::addColumn<QString>("lingua"); // empty: signed out
    QTest::addColumn<QString>("expected");
    QTest::newRow("first start") << QString() << QString() << "pt_PT";
    QTest::newRow("stored German") << "de-DE" << QString() << "de_DE";
    QTest::newRow("session GB") << "de-DE"
                                << "GB"
                                << "en_GB";
    QTest::newRow("session US resolves to GB") << ""
                                               << "US"
                                               << "en_GB";
    QTest::newRow("session en-US") << ""
                                   << "en-US"
                                   << "en_GB";
    QTest::newRow("session BR resolves to PT") << ""
                                               << "BR"
                                               << "pt_PT";
    QTest::newRow("session unknown code") << ""
                                          << "ZZ"
                                          << "pt_PT";
    QTest::newRow("test session tag") << ""
                                      << "nb-NO"
                                      << "nb_NO";
}

void AppTests::locale()
{
    QFETCH(QString, storedLanguage);
    QFETCH(QString, lingua);
    QFETCH(QString, expected);
    if (!storedLanguage.isEmpty())
        wait(Preferences::instance().writeText(QStringLiteral("lang"), storedLanguage));
    App app;
    QTRY_COMPARE(app.languageTag(), storedLanguage.isEmpty() ? QStringLiteral("pt-PT") : storedLanguage);
    if (!lingua.isEmpty())
        app.onSignedIn(partnerSession(QStringLiteral("7"), lingua));
    QCOMPARE(app.localeName(), expected);
    QCOMPARE(QLocale().name(), expected); // the default locale follows
}

void AppTests::changeLanguageCopiesTheSession()
{
    App app;
    app.onSignedIn(partnerSession(QStringLiteral("7")));
    QSignalSpy sessions(&app, &App::sessionChanged);
    app.changeLanguage(QStringLiteral("en-GB"));
    QCOMPARE(sessions.count(), 1);
    QCOMPARE(app.session().value(u"Lingua"), QStringLiteral("GB"));
    QCOMPARE(app.session().keys(), partnerSession(QStringLiteral("7")).keys()); // same place, same keys
    QCOMPARE(app.languageTag(), QStringLiteral("en-GB"));
    QVERIFY(app.languageChosen());
    QCOMPARE(app.localeTag(), QStringLiteral("en-GB"));
}

// Qt's own texts (here a dialog's standard Cancel) come in the language of the session's locale, and a
// language Qt has no catalogue for shows Qt's English rather than the language before it.
void AppTests::qtTextsFollowTheLanguage()
{
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    wait(Preferences::instance().writeText(QStringLiteral("lang"), QStringLiteral("de-DE")));
    App app;
    QTRY_COMPARE(app.languageTag(), QStringLiteral("de-DE"));
    QCOMPARE(cancel(), QStringLiteral("Abbrechen"));
    app.onSignedIn(partnerSession(QStringLiteral("7"), QStringLiteral("FR")));
    QCOMPARE(cancel(), QStringLiteral("Annuler"));
    app.changeLanguage(QStringLiteral("fi-FI"));
    QCOMPARE(cancel(), QStringLiteral("Peru"));
    app.changeLanguage(QStringLiteral("eu-ES"));
    QCOMPARE(cancel(), QStringLiteral("Cancel"));
}

void AppTests::endpointChangeSignsOut()
{
    App app;
    app.onSignedIn(partnerSession(QStringLiteral("7")));
    ApiEndpoint::setCurrent(QUrl(DeploymentSettings::productionAddress())); // the same address
    QVERIFY(app.signedIn());
    QSignalSpy identity(&app, &App::loginIdentityChanged);
    ApiEndpoint::setCurrent(QUrl(QStringLiteral("https://elsewhere.example/service.asmx")));
    QVERIFY(!app.signedIn());
    QCOMPARE(identity.count(), 1);
    QCOMPARE(app.loginIdentity(), QStringLiteral("https://elsewhere.example/service.asmx:0"));
}

void AppTests::testStartAndSignOut()
{
    App app;
    QSignalSpy identity(&app, &App::loginIdentityChanged);
    app.startTest();
    QCOMPARE(identity.count(), 1); // one new login screen, not one per change
    QVERIFY(TestMode::isSet());
    QCOMPARE(ApiEndpoint::current(), QUrl(DeploymentSettings::testAddress()));
    QCOMPARE(app.loginIdentity(), DeploymentSettings::testAddress() + QStringLiteral(":1"));
    QVERIFY(app.testStarted());
    app.startTest();
    QCOMPARE(app.loginIdentity(), DeploymentSettings::testAddress() + QStringLiteral(":2"));

    SessionMap test = partnerSession(QStringLiteral("7"), QStringLiteral("pt-PT"));
    test.insert(QStringLiteral("Test"), QStringLiteral("1"));
    app.onSignedIn(test);
    QCOMPARE(app.testAttempts(), 0);
    QCOMPARE(app.bannerText(), QStringLiteral("TEST · x"));

    app.logout();
    QVERIFY(!app.signedIn());
    QVERIFY(!TestMode::isSet());
    QTRY_COMPARE(ApiEndpoint::current(), QUrl(DeploymentSettings::productionAddress()));
    QCOMPARE(app.bannerText(), QString());
    QCOMPARE(app.loginIdentity(), DeploymentSettings::productionAddress() + QStringLiteral(":0"));
}

void AppTests::menu_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<QStringList>("expected");
    const QStringList main = {"partner-heading-main", "partner-menu-0", "partner-menu-4",  "partner-menu-1",
                              "partner-menu-2",       "partner-menu-3", "partner-menu-10", "partner-menu-5"};
    const QStringList configuration
        = {"partner-heading-configuration", "partner-menu-6", "partner-menu-9", "partner-menu-logout"};
    QTest::newRow("level 7") << "7"
                             << main
            + QStringList {"partner-heading-billing", "partner-menu-7", "partner-menu-8"} + configuration;
    QTest::newRow("level 5") << "5" << main + configuration;
    QTest::newRow("level 70") << "70" << main + configuration;
    QTest::newRow("no level") << "" << main + configuration;
}

void AppTests::menu()
{
    QFETCH(QString, level);
    QFETCH(QStringList, expected);
    App app;
    SessionMap session = partnerSession(level, QStringLiteral("GB"));
    if (level.isEmpty())
        session.remove(u"Level");
    app.onSignedIn(session);
    PartnerShell shell;
    shell.setApp(&app);
    QCOMPARE(identities(shell.menu()), expected);
    QCOMPARE(shell.menu().constFirst().toMap().value(QStringLiteral("text")).toString(),
             QStringLiteral("MAIN"));
    QCOMPARE(shell.title(), QStringLiteral("Home"));
}

void AppTests::financePagesNeedLevel7()
{
    App app;
    app.onSignedIn(partnerSession(QStringLiteral("7")));
    PartnerShell shell;
    shell.setApp(&app);
    shell.open(8);
    QCOMPARE(shell.page(), 8);
    QCOMPARE(shell.pageIdentity(), QStringLiteral("partner-finance-8"));
    QCOMPARE(shell.title(), QStringLiteral("Documentos em dívida"));
    // A session without the right (the same shell, rebuilt with a new map) lands on the home page.
    app.onSignedIn(partnerSession(QStringLiteral("5")));
    QCOMPARE(shell.page(), 0);
    shell.open(7);
    QCOMPARE(shell.page(), 0);
    shell.open(3);
    QVERIFY(!shell.topBar());
}

void AppTests::pages_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("view"); // empty: the number opens no page
    QTest::addColumn<QVariantMap>("setup");
    QTest::addColumn<QString>("identity");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("topBar");
    auto mode = [](const char *m) { return QVariantMap {{QStringLiteral("mode"), QString::fromLatin1(m)}}; };
    auto drafts = [](bool d) { return QVariantMap {{QStringLiteral("drafts"), d}}; };
    auto debt = [](bool d) { return QVariantMap {{QStringLiteral("debt"), d}}; };
    QTest::newRow("0 home") << 0 << "dashboard/PartnerDashboardView.qml" << QVariantMap() << "partner-page-0"
                            << "Home" << true;
    QTest::newRow("1 assigned") << 1 << "requests/PartnerListView.qml" << mode("pedidos") << "partner-list-1"
                                << "Assigned freight" << true;
    QTest::newRow("2 new") << 2 << "requests/PartnerRequestFormView.qml" << QVariantMap() << "partner-new"
                           << "Request freight" << true;
    QTest::newRow("3 drafts") << 3 << "requests/PartnerRequestsPageView.qml" << drafts(true)
                              << "partner-page-3"
                              << "Search drafts" << false;
    QTest::newRow("4 scheduled") << 4 << "requests/PartnerListView.qml" << mode("agendados")
                                 << "partner-list-4"
                                 << "Agenda" << true;
    QTest::newRow("5 history") << 5 << "dashboard/PartnerConfirmedHistoryPageView.qml" << QVariantMap()
                               << "partner-page-5"
                               << "History" << true;
    QTest::newRow("7 statement") << 7 << "finance/FinanceView.qml" << debt(false) << "partner-finance-7"
                                 << "Current account" << true;
    QTest::newRow("8 debt") << 8 << "finance/FinanceView.qml" << debt(true) << "partner-finance-8"
                            << "Outstanding documents" << true;
    QTest::newRow("10 confirmed") << 10 << "requests/PartnerRequestsPageView.qml" << drafts(false)
                                  << "partner-page-10"
                                  << "Confirmed requests" << true;
    // Settings and help open on top of the page; other numbers are no page at all.
    QTest::newRow("6 settings") << 6 << "" << QVariantMap() << ""
                                << "Settings" << true;
    QTest::newRow("9 help") << 9 << "" << QVariantMap() << ""
                            << "How to use" << true;
    QTest::newRow("-1") << -1 << "" << QVariantMap() << ""
                        << "" << true;
    QTest::newRow("11") << 11 << "" << QVariantMap() << ""
                        << "" << true;
}

void AppTests::pages()
{
    QFETCH(int, number);
    QFETCH(QString, view);
    QFETCH(QVariantMap, setup);
    QFETCH(QString, identity);
    QFETCH(QString, title);
    QFETCH(bool, topBar);
    App app;
    app.onSignedIn(partnerSession(QStringLiteral("7"), QStringLiteral("GB")));
    PartnerShell shell;
    shell.setApp(&app);
    QCOMPARE(shell.titleOf(number), title);
    QCOMPARE(PartnerShell::pageSetupOf(number), setup);
    QCOMPARE(PartnerShell::pageSourceOf(number), view.isEmpty() ? QUrl() : PartnerShell::viewUrl(view));
    shell.open(2); // a page that is none of the rows' own
    shell.open(number);
    if (view.isEmpty()) {
        QCOMPARE(shell.page(), 2);
        return;
    }
    QCOMPARE(shell.page(), number);
    QCOMPARE(shell.pageIdentity(), identity);
    QCOMPARE(shell.title(), title);
    QCOMPARE(shell.topBar(), topBar);
    QCOMPARE(shell.pageSource(), PartnerShell::viewUrl(view));
}

void AppTests::choose()
{
    App app;
    app.onSignedIn(partnerSession(QStringLiteral("7")));
    PartnerShell shell;
    shell.setApp(&app);
    shell.setWidth(PartnerShell::wideWidth);
    QSignalSpy drawer(&shell, &PartnerShell::drawerCloseRequested);
    QSignalSpy pushes(&shell, &PartnerShell::pushRequested);
    auto pushed = [&](int i) { return pushes.at(i).at(0).toUrl().toString(); };
    auto given = [&](int i) { return pushes.at(i).at(1).toMap(); };

    shell.choose(4);
    QCOMPARE(shell.page(), 4);
    QCOMPARE(drawer.count(), 0);

    shell.setWidth(PartnerShell::wideWidth - 1);
    QVERIFY(!shell.wide());
    shell.choose(6);
    QCOMPARE(pushes.count(), 1);
    QCOMPARE(pushed(0), QStringLiteral("qrc:/Balimor/app/SettingsView.qml"));
    QCOMPARE(given(0).value(QStringLiteral("withSession")).toBool(), true); // with the session: profile entry
    QCOMPARE(given(0).value(QStringLiteral("language")).toString(), QStringLiteral("PT"));
    shell.choose(9);
    QCOMPARE(pushes.count(), 2);
    QCOMPARE(pushed(1), QStringLiteral("qrc:/Balimor/help/HelpView.qml"));
    QCOMPARE(given(1).value(QStringLiteral("labels")).toMap().value(QStringLiteral("request")).toString(),
             QStringLiteral("Pedir frete"));
    QCOMPARE(drawer.count(), 2);
    QCOMPARE(shell.page(), 4); // settings and help open on top

    // The gear: without the session, but on the session's language, whatever is stored.
    app.changeLanguage(QStringLiteral("fi-FI"));
    shell.openSettingsFromTopBar();
    QCOMPARE(given(2).value(QStringLiteral("withSession")).toBool(), false);
    QCOMPARE(given(2).value(QStringLiteral("language")).toString(), QStringLiteral("FI"));

    // A drawer left open on a narrow window closes when the window becomes wide.
    const int closes = drawer.count();
    shell.setWidth(PartnerShell::wideWidth + 100);
    QCOMPARE(drawer.count(), closes + 1);
    shell.setWidth(PartnerShell::wideWidth + 200); // already wide: nothing more
    QCOMPARE(drawer.count(), closes + 1);
}

void AppTests::biometricOffTurnsAutomaticOff()
{
    Settings screen;
    screen.setBiometricAutomatic(true);
    QVERIFY(screen.biometricAutomatic());
    screen.setBiometric(false);
    QVERIFY(!screen.biometricAutomatic());
    screen.setBiometricAutomatic(true); // not while biometric is off
    QVERIFY(!screen.biometricAutomatic());
}

// The login and settings views read their texts by key: every key stands for the text of the table at the
// place the screen shows it, in the language of the screen, and follows a change of language.
void AppTests::screenTextsByKey()
{
    const auto check = [](const QVariantMap &texts, const auto &keys, const auto &table, int size) {
        QCOMPARE(texts.size(), size);
        for (int i = 0; i < size; ++i) {
            const QString key = QString::fromUtf16(keys[std::size_t(i)]);
            QVERIFY2(texts.contains(key), qPrintable(key));
            QCOMPARE(texts.value(key).toString(), table.text(i));
        }
    };
    // Where the views show them.
    const QList<std::pair<const char *, int>> loginShown {{"subtitle", 1}, {"userName", 2}, {"password", 3},
                                                          {"signIn", 6}, {"biometricSignIn", 7},
                                                          {"biometricPrompt", 8}};
    const QList<std::pair<const char *, int>> settingsShown {
        {"save", 0}, {"language", 1}, {"biometric", 2}, {"biometricHint", 3}, {"biometricAutomatic", 4},
        {"biometricAutomaticHint", 5}, {"updates", 6}, {"updatesHint", 7}};

    App app;
    Login login;
    login.setApp(&app);
    QSignalSpy loginChanged(&login, &Login::textsChanged);
    for (const QString &tag : {QStringLiteral("en-GB"), QStringLiteral("de-DE")}) {
        app.changeLanguage(tag);
        QCOMPARE(app.localeTag(), tag);
        QVERIFY(!loginChanged.isEmpty());
        loginChanged.clear();
        const QVariantMap texts = login.texts();
        check(texts, Login::textKeys(), LoginTexts(tag), int(LoginTexts::count));
        if (QTest::currentTestFailed())
            return;
        for (const auto &[key, index] : loginShown)
            QCOMPARE(texts.value(QString::fromLatin1(key)).toString(), LoginTexts(tag)[index]);
    }

    Settings screen;
    screen.setApp(&app);
    screen.setLanguage(QStringLiteral("FR"));
    screen.componentComplete();
    QTRY_COMPARE(screen.languageTag(), QStringLiteral("fr-FR"));
    QSignalSpy settingsChanged(&screen, &Settings::languageTagChanged);
    for (const QString &tag : {QStringLiteral("fr-FR"), QStringLiteral("it-IT")}) {
        if (screen.languageTag() != tag) {
            screen.pickLanguage(int(screen.languageTags().indexOf(tag)));
            QCOMPARE(settingsChanged.count(), 1);
        }
        const QVariantMap texts = screen.texts();
        check(texts, Settings::textKeys(), ClientSettingsTexts(tag), int(ClientSettingsTexts::size));
        if (QTest::currentTestFailed())
            return;
        for (const auto &[key, index] : settingsShown)
            QCOMPARE(texts.value(QString::fromLatin1(key)).toString(), ClientSettingsTexts(tag)[index]);
    }
    // The two languages read differently: the keys did not fall back to one language.
    QVERIFY(ClientSettingsTexts(QStringLiteral("fr-FR"))[0] != ClientSettingsTexts(QStringLiteral("it-IT"))[0]);
}

void AppTests::pickedLanguageIsStoredAtOnce()
{
    App app;
    Settings screen;
    screen.setApp(&app);
    screen.componentComplete();
    QTRY_COMPARE(screen.languageTag(), QStringLiteral("pt-PT"));
    screen.pickLanguage(screen.languageTags().indexOf(QStringLiteral("fi-FI")));
    QCOMPARE(screen.languageTag(), QStringLiteral("fi-FI"));
    QCOMPARE(app.languageTag(), QStringLiteral("fi-FI"));
    QTRY_COMPARE(wait(Preferences::instance().readText(QStringLiteral("lang"))),
                 std::optional(QStringLiteral("fi-FI")));
    // Nothing else is written without Save.
    QVERIFY(!wait(Preferences::instance().readBool(QStringLiteral("biometric"))).has_value());
}

void AppTests::saveStoresTheSwitches()
{
    wait(Preferences::instance().writeBool(QStringLiteral("biometricAutomatic"), true));
    App app;
    Settings screen;
    screen.setApp(&app);
    screen.setLanguage(QStringLiteral("GB")); // opened from a session in English
    screen.componentComplete();
    QCOMPARE(screen.languageTag(), QStringLiteral("en-GB"));
    QTRY_VERIFY(screen.biometricAutomatic());
    screen.setUpdates(false);
    QSignalSpy closed(&screen, &Settings::closeRequested);
    screen.save();
    QTRY_COMPARE(closed.count(), 1);
    auto &prefs = Preferences::instance();
    QCOMPARE(wait(prefs.readBool(QStringLiteral("updates"))), std::optional(false));
    QCOMPARE(wait(prefs.readBool(QStringLiteral("biometric"))), std::optional(true));
    QCOMPARE(wait(prefs.readBool(QStringLiteral("biometricAutomatic"))), std::optional(true));
    QCOMPARE(wait(prefs.readText(QStringLiteral("lang"))), std::optional(QStringLiteral("en-GB")));
    QCOMPARE(wait(prefs.readText(QStringLiteral("api"))),
             std::optional(DeploymentSettings::productionAddress()));
}

void AppTests::signInWhateverTheCredentialStore_data()
{
    QTest::addColumn<int>("write");
    QTest::addColumn<bool>("refuseRemove");
    QTest::addColumn<QString>("storedAfter"); // the saved password after the sign-in ("" for none)
    QTest::addColumn<bool>("told");
    QTest::newRow("stored") << int(MemorySecureStore::Write::Stored) << false << "right password" << false;
    // No store: nothing can be kept, nothing is there to remove (the older text stands for nothing here).
    QTest::newRow("no credential store")
        << int(MemorySecureStore::Write::NoStore) << false << "older password" << false;
    QTest::newRow("store fails the write") << int(MemorySecureStore::Write::Fails) << false << "" << true;
    QTest::newRow("store fails the write and the removal")
        << int(MemorySecureStore::Write::Fails) << true << "older password" << true;
}

// The credentials are right, so the sign-in completes whatever the store does with the password. When a
// store is there but cannot keep the new password, an older one it holds must never be sent by a
// biometric sign-in: it is removed, the switches go off, and even with the switch turned on again the next
// login screen offers no biometric sign-in until a password is saved again.
void AppTests::signInWhateverTheCredentialStore()
{
    QFETCH(int, write);
    QFETCH(bool, refuseRemove);
    QFETCH(QString, storedAfter);
    QFETCH(bool, told);
    const QString session = QStringLiteral("4f1c2a9e-0b7d-4c1e-9a3f-2d5e6b7c8d90");
    ScriptedServer server;
    const auto answerSignIn = [&] {
        server.enqueue(ScriptedReply::soap(
            QStringLiteral(
                "<MobResponse><MobResult><Session>%1</Session><Entity>12</Entity><Enterprise>x</Enterprise>"
                "<level>7</level><Error>0</Error></MobResult></MobResponse>")
                .arg(session)));
        server.enqueue(ScriptedReply::soap(QStringLiteral("<R><Partner>1</Partner><Error>0</Error></R>")));
    };
    answerSignIn();
    wait(Preferences::instance().writeText(QStringLiteral("api"), server.url().toString()));
    wait(Preferences::instance().writeBool(QStringLiteral("biometricAutomatic"), true));
    MemorySecureStore store;
    store.write = MemorySecureStore::Write(write);
    store.refuseRemove = refuseRemove;
    store.items.insert(SecureStore::passwordKey, QStringLiteral("older password"));
    SecureStore::setInstance(&store);
    ReadyBiometrics reader;
    Biometrics::setInstance(&reader);
    const auto restore = qScopeGuard([] {
        SecureStore::setInstance(nullptr);
        Biometrics::setInstance(nullptr);
    });

    App app;
    QSignalSpy notified(&app, &App::notified);
    {
        Login login;
        login.setApp(&app);
        login.setUserName(QStringLiteral(" ana@example.test "));
        login.setPassword(QStringLiteral("right password"));
        login.go();
        QTRY_VERIFY(app.signedIn());
    }
    QCOMPARE(app.session().value(u"Sessao"), session);
    QCOMPARE(store.items.value(SecureStore::passwordKey), storedAfter);
    auto &prefs = Preferences::instance();
    QCOMPARE(wait(prefs.readText(QStringLiteral("user"))), std::optional(QStringLiteral("ana@example.test")));
    QCOMPARE(wait(prefs.readBool(QStringLiteral("biometric"))).value_or(true), !told);
    QCOMPARE(wait(prefs.readBool(QStringLiteral("biometricAutomatic"))).value_or(true), !told);
    // Only a store that is there and failed is worth a word; the partner signed in in Portuguese.
    if (told)
        QCOMPARE(notified.value(0).value(0).toString(),
                 QStringLiteral("A senha não foi guardada: nenhuma senha fica guardada para entrar com "
                                "biometria."));
    else
        QCOMPARE(notified.count(), 0);

    // The partner turns biometric sign-in on again and signs out: the login screen offers it only when
    // the store holds this sign-in's password.
    wait(prefs.writeBool(QStringLiteral("biometric"), true));
    wait(prefs.writeBool(QStringLiteral("biometricAutomatic"), false));
    app.logout();
    if (write != int(MemorySecureStore::Write::NoStore)) {
        Login next;
        QSignalSpy loaded(&next, &Login::biometricAvailableChanged);
        next.setApp(&app);
        next.componentComplete();
        QTRY_COMPARE(loaded.count(), 1);
        QCOMPARE(next.biometricAvailable(), !told);
    }

    // Once the store keeps a password again, biometric sign-in is offered again.
    if (!told)
        return;
    store.write = MemorySecureStore::Write::Stored;
    store.refuseRemove = false;
    answerSignIn();
    {
        Login login;
        login.setApp(&app);
        login.setUserName(QStringLiteral("ana@example.test"));
        login.setPassword(QStringLiteral("new password"));
        login.go();
        QTRY_VERIFY(app.signedIn());
    }
    wait(prefs.writeBool(QStringLiteral("biometric"), true));
    app.logout();
    Login again;
    QSignalSpy loaded(&again, &Login::biometricAvailableChanged);
    again.setApp(&app);
    again.componentComplete();
    QTRY_COMPARE(loaded.count(), 1);
    QVERIFY(again.biometricAvailable());
}

void AppTests::testAddressWrittenDifferently_data()
{
    QTest::addColumn<QString>("spelling"); // %1: the port
    QTest::newRow("as the address is normalised") << "http://127.0.0.1:%1/test/service.asmx";
    QTest::newRow("scheme in capitals") << "HTTP://127.0.0.1:%1/test/service.asmx";
    QTest::newRow("scheme in mixed case") << "Http://127.0.0.1:%1/test/service.asmx";
}

// The test address is a deployment setting: however it is spelt, a test start reaches the test service.
void AppTests::testAddressWrittenDifferently()
{
    QFETCH(QString, spelling);
    ScriptedServer server;
    server.enqueue(ScriptedReply::soap(
        QStringLiteral("<R><Session>8c1e2a4b-9d3f-4e5a-8b7c-6d5e4f3a2b1c</Session><Entity>31</Entity>"
                       "<Enterprise>x</Enterprise><level>7</level><user>t</user><Name>T</Name></R>")));
    qputenv("BALIMOR_TEST_ADDRESS", spelling.arg(server.url().port()).toUtf8());
    const auto restore = qScopeGuard([] { qunsetenv("BALIMOR_TEST_ADDRESS"); });
    App app;
    app.startTest();
    QCOMPARE(Support::outcome(TestAccess::open(QStringLiteral("pt-PT"))), QStringLiteral("ok"));
    QCOMPARE(server.requests().size(), 1);
}

void AppTests::testCredentialsInAnyCase_data()
{
    QTest::addColumn<QString>("credentials"); // the setting
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("test");
    QTest::newRow("as set") << "kyzo"
                            << "kyzo"
                            << "kyzo" << true;
    QTest::newRow("user name in capitals") << "kyzo"
                                           << " KYZO "
                                           << "kyzo" << true;
    QTest::newRow("setting with capitals") << "Kyzo"
                                           << "Kyzo"
                                           << "Kyzo" << true;
    QTest::newRow("setting with capitals, user in lower case") << "Kyzo"
                                                               << "kyzo"
                                                               << "Kyzo" << true;
    QTest::newRow("password in another case") << "Kyzo"
                                              << "Kyzo"
                                              << "kyzo" << false;
}

// The user name is the test credentials in any letter case, the password exactly them.
void AppTests::testCredentialsInAnyCase()
{
    QFETCH(QString, credentials);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, test);
    qputenv("BALIMOR_TEST_CREDENTIALS", credentials.toUtf8());
    const auto restore = qScopeGuard([] { qunsetenv("BALIMOR_TEST_CREDENTIALS"); });
    // An ordinary sign-in goes to a service that refuses it.
    ScriptedServer server;
    server.enqueue(ScriptedReply::soap(QStringLiteral("<R><Error>Senha errada</Error></R>")));
    wait(Preferences::instance().writeText(QStringLiteral("api"), server.url().toString()));
    App app;
    Login login;
    login.setApp(&app);
    login.setUserName(user);
    login.setPassword(password);
    login.go();
    QCOMPARE(app.testStarted(), test);
    QCOMPARE(TestMode::isSet(), test);
    if (test) {
        QCOMPARE(server.requests().size(), 0);
        return;
    }
    // The ordinary sign-in reaches the service (this screen is not App's, so it shows no outcome).
    QTRY_COMPARE(server.requests().size(), 1);
    QVERIFY(server.requests().constFirst().body.contains("Entity.User.Login"));
    QTest::qWait(100);
}

void AppTests::embeddedPictures()
{
    QVERIFY(!QImage(QStringLiteral(":/assets/balimor.png")).isNull());
    if (!QDir(QStringLiteral(":/assets/flags")).exists())
        QSKIP("built without the flag package");
    const QImage flag(QStringLiteral(":/assets/flags/pt.png"));
    QCOMPARE(flag.size(), QSize(16, 11));
}

QTEST_MAIN(AppTests)
#include "tst_app.moc"
