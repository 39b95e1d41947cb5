#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QQmlApplicationEngine;
class QQuickWindow;

// Opens the application's window; shared by the program, the tests and the screenshot and benchmark
// programs. The caller's executable imports the QML plugin (Q_IMPORT_QML_PLUGIN(BalimorPlugin)).
namespace AppWindow {

// Application-wide set-up, after the QGuiApplication exists and before the engine loads anything: the
// names of the preferences store, the Material style and the icon font.
void prepare();

// Loads the window into engine; nullptr when it could not be loaded.
QQuickWindow *load(QQmlApplicationEngine &engine);

// Every object of the window, for the programs that drive it (tests, screenshots): the QObject children
// and the visual children below the window and its content item (delegates and popups have no QObject
// parent of their own).
QList<QObject *> objects(QQuickWindow *window);

// The objects of the window of type T, only those named `name` when it is given.
template<typename T> QList<T *> objectsOf(QQuickWindow *window, const QString &name = {})
{
    QList<T *> out;
    for (QObject *o : objects(window)) {
        if (auto *t = qobject_cast<T *>(o); t && (name.isEmpty() || o->objectName() == name))
            out.append(t);
    }
    return out;
}

} // namespace AppWindow
