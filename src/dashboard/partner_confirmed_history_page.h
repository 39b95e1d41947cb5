#pragma once

#include "app/app.h"
#include "app/shell_screen.h"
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
class PartnerConfirmedHistoryPage : public ShellScreen
{
    Q_OBJECT
    QML_ELEMENT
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

signals:
    void roleChanged();
    void textsChanged();

public:
    // The status line reads the history screen's counts; a new sign-in reads it again as it stands.
    QObject *listState() const override;
    void readAgain() override;

protected:
    void shellAttached() override;
    void completed() override { start(); }
    // A new session map (a language change) reaches the list, which reads again when the language
    // differs.
    void sessionReplaced() override;

private:
    void start();
    void configure();
    void open(const Row &row);

    QString m_role = QStringLiteral("F");
    TransportHistoryPage *m_history;
    bool m_started = false;
};
