#include "tst_platform.h"

#include <QGuiApplication>
#include <QTest>

// One executable for the platform services. Run with "--secure-store-child" it is the child process of
// SecureStoreTest instead, checking the store on the bus its parent gave it.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QStringList arguments = app.arguments();
    if (arguments.size() > 1 && arguments.at(1) == u"--secure-store-child") {
        arguments.removeAt(1);
        SecureStoreChild child;
        return QTest::qExec(&child, arguments);
    }
    int failures = 0;
    PreferencesTest preferences;
    failures += QTest::qExec(&preferences, arguments);
    SecureStoreTest secureStore;
    failures += QTest::qExec(&secureStore, arguments);
    BiometricsTest biometrics;
    failures += QTest::qExec(&biometrics, arguments);
    HeapPolicyTest heapPolicy;
    failures += QTest::qExec(&heapPolicy, arguments);
    return failures;
}
