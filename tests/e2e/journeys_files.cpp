// Journeys of the files the partner takes out: Ctrl+P on the statement and on a freight's detail writes
// the printable pages where the save dialog's answer says (the dialog itself is the desktop's, so the
// journeys give the path as it would) and the launcher is asked to open them; a write that cannot be
// done says so and leaves nothing. Attachments saved from the detail come from the local service's HTTPS
// file server: the file equals the served bytes; a refused address, a download cut short, a cancel and a
// screen closed while downloading leave no file.

#include "app/app.h"
#include "app/app_window.h"
#include "app/partner_shell.h"
#include "core/failures.h"
#include "core/readers.h"
#include "finance/finance_page.h"
#include "journey_fixture.h"
#include "service/partner_backend.h"
#include "texts/client_texts.h"
#include "texts/file_texts.h"
#include "transports/client_service.h"
#include "transports/transport_detail_page.h"

#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Loaded = std::pair<Row, QList<Row>>;

// The text of a PDF as pdftotext reads it (empty when it cannot).
QString pdfText(const QString &path)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        return {};
    return QString::fromUtf8(tool.readAllStandardOutput());
}

QStringList entriesOf(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class FileJourneys : public JourneyFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void statementPdfThroughCtrlP();
    void failedPdfWriteSaysSoAndLeavesNothing();
    void detailPdfHasTheFreightNumber();
    void savedAttachmentEqualsServedBytes();
    void refusedAttachmentLeavesNoFile_data();
    void refusedAttachmentLeavesNoFile();
    void interruptedDownloadLeavesNoFile();
    void cancelledDownloadLeavesNoFile();

private:
    static FinancePage *financePage(AppWindowDriver &ui);
    static QString snackText(AppWindowDriver &ui);
    static QObject *named(AppWindowDriver &ui, const QString &name);
    // Signs in as the level-7 partner and opens the statement with its lines.
    FinancePage *openStatement(AppWindowDriver &ui);
    // Pushes the detail with this row and files, as a history with invoices pushes it.
    static TransportDetailPage *push(AppWindowDriver &ui, const Row &row, const QList<Row> &files);
    // A freight of the level-7 partner with an attachment that the file server's rules accept.
    static std::optional<Loaded> freightWithFile(const SessionMap &session, qsizetype *goodIndex);
    QString fileHost() const;

    QByteArray m_fileHost; // BALIMOR_FILE_SERVER_HOST before these journeys
    QSslConfiguration m_ssl;
};

void FileJourneys::initTestCase()
{
    JourneyFixture::initTestCase();
    QProcess probe;
    probe.start(QStringLiteral("pdftotext"), {QStringLiteral("-v")});
    QVERIFY2(probe.waitForFinished(10000), "pdftotext (poppler-utils) is needed: scripts/setup installs it");
    // The attachments' addresses name the local file server, whose certificate this process trusts.
    m_fileHost = qgetenv("BALIMOR_FILE_SERVER_HOST");
    qputenv("BALIMOR_FILE_SERVER_HOST", "localhost");
    QVERIFY(!m_service->fileCertificate().isNull());
    m_ssl = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = m_ssl;
    trusting.addCaCertificate(m_service->fileCertificate());
    QSslConfiguration::setDefaultConfiguration(trusting);
}

void FileJourneys::cleanupTestCase()
{
    QSslConfiguration::setDefaultConfiguration(m_ssl);
    if (m_fileHost.isEmpty())
        qunsetenv("BALIMOR_FILE_SERVER_HOST");
    else
        qputenv("BALIMOR_FILE_SERVER_HOST", m_fileHost);
    JourneyFixture::cleanupTestCase();
}

FinancePage *FileJourneys::financePage(AppWindowDriver &ui)
{
    for (QObject *o : AppWindow::objects(ui.window())) {
        if (auto *p = qobject_cast<FinancePage *>(o))
            return p;
    }
    return nullptr;
}

QString FileJourneys::snackText(AppWindowDriver &ui)
{
    for (QObject *o : AppWindow::objects(ui.window())) {
        if (o->objectName() == u"snack-bar" && o->property("opened").toBool())
            return o->property("text").toString();
    }
    return {};
}

