// Journeys of the transport detail, pushed the way a history page with invoices pushes it: the invoice
// button by level and invoice number, the attachments sheet and which addresses reach the launcher, the
// invoice's print link read from the local service, one launch per double press, values and "—", the
// place cards' layout, Escape, and a new read when the session's language changes.

#include "app/app.h"
#include "app/app_window.h"
#include "app/partner_shell.h"
#include "core/failures.h"
#include "core/readers.h"
#include "journey_fixture.h"
#include "platform/deployment_settings.h"
#include "service/partner_backend.h"
#include "texts/client_texts.h"
#include "texts/request_texts.h"
#include "texts/status_texts.h"
#include "transports/client_service.h"
#include "transports/transport_detail_page.h"

#include <QQuickItem>
#include <QTest>

namespace {

using Loaded = std::pair<Row, QList<Row>>;

QString fileUrl(const QString &host, const QString &path)
{
    return QStringLiteral("https://") + host + path;
}

Row file(const QString &name, const QString &url)
{
    return Row {{QStringLiteral("Ficheiro"), QStringLiteral("1")},
                {QStringLiteral("Nome_Ficheiro"), name},
                {QStringLiteral("URL"), url}};
}

// A transport of the level-7 partner with an invoice and attachments, found in the local service's
// history (as supplier or customer) with its documents, and the role it was found in.
struct ServiceFreight
{
    Row row;
    QList<Row> files;
    QString role;
};

std::optional<ServiceFreight> freightWithInvoiceAndFiles(const SessionMap &session)
{
    const QDate today = QDate::currentDate();
    for (const QString &role : {QStringLiteral("F"), QStringLiteral("C")}) {
        const Rows rows = Journey::wait(
            PartnerBackend(session).history(isoDate(today.addYears(-1)), isoDate(today.addDays(1)), role));
        for (const Row &row : rows) {
            const auto [document, files]
                = Journey::wait(PartnerBackend(session).documents(row.value(u"Agenda"), role));
            if (integerReading(document) > 0 && !files.isEmpty()) {
                bool oneGood = false;
                for (const Row &f : files) {
                    try {
                        attachmentUri(f.value(u"URL"));
                        oneGood = true;
                    } catch (const Failure &) {
                    }
                }
                if (oneGood)
                    return ServiceFreight {row.with(QStringLiteral("Documento_Entidade"), document), files,
                                           role};
            }
        }
    }
    return std::nullopt;
}

// Waits until the detail is shown and the shell's push transition is over (a click during the slide-in
// lands beside its button).
void waitForPush(AppWindowDriver &ui)
{
    const bool settled = QTest::qWaitFor([&] {
        QQuickItem *stack = ui.item(QStringLiteral("partner-shell-view"));
        return ui.shows(QStringLiteral("transport-detail")) && stack && !stack->property("busy").toBool();
    });
    Q_UNUSED(settled) // what follows fails when the detail is not there
}

QObject *popup(AppWindowDriver &ui, const QString &name)
{
    const QList<QObject *> found = AppWindow::objectsOf<QObject>(ui.window(), name);
    return found.isEmpty() ? nullptr : found.constLast();
}

} // namespace

class DetailJourneys : public JourneyFixture
{
    Q_OBJECT

private slots:
    void invoiceAndAttachmentButtons_data();
    void invoiceAndAttachmentButtons();
    void attachmentsOpenOnlyFromFileServer_data();
    void attachmentsOpenOnlyFromFileServer();
    void invoiceFromServiceOpensOnce();
    void refusingLauncherNotifies();
    void valuesAndMissingValues();
    void placesSideBySideFrom650();
    void escapeClosesSheetThenScreen();
    void languageChangeReadsAgain();
    void failedLoadShowsReadError();

private:
    // Pushes the detail with this row and these files, and an invoice opener answering a print link.
    TransportDetailPage *push(AppWindowDriver &ui, const Row &row, const QList<Row> &files,
                              bool withOpener = true);
    QString snackText(AppWindowDriver &ui) const;

    int m_loads = 0;
    int m_invoiceCalls = 0;
};

TransportDetailPage *DetailJourneys::push(AppWindowDriver &ui, const Row &row, const QList<Row> &files,
                                          bool withOpener)
{
    m_loads = 0;
    m_invoiceCalls = 0;
    TransportDetailPage::Setup setup;
    setup.transport = row.value(u"Agenda");
    setup.loader = [this, row, files]() -> QCoro::Task<Loaded> {
        ++m_loads;
        co_return Loaded {row, files};
    };
    setup.invoiceField = QStringLiteral("Documento_Entidade");
    if (withOpener) {
        setup.invoiceOpener = [this]() -> QCoro::Task<QUrl> {
            ++m_invoiceCalls;
            co_return QUrl(QStringLiteral("https://reports.calvora.example/print?d=1"));
        };
    }
    TransportDetailPage *page = TransportDetailPage::push(ui.shell(), std::move(setup));
    waitForPush(ui);
    return page;
}

