#pragma once

#include "app/app.h" // PartnerShell hands out its App
#include "app/shell_screen.h"
#include "core/text_map.h"
#include "transports/customer_requests.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>

// The partner's drafts (page 3) or confirmed requests (page 10): the customer requests screen given the
// partner's operations, each request opened in the request form pushed on top of the shell.
class PartnerRequestsPage : public ShellScreen
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool drafts READ drafts WRITE setDrafts NOTIFY draftsChanged)
    // The screen that lists, filters and cancels; made once the page is complete.
    Q_PROPERTY(CustomerRequestsPage *requests READ requests NOTIFY requestsChanged)

public:
    explicit PartnerRequestsPage(QObject *parent = nullptr);
    ~PartnerRequestsPage() override;

    bool drafts() const { return m_drafts; }
    void setDrafts(bool drafts);
    CustomerRequestsPage *requests() const { return m_requests; }

    // The request rows as the lists show them: each row's cargo description is its own
    // "Tipo_Carga_Descricao", else its "Tipo_Carga", else empty (a present but empty description stays).
    static Rows withCargoDescription(Rows rows);

signals:
    void draftsChanged();
    void requestsChanged();

public:
    // The status line reads the requests screen's counts; a new sign-in reads it again as it stands.
    QObject *listState() const override;
    void readAgain() override;

protected:
    void shellAttached() override { build(); }
    void completed() override { build(); }
    void sessionReplaced() override;

private:
    void build();
    // Pushes the request form for a row; completes when that screen is closed.
    static QCoro::Task<> openRequest(QPointer<PartnerShell> shell, Row row, bool drafts);

    bool m_drafts = false;
    CustomerRequestsPage *m_requests = nullptr;
};
