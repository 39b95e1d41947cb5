#include "test_registry.h"

#include <QTest>

namespace Support {

std::vector<RegisteredTest> &registeredTests()
{
    static std::vector<RegisteredTest> tests;
    return tests;
}

int runRegisteredTests(int argc, char **argv)
{
    const QByteArray only = qgetenv("BALIMOR_TEST_CLASS");
    int failures = 0;
    for (const RegisteredTest &test : registeredTests()) {
        if (only.isEmpty() ? test.alone : only != test.name)
            continue;
        const std::unique_ptr<QObject> object = test.make();
        failures += QTest::qExec(object.get(), only.isEmpty() ? 1 : argc, argv);
    }
    return failures;
}

} // namespace Support
