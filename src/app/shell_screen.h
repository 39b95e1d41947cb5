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

signals:
    void shellChanged();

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
