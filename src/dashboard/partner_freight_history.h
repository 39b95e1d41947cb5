#pragma once

#include "app/partner_shell.h"
#include "transports/transport_history_page.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

// The freight of one role ("F" supplier, "C" customer) that the dashboard opens on top of the shell:
// the transport history screen over History for that role, starting on the dashboard's period with the
// status of the box it was opened from (every status from the role's button); a row opens the freight's
// detail with its documents and invoice.
class PartnerFreightHistory : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Pushed through PartnerFreightHistory::push")
    Q_PROPERTY(QString role READ role CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY textsChanged)
    Q_PROPERTY(QString backText READ backText NOTIFY textsChanged)
    Q_PROPERTY(TransportHistoryPage *history READ history CONSTANT)

public:
    // Makes the screen and pushes its view on the shell (the view owns the screen).
    static PartnerFreightHistory *push(PartnerShell *shell, const QString &role, const QString &status,
                                       QDate firstDay, QDate lastDay);

    PartnerFreightHistory(PartnerShell *shell, QString role, QString status, QDate firstDay, QDate lastDay,
                          QObject *parent = nullptr);

    QString role() const { return m_role; }
    QString title() const;
    QString backText() const;
    TransportHistoryPage *history() const { return m_history; }

    // The history screen's setup for a session; the period is the one the screen was opened with.
    TransportHistoryPage::Setup setup(const SessionMap &session);

signals:
    void textsChanged();

private:
    QString language() const;
    void open(const Row &row);

    QPointer<PartnerShell> m_shell;
    QString m_role;
    QString m_status; // the status chosen at start
    QDate m_first, m_last;
    TransportHistoryPage *m_history;
};