QString DetailJourneys::snackText(AppWindowDriver &ui) const
{
    for (QObject *o : AppWindow::objects(ui.window())) {
        if (o->objectName() == u"snack-bar" && o->property("opened").toBool())
            return o->property("text").toString();
    }
    return {};
}

void DetailJourneys::invoiceAndAttachmentButtons_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("invoice");
    QTest::addColumn<int>("files");
    QTest::addColumn<bool>("withOpener");
    QTest::addColumn<bool>("invoiceShown");
    QTest::addColumn<QString>("attachments"); // empty: no attachments button
    QTest::newRow("level 7, invoice, three files") << "7"
                                                   << "31" << 3 << true << true << "Anexos do frete (3)";
    QTest::newRow("level 7, invoice 0, no files") << "7"
                                                  << "0" << 0 << true << false << "";
    QTest::newRow("level 7, empty invoice, one file") << "7"
                                                      << "" << 1 << true << false << "Anexos do frete (1)";
    QTest::newRow("level 7, invoice not numeric") << "7"
                                                  << "FT1" << 0 << true << false << "";
    QTest::newRow("level 07") << "07"
                              << "31" << 0 << true << false << "";
    QTest::newRow("level 7 and a blank") << "7 "
                                         << "31" << 0 << true << false << "";
    QTest::newRow("level 5") << "5"
                             << "31" << 2 << true << false << "Anexos do frete (2)";
    QTest::newRow("no opener") << "7"
                               << "31" << 3 << false << false << "";
}

void DetailJourneys::invoiceAndAttachmentButtons()
{
    QFETCH(QString, level);
    QFETCH(QString, invoice);
    QFETCH(int, files);
    QFETCH(bool, withOpener);
    QFETCH(bool, invoiceShown);
    QFETCH(QString, attachments);
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    ui.app()->onSignedIn(ui.app()->session().with(QStringLiteral("Level"), level));

    QList<Row> fileRows;
    for (int i = 0; i < files; ++i)
        fileRows.append(file(QStringLiteral("Doc %1.pdf").arg(i), QString()));
    push(
        ui,
        {{QStringLiteral("Agenda"), QStringLiteral("9001")}, {QStringLiteral("Documento_Entidade"), invoice}},
        fileRows, withOpener);
    QTRY_VERIFY(ui.shows(QStringLiteral("transport-measures")));
    QCOMPARE(ui.shows(QStringLiteral("transport-invoice-shortcut")), invoiceShown);
    QCOMPARE(ui.shows(QStringLiteral("transport-files-shortcut")), !attachments.isEmpty());
    if (!attachments.isEmpty())
        QCOMPARE(ui.text(QStringLiteral("transport-files-shortcut")), attachments);
    if (invoiceShown)
        QCOMPARE(ui.text(QStringLiteral("transport-invoice-shortcut")), QStringLiteral("Factura do cliente"));
}

void DetailJourneys::attachmentsOpenOnlyFromFileServer_data()
{
    const QString host = DeploymentSettings::fileServerHost();
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("launched");
    QTest::newRow("file server") << fileUrl(host, QStringLiteral("/File/9f3a-c2_17.pdf")) << true;
    QTest::newRow("foreign host") << fileUrl(QStringLiteral("arquivo.transdocs.example"),
                                             QStringLiteral("/File/9f3a-c2_17.pdf"))
                                  << false;
    QTest::newRow("bad path") << fileUrl(host, QStringLiteral("/file/9f3a.PDF")) << false;
    QTest::newRow("http") << QStringLiteral("http://") + host + QStringLiteral("/File/9f3a-c2_17.pdf")
                          << false;
    QTest::newRow("no address") << QString() << false;
}

