// The window's icon: given once the first frame is on screen, not read before it.

#include "app/app_window.h"
#include "platform/preferences.h"
#include "test_registry.h"

#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

class WindowIconTest : public QObject
{
    Q_OBJECT

private slots:
    void givenAfterTheFirstFrame();
};

void WindowIconTest::givenAfterTheFirstFrame()
{
    QTemporaryDir dir;
    SettingsPreferences prefs(dir.filePath(QStringLiteral("Balimor.ini")));
    Preferences::setInstance(&prefs);
    // The icon is the application's: one given by an earlier window is taken away first; the set-up
    // before the window (names, style, icon font) gives none.
    QGuiApplication::setWindowIcon(QIcon());
    AppWindow::prepare();
    {
        QQmlApplicationEngine engine;
        QQuickWindow *window = AppWindow::load(engine);
        QVERIFY(window);
        QVERIFY(QGuiApplication::windowIcon().isNull());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The logo, or the icon theme's picture of the same name where one is installed.
        QTRY_VERIFY(!QGuiApplication::windowIcon().isNull());
        QVERIFY(!window->icon().pixmap(QSize(48, 48)).isNull());
        window->close();
    }
    Preferences::setInstance(nullptr);
}

BALIMOR_TEST_CLASS(WindowIconTest)

#include "window_icon_test.moc"
