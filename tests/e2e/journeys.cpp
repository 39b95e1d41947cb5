// Journeys of sign-in, the partner shell and the settings: the real window and QML on the offscreen
// platform, against the local Calvora service over HTTP (see journey_fixture.h).

#include "app/api_endpoint.h"
#include "app/app.h"
#include "app/login.h"
#include "app/partner_shell.h"
#include "app/settings.h"
#include "journey_fixture.h"
#include "memory_secure_store.h"
#include "platform/deployment_settings.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"
#include "texts/request_texts.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Journey::wait;

const QString failedPt = QStringLiteral("Não foi possível entrar. Verifique os dados de acesso e a API.");
const QString eligibilityPt = QStringLiteral("Acesso reservado a parceiros com viaturas registadas.");
const QString missingPt = QStringLiteral("Indique o utilizador e a senha.");
const QString biometricFailurePt = QStringLiteral("Não foi possível usar a biometria.");

} // namespace

class Journeys : public JourneyFixture
{
    Q_OBJECT

private slots:
    void level7PartnerSeesBilling();
    void level5PartnerHasNoBilling();
    void refusedSignIn_data();
    void refusedSignIn();
    void testSessionAndSignOut();
    void testStartedTwice();
    void signInAfterAFailedTestStart_data();
    void signInAfterAFailedTestStart();
    void userNameRemembered();
    void passwordOnlyInSecureStore();
    void languagePickedOnLoginSurvivesRestart();
    void biometricOffSavesAutomaticOff();
    void menuWidth_data();
    void menuWidth();
    void narrowChoiceClosesDrawer();
    void settingsFromMenuAndTopBar();
    void biometricSignIn_data();
    void biometricSignIn();
    void biometricAutomaticStart();
    void noCredentialStore();
    void refusingCredentialStore();

private:
    void signInAndOut(const QString &user);
    void failTestStart(AppWindowDriver &ui, int attempt);
};

void Journeys::signInAndOut(const QString &user)
{
    AppWindowDriver ui;
    signIn(ui, user, LocalService::password(user));
    QTRY_VERIFY(ui.shell());
    QVERIFY(ui.click(QStringLiteral("partner-menu-logout")));
    QTRY_VERIFY(ui.login());
}

void Journeys::level7PartnerSeesBilling()
{
    AppWindowDriver ui;
    signIn(ui, LocalService::level7User(), LocalService::password(LocalService::level7User()));
    QTRY_VERIFY(ui.shows(QStringLiteral("partner-menu-list")));
    QTRY_VERIFY(ui.shows(QStringLiteral("partner-heading-billing")));
    QVERIFY(ui.shows(QStringLiteral("partner-menu-7")));
    QVERIFY(ui.shows(QStringLiteral("partner-menu-8")));
    QCOMPARE(ui.app()->session().value(u"Partner"), QStringLiteral("1"));
    QCOMPARE(ui.app()->session().value(u"Lingua"), QStringLiteral("PT"));
    QVERIFY(m_service->actions().contains(QStringLiteral("Trans.Partner.Check")));

    QVERIFY(ui.click(QStringLiteral("partner-menu-7")));
    QTRY_COMPARE(ui.shell()->page(), 7);
    QCOMPARE(ui.text(QStringLiteral("top-bar-title")), QStringLiteral("Conta corrente"));
    QVERIFY(ui.shows(QStringLiteral("partner-finance-7")));
}

void Journeys::level5PartnerHasNoBilling()
{
    AppWindowDriver ui;
    signIn(ui, LocalService::level5User(), LocalService::password(LocalService::level5User()));
    QTRY_VERIFY(ui.shows(QStringLiteral("partner-menu-list")));
    QTRY_VERIFY(ui.shows(QStringLiteral("partner-heading-configuration")));
    QVERIFY(ui.shows(QStringLiteral("partner-heading-main")));
    QVERIFY(!ui.shows(QStringLiteral("partner-heading-billing")));
    QVERIFY(!ui.shows(QStringLiteral("partner-menu-7")));
    QVERIFY(!ui.shows(QStringLiteral("partner-menu-8")));

    PartnerShell *shell = ui.shell();
    shell->open(4);
    QCOMPARE(shell->page(), 4);
    shell->open(7); // a page asking for the current account lands on the home page
    QCOMPARE(shell->page(), 0);
    shell->open(4);
    shell->open(8);
    QCOMPARE(shell->page(), 0);
}

