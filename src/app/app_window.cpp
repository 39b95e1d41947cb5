#include "app/app_window.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

namespace AppWindow {

void prepare()
{
    QGuiApplication::setApplicationName(QStringLiteral("Balimor"));
    QGuiApplication::setOrganizationName(QStringLiteral("Balimor"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Balimor"));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // Without the embedded font the system's copy (same family) is used when installed.
    QFontDatabase::addApplicationFont(QStringLiteral(":/assets/fonts/MaterialIcons-Regular.ttf"));
}

QQuickWindow *load(QQmlApplicationEngine &engine)
{
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/Balimor/app/AppView.qml")));
    if (engine.rootObjects().isEmpty())
        return nullptr;
    return qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
}

} // namespace AppWindow
