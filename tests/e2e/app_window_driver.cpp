#include "app_window_driver.h"

#include "app/app.h"
#include "app/app_window.h"
#include "app/login.h"
#include "app/partner_shell.h"
#include "app/settings.h"

#include <QQmlApplicationEngine>
#include <QTest>

namespace {

bool onScreen(const QQuickItem *item)
{
    if (!item->window())
        return false;
    for (const QQuickItem *i = item; i; i = i->parentItem()) {
        if (!i->isVisible() || i->opacity() <= 0)
            return false;
    }
    return true;
}

// Scrolls every flickable around the item, innermost first, until the item lies inside its viewport,
// as a user scrolls to a button before clicking it. Returns whether anything moved.
bool scrollIntoView(QQuickItem *target)
{
    bool moved = false;
    for (QQuickItem *flick = target->parentItem(); flick; flick = flick->parentItem()) {
        if (!flick->inherits("QQuickFlickable"))
            continue;
        const QRectF area = target->mapRectToItem(flick, QRectF(0, 0, target->width(), target->height()));
        auto follow = [&](const char *position, const char *origin, const char *extent, qreal start,
                          qreal length, qreal viewport) {
            qreal shift = 0;
            if (start < 0)
                shift = start;
            else if (start + length > viewport)
                shift = qMin(start, start + length - viewport);
            if (shift == 0)
                return;
            const qreal least = flick->property(origin).toReal();
            const qreal most = least + qMax<qreal>(0, flick->property(extent).toReal() - viewport);
            const qreal now = flick->property(position).toReal();
            const qreal to = qBound(least, now + shift, most);
            if (to != now) {
                flick->setProperty(position, to);
                moved = true;
            }
        };
        follow("contentY", "originY", "contentHeight", area.top(), area.height(), flick->height());
        follow("contentX", "originX", "contentWidth", area.left(), area.width(), flick->width());
    }
    return moved;
}

} // namespace

AppWindowDriver::AppWindowDriver(QSize size)
    : m_engine(std::make_unique<QQmlApplicationEngine>())
{
    m_window = AppWindow::load(*m_engine);
    if (m_window) {
        m_window->resize(size);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window))
            qWarning("the window was not exposed");
    }
}

AppWindowDriver::~AppWindowDriver()
{
    m_engine.reset();
    // Let deferred deletions and late completions run before the next window opens.
    QTest::qWait(50);
}

App *AppWindowDriver::app() const
{
    if (!m_window)
        return nullptr;
    const auto apps = AppWindow::objectsOf<App>(m_window, QStringLiteral("app"));
    return apps.isEmpty() ? nullptr : apps.constFirst();
}

Login *AppWindowDriver::login() const
{
    if (!m_window)
        return nullptr;
    for (Login *l : AppWindow::objectsOf<Login>(m_window)) {
        if (l->shown())
            return l;
    }
    return nullptr;
}

PartnerShell *AppWindowDriver::shell() const
{
    if (!m_window)
        return nullptr;
    const auto shells = AppWindow::objectsOf<PartnerShell>(m_window);
    return shells.isEmpty() ? nullptr : shells.constLast();
}

Settings *AppWindowDriver::settings() const
{
    QQuickItem *view = item(QStringLiteral("settings-view"));
    return view ? view->findChild<Settings *>() : nullptr;
}

QQuickItem *AppWindowDriver::item(const QString &name) const
{
    if (!m_window)
        return nullptr;
    QQuickItem *found = nullptr;
    for (QQuickItem *i : AppWindow::objectsOf<QQuickItem>(m_window, name)) {
        if (onScreen(i))
            found = i;
    }
    return found;
}

bool AppWindowDriver::popupOpen(const QString &name) const
{
    if (!m_window)
        return false;
    for (QObject *o : AppWindow::objectsOf<QObject>(m_window, name)) {
        if (o->property("opened").toBool())
            return true;
    }
    return false;
}

bool AppWindowDriver::click(QQuickItem *item)
{
    // The item may go while the driver waits (a menu rebuilt, a screen popped): then there is nothing to
    // click.
    const QPointer<QQuickItem> target(item);
    // Pages slide in and popups grow: wait until the item stands still.
    QPointF before = target->mapToScene(QPointF());
    for (int i = 0; i < 40; ++i) {
        QTest::qWait(40);
        if (!target)
            return false;
        const QPointF now = target->mapToScene(QPointF());
        if (now == before)
            break;
        before = now;
    }
    // A stack view takes no clicks while a screen slides in or out.
    auto stackBusy = [this] {
        for (QQuickItem *i : AppWindow::objectsOf<QQuickItem>(m_window)) {
            if (i->inherits("QQuickStackView") && i->property("busy").toBool())
                return true;
        }
        return false;
    };
    for (int i = 0; i < 50 && stackBusy(); ++i)
        QTest::qWait(40);
    if (!target)
        return false;
    if (scrollIntoView(target))
        QTest::qWait(20); // lists lay out the rows now in view
    if (!target)
        return false;
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    // A user cannot click what lies outside the window.
    if (!QRectF(QPointF(), m_window->size()).contains(centre))
        return false;
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    return true;
}

bool AppWindowDriver::click(const QString &name)
{
    QQuickItem *target = nullptr;
    // Lists fill themselves on the next frame: give a new item a moment to appear.
    for (int i = 0; i < 100 && !(target = item(name)); ++i)
        QTest::qWait(50);
    return target && click(target);
}

bool AppWindowDriver::type(const QString &name, const QString &text)
{
    QQuickItem *target = item(name);
    if (!target || !click(target))
        return false;
    QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(m_window, Qt::Key_Delete);
    else
        for (const QChar c : text)
            QTest::keyClick(m_window, c.toLatin1());
    return true;
}

void AppWindowDriver::key(Qt::Key key)
{
    QTest::keyClick(m_window, key);
}

void AppWindowDriver::resize(QSize size)
{
    m_window->resize(size);
    QTest::qWait(20);
}

QString AppWindowDriver::text(const QString &name) const
{
    QQuickItem *target = item(name);
    return target ? target->property("text").toString() : QString();
}