void Journeys::refusedSignIn_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QString>("checkFault"); // a SOAP fault the partner check answers, if any

    const QString level7 = LocalService::level7User();
    const QString nonPartner = LocalService::nonPartnerUser();
    QTest::newRow("wrong password") << level7 << QStringLiteral("not-the-password") << failedPt << true
                                    << QString();
    // The account signs in, but the partner check answers that it is not a partner.
    QTest::newRow("not a partner") << nonPartner << LocalService::password(nonPartner) << eligibilityPt
                                   << true << QString();
    // The service refuses the partner session of an account without registered vehicles.
    QTest::newRow("partner session refused")
        << nonPartner << LocalService::password(nonPartner) << eligibilityPt << true
        << QStringLiteral("Sessao_Parceiro_Invalida");
    // Any other fault of the check says nothing about the account.
    QTest::newRow("check failed") << level7 << LocalService::password(level7) << failedPt << true
                                  << QStringLiteral("Erro interno do servidor");
    QTest::newRow("no password") << level7 << QString() << missingPt << false << QString();
    QTest::newRow("no user name") << QStringLiteral("   ") << QStringLiteral("x") << missingPt << false
                                  << QString();
}

void Journeys::refusedSignIn()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, error);
    QFETCH(bool, sent);
    QFETCH(QString, checkFault);

    if (!checkFault.isEmpty())
        m_service->faultPartnerCheck(checkFault);
    AppWindowDriver ui;
    signIn(ui, user, password);
    QTRY_COMPARE(ui.text(QStringLiteral("login-error")), error);
    QTRY_VERIFY(!ui.login()->busy());
    QVERIFY(!ui.app()->signedIn());
    QCOMPARE(!m_service->actions().isEmpty(), sent);
    // Nothing of a refused sign-in is kept.
    QVERIFY(!wait(Preferences::instance().readText(QStringLiteral("user"))).has_value());
    QVERIFY(!wait(SecureStore::instance().readText(SecureStore::passwordKey)).has_value());
}

void Journeys::testSessionAndSignOut()
{
    AppWindowDriver ui;
    QTRY_VERIFY(ui.login());
    QVERIFY(ui.text(QStringLiteral("login-password")).isEmpty());
    QVERIFY(ui.click(QStringLiteral("test-login")));
    QTRY_VERIFY(ui.shell());
    QCOMPARE(ui.app()->session().value(u"Test"), QStringLiteral("1"));
    QCOMPARE(ui.app()->session().value(u"Lingua"), QStringLiteral("pt-PT"));
    QCOMPARE(ApiEndpoint::current(), QUrl(m_service->testAddress()));
    QVERIFY(m_service->actions().contains(QStringLiteral("Trans.Test.Login")));
    QTRY_COMPARE(ui.text(QStringLiteral("corner-banner-text")), QStringLiteral("TEST · x"));
    QTRY_VERIFY(ui.shows(QStringLiteral("partner-heading-billing"))); // test sessions are level 7
    // The top bar's gear stays clear of the ribbon in the top end corner (96 px square).
    QQuickItem *gear = ui.item(QStringLiteral("partner-settings"));
    QVERIFY(gear);
    QTRY_VERIFY(gear->mapToScene(QPointF(gear->width(), 0)).x() <= ui.window()->width() - 56);
    // Neither the test user nor its password is kept.
    QVERIFY(!wait(Preferences::instance().readText(QStringLiteral("user"))).has_value());
    QVERIFY(!wait(SecureStore::instance().readText(SecureStore::passwordKey)).has_value());

    QVERIFY(ui.click(QStringLiteral("partner-menu-logout")));
    QTRY_VERIFY(ui.login());
    QTRY_COMPARE(ApiEndpoint::current(), QUrl(m_service->productionAddress()));
    QVERIFY(!TestMode::isSet());
    QVERIFY(!ui.shows(QStringLiteral("corner-banner-text")));
    QCOMPARE(ui.app()->loginIdentity(), m_service->productionAddress() + QStringLiteral(":0"));
}

