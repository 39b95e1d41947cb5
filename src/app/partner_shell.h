#pragma once

#include "app/pages.h"
#include "app/status_line.h"
#include "core/text_map.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

class App;
class ShellScreen;

// The frame shown while a session exists: the menu of the partner's pages (permanent on wide windows,
// a drawer on narrow ones), the current page, and the screens opened on top (settings, help, and what the
// pages push: details, forms). What opens where is decided here; the view loads what it is told.
class PartnerShell : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(App *app READ app WRITE setApp NOTIFY appChanged REQUIRED)
    Q_PROPERTY(int page READ page NOTIFY pageChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(bool topBar READ topBar NOTIFY pageChanged)
    Q_PROPERTY(QString pageIdentity READ pageIdentity NOTIFY pageChanged)
    Q_PROPERTY(bool financeAllowed READ financeAllowed NOTIFY menuChanged)
    Q_PROPERTY(QVariantList menu READ menu NOTIFY menuChanged)
    Q_PROPERTY(QString language READ language NOTIFY menuChanged)
    Q_PROPERTY(QString settingsTooltip READ settingsTooltip NOTIFY menuChanged)
    Q_PROPERTY(QString helpTitle READ helpTitle NOTIFY menuChanged)
    Q_PROPERTY(qreal width READ width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(bool wide READ wide NOTIFY wideChanged)
    // The current page's view ("" while the page is not built: the view shows the empty page) and what it
    // is given besides the shell.
    Q_PROPERTY(QUrl pageSource READ pageSource NOTIFY pageChanged)
    Q_PROPERTY(QVariantMap pageSetup READ pageSetup NOTIFY pageChanged)
    // Screens pushed on top of the shell (0 while the page itself is shown).
    Q_PROPERTY(int depth READ depth NOTIFY depthChanged)
    // The line at the bottom of the window.
    Q_PROPERTY(StatusLine *status READ status CONSTANT)
    // The F1 key: the help entry's tooltip names it.
    Q_PROPERTY(QString helpShortcut READ helpShortcut CONSTANT)

public:
    // The menu stands permanently beside the page from this window width on.
    static constexpr qreal wideWidth = 900;

    explicit PartnerShell(QObject *parent = nullptr);
    ~PartnerShell() override;

    App *app() const;
    void setApp(App *app);
    int page() const { return m_page; }
    QString title() const { return titleOf(m_page); }
    bool topBar() const;
    // The identity of the current page; pages that differ only by it start afresh when switched.
    QString pageIdentity() const;
    bool financeAllowed() const;
    // Headings and entries, top to bottom: {kind: "heading"|"entry"|"logout", key, number, text, icon,
    // identity}.
    QVariantList menu() const;
    // The session's language code ("PT" when the session has none).
    QString language() const;
    QString settingsTooltip() const;
    QString helpTitle() const;
    qreal width() const { return m_width; }
    void setWidth(qreal width);
    bool wide() const { return m_width >= wideWidth; }

    QUrl pageSource() const { return pageSourceOf(m_page); }
    QVariantMap pageSetup() const { return pageSetupOf(m_page); }
    int depth() const { return m_depth; }
    StatusLine *status() const { return m_status; }
    QString helpShortcut() const { return QStringLiteral("F1"); }
    // The session map of the signed-in partner (empty while signed out).
    SessionMap session() const;
    // The address of a view of the QML module, by its path below the source folder
    // ("help/HelpView.qml").
    static QUrl viewUrl(const QString &path);
    static QUrl pageSourceOf(int page);
    static QVariantMap pageSetupOf(int page);

    Q_INVOKABLE QString titleOf(int page) const;
    // Makes a page current; finance pages without the finance right fall back to the home page. A number
    // that is no page, or names an entry that is pushed (settings, help), changes nothing.
    Q_INVOKABLE void open(int page);
    void open(Page page) { open(int(page)); }
    // What a menu entry does: on a narrow window the drawer closes first; Settings and Help are pushed,
    // the others open their page.
    Q_INVOKABLE void choose(int entry);
    // The gear of the top bar: the settings without the session (no profile entry).
    Q_INVOKABLE void openSettingsFromTopBar();
    Q_INVOKABLE void signOut();

    // The pages in the order the menu shows them (Settings and Help, which open on top, left out): the
    // keys Ctrl+1 ... Ctrl+9 open them in this order.
    QList<int> shortcutPages() const;
    // Ctrl+n: opens the n-th of shortcutPages() (from 1); a number beyond them changes nothing.
    Q_INVOKABLE void openByShortcut(int n);
    // F1: the help on top of the current page.
    Q_INVOKABLE void openHelp() { choose(int(Page::Help)); }
    // Called by the view when it has made the current page: the page's screen is the shell screen among
    // the item's own objects.
    Q_INVOKABLE void pageMade(QQuickItem *item);
    // The current page's screen (nullptr while there is none).
    ShellScreen *pageScreen() const;
    // After a new sign-in: the current page reads again as it stands.
    Q_INVOKABLE void readPageAgain();

    // Pushes a screen on top of the shell: the view at that path, made with these properties. An owned
    // object (the screen's state, made by the caller) lives exactly as long as the pushed view.
    Q_INVOKABLE void push(const QString &view, const QVariantMap &properties = {}, QObject *owned = nullptr);
    // Pops the top screen (a pushed screen pops itself this way); nothing happens on the page itself.
    Q_INVOKABLE void pop();
    // The window's notification (it stays visible across a page switch or a pop).
    Q_INVOKABLE void notify(const QString &text);
    // Called by the view: the item shown for a push takes the owned object, and the depth follows the
    // view's stack however a screen left it (back arrow, Escape, the mouse's back button).
    Q_INVOKABLE void adopt(QQuickItem *item, QObject *owned);
    Q_INVOKABLE void setDepth(int depth);

signals:
    void appChanged();
    void pageChanged();
    void titleChanged();
    void menuChanged();
    void widthChanged();
    void wideChanged();
    void drawerCloseRequested();
    void depthChanged();
    // The session map was replaced (a language change, a new session).
    void sessionChanged();
    void pushRequested(const QUrl &source, const QVariantMap &properties, QObject *owned);
    void popRequested();

private:
    QPointer<App> m_app;
    StatusLine *m_status;
    QPointer<ShellScreen> m_pageScreen;
    QMetaObject::Connection m_pageListConnection;
    int m_page = 0;
    qreal m_width = 0;
    int m_depth = 0;
};
