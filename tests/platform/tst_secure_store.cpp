#include "core/failures.h"
#include "platform/secure_store.h"
#include "private_bus.h"
#include "task_wait.h"
#include "tst_platform.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace {

// A service name of the tests' own, so a run outside the test session leaves the user's password alone.
const QString testService = QStringLiteral("Balimor Tests");

bool secretServiceOnSessionBus()
{
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    return bus && bus->isServiceRegistered(QStringLiteral("org.freedesktop.secrets"));
}

QString freshKey()
{
    return QStringLiteral("balimor.test.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

struct ChildRun
{
    int exitCode = -1;
    QString output;
};

// Runs SecureStoreChild::<function> in a fresh process with the given environment and empty home
// folders, and hands back the files the child left there.
ChildRun runChild(QProcessEnvironment environment, const QString &function, QStringList *filesLeft)
{
    QTemporaryDir home;
    QTemporaryDir cache;
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), cache.path());

    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--secure-store-child"), function});
    ChildRun run;
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        run.output = QStringLiteral("child did not finish: ") + QString::fromLocal8Bit(child.readAll());
        return run;
    }
    run.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    run.output = QString::fromLocal8Bit(child.readAll());
    QDirIterator files(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext())
        *filesLeft << files.next();
    return run;
}

// Runs the child function and expects it to pass and to have kept nothing anywhere in the store's place.
void expectChildPasses(const QProcessEnvironment &environment, const QString &function)
{
    QStringList filesLeft;
    const ChildRun run = runChild(environment, function, &filesLeft);
    if (run.exitCode != 0)
        qWarning().noquote() << run.output;
    QCOMPARE(run.exitCode, 0);
    QVERIFY(
        run.output.contains(QStringLiteral("PASS   : SecureStoreChild::") + function + QStringLiteral("()")));
    QCOMPARE(filesLeft, QStringList());
}

} // namespace

void SecureStoreTest::initTestCase()
{
    QVERIFY(PrivateBus().isRunning());
}

void SecureStoreTest::writeReadDelete()
{
    if (!secretServiceOnSessionBus())
        SKIP_OUTSIDE_TEST_SESSION("no Secret Service on the session bus (run the tests with scripts/test)");
    KeychainSecureStore store(testService);
    const QString key = freshKey();

    QCOMPARE(waitForTask(store.readText(key)), std::nullopt);
    const QString password = QStringLiteral("  pässwörd \"with\" 'quotes'; ção ");
    QCOMPARE(waitForTask(store.writeText(key, password)), SecureStore::WriteResult::Stored);
    QCOMPARE(waitForTask(store.readText(key)), std::optional<QString>(password));

    // Another store object (as after a restart) finds it; a write replaces it.
    KeychainSecureStore again(testService);
    QCOMPARE(waitForTask(again.writeText(key, QStringLiteral("second"))), SecureStore::WriteResult::Stored);
    QCOMPARE(waitForTask(store.readText(key)), std::optional<QString>(QStringLiteral("second")));

    // Another service does not see it.
    KeychainSecureStore otherService(testService + QStringLiteral(" Other"));
    QCOMPARE(waitForTask(otherService.readText(key)), std::nullopt);

    waitForTask(store.remove(key));
    QCOMPARE(waitForTask(store.readText(key)), std::nullopt);
    // Deleting what is not there succeeds.
    waitForTask(store.remove(key));
}

void SecureStoreTest::keptInTheSecretService()
{
    if (!secretServiceOnSessionBus())
        SKIP_OUTSIDE_TEST_SESSION("no Secret Service on the session bus (run the tests with scripts/test)");
    KeychainSecureStore store(testService);
    const QString key = freshKey();
    QCOMPARE(waitForTask(store.writeText(key, QStringLiteral("secret-value"))),
             SecureStore::WriteResult::Stored);

    // Look the item up through the Secret Service itself, as any other client of the keyring would.
    QProcess lookup;
    lookup.start(
        QStringLiteral("secret-tool"),
        {QStringLiteral("lookup"), QStringLiteral("server"), testService, QStringLiteral("user"), key});
    QVERIFY(lookup.waitForFinished(20000));
    QCOMPARE(QString::fromUtf8(lookup.readAllStandardOutput()), QStringLiteral("secret-value"));
    waitForTask(store.remove(key));
}

void SecureStoreTest::noCredentialStore()
{
    PrivateBus bus;
    QVERIFY(bus.isRunning());
    expectChildPasses(bus.environment(), QStringLiteral("withoutCredentialStore"));
}