// Presses "Teste" against a failing test service and waits for that start's failure, the attempt-th.
void Journeys::failTestStart(AppWindowDriver &ui, int attempt)
{
    QVERIFY(ui.click(QStringLiteral("test-login")));
    QTRY_COMPARE(ui.app()->loginIdentity(), m_service->testAddress() + QStringLiteral(":%1").arg(attempt));
    QTRY_COMPARE(ui.text(QStringLiteral("login-error")), failedPt);
}

void Journeys::testStartedTwice()
{
    m_service->failTestLogin();
    AppWindowDriver ui;
    QTRY_VERIFY(ui.login());
    failTestStart(ui, 1);
    QTRY_VERIFY(!ui.login()->busy());
    failTestStart(ui, 2);
    QVERIFY(!ui.app()->signedIn());
}

void Journeys::signInAfterAFailedTestStart_data()
{
    QTest::addColumn<bool>("rightPassword");
    QTest::newRow("right password") << true;
    QTest::newRow("wrong password") << false;
}

// The test service failed; the partner signs in with an account instead. That sign-in is an ordinary one:
// it goes to the stored service, its outcome shows on the login screen, and its password is kept.
void Journeys::signInAfterAFailedTestStart()
{
    QFETCH(bool, rightPassword);
    m_service->failTestLogin();
    AppWindowDriver ui;
    QTRY_VERIFY(ui.login());
    failTestStart(ui, 1);
    QTRY_VERIFY(!ui.login()->busy());

    m_service->clearLog();
    const QString user = LocalService::level7User();
    const QString password = LocalService::password(user) + (rightPassword ? QString() : QStringLiteral("x"));
    signIn(ui, user, password);
    QTRY_COMPARE(m_service->signInEmails(), QStringList {user});
    QVERIFY(!TestMode::isSet());
    QTRY_COMPARE(ApiEndpoint::current(), QUrl(m_service->productionAddress()));
    QCOMPARE(ui.app()->testAttempts(), 0);
    if (rightPassword) {
        QTRY_VERIFY(ui.shell());
        QCOMPARE(ui.app()->session().value(u"Email"), user);
        QCOMPARE(ui.app()->session().value(u"Test"), QString());
        QCOMPARE(wait(SecureStore::instance().readText(SecureStore::passwordKey)), std::optional(password));
    } else {
        QTRY_VERIFY(ui.login() && !ui.login()->busy());
        QTRY_COMPARE(ui.text(QStringLiteral("login-error")), failedPt);
        QCOMPARE(ui.text(QStringLiteral("login-user")), user);
        QVERIFY(!ui.app()->signedIn());
    }
    QTest::qWait(500);
    // Nothing went to the test service again, and the screen signed in no one else.
    QVERIFY(!m_service->actions().contains(QStringLiteral("Trans.Test.Login")));
    QCOMPARE(m_service->signInEmails(), QStringList {user});
    QCOMPARE(ui.app()->signedIn(), rightPassword);
}

void Journeys::userNameRemembered()
{
    const QString user = LocalService::level7User();
    {
        AppWindowDriver ui;
        signIn(ui, QStringLiteral("  ") + user + QStringLiteral(" "), LocalService::password(user));
        QTRY_VERIFY(ui.shell());
        QCOMPARE(ui.app()->session().value(u"Email"), user);
        QVERIFY(ui.click(QStringLiteral("partner-menu-logout")));
        QTRY_VERIFY(ui.login());
        QTRY_COMPARE(ui.text(QStringLiteral("login-user")), user);
    }
    AppWindowDriver restarted;
    QTRY_COMPARE(restarted.text(QStringLiteral("login-user")), user);
    QVERIFY(restarted.text(QStringLiteral("login-password")).isEmpty());
}

