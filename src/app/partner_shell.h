#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QVariantList>

class App;

// The frame shown while a session exists: the menu of the partner's pages (permanent on wide windows,
// a drawer on narrow ones), the current page, and the screens opened on top (settings, help).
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

public:
    // The menu stands permanently beside the page from this window width on.
    static constexpr qreal wideWidth = 900;

    explicit PartnerShell(QObject *parent = nullptr);

    App *app() const { return m_app; }
    void setApp(App *app);
    int page() const { return m_page; }
    QString title() const { return titleOf(m_page); }
    bool topBar() const { return m_page != 3; }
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

    Q_INVOKABLE QString titleOf(int page) const;
    // Makes a page current; finance pages without the finance right fall back to page 0.
    Q_INVOKABLE void open(int page);
    // What a menu entry does: on a narrow window the drawer closes first; 6 opens the settings, 9 the
    // help, the others a page.
    Q_INVOKABLE void choose(int entry);
    // The gear of the top bar: the settings without the session (no profile entry).
    Q_INVOKABLE void openSettingsFromTopBar();
    Q_INVOKABLE void signOut();

signals:
    void appChanged();
    void pageChanged();
    void titleChanged();
    void menuChanged();
    void widthChanged();
    void wideChanged();
    void drawerCloseRequested();
    // withSession: opened from the menu, so it offers the profile entry.
    void settingsRequested(bool withSession);
    void helpRequested();

private:
    QPointer<App> m_app;
    int m_page = 0;
    qreal m_width = 0;
};