QObject *FileJourneys::named(AppWindowDriver &ui, const QString &name)
{
    const QList<QObject *> found = AppWindow::objectsOf<QObject>(ui.window(), name);
    return found.isEmpty() ? nullptr : found.constLast();
}

FinancePage *FileJourneys::openStatement(AppWindowDriver &ui)
{
    signInAs(ui, LocalService::level7User());
    if (!ui.click(QStringLiteral("partner-menu-7")))
        ui.shell()->choose(7);
    const auto ready = [&] {
        FinancePage *p = financePage(ui);
        return p && p->loadState() == Loading::Loaded && p->grid()->count() > 0;
    };
    return QTest::qWaitFor(ready, 15000) ? financePage(ui) : nullptr;
}

TransportDetailPage *FileJourneys::push(AppWindowDriver &ui, const Row &row, const QList<Row> &files)
{
    TransportDetailPage::Setup setup;
    setup.transport = row.value(u"Agenda");
    setup.loader = [row, files]() -> QCoro::Task<Loaded> { co_return Loaded {row, files}; };
    setup.invoiceField = QStringLiteral("Documento_Entidade");
    setup.invoiceOpener = []() -> QCoro::Task<QUrl> {
        co_return QUrl(QStringLiteral("https://reports.calvora.example/print?d=1"));
    };
    TransportDetailPage *page = TransportDetailPage::push(ui.shell(), std::move(setup));
    const bool settled = QTest::qWaitFor([&] {
        QQuickItem *stack = ui.item(QStringLiteral("partner-shell-view"));
        return ui.shows(QStringLiteral("transport-measures")) && stack && !stack->property("busy").toBool();
    });
    return settled ? page : nullptr;
}

std::optional<Loaded> FileJourneys::freightWithFile(const SessionMap &session, qsizetype *goodIndex)
{
    const QDate today = QDate::currentDate();
    for (const QString &role : {QStringLiteral("F"), QStringLiteral("C")}) {
        const Rows rows = Journey::wait(
            PartnerBackend(session).history(isoDate(today.addYears(-1)), isoDate(today.addDays(1)), role));
        for (const Row &row : rows) {
            const auto [document, files]
                = Journey::wait(PartnerBackend(session).documents(row.value(u"Agenda"), role));
            for (qsizetype i = 0; i < files.size(); ++i) {
                try {
                    attachmentUri(files.at(i).value(u"URL"));
                    *goodIndex = i;
                    return Loaded {row.with(QStringLiteral("Documento_Entidade"), document), files};
                } catch (const Failure &) {
                }
            }
        }
    }
    return std::nullopt;
}

void FileJourneys::statementPdfThroughCtrlP()
{
    AppWindowDriver ui;
    FinancePage *screen = openStatement(ui);
    QVERIFY(screen);
    QTRY_VERIFY(ui.shows(QStringLiteral("finance-print")));
    QVERIFY(ui.item(QStringLiteral("finance-print"))->isEnabled());

    // Ctrl+P opens the save dialog on the name of the screen and the period searched.
    QObject *dialog = named(ui, QStringLiteral("finance-pdf-dialog"));
    QVERIFY(dialog);
    QTest::keyClick(ui.window(), Qt::Key_P, Qt::ControlModifier);
    QTRY_VERIFY(dialog->property("visible").toBool());
    const QString proposed = dialog->property("selectedFile").toUrl().fileName();
    QCOMPARE(proposed,
             QStringLiteral("conta-corrente-%1-%2.pdf").arg(screen->startDate(), screen->endDate()));
    QMetaObject::invokeMethod(dialog, "reject");
    QTRY_VERIFY(!dialog->property("visible").toBool());

    // The partner's answer, as the dialog gives it (a file URL), through the view's invokable.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Conta corrente.pdf"));
    QSignalSpy finished(screen, &FinancePage::pdfFinished);
    QVERIFY(
        QMetaObject::invokeMethod(screen, "savePdf", Q_ARG(QString, QUrl::fromLocalFile(path).toString())));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
    QCOMPARE(finished.first().at(0).toBool(), true);
    QCOMPARE(entriesOf(dir), QStringList {QStringLiteral("Conta corrente.pdf")});
    QVERIFY(contentOf(path).startsWith("%PDF-"));
    QCOMPARE(m_launcher.opened, QList<QUrl> {QUrl::fromLocalFile(path)});

    const QString text = pdfText(path);
    QVERIFY(text.contains(ui.app()->session().value(u"Name")));
    QVERIFY(text.contains(QStringLiteral("%1 – %2").arg(screen->startDate(), screen->endDate())));
    QVERIFY(text.contains(screen->countLine()));
    // pdftotext closes up the narrow gaps around the slash of "1 / 3".
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("\\b1 ?/ ?\\d+\\b"))));
    // Every document line of the screen is on the pages.
    for (const Row &row : screen->grid()->rows())
        QVERIFY2(text.contains(row.value(u"Descricao")), qPrintable(row.value(u"Descricao")));
    QVERIFY(screen->printable());
}

