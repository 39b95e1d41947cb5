#include "test_registry.h"

#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(BalimorPlugin)

// Every journey class of the folder registers itself; BALIMOR_TEST_CLASS=<class> runs one of them.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    return Support::runRegisteredTests(argc, argv);
}