void SecureStoreTest::refusingCredentialStore()
{
    if (dbusmockPython().isEmpty())
        SKIP_OUTSIDE_TEST_SESSION("python3-dbusmock is missing (scripts/setup installs it)");
    PrivateBus bus;
    QVERIFY(bus.isRunning());
    FakeSecretService service(bus);
    QVERIFY(service.isRunning());

    expectChildPasses(bus.environment(), QStringLiteral("withRefusingStore"));
}

// A store that asks for a keyring through a prompt the user dismisses: the write fails (it is not "no
// store"), and nothing is found afterwards.
void SecureStoreTest::dismissedPrompt()
{
    if (dbusmockPython().isEmpty())
        SKIP_OUTSIDE_TEST_SESSION("python3-dbusmock is missing (scripts/setup installs it)");
    PrivateBus bus;
    QVERIFY(bus.isRunning());
    FakeSecretService service(bus, FakeSecretService::Kind::DismissingPrompts);
    QVERIFY(service.isRunning());

    expectChildPasses(bus.environment(), QStringLiteral("withDismissedPrompt"));
}

void SecureStoreTest::noSessionBus_data()
{
    QTest::addColumn<bool>("addressSet");
    QTest::newRow("address of no bus") << true;
    QTest::newRow("no address") << false;
}

void SecureStoreTest::noSessionBus()
{
    QFETCH(bool, addressSet);
    QTemporaryDir nowhere;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    // Nothing for the bus library to fall back on either: no runtime bus socket, no display to start one.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), nowhere.path());
    environment.remove(QStringLiteral("DISPLAY"));
    if (addressSet)
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QStringLiteral("unix:path=") + nowhere.filePath(QStringLiteral("no-bus")));

    expectChildPasses(environment, QStringLiteral("withoutSessionBus"));
}

void SecureStoreTest::silentCredentialStore()
{
    if (dbusmockPython().isEmpty())
        SKIP_OUTSIDE_TEST_SESSION("python3-dbusmock is missing (scripts/setup installs it)");
    PrivateBus bus;
    QVERIFY(bus.isRunning());
    FakeSecretService service(bus);
    QVERIFY(service.isRunning());
    service.stopAnswering();

    expectChildPasses(bus.environment(), QStringLiteral("withSilentStore"));
}

void SecureStoreChild::withoutSessionBus()
{
    QVERIFY(!QDBusConnection::sessionBus().isConnected());
    KeychainSecureStore store(testService);
    QCOMPARE(waitForTask(store.readText(SecureStore::passwordKey)), std::nullopt);
    QCOMPARE(waitForTask(store.writeText(SecureStore::passwordKey, QStringLiteral("secret"))),
             SecureStore::WriteResult::NoCredentialStore);
    waitForTask(store.remove(SecureStore::passwordKey));
}

void SecureStoreChild::withSilentStore()
{
    // A store that never answers: every job ends at its limit.
    KeychainSecureStore store(testService, std::chrono::milliseconds(1500));
    QCOMPARE(waitForTask(store.readText(SecureStore::passwordKey)), std::nullopt);
    QVERIFY_THROWS_EXCEPTION(
        GeneralFailure, waitForTask(store.writeText(SecureStore::passwordKey, QStringLiteral("secret"))));
    QVERIFY_THROWS_EXCEPTION(GeneralFailure, waitForTask(store.remove(SecureStore::passwordKey)));
}

void SecureStoreChild::withoutCredentialStore()
{
    KeychainSecureStore store(testService);
    QCOMPARE(waitForTask(store.readText(SecureStore::passwordKey)), std::nullopt);
    QCOMPARE(waitForTask(store.writeText(SecureStore::passwordKey, QStringLiteral("secret"))),
             SecureStore::WriteResult::NoCredentialStore);
    QCOMPARE(waitForTask(store.readText(SecureStore::passwordKey)), std::nullopt);
    waitForTask(store.remove(SecureStore::passwordKey));
}

void SecureStoreChild::withDismissedPrompt()
{
    KeychainSecureStore store(testService);
    QVERIFY_THROWS_EXCEPTION(
        GeneralFailure, waitForTask(store.writeText(SecureStore::passwordKey, QStringLiteral("secret"))));
    QCOMPARE(waitForTask(store.readText(SecureStore::passwordKey)), std::nullopt);
}

void SecureStoreChild::withRefusingStore()
{
    KeychainSecureStore store(testService);
    QVERIFY_THROWS_EXCEPTION(
        GeneralFailure, waitForTask(store.writeText(SecureStore::passwordKey, QStringLiteral("secret"))));
    QVERIFY_THROWS_EXCEPTION(GeneralFailure, waitForTask(store.readText(SecureStore::passwordKey)));
    QVERIFY_THROWS_EXCEPTION(GeneralFailure, waitForTask(store.remove(SecureStore::passwordKey)));
}
