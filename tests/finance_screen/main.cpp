#include "test_registry.h"

#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(BalimorPlugin)

// The finance screen's table and count line; BALIMOR_TEST_CLASS=<class> runs one class.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    return Support::runRegisteredTests(argc, argv);
}