void FileJourneys::failedPdfWriteSaysSoAndLeavesNothing()
{
    AppWindowDriver ui;
    FinancePage *screen = openStatement(ui);
    QVERIFY(screen);
    QTemporaryDir dir;
    QSignalSpy finished(screen, &FinancePage::pdfFinished);
    // A folder where the file would go: the pages are written to the temporary file, the rename fails.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("conta.pdf")));
    screen->savePdf(dir.filePath(QStringLiteral("conta.pdf")));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
    QCOMPARE(finished.first().at(0).toBool(), false);
    QTRY_COMPARE(snackText(ui), FileTexts().text(u"writeFailed"));
    QCOMPARE(entriesOf(dir), QStringList {QStringLiteral("conta.pdf")});
    QVERIFY(m_launcher.opened.isEmpty());
    QVERIFY(screen->printable());

    // A folder that is not there.
    screen->savePdf(dir.filePath(QStringLiteral("missing/conta.pdf")));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 30000);
    QCOMPARE(finished.last().at(0).toBool(), false);
    QCOMPARE(entriesOf(dir), QStringList {QStringLiteral("conta.pdf")});
}

void FileJourneys::detailPdfHasTheFreightNumber()
{
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    const Row row {{QStringLiteral("Agenda"), QStringLiteral("90417")},
                   {QStringLiteral("Estado"), QStringLiteral("F")},
                   {QStringLiteral("Tipo_Carga_Descricao"), QStringLiteral("Paletes de cortiça")},
                   {QStringLiteral("Cidade_Origem"), QStringLiteral("Santa Maria da Feira")},
                   {QStringLiteral("Pais_Origem"), QStringLiteral("PT")},
                   {QStringLiteral("Cidade_Destino"), QStringLiteral("Valladolid")},
                   {QStringLiteral("Pais_Destino"), QStringLiteral("ES")},
                   {QStringLiteral("Guia_Remessa"), QStringLiteral("CMR-55120")}};
    TransportDetailPage *screen = push(ui, row, {});
    QVERIFY(screen);
    QTRY_VERIFY(screen->printable());
    QVERIFY(ui.shows(QStringLiteral("transport-print")));

    QObject *dialog = named(ui, QStringLiteral("transport-pdf-dialog"));
    QVERIFY(dialog);
    QTest::keyClick(ui.window(), Qt::Key_P, Qt::ControlModifier);
    QTRY_VERIFY(dialog->property("visible").toBool());
    QCOMPARE(dialog->property("selectedFile").toUrl().fileName(), QStringLiteral("frete-90417.pdf"));
    QMetaObject::invokeMethod(dialog, "reject");

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("frete-90417.pdf"));
    QSignalSpy finished(screen, &TransportDetailPage::pdfFinished);
    screen->savePdf(QUrl::fromLocalFile(path).toString());
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
    QCOMPARE(finished.first().at(0).toBool(), true);
    QCOMPARE(m_launcher.opened, QList<QUrl> {QUrl::fromLocalFile(path)});
    const QString text = pdfText(path);
    QVERIFY2(text.contains(QStringLiteral("#90417")), qPrintable(text));
    QVERIFY(text.contains(ui.app()->session().value(u"Name")));
    // pdftotext closes up the narrow gaps around the slash of "1 / 1".
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("\\b1 ?/ ?1\\b"))));
    for (const char *value : {"Paletes de cortiça", "Santa Maria da Feira", "Valladolid", "CMR-55120"})
        QVERIFY2(text.contains(QString::fromUtf8(value)), value);
}

