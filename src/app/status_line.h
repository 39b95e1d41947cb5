#pragma once

#include <QDateTime>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>

class PartnerShell;

// The line at the bottom of the window while a session is open: how many rows the current page shows of
// those it read and when it last read them (pages that are lists), the test session, the service out of
// reach since a failed exchange, and the session the service has ended, with the way to sign in again.
class StatusLine : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by PartnerShell")
    Q_PROPERTY(bool list READ list NOTIFY changed)
    Q_PROPERTY(int shownCount READ shownCount NOTIFY changed)
    Q_PROPERTY(int loadedCount READ loadedCount NOTIFY changed)
    Q_PROPERTY(QDateTime readAt READ readAt NOTIFY changed)
    Q_PROPERTY(QString rowsText READ rowsText NOTIFY changed)
    Q_PROPERTY(QString readText READ readText NOTIFY changed)
    Q_PROPERTY(bool test READ test NOTIFY changed)
    Q_PROPERTY(bool unreachable READ unreachable NOTIFY changed)
    Q_PROPERTY(bool sessionEnded READ sessionEnded NOTIFY changed)
    // The line's texts by key: name (the line's own, for screen readers), test, unreachable, sessionEnded,
    // signInAgain, close.
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY changed)

public:
    explicit StatusLine(PartnerShell *shell);

    bool list() const { return !m_list.isNull(); }
    int shownCount() const;
    int loadedCount() const;
    QDateTime readAt() const;
    QString rowsText() const;
    QString readText() const;
    bool test() const;
    bool unreachable() const { return m_unreachable; }
    bool sessionEnded() const { return m_sessionEnded; }
    QVariantMap texts() const;

    // The current page's list (see ShellScreen::listState), or nullptr.
    void setList(QObject *list);
    // How a moment of the last read is told: the time alone on its own day, else the date and the time,
    // both in the locale's short form.
    static QString moment(const QDateTime &at, const QDateTime &now, const QLocale &locale);

signals:
    void changed();

private:
    void sessionReplaced();

    PartnerShell *m_shell;
    QPointer<QObject> m_list;
    QList<QMetaObject::Connection> m_listConnections;
    bool m_unreachable = false;
    bool m_sessionEnded = false;
    QString m_refusedSessao;
};