void Journeys::passwordOnlyInSecureStore()
{
    const QString user = LocalService::level7User();
    const QString password = LocalService::password(user);
    signInAndOut(user);
    QCOMPARE(wait(SecureStore::instance().readText(SecureStore::passwordKey)), std::optional(password));
    QFile file(preferencesFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    QVERIFY(stored.contains(user.toUtf8()));
    QVERIFY(!stored.contains(password.toUtf8()));
    QVERIFY(!stored.contains(password.toUtf8().toBase64()));
}

void Journeys::languagePickedOnLoginSurvivesRestart()
{
    {
        AppWindowDriver ui;
        QTRY_COMPARE(ui.text(QStringLiteral("login-go")), QStringLiteral("Entrar"));
        QVERIFY(ui.click(QStringLiteral("login-settings")));
        QTRY_VERIFY(ui.settings());
        QVERIFY(!ui.shows(QStringLiteral("settings-profile")));
        QTRY_COMPARE(ui.settings()->languageTag(), QStringLiteral("pt-PT"));
        QVERIFY(ui.click(QStringLiteral("settings-language")));
        QQuickItem *english = nullptr;
        QTRY_VERIFY((english = ui.item(QStringLiteral("language-en-GB"))));
        ui.click(english);
        QTRY_COMPARE(ui.settings()->languageTag(), QStringLiteral("en-GB"));
        QCOMPARE(ui.app()->localeTag(), QStringLiteral("en-GB"));
        QVERIFY(ui.click(QStringLiteral("settings-back"))); // leave without Save
        QTRY_VERIFY(!ui.settings());
        QTRY_COMPARE(ui.text(QStringLiteral("login-go")), QStringLiteral("Sign in"));
        QCOMPARE(ui.text(QStringLiteral("login-subtitle")),
                 QStringLiteral("Sign in with your access details"));
    }
    AppWindowDriver restarted;
    QTRY_COMPARE(restarted.text(QStringLiteral("login-go")), QStringLiteral("Sign in"));
    QCOMPARE(restarted.app()->localeName(), QStringLiteral("en_GB"));
}

void Journeys::biometricOffSavesAutomaticOff()
{
    writePreference(QStringLiteral("biometric"), true);
    writePreference(QStringLiteral("biometricAutomatic"), true);
    AppWindowDriver ui;
    QTRY_VERIFY(ui.login());
    QVERIFY(ui.click(QStringLiteral("login-settings")));
    QTRY_VERIFY(ui.settings());
    QTRY_VERIFY(ui.settings()->biometricAutomatic());
    QVERIFY(ui.shows(QStringLiteral("settings-biometric-automatic")));
    QVERIFY(ui.click(QStringLiteral("settings-biometric")));
    QTRY_VERIFY(!ui.settings()->biometric());
    QVERIFY(!ui.shows(QStringLiteral("settings-biometric-automatic")));
    QVERIFY(ui.click(QStringLiteral("settings-save")));
    QTRY_VERIFY(!ui.settings());
    QCOMPARE(wait(Preferences::instance().readBool(QStringLiteral("biometric"))), std::optional(false));
    QCOMPARE(wait(Preferences::instance().readBool(QStringLiteral("biometricAutomatic"))),
             std::optional(false));
    QCOMPARE(wait(Preferences::instance().readText(QStringLiteral("lang"))),
             std::optional(QStringLiteral("pt-PT")));
}

void Journeys::menuWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("permanent");
    QTest::newRow("900") << 900 << true;
    QTest::newRow("899") << 899 << false;
}

void Journeys::menuWidth()
{
    QFETCH(int, width);
    QFETCH(bool, permanent);
    AppWindowDriver ui(QSize(width, 700));
    signIn(ui, LocalService::level5User(), LocalService::password(LocalService::level5User()));
    QTRY_VERIFY(ui.shell());
    QTRY_COMPARE(ui.shell()->wide(), permanent);
    QCOMPARE(ui.shows(QStringLiteral("partner-menu-list")), permanent);
    QCOMPARE(ui.shows(QStringLiteral("partner-menu-button")), !permanent);
}