void DetailJourneys::attachmentsOpenOnlyFromFileServer()
{
    QFETCH(QString, url);
    QFETCH(bool, launched);
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    const QString other = fileUrl(DeploymentSettings::fileServerHost(), QStringLiteral("/File/aa_1.pdf"));
    push(ui, {{QStringLiteral("Agenda"), QStringLiteral("9002")}},
         {file(QString(), url), file(QStringLiteral("Guia.pdf"), other)});

    QTRY_VERIFY(ui.shows(QStringLiteral("transport-files-shortcut")));
    QVERIFY(ui.click(QStringLiteral("transport-files-shortcut")));
    QTRY_VERIFY(ui.popupOpen(QStringLiteral("transport-files-sheet")));
    QTRY_VERIFY(ui.shows(QStringLiteral("transport-file-0")));
    QCOMPARE(ui.text(QStringLiteral("transport-file-0-title")), QStringLiteral("CMR"));
    QCOMPARE(ui.text(QStringLiteral("transport-file-1-title")), QStringLiteral("Guia.pdf"));
    // The sheet is 60 % of the window's height.
    QTRY_COMPARE(popup(ui, QStringLiteral("transport-files-sheet"))->property("height").toReal(),
                 qreal(qRound(ui.window()->height() * 0.6)));

    QVERIFY(ui.click(QStringLiteral("transport-file-0")));
    if (launched) {
        QTRY_COMPARE(m_launcher.opened.size(), 1);
        QCOMPARE(m_launcher.opened.constFirst().toString(), url);
        QVERIFY(snackText(ui).isEmpty());
    } else {
        QTRY_COMPARE(snackText(ui), ClientTexts(QStringLiteral("PT")).text(u"detailError"));
        QVERIFY(m_launcher.opened.isEmpty());
    }
    // The sheet stays open and the next entry opens its own file.
    QVERIFY(ui.popupOpen(QStringLiteral("transport-files-sheet")));
    QVERIFY(ui.click(QStringLiteral("transport-file-1")));
    QTRY_COMPARE(m_launcher.opened.size(), launched ? 2 : 1);
    QCOMPARE(m_launcher.opened.constLast().toString(), other);
}

// The local service's own freight: its attachments and its invoice's print link; pressing the invoice
// twice quickly launches once.
void DetailJourneys::invoiceFromServiceOpensOnce()
{
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    const SessionMap session = ui.app()->session();
    const std::optional<ServiceFreight> freight = freightWithInvoiceAndFiles(session);
    QVERIFY2(freight, "the local service has a freight with an invoice and attachments");

    TransportDetailPage::Setup setup;
    setup.transport = freight->row.value(u"Agenda");
    setup.loader = [freight]() -> QCoro::Task<Loaded> { co_return Loaded {freight->row, freight->files}; };
    setup.invoiceField = QStringLiteral("Documento_Entidade");
    setup.invoiceOpener = [session, agenda = setup.transport, role = freight->role]() -> QCoro::Task<QUrl> {
        co_return co_await PartnerBackend(session).invoice(agenda, role);
    };
    TransportDetailPage *page = TransportDetailPage::push(ui.shell(), std::move(setup));
    waitForPush(ui);
    QTRY_VERIFY(ui.shows(QStringLiteral("transport-invoice-shortcut")));
    QCOMPARE(ui.text(QStringLiteral("transport-files-shortcut")),
             QStringLiteral("Anexos do frete (%1)").arg(freight->files.size()));

    m_service->clearLog();
    QVERIFY(ui.click(QStringLiteral("transport-invoice-shortcut")));
    QVERIFY(page->busy());
    page->openInvoice(); // the second press finds the screen busy
    QTRY_COMPARE(m_launcher.opened.size(), 1);
    QTRY_VERIFY(!page->busy());
    QTest::qWait(200);
    QCOMPARE(m_launcher.opened.size(), 1);
    QCOMPARE(m_service->actions().count(QStringLiteral("Trans.Partner.Invoice")), 1);
    const QUrl printLink = m_launcher.opened.constFirst();
    QCOMPARE(printLink.scheme(), QStringLiteral("https"));
    QVERIFY(ui.item(QStringLiteral("transport-invoice-shortcut"))->isEnabled());

    // Every attachment the file server's rules accept reaches the launcher; the others only notify.
    QVERIFY(ui.click(QStringLiteral("transport-files-shortcut")));
    QTRY_VERIFY(ui.popupOpen(QStringLiteral("transport-files-sheet")));
    int expected = 1;
    for (int i = 0; i < freight->files.size(); ++i) {
        bool good = true;
        try {
            attachmentUri(freight->files.at(i).value(u"URL"));
        } catch (const Failure &) {
            good = false;
        }
        QTRY_VERIFY(ui.shows(QStringLiteral("transport-file-%1").arg(i)));
        QVERIFY(ui.click(QStringLiteral("transport-file-%1").arg(i)));
        QTRY_VERIFY(!page->busy());
        expected += good ? 1 : 0;
        QCOMPARE(m_launcher.opened.size(), expected);
    }
}

