#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSize>
#include <QString>

#include <memory>

class App;
class Login;
class PartnerShell;
class Settings;
class QQmlApplicationEngine;

// Opens the real application window (real QML) and drives it like a user: items are found by their
// objectName, clicked with the mouse and typed into with the keyboard.
class AppWindowDriver
{
public:
    explicit AppWindowDriver(QSize size = QSize(1280, 800));
    ~AppWindowDriver();

    QQuickWindow *window() const { return m_window; }
    App *app() const;
    // The screens now shown (nullptr when none is).
    Login *login() const;
    PartnerShell *shell() const;
    Settings *settings() const;

    // The visible item with this objectName (the newest when several exist); nullptr when none.
    QQuickItem *item(const QString &name) const;
    // Whether a visible item with this objectName is on screen.
    bool shows(const QString &name) const { return item(name) != nullptr; }

    // Whether the popup (dialog, drawer) with this objectName is open.
    bool popupOpen(const QString &name) const;

    // Clicks the item's centre, scrolled into view first; false when it lies outside the window.
    bool click(QQuickItem *item);
    bool click(const QString &name);
    // Clicks into the field, selects what it holds and types text over it.
    bool type(const QString &name, const QString &text);
    void key(Qt::Key key);
    void resize(QSize size);

    // The text shown by the item (its "text" property).
    QString text(const QString &name) const;

private:
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QPointer<QQuickWindow> m_window;
};