void Journeys::narrowChoiceClosesDrawer()
{
    AppWindowDriver ui(QSize(600, 800));
    signIn(ui, LocalService::level7User(), LocalService::password(LocalService::level7User()));
    QTRY_VERIFY(ui.shell());
    QVERIFY(ui.click(QStringLiteral("partner-menu-button")));
    QTRY_VERIFY(ui.shows(QStringLiteral("partner-menu-4")));
    QQuickItem *drawer = ui.window()->findChild<QQuickItem *>(QStringLiteral("partner-drawer"));
    QObject *drawerPopup = ui.window()->findChild<QObject *>(QStringLiteral("partner-drawer"));
    Q_UNUSED(drawer);
    QVERIFY(drawerPopup);
    QTRY_COMPARE(drawerPopup->property("position").toReal(), 1.0);
    QVERIFY(ui.click(QStringLiteral("partner-menu-4")));
    QTRY_COMPARE(ui.shell()->page(), 4);
    QTRY_COMPARE(drawerPopup->property("position").toReal(), 0.0);
    QTRY_VERIFY(!ui.shows(QStringLiteral("partner-menu-list")));
    QCOMPARE(ui.text(QStringLiteral("top-bar-title")), QStringLiteral("Agenda"));
}

void Journeys::settingsFromMenuAndTopBar()
{
    AppWindowDriver ui;
    signIn(ui, LocalService::level7User(), LocalService::password(LocalService::level7User()));
    QTRY_VERIFY(ui.shell());
    QVERIFY(ui.click(QStringLiteral("partner-menu-4")));
    QTRY_COMPARE(ui.shell()->page(), 4);

    // From the menu: with the profile entry; choosing English changes the session at once.
    QVERIFY(ui.click(QStringLiteral("partner-menu-6")));
    QTRY_VERIFY(ui.settings());
    QTRY_VERIFY(ui.shows(QStringLiteral("settings-profile")));
    ui.settings()->changeLanguage(QStringLiteral("en-GB"));
    QCOMPARE(ui.app()->session().value(u"Lingua"), QStringLiteral("GB"));
    QVERIFY(ui.click(QStringLiteral("settings-profile")));
    QTRY_VERIFY(ui.shows(QStringLiteral("profile-view")));
    QTRY_COMPARE(ui.text(QStringLiteral("top-bar-title")), QStringLiteral("Request changes to my details"));
    QVERIFY(ui.click(QStringLiteral("profile-back")));
    QTRY_VERIFY(!ui.shows(QStringLiteral("profile-view")));
    QVERIFY(ui.click(QStringLiteral("settings-back")));
    QTRY_VERIFY(!ui.settings());
    QCOMPARE(ui.shell()->page(), 4); // the page underneath is kept
    QTRY_COMPARE(ui.text(QStringLiteral("top-bar-title")), QStringLiteral("Agenda"));
    QTRY_COMPARE(ui.text(QStringLiteral("partner-heading-main")), QStringLiteral("MAIN"));

    // Help opens on top as well, and goes back to the same page.
    QVERIFY(ui.click(QStringLiteral("partner-menu-9")));
    QTRY_VERIFY(ui.shows(QStringLiteral("help-view")));
    QTRY_COMPARE(ui.text(QStringLiteral("top-bar-title")), QStringLiteral("How to use"));
    QVERIFY(ui.click(QStringLiteral("help-back")));
    QTRY_VERIFY(!ui.shows(QStringLiteral("help-view")));
    QCOMPARE(ui.shell()->page(), 4);

    // From the top bar: without it.
    QVERIFY(ui.click(QStringLiteral("partner-settings")));
    QTRY_VERIFY(ui.settings());
    QTRY_COMPARE(ui.settings()->languageTag(), QStringLiteral("en-GB"));
    QVERIFY(!ui.shows(QStringLiteral("settings-profile")));
}

void Journeys::biometricSignIn_data()
{
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QString>("error");
    QTest::newRow("match") << QStringLiteral("verify-match") << true << QString();
    QTest::newRow("no match") << QStringLiteral("verify-no-match") << false << QString();
    QTest::newRow("device error") << QStringLiteral("verify-unknown-error") << false << biometricFailurePt;
    QTest::newRow("cancelled") << QStringLiteral("none") << false << QString();
}

