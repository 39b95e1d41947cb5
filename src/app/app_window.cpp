#include "app/app_window.h"

#include "app/app.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSet>

namespace AppWindow {

namespace {

QString logoPath()
{
    return QStringLiteral(":/assets/balimor.png");
}

} // namespace

void prepare()
{
    QGuiApplication::setApplicationName(QStringLiteral("Balimor"));
    QGuiApplication::setOrganizationName(QStringLiteral("Balimor"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Balimor"));
    // The desktop entry's name: Wayland compositors match the window to its entry and icon by it.
    QGuiApplication::setDesktopFileName(QStringLiteral(BALIMOR_APP_ID));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // Without the embedded font the system's copy (same family) is used when installed.
    QFontDatabase::addApplicationFont(QStringLiteral(":/assets/fonts/MaterialIcons-Regular.ttf"));
}

namespace {

// The mouse's back button anywhere in the window goes back, as in the desktop's other applications,
// whichever item lies under the pointer.
class BackButtonFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress
            && static_cast<QMouseEvent *>(event)->button() == Qt::BackButton) {
            if (App *app = watched->findChild<App *>(QStringLiteral("app"))) {
                emit app->backRequested();
                return true;
            }
        }
        return false;
    }
};

} // namespace

QQuickWindow *load(QQmlApplicationEngine &engine)
{
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/Balimor/app/AppView.qml")));
    if (engine.rootObjects().isEmpty())
        return nullptr;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return nullptr;
    window->installEventFilter(new BackButtonFilter(window));
    // The window's icon once its first frame is on screen (the signal comes from the render thread): the
    // icon theme's, else the logo. Reading the logo alone costs some 60 ms of the start (the picture is
    // 512 pixels square), the theme's folders as much again.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [] {
            QGuiApplication::setWindowIcon(
                QIcon::fromTheme(QStringLiteral(BALIMOR_APP_ID), QIcon(logoPath())));
        },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    return window;
}

namespace {

void collect(QObject *object, QSet<QObject *> &seen, QList<QObject *> &out)
{
    if (!object || seen.contains(object))
        return;
    seen.insert(object);
    out.append(object);
    for (QObject *child : object->children())
        collect(child, seen, out);
    if (auto *item = qobject_cast<QQuickItem *>(object)) {
        for (QQuickItem *child : item->childItems())
            collect(child, seen, out);
    }
}

} // namespace

QList<QObject *> objects(QQuickWindow *window)
{
    QSet<QObject *> seen;
    QList<QObject *> out;
    collect(window, seen, out);
    if (window)
        collect(window->contentItem(), seen, out);
    return out;
}

} // namespace AppWindow
