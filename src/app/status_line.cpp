#include "app/status_line.h"

#include "app/partner_shell.h"
#include "service/service_watch.h"
#include "texts/request_texts.h"
#include "texts/shell_texts.h"

#include <QMetaProperty>

StatusLine::StatusLine(PartnerShell *shell)
    : QObject(shell)
    , m_shell(shell)
{
    ServiceWatch &watch = ServiceWatch::instance();
    connect(&watch, &ServiceWatch::unreachable, this, [this] {
        if (!m_unreachable) {
            m_unreachable = true;
            emit changed();
        }
    });
    connect(&watch, &ServiceWatch::answered, this, [this] {
        if (m_unreachable) {
            m_unreachable = false;
            emit changed();
        }
    });
    // Only a refusal of the session now in use ends it: a late answer to a call made with a session that
    // a new sign-in has already replaced says nothing about the new one.
    connect(&watch, &ServiceWatch::sessionRefused, this, [this](const QString &sessao) {
        if (sessao.isEmpty() || sessao != m_shell->session().value(u"Sessao") || m_sessionEnded)
            return;
        m_refusedSessao = sessao;
        m_sessionEnded = true;
        emit changed();
    });
    connect(shell, &PartnerShell::sessionChanged, this, &StatusLine::sessionReplaced);
}

void StatusLine::sessionReplaced()
{
    if (m_sessionEnded && m_shell->session().value(u"Sessao") != m_refusedSessao) {
        m_sessionEnded = false;
        m_refusedSessao.clear();
    }
    emit changed(); // the texts follow the session's language
}

void StatusLine::setList(QObject *list)
{
    for (const auto &c : std::as_const(m_listConnections))
        disconnect(c);
    m_listConnections.clear();
    m_list = list;
    if (list) {
        // The list is read through its properties: the shell knows no screen's type.
        const QMetaObject *meta = list->metaObject();
        const QMetaMethod relay = metaObject()->method(metaObject()->indexOfSignal("changed()"));
        for (const char *name : {"shownCount", "loadedCount", "readAt"}) {
            const int index = meta->indexOfProperty(name);
            if (index >= 0 && meta->property(index).hasNotifySignal())
                m_listConnections.append(connect(list, meta->property(index).notifySignal(), this, relay));
        }
        m_listConnections.append(connect(list, &QObject::destroyed, this, [this] { setList(nullptr); }));
    }
    emit changed();
}

int StatusLine::shownCount() const
{
    return m_list ? m_list->property("shownCount").toInt() : 0;
}

int StatusLine::loadedCount() const
{
    return m_list ? m_list->property("loadedCount").toInt() : 0;
}

QDateTime StatusLine::readAt() const
{
    return m_list ? m_list->property("readAt").toDateTime() : QDateTime();
}

QString StatusLine::rowsText() const
{
    if (!m_list || !readAt().isValid())
        return {};
    const QLocale locale = RequestTexts(m_shell->language()).locale();
    return ShellTexts(m_shell->language())
        .text(u"rows")
        .replace(QStringLiteral("{shown}"), locale.toString(shownCount()))
        .replace(QStringLiteral("{loaded}"), locale.toString(loadedCount()));
}

QString StatusLine::readText() const
{
    const QDateTime at = readAt();
    if (!m_list || !at.isValid())
        return {};
    const QLocale locale = RequestTexts(m_shell->language()).locale();
    return ShellTexts(m_shell->language())
        .text(u"readAt")
        .replace(QStringLiteral("{time}"), moment(at, QDateTime::currentDateTime(), locale));
}

QString StatusLine::moment(const QDateTime &at, const QDateTime &now, const QLocale &locale)
{
    if (at.date() == now.date())
        return locale.toString(at.time(), QLocale::ShortFormat);
    return locale.toString(at, QLocale::ShortFormat);
}

bool StatusLine::test() const
{
    return m_shell->session().value(u"Test") == u"1";
}

QVariantMap StatusLine::texts() const
{
    const ShellTexts texts(m_shell->language());
    QVariantMap out;
    out.insert(QStringLiteral("name"), texts.text(u"statusLine"));
    for (const char16_t *key : {u"test", u"unreachable", u"sessionEnded", u"signInAgain", u"close"})
        out.insert(QString::fromUtf16(key), texts.text(key));
    return out;
}
