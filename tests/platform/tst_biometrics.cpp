#include "fake_fprintd.h"
#include "platform/biometrics.h"
#include "private_bus.h"
#include "task_wait.h"
#include "tst_platform.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using Result = Biometrics::Result;

namespace {

const QStringList deviceMethods = {QStringLiteral("Claim"), QStringLiteral("VerifyStart"),
                                   QStringLiteral("VerifyStop"), QStringLiteral("Release")};

QStringList deviceCalls(FakeFprintd &fake)
{
    QStringList calls = fake.calls();
    calls.removeIf([](const QString &name) { return !deviceMethods.contains(name); });
    return calls;
}

// Points the check at the bus (FprintBiometrics picks its bus when it is made).
void useBus(const QString &address)
{
    qputenv("BALIMOR_FPRINT_BUS", address.toUtf8());
}

// Starts authenticate() and leaves it running; the result lands in *result.
QCoro::Task<> authenticateInto(Biometrics &check, std::optional<Result> *result)
{
    *result = co_await check.authenticate(QStringLiteral("Verify your identity to sign in"));
}

} // namespace

void BiometricsTest::initTestCase()
{
    if (dbusmockPython().isEmpty())
        SKIP_OUTSIDE_TEST_SESSION("python3-dbusmock is missing (scripts/setup installs it)");
}

void BiometricsTest::scenarios_data()
{
    QTest::addColumn<bool>("device");
    QTest::addColumn<QStringList>("fingers");
    QTest::addColumn<QStringList>("statuses"); // "result" is final, "result…" is not
    QTest::addColumn<QString>("claimError");
    QTest::addColumn<QString>("startError");
    QTest::addColumn<bool>("canCheck");
    QTest::addColumn<bool>("supported");
    QTest::addColumn<Result>("result");
    QTest::addColumn<QStringList>("calls");

    const QStringList finger {QStringLiteral("right-index-finger")};
    const QStringList fullRun {QStringLiteral("Claim"), QStringLiteral("VerifyStart"),
                               QStringLiteral("VerifyStop"), QStringLiteral("Release")};
    QTest::newRow("match") << true << finger << QStringList {QStringLiteral("verify-match")} << QString()
                           << QString() << true << true << Result::Match << fullRun;
    QTest::newRow("retry, then match")
        << true << finger
        << QStringList {QStringLiteral("verify-retry-scan…"), QStringLiteral("verify-swipe-too-short…"),
                        QStringLiteral("verify-match")}
        << QString() << QString() << true << true << Result::Match << fullRun;
    QTest::newRow("no match") << true << finger << QStringList {QStringLiteral("verify-no-match")}
                              << QString() << QString() << true << true << Result::NoMatch << fullRun;
    QTest::newRow("reader disconnected")
        << true << finger << QStringList {QStringLiteral("verify-disconnected")} << QString() << QString()
        << true << true << Result::Error << fullRun;
    QTest::newRow("unknown error") << true << finger << QStringList {QStringLiteral("verify-unknown-error")}
                                   << QString() << QString() << true << true << Result::Error << fullRun;
    QTest::newRow("device in use") << true << finger << QStringList {QStringLiteral("verify-match")}
                                   << QStringLiteral("net.reactivated.Fprint.Error.AlreadyInUse") << QString()
                                   << true << true << Result::Error << QStringList {QStringLiteral("Claim")};
    QTest::newRow("verification refused")
        << true << finger << QStringList {QStringLiteral("verify-match")} << QString()
        << QStringLiteral("net.reactivated.Fprint.Error.Internal") << true << true << Result::Error
        << QStringList {QStringLiteral("Claim"), QStringLiteral("VerifyStart"), QStringLiteral("Release")};
    // A device without enrolled fingers: supported, but not usable.
    QTest::newRow("no fingers") << true << QStringList() << QStringList {QStringLiteral("verify-no-match")}
                                << QString() << QString() << false << true << Result::NoMatch << fullRun;
    QTest::newRow("no device") << false << finger << QStringList() << QString() << QString() << false << false
                               << Result::Error << QStringList();
}

