#include "client_test.h"
#include "wire_test.h"

#include <QCoreApplication>
#include <QTest>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int failures = 0;
    {
        WireTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    {
        ClientTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    return failures == 0 ? 0 : 1;
}
