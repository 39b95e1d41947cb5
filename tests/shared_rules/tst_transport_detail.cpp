#include "core/failures.h"
#include "platform/url_launcher.h"
#include "test_registry.h"
#include "transports/transport_detail_page.h"

#include <QAbstractItemModelTester>
#include <QCoro/QCoroTimer>
#include <QSignalSpy>
#include <QTest>

#include <chrono>

using namespace std::chrono_literals;

namespace {

class RecordingLauncher : public UrlLauncher
{
public:
    bool open(const QUrl &url) override
    {
        opened.append(url);
        return accept;
    }
    QList<QUrl> opened;
    bool accept = true;
};

using Loaded = std::pair<Row, QList<Row>>;

// A loader that answers after a delay with the transport number it was given.
std::function<QCoro::Task<Loaded>()>
delayedLoader(QList<std::pair<std::chrono::milliseconds, QString>> answers)
{
    auto calls = std::make_shared<int>(0);
    return [answers, calls]() -> QCoro::Task<Loaded> {
        const auto [delay, agenda] = answers.at(qMin(qsizetype((*calls)++), answers.size() - 1));
        co_await QCoro::sleepFor(delay);
        co_return Loaded {Row {{QStringLiteral("Agenda"), agenda}}, {}};
    };
}

TransportDetailPage::Setup setupWith(std::function<QCoro::Task<Loaded>()> loader)
{
    return {QStringLiteral("4711"), std::move(loader), QStringLiteral("Documento_Entidade"),
            []() -> QCoro::Task<QUrl> { co_return QUrl(QStringLiteral("https://reports.calvora.test/r")); }};
}

} // namespace

