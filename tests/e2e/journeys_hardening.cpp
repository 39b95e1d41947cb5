// Journeys of a desktop whose credential store cannot take the password: its Secret Service asks for a
// keyring through a prompt that the partner dismisses, or it refuses the write. The credentials are right,
// so the sign-in completes: a notification says that the password was not saved, no password is kept,
// and biometric sign-in goes off, so that the next login screen offers no biometric button.
//
// The session bus of a process is fixed once used, so each case runs in a child process whose session bus
// is a private one; the child puts the Secret Service there once the journey's set-up is done.

#include "app/app.h"
#include "app/app_window.h"
#include "app/login.h"
#include "journey_fixture.h"
#include "texts/login_texts.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTest>

namespace {

const char *const storeVariable = "BALIMOR_E2E_SECRET_SERVICE";

} // namespace

class HardeningJourneys : public JourneyFixture
{
    Q_OBJECT

private slots:
    void storeCannotKeepThePassword_data();
    void storeCannotKeepThePassword();

private:
    void inChild(FakeSecretService::Kind kind);
    QString notification(AppWindowDriver &ui) const;
};

QString HardeningJourneys::notification(AppWindowDriver &ui) const
{
    for (QObject *o : AppWindow::objects(ui.window())) {
        if (o->objectName() == u"snack-bar" && o->property("opened").toBool())
            return o->property("text").toString();
    }
    return {};
}

void HardeningJourneys::storeCannotKeepThePassword_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("dismisses its prompt") << int(FakeSecretService::Kind::DismissingPrompts);
    QTest::newRow("refuses the write") << int(FakeSecretService::Kind::Refusing);
}

void HardeningJourneys::storeCannotKeepThePassword()
{
    QFETCH(int, kind);
    if (qEnvironmentVariableIsSet(storeVariable)) {
        if (qEnvironmentVariableIntValue(storeVariable) == kind)
            inChild(FakeSecretService::Kind(kind));
        return;
    }
    if (dbusmockPython().isEmpty()) {
        if (inTestSession())
            QFAIL("python3-dbusmock is missing (scripts/setup installs it)");
        QSKIP("python3-dbusmock is missing (scripts/setup installs it)");
    }
    PrivateBus bus;
    QVERIFY(bus.isRunning());
    QProcessEnvironment env = bus.environment();
    env.insert(QString::fromLatin1(storeVariable), QString::number(kind));
    env.insert(QStringLiteral("BALIMOR_TEST_CLASS"), QStringLiteral("HardeningJourneys"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("storeCannotKeepThePassword:") + tag});
    QVERIFY(child.waitForFinished(240000));
    const QByteArray output = child.readAll();
    if (child.exitCode() != 0)
        qWarning().noquote() << output;
    QCOMPARE(child.exitCode(), 0);
    QVERIFY(output.contains("PASS   : HardeningJourneys::storeCannotKeepThePassword(" + tag.toUtf8() + ")"));
}

void HardeningJourneys::inChild(FakeSecretService::Kind kind)
{
    FakeSecretService service(kind);
    QVERIFY(service.isRunning());
    // The real store, on this process's bus.
    SecureStore::setInstance(nullptr);
    writePreference(QStringLiteral("biometric"), true);
    writePreference(QStringLiteral("biometricAutomatic"), true);
    const QString user = LocalService::level7User();
    const QString password = LocalService::password(user);

    AppWindowDriver ui;
    signIn(ui, user, password);
    QTRY_VERIFY_WITH_TIMEOUT(ui.shell(), 60000);
    QTRY_COMPARE(notification(ui), LoginTexts(QStringLiteral("PT")).passwordNotSaved());
    const QSettings stored(preferencesFile(), QSettings::IniFormat);
    QCOMPARE(stored.value(QStringLiteral("biometric")).toBool(), false);
    QCOMPARE(stored.value(QStringLiteral("biometricAutomatic")).toBool(), false);
    QFile file(preferencesFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains(password.toUtf8()));
    if (kind == FakeSecretService::Kind::DismissingPrompts)
        QCOMPARE(Journey::wait(SecureStore::instance().readText(SecureStore::passwordKey)), std::nullopt);

    // The next login screen offers no biometric sign-in, although the fingerprint reader is there.
    QVERIFY(ui.click(QStringLiteral("partner-menu-logout")));
    QTRY_VERIFY(ui.login());
    QTRY_COMPARE(ui.text(QStringLiteral("login-user")), user);
    QTest::qWait(500);
    QVERIFY(!ui.shows(QStringLiteral("login-biometric")));
    QVERIFY(!ui.login()->biometricAvailable());
    QVERIFY(!ui.login()->verifying());
}

BALIMOR_TEST_CLASS(HardeningJourneys)
#include "journeys_hardening.moc"