void Journeys::biometricSignIn()
{
    QFETCH(QString, result);
    QFETCH(bool, signedIn);
    QFETCH(QString, error);

    const QString user = LocalService::level7User();
    signInAndOut(user);
    setFakeFprintResult(result);
    m_service->clearLog();

    AppWindowDriver ui;
    QTRY_VERIFY(ui.shows(QStringLiteral("login-biometric")));
    QVERIFY(ui.text(QStringLiteral("login-password")).isEmpty());
    QVERIFY(ui.click(QStringLiteral("login-biometric")));
    if (signedIn) {
        QTRY_VERIFY(ui.shell());
        QCOMPARE(ui.app()->session().value(u"Email"), user);
        QCOMPARE(m_service->signInEmails(), QStringList {user}); // accepted: the saved password was right
        return;
    }
    QTRY_VERIFY(ui.login()->verifying());
    if (result == u"none") {
        QTRY_VERIFY(ui.popupOpen(QStringLiteral("biometric-dialog")));
        // The dialog's Cancel speaks the screen's language (Qt's own catalogue has no Portuguese one).
        QTRY_VERIFY(ui.shows(QStringLiteral("biometric-cancel")));
        QCOMPARE(ui.text(QStringLiteral("biometric-cancel")),
                 RequestTexts(QStringLiteral("PT")).text(u"cancel"));
        QVERIFY(ui.click(QStringLiteral("biometric-cancel")));
    }
    QTRY_VERIFY(!ui.login()->verifying());
    QTRY_VERIFY(!ui.popupOpen(QStringLiteral("biometric-dialog")));
    QTest::qWait(200);
    QCOMPARE(ui.text(QStringLiteral("login-error")), error);
    QVERIFY(!ui.app()->signedIn());
    QVERIFY(m_service->actions().isEmpty());
}

void Journeys::biometricAutomaticStart()
{
    const QString user = LocalService::level5User();
    signInAndOut(user);
    writePreference(QStringLiteral("biometricAutomatic"), true);
    AppWindowDriver ui;
    QTRY_VERIFY(ui.shell()); // no click: the check ran as the screen opened
    QCOMPARE(ui.app()->session().value(u"Email"), user);
}

// Without any Secret Service the sign-in completes and keeps the user name only. The session bus of a
// process is fixed once used, so this runs in a child process inside its own bus without a keyring.
void Journeys::noCredentialStore()
{
    if (qEnvironmentVariableIsSet("BALIMOR_E2E_NO_STORE")) {
        const QString user = LocalService::level7User();
        signInAndOut(user);
        QFile file(preferencesFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray stored = file.readAll();
        QVERIFY(stored.contains(user.toUtf8()));
        QVERIFY(!stored.contains(LocalService::password(user).toUtf8()));
        QVERIFY(!wait(SecureStore::instance().readText(SecureStore::passwordKey)).has_value());
        AppWindowDriver again;
        QTRY_VERIFY(again.login());
        QTRY_COMPARE(again.text(QStringLiteral("login-user")), user);
        QTest::qWait(300);
        QVERIFY(!again.shows(QStringLiteral("login-biometric")));
        QVERIFY(!again.login()->biometricAvailable());
        return;
    }
    // A session bus that starts nothing on demand, so no keyring appears on it.
    PrivateBus bus;
    QVERIFY(bus.isRunning());
    QProcessEnvironment env = bus.environment();
    env.insert(QStringLiteral("BALIMOR_E2E_NO_STORE"), QStringLiteral("1"));
    env.insert(QStringLiteral("BALIMOR_TEST_CLASS"), QStringLiteral("Journeys"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("noCredentialStore")});
    QVERIFY(child.waitForFinished(120000));
    const QByteArray output = child.readAll();
    if (child.exitCode() != 0)
        qWarning().noquote() << output;
    QCOMPARE(child.exitCode(), 0);
    QVERIFY(output.contains("PASS   : Journeys::noCredentialStore()"));
}

void Journeys::refusingCredentialStore()
{
    // The credentials are right: a store that refuses the password does not stop the sign-in, and
    // biometric sign-in goes off.
    MemorySecureStore refusing;
    refusing.write = MemorySecureStore::Write::Fails;
    SecureStore::setInstance(&refusing);
    AppWindowDriver ui;
    signIn(ui, LocalService::level7User(), LocalService::password(LocalService::level7User()));
    QTRY_VERIFY(ui.shell());
    QCOMPARE(QSettings(preferencesFile(), QSettings::IniFormat).value(QStringLiteral("biometric")).toBool(),
             false);
}

BALIMOR_TEST_CLASS(Journeys)
#include "journeys.moc"