void BiometricsTest::scenarios()
{
    QFETCH(bool, device);
    QFETCH(QStringList, fingers);
    QFETCH(QStringList, statuses);
    QFETCH(QString, claimError);
    QFETCH(QString, startError);

    PrivateBus bus;
    QVERIFY(bus.isRunning());
    FakeFprintd::Setup setup;
    setup.device = device;
    setup.fingers = fingers;
    setup.statuses.clear();
    for (const QString &status : std::as_const(statuses)) {
        const bool done = !status.endsWith(u'…');
        setup.statuses.append({done ? status : status.chopped(1), done});
    }
    setup.claimError = claimError;
    setup.startError = startError;
    FakeFprintd fake(bus, setup);
    QVERIFY(fake.isRunning());

    useBus(bus.address());
    FprintBiometrics check;
    QTEST(waitForTask(check.canCheck()), "canCheck");
    QTEST(waitForTask(check.deviceSupported()), "supported");

    QSignalSpy verifying(&check, &Biometrics::verifying);
    QSignalSpy finished(&check, &Biometrics::finished);
    QTEST(waitForTask(check.authenticate(QStringLiteral("Verify your identity to sign in"))), "result");
    QCOMPARE(verifying.size(), 1);
    QCOMPARE(verifying.first().first().toString(), QStringLiteral("Verify your identity to sign in"));
    QCOMPARE(finished.size(), 1);
    // The device is left as found: every claim is released, every verification stopped.
    QTEST(deviceCalls(fake), "calls");
}

void BiometricsTest::noFprintd()
{
    PrivateBus bus;
    QVERIFY(bus.isRunning());
    useBus(bus.address());
    FprintBiometrics check;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!waitForTask(check.canCheck()));
    QVERIFY(!waitForTask(check.deviceSupported()));
    QCOMPARE(waitForTask(check.authenticate(QStringLiteral("reason"))), Result::Error);
    // The bus answers at once that nobody owns the name; nothing waits for a time-out.
    QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
}

void BiometricsTest::unreachableBus()
{
    QTemporaryDir dir;
    useBus(QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("no-bus-here")));
    FprintBiometrics check;
    QVERIFY(!waitForTask(check.canCheck()));
    QVERIFY(!waitForTask(check.deviceSupported()));
    QCOMPARE(waitForTask(check.authenticate(QStringLiteral("reason"))), Result::Error);
}

void BiometricsTest::cancel()
{
    PrivateBus bus;
    FakeFprintd::Setup setup;
    setup.statuses.clear(); // the finger never comes
    FakeFprintd fake(bus, setup);
    QVERIFY(fake.isRunning());
    useBus(bus.address());
    FprintBiometrics check;

    check.cancel(); // nothing runs: nothing happens
    std::optional<Result> result;
    auto running = authenticateInto(check, &result);
    QTRY_VERIFY(fake.calls().contains(QStringLiteral("VerifyStart")));
    QVERIFY(!result);
    check.cancel();
    QTRY_COMPARE(result, std::optional<Result>(Result::Cancelled));
    QCOMPARE(deviceCalls(fake),
             QStringList({QStringLiteral("Claim"), QStringLiteral("VerifyStart"),
                          QStringLiteral("VerifyStop"), QStringLiteral("Release")}));

    // The device is free again for the next check.
    std::optional<Result> second;
    auto again = authenticateInto(check, &second);
    QTRY_COMPARE(deviceCalls(fake).count(QStringLiteral("VerifyStart")), 2);
    check.cancel();
    QTRY_COMPARE(second, std::optional<Result>(Result::Cancelled));
}

void BiometricsTest::fprintdGoesAway()
{
    PrivateBus bus;
    FakeFprintd::Setup setup;
    setup.statuses.clear();
    FakeFprintd fake(bus, setup);
    QVERIFY(fake.isRunning());
    useBus(bus.address());
    FprintBiometrics check;

    std::optional<Result> result;
    auto running = authenticateInto(check, &result);
    QTRY_VERIFY(fake.calls().contains(QStringLiteral("VerifyStart")));
    fake.stop();
    QTRY_COMPARE(result, std::optional<Result>(Result::Error));
}

void BiometricsTest::oneCheckAtATime()
{
    PrivateBus bus;
    FakeFprintd::Setup setup;
    setup.statuses.clear();
    FakeFprintd fake(bus, setup);
    QVERIFY(fake.isRunning());
    useBus(bus.address());
    FprintBiometrics check;

    std::optional<Result> first;
    auto running = authenticateInto(check, &first);
    QTRY_VERIFY(fake.calls().contains(QStringLiteral("VerifyStart")));
    QCOMPARE(waitForTask(check.authenticate(QStringLiteral("again"))), Result::Error);
    QVERIFY(!first);
    QCOMPARE(deviceCalls(fake).count(QStringLiteral("Claim")), 1);
    check.cancel();
    QTRY_COMPARE(first, std::optional<Result>(Result::Cancelled));
}