void FileJourneys::savedAttachmentEqualsServedBytes()
{
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    qsizetype index = -1;
    const std::optional<Loaded> freight = freightWithFile(ui.app()->session(), &index);
    QVERIFY2(freight, "the local service has a freight with an attachment on its file server");
    TransportDetailPage *screen = push(ui, freight->first, freight->second);
    QVERIFY(screen);
    const QUrl address(freight->second.at(index).value(u"URL"));
    QCOMPARE(address.host(), QStringLiteral("localhost"));

    // The sheet's entry offers "Guardar como…", which opens the save dialog on the attachment's name.
    QVERIFY(ui.click(QStringLiteral("transport-files-shortcut")));
    QTRY_VERIFY(ui.popupOpen(QStringLiteral("transport-files-sheet")));
    const QString button = QStringLiteral("transport-file-%1-save").arg(index);
    QTRY_VERIFY(ui.shows(button));
    QCOMPARE(ui.text(button), FileTexts().text(u"saveAs"));
    QObject *dialog = named(ui, QStringLiteral("transport-file-dialog"));
    QVERIFY(dialog);
    QVERIFY(ui.click(button));
    QTRY_VERIFY(dialog->property("visible").toBool());
    QVERIFY(dialog->property("selectedFile").toUrl().fileName().endsWith(u".pdf"));
    QMetaObject::invokeMethod(dialog, "reject");
    QTRY_VERIFY(!dialog->property("visible").toBool());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("anexo.pdf"));
    QSignalSpy finished(screen, &TransportDetailPage::saveFinished);
    screen->saveFile(int(index), QUrl::fromLocalFile(path).toString());
    QVERIFY(screen->saving());
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
    QCOMPARE(finished.first().at(0).toString(), QStringLiteral("saved"));
    QCOMPARE(entriesOf(dir), QStringList {QStringLiteral("anexo.pdf")});
    const QByteArray served = LocalService::fileBytes(address.path());
    QVERIFY(served.size() > 30000);
    QCOMPARE(contentOf(path), served);
    QTRY_COMPARE(snackText(ui), FileTexts().filled(u"saved", {{u"name", QStringLiteral("anexo.pdf")}}));
    QVERIFY(!screen->saving());
    // Saving is not opening: nothing was launched.
    QVERIFY(m_launcher.opened.isEmpty());
}

void FileJourneys::refusedAttachmentLeavesNoFile_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("notice"); // the notification's key: the detail's read error or a file text
    QTest::newRow("plain http") << QStringLiteral("http://localhost/File/9f3a-c2_17.pdf") << "detailError";
    QTest::newRow("another host") << QStringLiteral("https://files.elsewhere.example/File/9f3a-c2_17.pdf")
                                  << "detailError";
    QTest::newRow("user information")
        << QStringLiteral("https://me@localhost/File/9f3a-c2_17.pdf") << "detailError";
    QTest::newRow("a query") << QStringLiteral("https://localhost/File/9f3a-c2_17.pdf?x=1") << "detailError";
    QTest::newRow("path of another shape")
        << QStringLiteral("https://localhost/file/9f3a_17.PDF") << "detailError";
    // Accepted by the rules, unknown to the file server (404): the download fails.
    QTest::newRow("unknown file") << QStringLiteral("https://localhost:{files}/File/abcdef_9.pdf")
                                  << "downloadFailed";
}

