// The printable pages as a partner gets them: the statement, the outstanding documents and a freight's
// detail written as PDF by their screens, then rendered to PNG with pdftoppm (poppler-utils), one picture
// per page: pdf-<statement|debt|detail>-<language>-<page>.png. Only in the wide run; the pages do not
// depend on the window. BALIMOR_SHOTS_SCENES=pdf BALIMOR_SHOTS_LANGUAGES=pt-PT,en-GB,fi-FI renders these
// alone.

#include "app/app.h"
#include "app/partner_shell.h"
#include "core/failures.h"
#include "core/readers.h"
#include "finance/finance_page.h"
#include "platform/url_launcher.h"
#include "screenshots.h"
#include "service/partner_backend.h"
#include "transports/transport_detail_page.h"

#include <QDir>
#include <QProcess>

namespace {

// The pages are written, not shown: no viewer is started.
class SilentLauncher : public UrlLauncher
{
public:
    bool open(const QUrl &) override { return true; }
};

bool toPictures(const Shots &shots, const QString &pdf, const QString &prefix)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftoppm"),
               {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("110"), pdf,
                QDir(shots.folder).filePath(prefix)});
    const bool ok
        = tool.waitForFinished(120000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    std::printf("%s %s-*.png\n", ok ? "saved" : "FAILED", qPrintable(QDir(shots.folder).filePath(prefix)));
    if (!ok)
        shots.fail(QStringLiteral("pdftoppm of ") + pdf);
    return ok;
}

template<typename Screen, typename Signal>
bool writePdf(const Shots &shots, Screen *screen, Signal finished, const QString &pdf)
{
    bool done = false;
    bool written = false;
    const QMetaObject::Connection connection
        = QObject::connect(screen, finished, [&](bool ok, const QString &) {
              done = true;
              written = ok;
          });
    QFile::remove(pdf);
    screen->savePdf(pdf);
    const bool ended = shots.waitFor([&] { return done; }, 60000);
    QObject::disconnect(connection);
    if (!ended || !written) {
        shots.fail(QStringLiteral("writing ") + pdf);
        return false;
    }
    return true;
}

void financePages(const Shots &shots, int page, const QString &kind)
{
    shots.shell->open(page);
    FinancePage *screen = nullptr;
    const bool shown = shots.waitFor([&] {
        screen = qobject_cast<FinancePage *>(shots.find(QStringLiteral("finance-page")));
        return screen && screen->printable();
    });
    if (!shown) {
        shots.fail(QStringLiteral("pdf-") + kind);
        return;
    }
    const QString name = QStringLiteral("pdf-%1-%2").arg(kind, shots.language);
    const QString pdf = QDir(shots.folder).filePath(name + QStringLiteral(".pdf"));
    if (writePdf(shots, screen, &FinancePage::pdfFinished, pdf))
        toPictures(shots, pdf, name);
}

} // namespace

BALIMOR_SCREENSHOT_SCENE(pdf, [](Shots &shots) {
    if (!shots.wide)
        return;
    SilentLauncher silent;
    UrlLauncher::setInstance(&silent);
    financePages(shots, 7, QStringLiteral("statement"));
    financePages(shots, 8, QStringLiteral("debt"));

    // The first freight of the last year with attachments, as the confirmed history opens it.
    using Loaded = std::pair<Row, QList<Row>>;
    const auto find = [](SessionMap session) -> QCoro::Task<Loaded> {
        const QDate today = QDate::currentDate();
        const Rows rows = co_await PartnerBackend(session).history(
            isoDate(today.addYears(-1)), isoDate(today.addDays(1)), QStringLiteral("F"));
        for (const Row &row : rows) {
            const auto [document, files]
                = co_await PartnerBackend(session).documents(row.value(u"Agenda"), QStringLiteral("F"));
            if (!files.isEmpty())
                co_return Loaded {row.with(QStringLiteral("Documento_Entidade"), document), files};
        }
        throw FormatFailure(QStringLiteral("Freight not found"));
    };
    try {
        const Loaded freight = QCoro::waitFor(find(shots.shell->session()));
        TransportDetailPage::Setup setup;
        setup.transport = freight.first.value(u"Agenda");
        setup.loader = [freight]() -> QCoro::Task<Loaded> { co_return freight; };
        setup.invoiceField = QStringLiteral("Documento_Entidade");
        setup.invoiceOpener = []() -> QCoro::Task<QUrl> { co_return QUrl(); };
        TransportDetailPage *page = TransportDetailPage::push(shots.shell, std::move(setup));
        if (shots.waitFor([&] { return page->printable(); })) {
            const QString name = QStringLiteral("pdf-detail-%1").arg(shots.language);
            const QString pdf = QDir(shots.folder).filePath(name + QStringLiteral(".pdf"));
            if (writePdf(shots, page, &TransportDetailPage::pdfFinished, pdf))
                toPictures(shots, pdf, name);
        } else {
            shots.fail(QStringLiteral("pdf-detail"));
        }
    } catch (const Failure &) {
        shots.fail(QStringLiteral("the local service has no freight with attachments"));
    }
    UrlLauncher::setInstance(nullptr);
})
