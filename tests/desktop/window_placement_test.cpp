// The window's size, position and maximised state kept in the preferences store across restarts.

#include "app/app_window.h"
#include "app/window_placement.h"
#include "platform/preferences.h"
#include "test_registry.h"

#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(BalimorPlugin)

namespace {

template<typename T> T wait(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

QString stored(const QString &key)
{
    return wait(Preferences::instance().readText(key)).value_or(QStringLiteral("(absent)"));
}

} // namespace

class WindowPlacementTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fit_data();
    void fit();
    void roundTrip();
    void offScreenComesBack();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<SettingsPreferences> m_prefs;
};

void WindowPlacementTest::init()
{
    QFile::remove(m_dir.filePath(QStringLiteral("Balimor.ini")));
    m_prefs = std::make_unique<SettingsPreferences>(m_dir.filePath(QStringLiteral("Balimor.ini")));
    Preferences::setInstance(m_prefs.get());
}

void WindowPlacementTest::cleanup()
{
    Preferences::setInstance(nullptr);
    m_prefs.reset();
}

void WindowPlacementTest::fit_data()
{
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<QList<QRect>>("screens"); // the primary first
    QTest::addColumn<QRect>("expected");

    const QRect laptop(0, 0, 1920, 1050); // below a 30-pixel panel
    const QRect monitor(1920, 0, 2560, 1440);
    QTest::newRow("on the primary screen")
        << QRect(100, 80, 1280, 800) << QList {laptop} << QRect(100, 80, 1280, 800);
    QTest::newRow("on the second screen")
        << QRect(2200, 300, 1600, 900) << QList {laptop, monitor} << QRect(2200, 300, 1600, 900);
    // The second monitor is gone: back to the middle of the primary screen, at the same size.
    QTest::newRow("monitor unplugged")
        << QRect(2200, 300, 1600, 900) << QList {laptop} << QRect(160, 75, 1600, 900);
    QTest::newRow("far away") << QRect(-30000, 40000, 800, 600) << QList {laptop, monitor}
                              << QRect(560, 225, 800, 600);
    // A sliver at the edge is not enough to find and grab the window.
    QTest::newRow("sliver at the right edge")
        << QRect(1900, 100, 800, 600) << QList {laptop} << QRect(560, 225, 800, 600);
    // Mostly on screen: moved in until whole, title bar included.
    QTest::newRow("hanging over the edge")
        << QRect(1500, -50, 800, 600) << QList {laptop} << QRect(1120, 0, 800, 600);
    QTest::newRow("larger than the screen") << QRect(0, 0, 2560, 1440) << QList {laptop} << laptop;
    QTest::newRow("straddling two screens")
        << QRect(1700, 100, 1000, 700) << QList {laptop, monitor} << QRect(1920, 100, 1000, 700);
}

void WindowPlacementTest::fit()
{
    QFETCH(QRect, stored);
    QFETCH(QList<QRect>, screens);
    QFETCH(QRect, expected);
    QCOMPARE(WindowPlacement::fit(stored, screens, QSize(360, 480)), expected);
}

void WindowPlacementTest::roundTrip()
{
    // Keys of the settings stay as they are.
    wait(Preferences::instance().writeText(QStringLiteral("lang"), QStringLiteral("fi-FI")));
    wait(Preferences::instance().writeText(QStringLiteral("user"), QStringLiteral("ana@example.com")));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect normal(screen.x() + 20, screen.y() + 30, 620, 500);
    {
        QQmlApplicationEngine engine;
        QQuickWindow *window = AppWindow::load(engine);
        QVERIFY(window);
        QVERIFY(!wait(WindowPlacement::restore(window))); // nothing stored: as made, not maximised
        QCOMPARE(window->size(), QSize(1280, 800));
        WindowPlacement::keep(window);
        window->show();
        window->setGeometry(normal);
        QTRY_COMPARE(window->geometry(), normal);
        QTest::qWait(400); // the placement follows a geometry once it has settled
        window->showMaximized();
        QTRY_VERIFY(window->windowStates() & Qt::WindowMaximized);
        window->close();
        QTRY_VERIFY(!window->isVisible());
    }
    QCOMPARE(stored(WindowPlacement::widthKey), QString::number(normal.width()));
    QCOMPARE(stored(WindowPlacement::maximizedKey), QStringLiteral("true"));
    QCOMPARE(stored(QStringLiteral("lang")), QStringLiteral("fi-FI"));
    QCOMPARE(stored(QStringLiteral("user")), QStringLiteral("ana@example.com"));

    // The next start opens maximised over its normal geometry (which the window system restores when
    // the user un-maximises), and a maximised window closed keeps that normal geometry stored.
    QQmlApplicationEngine engine;
    QQuickWindow *window = AppWindow::load(engine);
    QVERIFY(window);
    const bool maximized = wait(WindowPlacement::restore(window));
    QVERIFY(maximized);
    QCOMPARE(window->geometry(), normal);
    WindowPlacement::keep(window);
    WindowPlacement::show(window, maximized);
    QTRY_VERIFY(window->windowStates() & Qt::WindowMaximized);
    QVERIFY(window->geometry() != normal);
    window->close();
    // As at the program's end: no turn of the event loop after the close, only the store finishing
    // what was asked; the file itself then holds every key.
    QVERIFY(!window->isVisible());
    m_prefs->finish();
    SettingsPreferences file(m_dir.filePath(QStringLiteral("Balimor.ini")));
    const auto kept = [&file](const QString &key) {
        return wait(file.readText(key)).value_or(QStringLiteral("(absent)"));
    };
    QCOMPARE(kept(WindowPlacement::maximizedKey), QStringLiteral("true"));
    QCOMPARE(kept(WindowPlacement::xKey), QString::number(normal.x()));
    QCOMPARE(kept(WindowPlacement::yKey), QString::number(normal.y()));
    QCOMPARE(kept(WindowPlacement::widthKey), QString::number(normal.width()));
    QCOMPARE(kept(WindowPlacement::heightKey), QString::number(normal.height()));
}

void WindowPlacementTest::offScreenComesBack()
{
    // Stored while a monitor to the far right was attached.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    wait(WindowPlacement::store(QRect(screen.right() + 2000, screen.top() + 100, 400, 500), false));
    QQmlApplicationEngine engine;
    QQuickWindow *window = AppWindow::load(engine);
    QVERIFY(window);
    QVERIFY(!wait(WindowPlacement::restore(window)));
    QVERIFY2(screen.contains(window->geometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(window->x())
                            .arg(window->y())
                            .arg(window->width())
                            .arg(window->height())));
    QCOMPARE(window->size(), QSize(400, 500));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(screen.contains(window->geometry()));
}

BALIMOR_TEST_CLASS(WindowPlacementTest)

#include "window_placement_test.moc"
