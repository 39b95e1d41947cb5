#include "app/shell_screen.h"

ShellScreen::ShellScreen(QObject *parent)
    : QObject(parent)
{
}

void ShellScreen::setShell(PartnerShell *shell)
{
    if (shell == m_shell)
        return;
    if (m_shell)
        disconnect(m_shell, nullptr, this, nullptr);
    m_shell = shell;
    if (m_shell)
        connect(m_shell, &PartnerShell::sessionChanged, this, [this] { sessionReplaced(); });
    emit shellChanged();
    shellAttached();
}

SessionMap ShellScreen::session() const
{
    return m_shell ? m_shell->session() : SessionMap {};
}

QString ShellScreen::language() const
{
    return m_shell ? m_shell->language() : QStringLiteral("PT");
}

void ShellScreen::componentComplete()
{
    m_complete = true;
    completed();
}
