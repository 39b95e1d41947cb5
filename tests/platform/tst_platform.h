#pragma once

#include <QObject>

// Skips outside the test session of scripts/test; fails inside it, where what is missing is there for sure.
#define SKIP_OUTSIDE_TEST_SESSION(reason)                                                                    \
    do {                                                                                                     \
        QVERIFY2(!inTestSession(), reason);                                                                  \
        QSKIP(reason);                                                                                       \
    } while (false)

// The preferences store on QSettings files, and the URL launcher.
class PreferencesTest : public QObject
{
    Q_OBJECT
private slots:
    void textsRoundTrip_data();
    void textsRoundTrip();
    void absentAndRemoved();
    void booleans_data();
    void booleans();
    void booleansWrittenReadable();
    void failedWriteFails();
    void writesSeenBeforeTheyAreKept();
    void userFileUnderXdgConfig();
    void urlLauncherReportsSuccess();
};

// The secure store on the real Secret Service of the test session (GNOME Keyring), and in child
// processes on buses without a credential store, with one that refuses everything, and with one whose
// prompts are dismissed.
class SecureStoreTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void writeReadDelete();
    void keptInTheSecretService();
    void noCredentialStore();
    void refusingCredentialStore();
    void dismissedPrompt();
    void noSessionBus_data();
    void noSessionBus();
    void silentCredentialStore();
};

// What a child process checks on the bus it was given (see SecureStoreTest).
class SecureStoreChild : public QObject
{
    Q_OBJECT
private slots:
    void withoutCredentialStore();
    void withRefusingStore();
    void withDismissedPrompt();
    void withoutSessionBus();
    void withSilentStore();
};

// The biometric check against a fake fprintd on a private bus.
class BiometricsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void scenarios_data();
    void scenarios();
    void noFprintd();
    void unreachableBus();
    void cancel();
    void fprintdGoesAway();
    void oneCheckAtATime();
};

// The allocator's policy for large blocks (see HeapPolicy).
class HeapPolicyTest : public QObject
{
    Q_OBJECT
private slots:
    void largeBlocksGoBackToTheSystem_data();
    void largeBlocksGoBackToTheSystem();
};
