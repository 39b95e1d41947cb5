#pragma once

#include "app/app.h"
#include "app/partner_shell.h"
#include "core/text_map.h"
#include "transports/transport_history_page.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QStringList>

// The partner's freight history (page 5), as supplier or as customer, starting with the completed
// transports: the transport history screen with the partner's History in the chosen role, each freight
// opening its detail with documents and invoice in the role and period it was listed in.
class PartnerConfirmedHistoryPage : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(PartnerShell *shell READ shell WRITE setShell NOTIFY shellChanged REQUIRED)
    // "F" (as supplier, the start) or "C" (as customer).
    Q_PROPERTY(QString role READ role NOTIFY roleChanged)
    // The choice: its label, its entries (customer, then supplier) and the entry of the current role.
    Q_PROPERTY(QString roleLabel READ roleLabel NOTIFY textsChanged)
    Q_PROPERTY(QStringList roleTexts READ roleTexts NOTIFY textsChanged)
    Q_PROPERTY(QStringList roleValues READ roleValues CONSTANT)
    Q_PROPERTY(int roleIndex READ roleIndex NOTIFY roleChanged)
    Q_PROPERTY(TransportHistoryPage *history READ history CONSTANT)

public:
    explicit PartnerConfirmedHistoryPage(QObject *parent = nullptr);

    PartnerShell *shell() const { return m_shell; }
    void setShell(PartnerShell *shell);
    QString role() const { return m_role; }
    QString roleLabel() const;
    QStringList roleTexts() const;
    static QStringList roleValues() { return {QStringLiteral("C"), QStringLiteral("F")}; }
    int roleIndex() const { return int(roleValues().indexOf(m_role)); }
    TransportHistoryPage *history() const { return m_history; }

    // Makes "C" or "F" the role; the other role's list is read for the dates shown, its filters kept.
    Q_INVOKABLE void chooseRole(const QString &role);
    // The entry at this position of roleTexts.
    Q_INVOKABLE void chooseRoleAt(int index);

    // The history screen's setup for a session in the current role.
    TransportHistoryPage::Setup setup(const SessionMap &session);

    void classBegin() override { }
    void componentComplete() override;

signals:
    void shellChanged();
    void roleChanged();
    void textsChanged();

private:
    void start();
    void configure();
    void open(const Row &row);

    QPointer<PartnerShell> m_shell;
    QString m_role = QStringLiteral("F");
    TransportHistoryPage *m_history;
    bool m_complete = false;
    bool m_started = false;
};
