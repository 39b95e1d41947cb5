#pragma once

#include "app/app.h"
#include "app/partner_shell.h"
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
class PartnerList : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(PartnerShell *shell READ shell WRITE setShell NOTIFY shellChanged REQUIRED)
    // "pedidos" or "agendados".
    Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(TransportHistoryPage *history READ history CONSTANT)

public:
    explicit PartnerList(QObject *parent = nullptr);

    PartnerShell *shell() const { return m_shell; }
    void setShell(PartnerShell *shell);
    QString mode() const { return m_mode; }
    void setMode(const QString &mode);
    TransportHistoryPage *history() const { return m_history; }

    // The period of the assigned list, fixed when the screen is made: 30 days back to 90 days ahead.
    QDate from() const { return m_from; }
    QDate to() const { return m_to; }

    // The history screen's setup for a session (the assigned list's own period; the month view takes
    // the current month).
    TransportHistoryPage::Setup setup(const SessionMap &session);

    void classBegin() override { }
    void componentComplete() override;

signals:
    void shellChanged();
    void modeChanged();

private:
    void start();
    void open(const Row &row);

    QPointer<PartnerShell> m_shell;
    QString m_mode = QStringLiteral("pedidos");
    QDate m_from, m_to;
    TransportHistoryPage *m_history;
    bool m_complete = false;
    bool m_started = false;
};
