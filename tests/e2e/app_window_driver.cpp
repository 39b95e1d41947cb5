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

} // namespace

AppWindowDriver::AppWindowDriver(QSize size)
    : m_engine(std::make_unique<QQmlApplicationEngine>())
{
    m_window = AppWindow::load(*m_engine);
    if (m_window) {
        m_window->resize(size);
        m_window->show();
        QTest::qWaitForWindowExposed(m_window);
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
    return m_window ? m_window->findChild<App *>(QStringLiteral("app")) : nullptr;
}

Login *AppWindowDriver::login() const
{
    if (!m_window)
        return nullptr;
    const auto all = m_window->findChildren<Login *>();
    for (Login *l : all) {
        if (l->shown())
            return l;
    }
    return nullptr;
}

PartnerShell *AppWindowDriver::shell() const
{
    if (!m_window)
        return nullptr;
    const auto all = m_window->findChildren<PartnerShell *>();
    return all.isEmpty() ? nullptr : all.constLast();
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
    const auto all = m_window->contentItem()->findChildren<QQuickItem *>(name);
    for (QQuickItem *i : all) {
        if (onScreen(i))
            found = i;
    }
    if (found)
        return found;
    // Popups (drawers, dialogs) live in the overlay, which is not below the content item.
    const auto overlayItems = m_window->findChildren<QQuickItem *>(name);
    for (QQuickItem *i : overlayItems) {
        if (onScreen(i))
            found = i;
    }
    return found;
}

void AppWindowDriver::click(QQuickItem *target)
{
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

bool AppWindowDriver::click(const QString &name)
{
    QQuickItem *target = item(name);
    if (!target)
        return false;
    click(target);
    return true;
}

bool AppWindowDriver::type(const QString &name, const QString &text)
{
    QQuickItem *target = item(name);
    if (!target)
        return false;
    click(target);
    QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(m_window, Qt::Key_Delete);
    else
        QTest::keyClicks(m_window, text);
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
