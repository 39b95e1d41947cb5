#include "app/app_window.h"

#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(BalimorPlugin)

// Two aids for developers, set through the environment (the program has no command line):
// BALIMOR_SCREENSHOT=<file.png> saves the window once the first screen has settled and quits;
// BALIMOR_REPORT_FIRST_FRAME=1 prints "first-frame" when the first frame is on screen and quits (the
// cold-start benchmark waits for that line).
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    AppWindow::prepare();
    QQmlApplicationEngine engine;
    QQuickWindow *window = AppWindow::load(engine);
    if (!window)
        return 1;

    if (qEnvironmentVariableIntValue("BALIMOR_REPORT_FIRST_FRAME") == 1) {
        QObject::connect(
            window, &QQuickWindow::frameSwapped, &app,
            [] {
                std::fputs("first-frame\n", stdout);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            },
            Qt::SingleShotConnection);
    }
    const QString screenshot = qEnvironmentVariable("BALIMOR_SCREENSHOT");
    if (!screenshot.isEmpty()) {
        QObject::connect(
            window, &QQuickWindow::frameSwapped, &app,
            [window, screenshot] {
                QTimer::singleShot(1500, window, [window, screenshot] {
                    const bool saved = window->grabWindow().save(screenshot);
                    QCoreApplication::exit(saved ? 0 : 2);
                });
            },
            Qt::SingleShotConnection);
    }
    return app.exec();
}
