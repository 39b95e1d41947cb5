#include "app/window_placement.h"

#include "platform/preferences.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>

#include <exception>

namespace WindowPlacement {

QRect fit(const QRect &stored, const QList<QRect> &screens, QSize minimum)
{
    if (screens.isEmpty() || stored.isEmpty())
        return stored;
    qsizetype best = -1;
    qint64 bestArea = 0;
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const QRect overlap = stored & screens.at(i);
        const qint64 area = qint64(overlap.width()) * overlap.height();
        if (area > bestArea) {
            best = i;
            bestArea = area;
        }
    }
    // Enough of the window must show to be seen and grabbed; a sliver at the edge of a screen, or nothing
    // at all once its monitor is unplugged, brings it back to the middle of the primary screen.
    const QRect overlap = best < 0 ? QRect() : stored & screens.at(best);
    const bool onScreen = best >= 0 && overlap.width() >= qMin(stored.width(), 160)
        && overlap.height() >= qMin(stored.height(), 120);
    const QRect area = onScreen ? screens.at(best) : screens.constFirst();

    const QSize size = stored.size().expandedTo(minimum).boundedTo(area.size());
    QRect placed(QPoint(), size);
    if (onScreen)
        placed.moveTopLeft(QPoint(qBound(area.left(), stored.x(), area.right() + 1 - size.width()),
                                  qBound(area.top(), stored.y(), area.bottom() + 1 - size.height())));
    else
        placed.moveCenter(area.center());
    return placed;
}

QCoro::Task<bool> restore(QQuickWindow *window)
{
    QPointer<QQuickWindow> guard = window;
    std::optional<QString> texts[4];
    std::optional<bool> maximized;
    try {
        Preferences &store = Preferences::instance();
        texts[0] = co_await store.readText(xKey);
        texts[1] = co_await store.readText(yKey);
        texts[2] = co_await store.readText(widthKey);
        texts[3] = co_await store.readText(heightKey);
        maximized = co_await store.readBool(maximizedKey);
    } catch (const std::exception &) {
        co_return false; // an unreadable store: the window opens as it was made
    }
    if (!guard)
        co_return false;

    int values[4] = {};
    bool complete = true;
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = texts[i] ? texts[i]->toInt(&ok) : 0;
        complete = complete && ok;
    }
    if (complete && values[2] > 0 && values[3] > 0) {
        QList<QRect> screens;
        if (QScreen *primary = QGuiApplication::primaryScreen())
            screens.append(primary->availableGeometry());
        for (QScreen *screen : QGuiApplication::screens()) {
            if (screen != QGuiApplication::primaryScreen())
                screens.append(screen->availableGeometry());
        }
        window->setGeometry(
            fit(QRect(values[0], values[1], values[2], values[3]), screens, window->minimumSize()));
    }
    co_return maximized.value_or(false);
}

void show(QQuickWindow *window, bool maximized)
{
    if (maximized)
        window->showMaximized();
    else
        window->show();
}

QCoro::Task<> store(const QRect &normal, bool maximized)
{
    // Every key is asked for before the first wait: the window closes as the program ends, and the
    // event loop may never come back to ask for the rest.
    Preferences &prefs = Preferences::instance();
    QCoro::Task<> writes[] = {
        prefs.writeText(xKey, QString::number(normal.x())),
        prefs.writeText(yKey, QString::number(normal.y())),
        prefs.writeText(widthKey, QString::number(normal.width())),
        prefs.writeText(heightKey, QString::number(normal.height())),
        prefs.writeBool(maximizedKey, maximized),
    };
    try {
        for (QCoro::Task<> &write : writes)
            co_await std::move(write);
    } catch (const std::exception &) {
        // a store that cannot keep the placement: the next start opens at the default size
    }
}

namespace {

// Follows the window's normal geometry: the one it returns to from maximised, and the one it opens
// with next time. The window system reports a maximised window's new size and its new state as separate
// events, in either order: a geometry is taken only once both have settled.
class Tracker : public QObject
{
public:
    explicit Tracker(QQuickWindow *window)
        : QObject(window)
        , m_window(window)
        , m_normal(window->geometry())
    {
        m_settle.setSingleShot(true);
        m_settle.setInterval(250);
        connect(&m_settle, &QTimer::timeout, this, [this] { follow(); });
        const auto changed = [this] {
            if (m_window->isVisible())
                m_settle.start();
        };
        connect(window, &QWindow::xChanged, this, changed);
        connect(window, &QWindow::yChanged, this, changed);
        connect(window, &QWindow::widthChanged, this, changed);
        connect(window, &QWindow::heightChanged, this, changed);
        connect(window, &QWindow::windowStateChanged, this, changed);
        // Closing (hiding) the window, or the desktop session ending with the window open.
        connect(window, &QWindow::visibleChanged, this, [this](bool visible) {
            if (visible)
                m_settle.start(); // shown maximised, or placed by the window manager
            else
                write();
        });
        connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { write(); });
    }

private:
    void follow()
    {
        const Qt::WindowStates states = m_window->windowStates();
        if (states & (Qt::WindowMinimized | Qt::WindowFullScreen))
            return;
        m_maximized = states.testFlag(Qt::WindowMaximized);
        if (!m_maximized)
            m_normal = m_window->geometry();
    }

    void write()
    {
        if (m_settle.isActive()) {
            m_settle.stop();
            follow();
        }
        store(m_normal, m_maximized);
    }

    QPointer<QQuickWindow> m_window;
    QTimer m_settle;
    QRect m_normal;
    bool m_maximized = false;
};

} // namespace

void keep(QQuickWindow *window)
{
    new Tracker(window);
}

} // namespace WindowPlacement
