#include "requests/partner_search_pages.h"

#include "core/failures.h"
#include "requests/partner_request_form.h"
#include "service/partner_backend.h"
#include "transports/customer_requests.h"

#include <QCoreApplication>

#include <coroutine>

namespace {

// Resumes its awaiter from the event loop once the object is gone (at once when it is already gone).
struct Closed
{
    QPointer<QObject> object;
    bool await_ready() const noexcept { return !object; }
    void await_suspend(std::coroutine_handle<> awaiter)
    {
        QObject::connect(object, &QObject::destroyed, QCoreApplication::instance(), [awaiter] {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [awaiter] { awaiter.resume(); }, Qt::QueuedConnection);
        });
    }
    void await_resume() const noexcept { }
};

QCoro::Task<Rows> loadRequests(SessionMap session)
{
    PartnerBackend backend = PartnerBackend::factory(session);
    Rows rows = co_await backend.requests();
    co_return PartnerRequestsPage::withCargoDescription(std::move(rows));
}

QCoro::Task<> cancelRequest(SessionMap session, QString number)
{
    // A row without its number cannot name what to cancel: nothing is sent.
    if (number.trimmed().isEmpty())
        throw ArgumentFailure(number);
    PartnerBackend backend = PartnerBackend::factory(session);
    co_await backend.cancel(number);
}

} // namespace

PartnerRequestsPage::PartnerRequestsPage(QObject *parent)
    : ShellScreen(parent)
{
}

PartnerRequestsPage::~PartnerRequestsPage() = default;

void PartnerRequestsPage::sessionReplaced()
{
    if (m_requests && shell())
        m_requests->setSession(shell()->session());
}

void PartnerRequestsPage::setDrafts(bool drafts)
{
    if (m_drafts == drafts)
        return;
    m_drafts = drafts;
    emit draftsChanged();
    build();
}

Rows PartnerRequestsPage::withCargoDescription(Rows rows)
{
    for (Row &row : rows) {
        if (!row.contains(u"Tipo_Carga_Descricao"))
            row.insert(QStringLiteral("Tipo_Carga_Descricao"), row.value(u"Tipo_Carga"));
    }
    return rows;
}

void PartnerRequestsPage::build()
{
    if (!isComplete() || !shell())
        return;
    if (m_requests) {
        m_requests->deleteLater();
        m_requests = nullptr;
    }
    // Every operation reads the session anew when it runs: a language change replaces the map.
    QPointer<PartnerShell> shell = this->shell();
    const bool drafts = m_drafts;
    CustomerRequestsPage::Operations operations;
    auto session = [shell] { return shell ? shell->session() : SessionMap {}; };
    operations.load = [session] { return loadRequests(session()); };
    operations.cancel = [session](QString number) { return cancelRequest(session(), std::move(number)); };
    operations.continueDraft
        = [shell, drafts](Row row) { return openRequest(shell, std::move(row), drafts); };
    operations.view = [shell, drafts](Row row) { openRequest(shell, std::move(row), drafts); };
    operations.back = [shell] {
        if (shell)
            shell->open(Page::Home);
    };
    operations.notify = [shell](const QString &text) {
        if (shell)
            shell->notify(text);
    };
    m_requests = new CustomerRequestsPage(shell->session(), m_drafts, !m_drafts, std::move(operations), this);
    emit requestsChanged();
    emit listStateChanged();
}

QCoro::Task<> PartnerRequestsPage::openRequest(QPointer<PartnerShell> shell, Row row, bool drafts)
{
    if (!shell)
        co_return;
    // A draft opens editable under "<continue> #N", any other request read-only under "#N"; the form pops
    // itself after a successful save.
    // Awaited by name: GCC 12 destroys a braced temporary awaiter twice, which would let go of the
    // form's guard once too often.
    Closed closed {PartnerRequestForm::push(shell, row, !drafts, {})};
    co_await closed;
}

QObject *PartnerRequestsPage::listState() const
{
    return m_requests;
}

void PartnerRequestsPage::readAgain()
{
    if (m_requests)
        m_requests->reload();
}
