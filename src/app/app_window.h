#pragma once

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

} // namespace AppWindow