void DetailJourneys::refusingLauncherNotifies()
{
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    m_launcher.accept = false;
    TransportDetailPage *page = push(ui,
                                     {{QStringLiteral("Agenda"), QStringLiteral("9003")},
                                      {QStringLiteral("Documento_Entidade"), QStringLiteral("5")}},
                                     {});
    QTRY_VERIFY(ui.shows(QStringLiteral("transport-invoice-shortcut")));
    QVERIFY(ui.click(QStringLiteral("transport-invoice-shortcut")));
    QTRY_COMPARE(snackText(ui), ClientTexts(QStringLiteral("PT")).text(u"detailError"));
    QCOMPARE(m_launcher.opened.size(), 1);
    QCOMPARE(m_invoiceCalls, 1);
    QVERIFY(!page->busy());
    QVERIFY(ui.item(QStringLiteral("transport-invoice-shortcut"))->isEnabled());
    QVERIFY(ui.shows(QStringLiteral("transport-measures"))); // the body stays
}

void DetailJourneys::valuesAndMissingValues()
{
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    const Row row {{QStringLiteral("Agenda"), QStringLiteral("9004")},
                   {QStringLiteral("Estado_Descricao"), QStringLiteral("Concluído")},
                   {QStringLiteral("Tipo_Carga_Descricao"), QStringLiteral("Paletes")},
                   {QStringLiteral("Nome_Origem"), QStringLiteral("Armazém Norte")},
                   {QStringLiteral("Pais_Origem"), QStringLiteral("pt")},
                   {QStringLiteral("Cidade_Origem"), QStringLiteral("Porto")},
                   {QStringLiteral("Morada_Origem"), QStringLiteral("Rua do Freixo 12")},
                   {QStringLiteral("Data_Origem"), QStringLiteral("2024-03-05")},
                   {QStringLiteral("Telefone_Origem"), QStringLiteral("220000000")},
                   {QStringLiteral("Cidade_Destino"), QStringLiteral("Vigo")},
                   {QStringLiteral("Quantidade"), QStringLiteral("24")},
                   {QStringLiteral("Chave"), QStringLiteral("AA-00-BB")},
                   {QStringLiteral("Guia_Transporte"), QStringLiteral("GT-77")}};
    push(ui, row, {});
    QTRY_VERIFY(ui.shows(QStringLiteral("transport-measures")));
    QCOMPARE(ui.text(QStringLiteral("top-bar-title")), QStringLiteral("Frete #9004"));
    QCOMPARE(ui.text(QStringLiteral("transport-summary-0-value")), QStringLiteral("9004"));
    QCOMPARE(ui.text(QStringLiteral("transport-summary-1-value")),
             StatusTexts(QStringLiteral("PT")).label(row));
    QCOMPARE(ui.text(QStringLiteral("transport-summary-2-value")), QStringLiteral("Paletes"));
    const QStringList measures {QStringLiteral("24"),       QStringLiteral("—"),    QStringLiteral("—"),
                                QStringLiteral("AA-00-BB"), QStringLiteral("—"),    QStringLiteral("—"),
                                QStringLiteral("—"),        QStringLiteral("GT-77")};
    for (int i = 0; i < measures.size(); ++i)
        QCOMPARE(ui.text(QStringLiteral("transport-measure-%1-value").arg(i)), measures.at(i));
    QCOMPARE(ui.text(QStringLiteral("transport-measure-6-label")), QStringLiteral("CMR"));

    QCOMPARE(ui.text(QStringLiteral("transport-origin-name")), QStringLiteral("Armazém Norte"));
    QCOMPARE(ui.text(QStringLiteral("transport-origin-country")), QStringLiteral("Porto"));
    QCOMPARE(ui.item(QStringLiteral("transport-origin-country"))->property("code").toString(),
             QStringLiteral("PT"));
    QCOMPARE(ui.text(QStringLiteral("transport-origin-address")), QStringLiteral("Rua do Freixo 12"));
    QCOMPARE(ui.text(QStringLiteral("transport-origin-date")), QStringLiteral("2024-03-05"));
    QCOMPARE(ui.text(QStringLiteral("transport-origin-phone-0-value")), QStringLiteral("220000000"));
    QVERIFY(!ui.shows(QStringLiteral("transport-origin-phone-1")));
    // The destination lacks its address (hidden) and its date (an empty line); no phones.
    QVERIFY(!ui.shows(QStringLiteral("transport-destination-address")));
    QVERIFY(ui.shows(QStringLiteral("transport-destination-date")));
    QCOMPARE(ui.text(QStringLiteral("transport-destination-date")), QString());
    QVERIFY(!ui.shows(QStringLiteral("transport-destination-phone-0")));
    QVERIFY(ui.item(QStringLiteral("transport-destination-date"))->height() > 0);

    // The back arrow pops the screen.
    QVERIFY(ui.click(QStringLiteral("transport-back")));
    QTRY_COMPARE(ui.shell()->depth(), 0);
}

