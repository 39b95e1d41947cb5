/*
 * Runs the suites collected in one shared list under a single application object and returns their
 * summed failures as the exit code.
 */
#include "suites.h"

#include <QCoreApplication>
#include <QTest>

#include <memory>

std::vector<std::function<QObject *()>> &suites()
{
    // Built on the first call, so a caller running before main() still finds a usable list.
    static std::vector<std::function<QObject *()>> list;
    return list;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int failed = 0;
    for (const auto &make : suites()) {
        std::unique_ptr<QObject> suite(make());
        failed += QTest::qExec(suite.get(), argc, argv);
    }
    return failed;
}
