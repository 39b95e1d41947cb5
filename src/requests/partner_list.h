#pragma once

#include "app/app.h"
#include "app/shell_screen.h"
#include "core/text_map.h"
#include "transports/transport_history_page.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>

// The freight assigned to the partner's vehicles ("pedidos", page 1) and its scheduled transports
// ("agendados", page 4): the partner's agenda shown by the transport history screen. A row opens the
// transport's detail with the row's own values, without a call.
class PartnerList : public ShellScreen
{
    Q_OBJECT
    QML_ELEMENT
    // "pedidos" or "agendados".
    Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(TransportHistoryPage *history READ history CONSTANT)

public:
    explicit PartnerList(QObject *parent = nullptr);

    QString mode() const { return m_mode; }
    void setMode(const QString &mode);
    TransportHistoryPage *history() const { return m_history; }

    // The period of the assigned list, fixed when the screen is made: 30 days back to 90 days ahead.
    QDate from() const { return m_from; }
    QDate to() const { return m_to; }

    // The history screen's setup for a session (the assigned list's own period; the month view takes
    // the current month).
    TransportHistoryPage::Setup setup(const SessionMap &session);

signals:
    void modeChanged();

public:
    // The status line reads the history screen's counts; a new sign-in reads it again as it stands.
    QObject *listState() const override;
    void readAgain() override;

protected:
    void shellAttached() override { start(); }
    void completed() override { start(); }
    // A new session map (a language change) reaches the history screen, which reads again when the
    // language differs.
    void sessionReplaced() override;

private:
    void start();
    void open(const Row &row);

    QString m_mode = QStringLiteral("pedidos");
    QDate m_from, m_to;
    TransportHistoryPage *m_history;
    bool m_started = false;
};