// The transport detail's own rules: when the invoice is offered, how files are named, which attachment
// addresses reach the launcher, and which load the screen keeps.
class TransportDetailTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("BALIMOR_FILE_SERVER_HOST", "files.calvora.test"); }
    void init()
    {
        m_launcher = RecordingLauncher();
        UrlLauncher::setInstance(&m_launcher);
    }
    void cleanup() { UrlLauncher::setInstance(nullptr); }

    void invoiceAllowed_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("invoice"); // the row's "Documento_Entidade"; null: absent
        QTest::addColumn<bool>("allowed");
        QTest::newRow("level 7, number 12") << "7"
                                            << "12" << true;
        QTest::newRow("level 7, number with blanks") << "7"
                                                     << " 3 " << true;
        QTest::newRow("level 7, number with plus") << "7"
                                                   << "+8" << true;
        QTest::newRow("level 7, beyond 64 bits") << "7"
                                                 << "123456789012345678901234567890" << true;
        QTest::newRow("level 7, zero") << "7"
                                       << "0" << false;
        QTest::newRow("level 7, negative") << "7"
                                           << "-4" << false;
        QTest::newRow("level 7, empty") << "7"
                                        << "" << false;
        QTest::newRow("level 7, absent") << "7" << QString() << false;
        QTest::newRow("level 7, not numeric") << "7"
                                              << "FT 12" << false;
        QTest::newRow("level 7, decimal") << "7"
                                          << "1.5" << false;
        QTest::newRow("level 07") << "07"
                                  << "12" << false;
        QTest::newRow("level 7 and a blank") << "7 "
                                             << "12" << false;
        QTest::newRow("level 5") << "5"
                                 << "12" << false;
        QTest::newRow("no level") << ""
                                  << "12" << false;
    }
    void invoiceAllowed()
    {
        QFETCH(QString, level);
        QFETCH(QString, invoice);
        QFETCH(bool, allowed);
        const SessionMap session {{QStringLiteral("Lingua"), QStringLiteral("PT")},
                                  {QStringLiteral("Level"), level}};
        Row row {{QStringLiteral("Agenda"), QStringLiteral("4711")}};
        if (!invoice.isNull())
            row.insert(QStringLiteral("Documento_Entidade"), invoice);
        QCOMPARE(TransportDetailPage::invoiceAllowed(session, row, QStringLiteral("Documento_Entidade")),
                 allowed);
    }

    // The caller names the field that holds the invoice number; the other one does not count.
    void invoiceReadsTheNamedField()
    {
        const SessionMap session {{QStringLiteral("Level"), QStringLiteral("7")}};
        const Row row {{QStringLiteral("Documento_Cliente"), QStringLiteral("55")},
                       {QStringLiteral("Documento_Entidade"), QStringLiteral("0")}};
        QVERIFY(TransportDetailPage::invoiceAllowed(session, row, QStringLiteral("Documento_Cliente")));
        QVERIFY(!TransportDetailPage::invoiceAllowed(session, row, QStringLiteral("Documento_Entidade")));
    }

    void fileTitles_data()
    {
        QTest::addColumn<QString>("name"); // null: absent
        QTest::addColumn<QString>("title");
        QTest::newRow("named") << "Guia de transporte.pdf"
                               << "Guia de transporte.pdf";
        QTest::newRow("empty") << ""
                               << "CMR";
        QTest::newRow("blanks") << "  "
                                << "CMR";
        QTest::newRow("absent") << QString() << "CMR";
    }
    void fileTitles()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        Row file {{QStringLiteral("Ficheiro"), QStringLiteral("1")}};
        if (!name.isNull())
            file.insert(QStringLiteral("Nome_Ficheiro"), name);
        QCOMPARE(TransportFileList::title(file), title);

        TransportFileList list;
        list.setFiles({file, Row {{QStringLiteral("Nome_Ficheiro"), QStringLiteral("Outro.pdf")}}});
        QCOMPARE(list.count(), 2);
        QCOMPARE(list.data(list.index(0), TransportFileList::TitleRole).toString(), title);
        QCOMPARE(list.data(list.index(1), TransportFileList::TitleRole).toString(),
                 QStringLiteral("Outro.pdf"));
    }

    // Only addresses that the file server's rules accept reach the launcher; the others end the opening
    // as failed, and so does a launcher that takes nothing.
    void attachmentOpenings_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("launched");
        const QString good = QStringLiteral("https://files.calvora.test/File/9f3a-c2_17.pdf");
        QTest::newRow("file server") << good << true << true;
        QTest::newRow("file server with port")
            << QStringLiteral("https://files.calvora.test:8443/File/9f3a-c2_17.pdf") << true << true;
        QTest::newRow("launcher refuses") << good << false << false;
        QTest::newRow("http") << QStringLiteral("http://files.calvora.test/File/9f3a-c2_17.pdf") << true
                              << false;
        QTest::newRow("foreign host")
            << QStringLiteral("https://arquivo.transdocs.example/File/9f3a_17.pdf") << true << false;
        QTest::newRow("host as a suffix")
            << QStringLiteral("https://files.calvora.test.evil.example/File/9f3a_17.pdf") << true << false;
        QTest::newRow("user information")
            << QStringLiteral("https://me@files.calvora.test/File/9f3a_17.pdf") << true << false;
        QTest::newRow("bad path") << QStringLiteral("https://files.calvora.test/file/9f3a.PDF") << true
                                  << false;
        QTest::newRow("climbing out")
            << QStringLiteral("https://files.calvora.test/File/../admin/9f3a_17.pdf") << true << false;
        QTest::newRow("query") << QStringLiteral("https://files.calvora.test/File/9f3a_17.pdf?x=1") << true
                               << false;
        QTest::newRow("empty") << QString() << true << false;
        QTest::newRow("not an address")
            << QStringLiteral("https://files.calvora.test:port/File/9f3a_17.pdf") << true << false;
    }
    void attachmentOpenings()
    {
        QFETCH(QString, url);
        QFETCH(bool, accept);
        QFETCH(bool, launched);
        m_launcher.accept = accept;
        TransportDetailPage page(nullptr, setupWith(delayedLoader({{0ms, QStringLiteral("4711")}})));
        QSignalSpy opened(&page, &TransportDetailPage::opened);
        page.openFile(url);
        QTRY_COMPARE(opened.size(), 1);
        QCOMPARE(opened.at(0).at(0).toBool(), launched);
        // In this table only the refusing launcher is asked without launching.
        const bool reachedLauncher = launched || !accept;
        QCOMPARE(m_launcher.opened.size(), reachedLauncher ? 1 : 0);
        if (!m_launcher.opened.isEmpty())
            QCOMPARE(m_launcher.opened.constFirst().toString(), url);
        QVERIFY(!page.busy());
    }

    // Without an invoice opener the screen offers neither the invoice nor the attachments.
    void noOpenerOffersNothing()
    {
        TransportDetailPage::Setup setup = setupWith(delayedLoader({{0ms, QStringLiteral("4711")}}));
        setup.invoiceOpener = {};
        TransportDetailPage page(nullptr, std::move(setup));
        QTRY_COMPARE(page.loadState(), Loading::Loaded);
        QSignalSpy opened(&page, &TransportDetailPage::opened);
        QSignalSpy sheet(&page, &TransportDetailPage::filesRequested);
        page.openFile(QStringLiteral("https://files.calvora.test/File/9f3a-c2_17.pdf"));
        page.openInvoice();
        page.showFiles();
        QVERIFY(!page.shortcuts());
        QCOMPARE(opened.size(), 0);
        QCOMPARE(sheet.size(), 0);
        QVERIFY(m_launcher.opened.isEmpty());
    }

    // A slower, older load that finishes last does not replace the newer one.
    void newestLoadWins()
    {
        TransportDetailPage page(
            nullptr,
            setupWith(delayedLoader({{300ms, QStringLiteral("old")}, {20ms, QStringLiteral("new")}})));
        QCOMPARE(page.loadState(), Loading::Pending);
        page.reload();
        QTRY_COMPARE(page.loadState(), Loading::Loaded);
        QCOMPARE(page.row().value(u"Agenda"), QStringLiteral("new"));
        QSignalSpy loads(&page, &TransportDetailPage::loadStateChanged);
        QTest::qWait(450); // the old answer arrives meanwhile
        QCOMPARE(loads.size(), 0);
        QCOMPARE(page.row().value(u"Agenda"), QStringLiteral("new"));
    }

    // The attachment list keeps the list-model contract as it is filled, refilled and emptied.
    void fileListContract()
    {
        TransportFileList list;
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const Row file {{QStringLiteral("Nome_Ficheiro"), QStringLiteral("Outro.pdf")}};
        list.setFiles({file, file});
        QCOMPARE(list.rowCount(), 2);
        list.setFiles({file});
        QCOMPARE(list.rowCount(), 1);
        list.setFiles({});
        QCOMPARE(list.rowCount(), 0);
    }

    void failedLoad()
    {
        TransportDetailPage page(nullptr, setupWith([]() -> QCoro::Task<Loaded> {
                                     co_await QCoro::sleepFor(5ms);
                                     throw FormatFailure(QStringLiteral("Freight not found"));
                                 }));
        QTRY_COMPARE(page.loadState(), Loading::Failed);
        QCOMPARE(page.summary().at(0).toMap().value(QStringLiteral("value")).toString(), QStringLiteral("—"));
        QVERIFY(!page.invoiceAllowed());
    }

    // The value lines show "—" for what the row lacks; the place keeps an empty date as it is.
    void valuesAndMissingValues()
    {
        const Row row {{QStringLiteral("Agenda"), QStringLiteral("4711")},
                       {QStringLiteral("Tipo_Carga_Descricao"), QStringLiteral("Paletes")},
                       {QStringLiteral("Quantidade"), QStringLiteral("24")},
                       {QStringLiteral("Reboque"), QStringLiteral("")},
                       {QStringLiteral("Pais_Origem"), QStringLiteral(" pt ")},
                       {QStringLiteral("Cidade_Origem"), QStringLiteral("Porto")},
                       {QStringLiteral("Telemovel_Origem"), QStringLiteral("912345678")}};
        TransportDetailPage page(nullptr, setupWith([row]() -> QCoro::Task<Loaded> {
                                     co_return Loaded {row, {}};
                                 }));
        QTRY_COMPARE(page.loadState(), Loading::Loaded);
        QCOMPARE(page.title(), QStringLiteral("Frete #4711"));

        QStringList summary, measures;
        for (const QVariant &line : page.summary())
            summary.append(line.toMap().value(QStringLiteral("value")).toString());
        for (const QVariant &line : page.measures())
            measures.append(line.toMap().value(QStringLiteral("value")).toString());
        QCOMPARE(summary.at(0), QStringLiteral("4711"));
        QCOMPARE(summary.at(2), QStringLiteral("Paletes"));
        QCOMPARE(measures,
                 QStringList({QStringLiteral("24"), QStringLiteral("—"), QStringLiteral("—"),
                              QStringLiteral("—"), QStringLiteral("—"), QStringLiteral("—"),
                              QStringLiteral("—"), QStringLiteral("—")}));

        const QVariantMap origin = page.origin();
        QCOMPARE(origin.value(QStringLiteral("country")).toString(), QStringLiteral("PT"));
        QCOMPARE(origin.value(QStringLiteral("city")).toString(), QStringLiteral("Porto"));
        QCOMPARE(origin.value(QStringLiteral("date")).toString(), QString());
        const QVariantList phones = origin.value(QStringLiteral("phones")).toList();
        QCOMPARE(phones.size(), 1);
        QCOMPARE(phones.at(0).toMap().value(QStringLiteral("value")).toString(), QStringLiteral("912345678"));
        QVERIFY(page.destination().value(QStringLiteral("phones")).toList().isEmpty());
    }

private:
    RecordingLauncher m_launcher;
};

BALIMOR_TEST_CLASS(TransportDetailTest)
#include "tst_transport_detail.moc"