void DetailJourneys::placesSideBySideFrom650()
{
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    push(ui, {{QStringLiteral("Agenda"), QStringLiteral("9005")}}, {});
    QTRY_VERIFY(ui.shows(QStringLiteral("transport-destination")));
    const auto sideBySide = [&] {
        QQuickItem *origin = ui.item(QStringLiteral("transport-origin"));
        QQuickItem *destination = ui.item(QStringLiteral("transport-destination"));
        return origin->mapToScene({}).y() == destination->mapToScene({}).y()
            && destination->mapToScene({}).x() > origin->mapToScene({}).x();
    };
    for (const int width : {650, 649, 1280}) {
        ui.resize(QSize(width, 800));
        QTRY_COMPARE(ui.item(QStringLiteral("transport-detail"))->width(), qreal(width));
        QTRY_COMPARE(sideBySide(), width >= 650);
    }
}

void DetailJourneys::escapeClosesSheetThenScreen()
{
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    push(ui, {{QStringLiteral("Agenda"), QStringLiteral("9006")}},
         {file(QStringLiteral("A.pdf"), QString())});
    QTRY_VERIFY(ui.shows(QStringLiteral("transport-files-shortcut")));
    QCOMPARE(ui.shell()->depth(), 1);
    QVERIFY(ui.click(QStringLiteral("transport-files-shortcut")));
    QTRY_VERIFY(ui.popupOpen(QStringLiteral("transport-files-sheet")));
    ui.key(Qt::Key_Escape);
    QTRY_VERIFY(!popup(ui, QStringLiteral("transport-files-sheet"))->property("visible").toBool());
    QCOMPARE(ui.shell()->depth(), 1);
    ui.key(Qt::Key_Escape);
    QTRY_COMPARE(ui.shell()->depth(), 0);
}

void DetailJourneys::languageChangeReadsAgain()
{
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    TransportDetailPage *page = push(ui, {{QStringLiteral("Agenda"), QStringLiteral("9007")}},
                                     {file(QStringLiteral("A.pdf"), QString())});
    QTRY_VERIFY(ui.shows(QStringLiteral("transport-files-shortcut")));
    QCOMPARE(m_loads, 1);
    ui.app()->changeLanguage(QStringLiteral("en-GB"));
    QTRY_COMPARE(m_loads, 2);
    QTRY_COMPARE(ui.text(QStringLiteral("top-bar-title")),
                 ClientTexts(QStringLiteral("GB")).text(u"transport") + QStringLiteral(" #9007"));
    QTRY_VERIFY2(ui.shows(QStringLiteral("transport-files-shortcut")),
                 qPrintable(QStringLiteral("state %1, files %2, buttons %3")
                                .arg(int(page->loadState()))
                                .arg(page->files()->count())
                                .arg(AppWindow::objectsOf<QQuickItem>(
                                         ui.window(), QStringLiteral("transport-files-shortcut"))
                                         .size())));
    QVERIFY(ui.text(QStringLiteral("transport-files-shortcut")).endsWith(QStringLiteral(" (1)")));
    QVERIFY(ui.text(QStringLiteral("transport-files-shortcut")) != QStringLiteral("Anexos do frete (1)"));
    // A session change that keeps the language reads nothing again.
    ui.app()->onSignedIn(ui.app()->session().with(QStringLiteral("Name"), QStringLiteral("Outro")));
    QTest::qWait(100);
    QCOMPARE(m_loads, 2);
}

void DetailJourneys::failedLoadShowsReadError()
{
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    TransportDetailPage::Setup setup;
    setup.transport = QStringLiteral("9008");
    setup.loader = []() -> QCoro::Task<Loaded> {
        throw FormatFailure(QStringLiteral("Freight not found"));
        co_return Loaded {};
    };
    TransportDetailPage::push(ui.shell(), std::move(setup));
    waitForPush(ui);
    QTRY_VERIFY(ui.shows(QStringLiteral("transport-read-error")));
    QCOMPARE(ui.text(QStringLiteral("transport-read-error")),
             ClientTexts(QStringLiteral("PT")).text(u"detailError"));
    QCOMPARE(ui.text(QStringLiteral("top-bar-title")), QStringLiteral("Frete #9008"));
    QVERIFY(!ui.shows(QStringLiteral("transport-measures")));
}

BALIMOR_TEST_CLASS(DetailJourneys)
#include "journeys_detail.moc"
