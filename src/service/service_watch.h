#pragma once

#include <QObject>
#include <QString>

// What the exchanges with the service have told about the service itself, for the window to show: whether
// the last exchange reached it, and which partner session it refused. Every call reports here on the
// user-interface thread; the watch keeps nothing, it only passes the news on.
class ServiceWatch : public QObject
{
    Q_OBJECT

public:
    static ServiceWatch &instance();

    // An exchange got an answer from the service (any HTTP status): the service is reachable.
    void reportAnswered();
    // An exchange failed before any answer came: the connection failed, or the time ran out.
    void reportUnreachable();
    // The service refused a partner session as no longer valid ("Sessao" of the session map sent).
    void reportSessionRefused(const QString &sessao);

signals:
    void answered();
    void unreachable();
    void sessionRefused(const QString &sessao);

private:
    using QObject::QObject;
};