void FileJourneys::refusedAttachmentLeavesNoFile()
{
    QFETCH(QString, address);
    QFETCH(QString, notice);
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    // The file server's port, as the service's own addresses name it.
    qsizetype index = -1;
    const std::optional<Loaded> freight = freightWithFile(ui.app()->session(), &index);
    QVERIFY(freight);
    address.replace(QStringLiteral("{files}"),
                    QString::number(QUrl(freight->second.at(index).value(u"URL")).port()));
    const Row file {{QStringLiteral("Ficheiro"), QStringLiteral("1")},
                    {QStringLiteral("Nome_Ficheiro"), QStringLiteral("CMR assinado.pdf")},
                    {QStringLiteral("URL"), address}};
    TransportDetailPage *screen = push(ui, {{QStringLiteral("Agenda"), QStringLiteral("9001")}}, {file});
    QVERIFY(screen);

    QTemporaryDir dir;
    QSignalSpy finished(screen, &TransportDetailPage::saveFinished);
    screen->saveFile(0, dir.filePath(QStringLiteral("anexo.pdf")));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
    QCOMPARE(finished.first().at(0).toString(), QStringLiteral("failed"));
    QCOMPARE(entriesOf(dir), QStringList());
    const QString expected
        = notice == u"detailError" ? ClientTexts().text(u"detailError") : FileTexts().text(notice);
    QTRY_COMPARE(snackText(ui), expected);
    QVERIFY(!screen->saving());
}

void FileJourneys::interruptedDownloadLeavesNoFile()
{
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    qsizetype index = -1;
    const std::optional<Loaded> freight = freightWithFile(ui.app()->session(), &index);
    QVERIFY(freight);
    TransportDetailPage *screen = push(ui, freight->first, freight->second);
    QVERIFY(screen);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("anexo.pdf"));
    QSignalSpy finished(screen, &TransportDetailPage::saveFinished);
    // The server declares the whole file, sends 10 000 bytes of it and closes the connection.
    m_service->cutNextDownload(10000);
    screen->saveFile(int(index), path);
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
    QCOMPARE(finished.first().at(0).toString(), QStringLiteral("failed"));
    QCOMPARE(entriesOf(dir), QStringList());
    QTRY_COMPARE(snackText(ui), FileTexts().text(u"downloadFailed"));

    // The next try gets the whole file.
    screen->saveFile(int(index), path);
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 30000);
    QCOMPARE(finished.last().at(0).toString(), QStringLiteral("saved"));
    QCOMPARE(contentOf(path), LocalService::fileBytes(QUrl(freight->second.at(index).value(u"URL")).path()));
}

void FileJourneys::cancelledDownloadLeavesNoFile()
{
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    qsizetype index = -1;
    const std::optional<Loaded> freight = freightWithFile(ui.app()->session(), &index);
    QVERIFY(freight);
    TransportDetailPage *screen = push(ui, freight->first, freight->second);
    QVERIFY(screen);

    // A slow download: after a moment its progress shows, with the part received and a cancel button.
    m_service->slowDownloads(100);
    QTemporaryDir dir;
    QSignalSpy finished(screen, &TransportDetailPage::saveFinished);
    screen->saveFile(int(index), dir.filePath(QStringLiteral("anexo.pdf")));
    QVERIFY(screen->saving());
    QVERIFY(!screen->savingShown());
    QTRY_VERIFY(ui.shows(QStringLiteral("transport-saving")));
    QTRY_VERIFY(screen->savingProgress() > 0);
    QVERIFY(screen->savingProgress() < 1);
    QCOMPARE(
        ui.text(QStringLiteral("transport-saving-text")),
        FileTexts().filled(u"downloading", {{u"name", TransportFileList::title(freight->second.at(index))}}));
    // Nothing stands under the chosen name before the whole file is there.
    QVERIFY(!entriesOf(dir).contains(QStringLiteral("anexo.pdf")));

    QVERIFY(ui.click(QStringLiteral("transport-saving-cancel")));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
    QCOMPARE(finished.first().at(0).toString(), QStringLiteral("cancelled"));
    QCOMPARE(entriesOf(dir), QStringList());
    QTRY_COMPARE(snackText(ui), FileTexts().text(u"cancelled"));
    QVERIFY(!ui.shows(QStringLiteral("transport-saving")));

    // Going back while a download runs ends it too, and its partial file with it: the rest of the file
    // would have arrived within three seconds, and nothing appears.
    QPointer<TransportDetailPage> shown = screen;
    screen->saveFile(int(index), dir.filePath(QStringLiteral("anexo.pdf")));
    QTRY_VERIFY(screen->savingProgress() > 0);
    ui.shell()->pop();
    QTRY_VERIFY(!shown);
    QTest::qWait(3000);
    QCOMPARE(entriesOf(dir), QStringList());
}

BALIMOR_TEST_CLASS(FileJourneys)
#include "journeys_files.moc"
