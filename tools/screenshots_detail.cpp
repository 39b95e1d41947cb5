// The transport detail as a history page with invoices pushes it: a freight of the local service with its
// invoice and attachments, then the attachments sheet.

#include "app/app.h"
#include "app/partner_shell.h"
#include "core/failures.h"
#include "core/readers.h"
#include "screenshots.h"
#include "service/partner_backend.h"
#include "transports/transport_detail_page.h"

#include <QDate>
#include <QQuickItem>

namespace {

using Loaded = std::pair<Row, QList<Row>>;

// The partner's first freight as supplier, within the last year, with an invoice and two attachments or
// more, read with its documents.
QCoro::Task<Loaded> freightWithAttachments(SessionMap session)
{
    const QDate today = QDate::currentDate();
    const Rows rows = co_await PartnerBackend(session).history(
        isoDate(today.addYears(-1)), isoDate(today.addDays(1)), QStringLiteral("F"));
    for (const Row &row : rows) {
        const auto [document, files]
            = co_await PartnerBackend(session).documents(row.value(u"Agenda"), QStringLiteral("F"));
        if (integerReading(document) > 0 && files.size() >= 2)
            co_return Loaded {row.with(QStringLiteral("Documento_Entidade"), document), files};
    }
    throw FormatFailure(QStringLiteral("Freight not found"));
}

} // namespace

BALIMOR_SCREENSHOT_SCENE(detail, [](Shots &shots) {
    Loaded freight;
    try {
        freight = QCoro::waitFor(freightWithAttachments(shots.shell->session()));
    } catch (const Failure &) {
        shots.fail(QStringLiteral("the local service has no freight with attachments"));
        return;
    }
    TransportDetailPage::Setup setup;
    setup.transport = freight.first.value(u"Agenda");
    setup.loader = [freight]() -> QCoro::Task<Loaded> { co_return freight; };
    setup.invoiceField = QStringLiteral("Documento_Entidade");
    setup.invoiceOpener = []() -> QCoro::Task<QUrl> { co_return QUrl(); };
    TransportDetailPage *page = TransportDetailPage::push(shots.shell, std::move(setup));
    if (!shots.waitFor([&] { return shots.find(QStringLiteral("transport-files-shortcut")); })) {
        shots.fail(QStringLiteral("the transport detail did not load"));
        return;
    }
    shots.settle(300);
    shots.shoot(QStringLiteral("detail"));
    page->showFiles();
    if (shots.waitFor([&] {
            QObject *sheet = shots.find(QStringLiteral("transport-files-sheet"));
            return sheet && sheet->property("opened").toBool();
        })) {
        shots.settle(300);
        shots.shoot(QStringLiteral("detail-files"));
    }
})
