#include "test_registry.h"

#include <QGuiApplication>

// Balimor as a desktop application: what it installs and packages, its command line, and the window's
// place kept across restarts.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    return Support::runRegisteredTests(argc, argv);
}
