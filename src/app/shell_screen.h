#pragma once

#include "app/partner_shell.h"
#include "core/text_map.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>

// What the screens shown in the partner shell share: the shell they belong to, the session map they follow
// and the language they speak. A screen reacts to being attached to a shell (shellAttached), to becoming
// complete in its view (completed) and to every new session map of the shell (sessionReplaced).
class ShellScreen : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(PartnerShell *shell READ shell WRITE setShell NOTIFY shellChanged REQUIRED)

public:
    explicit ShellScreen(QObject *parent = nullptr);

    PartnerShell *shell() const { return m_shell; }
    void setShell(PartnerShell *shell);
    // The shell's session map; empty while the screen has no shell.
    SessionMap session() const;
    // The session's language code; "PT" while the screen has no shell.
    QString language() const;
    // Whether the view that declares the screen has finished making it.
    bool isComplete() const { return m_complete; }

    void classBegin() override { }
    void componentComplete() override;

    // The list the page shows, for the window's status line: an object with the read-only properties
    // shownCount and loadedCount (int) and readAt (QDateTime of the last read that succeeded), each with
    // its notify signal; nullptr for a page that is no list.
    virtual QObject *listState() const { return nullptr; }
    // Reads the page again keeping everything the partner set on it (dates, filters, order, the place in
    // the list): a new sign-in has replaced the session the last read failed with.
    virtual void readAgain() { }

signals:
    void shellChanged();
    // listState() is another object now.
    void listStateChanged();

protected:
    // The screen was given a shell, or another one (null included), after shellChanged.
    virtual void shellAttached() { }
    // The view finished making the screen.
    virtual void completed() { }
    // The shell's session map was replaced (a language change, a new session).
    virtual void sessionReplaced() { }

private:
    QPointer<PartnerShell> m_shell;
    bool m_complete = false;
};
