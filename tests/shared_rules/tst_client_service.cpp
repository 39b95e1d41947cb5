#include "core/failures.h"
#include "core/readers.h"
#include "test_registry.h"
#include "transports/client_service.h"

#include <QTest>

namespace {

Row row(std::initializer_list<TextMap::Entry> fields)
{
    return Row(fields);
}

} // namespace

class ClientServiceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("BALIMOR_FILE_SERVER_HOST", "files.calvora.test"); }

    void flagTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("TRUE") << "TRUE" << true;
        QTest::newRow("True") << "True" << true;
        QTest::newRow("1 with blanks") << " 1 \t" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("yes") << "yes" << false;
        QTest::newRow("2") << "2" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("null") << QString() << false;
        QTest::newRow("01") << "01" << false;
    }
    void flagTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(flag(text), expected);
    }

    void integerReadings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "42"
                               << "42";
        QTest::newRow("signed and blanks") << "  -17 "
                                           << "-17";
        QTest::newRow("plus") << "+5"
                              << "5";
        QTest::newRow("letters") << "abc"
                                 << "0";
        QTest::newRow("mixed") << "12a"
                               << "0";
        QTest::newRow("decimal") << "1.5"
                                 << "0";
        QTest::newRow("sign only") << "-"
                                   << "0";
        QTest::newRow("empty") << ""
                               << "0";
        QTest::newRow("inner blank") << "1 2"
                                     << "0";
        QTest::newRow("twenty-five digits") << "1234567890123456789012345"
                                            << "1234567890123456789012345";
        QTest::newRow("arabic-indic digits") << QString::fromUtf16(u"\u0661\u0662") << "0";
    }
    void integerReadings()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(integerReading(text).get_str()), expected);
    }

    void drafts_data()
    {
        QTest::addColumn<Row>("request");
        QTest::addColumn<bool>("draft");
        QTest::addColumn<QString>("status");
        QTest::newRow("empty row") << row({}) << true << "draft";
        QTest::newRow("agenda 0") << row({{"Agenda", "0"}}) << true << "draft";
        QTest::newRow("agenda abc") << row({{"Agenda", "abc"}}) << true << "draft";
        QTest::newRow("agenda 0, marcado True")
            << row({{"Agenda", "0"}, {"Marcado", "True"}}) << false << "required";
        QTest::newRow("marcado 1, agenda 0")
            << row({{"Marcado", "1"}, {"Agenda", "0"}}) << false << "required";
        QTest::newRow("agenda 15") << row({{"Agenda", "15"}}) << false << "registered";
        QTest::newRow("agenda 7") << row({{"Agenda", "7"}}) << false << "registered";
        QTest::newRow("agenda -3") << row({{"Agenda", "-3"}}) << false << "required";
        QTest::newRow("rejeitado and validado")
            << row({{"Rejeitado", "1"}, {"Validado", "1"}}) << false << "rejected";
        QTest::newRow("validado true") << row({{"Validado", "true"}}) << false << "registered";
        QTest::newRow("rejeitado only") << row({{"Rejeitado", " TRUE "}}) << false << "rejected";
    }
    void drafts()
    {
        QFETCH(Row, request);
        QFETCH(bool, draft);
        QFETCH(QString, status);
        QCOMPARE(isDraft(request), draft);
        QCOMPARE(requestStatus(request), status);
    }

    void isoDates_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("expected");
        QTest::newRow("5 March 2024") << QDate(2024, 3, 5) << "2024-03-05";
        QTest::newRow("9 January 987") << QDate(987, 1, 9) << "0987-01-09";
        QTest::newRow("31 December 2099") << QDate(2099, 12, 31) << "2099-12-31";
        QTest::newRow("year 12345") << QDate(12345, 6, 7) << "12345-06-07";
    }
    void isoDates()
    {
        QFETCH(QDate, day);
        QFETCH(QString, expected);
        QCOMPARE(isoDate(day), expected);
        // A local moment late in the evening still gives its own calendar day.
        QCOMPARE(isoDate(QDateTime(day, QTime(23, 59, 59), Qt::LocalTime)), expected);
    }

    void transportIdentifiers_data()
    {
        QTest::addColumn<Row>("transport");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("matches");
        const Row bare;
        const Row r12 {{"Agenda", "12"}, {"Guia_Transporte", "ABC-CMR-77"}};
        const Row r3120 {{"Agenda", "3120"}};
        const Row r412 {{"Agenda", "412"}};
        QTest::newRow("blank queries, bare row") << bare << ""
                                                 << "  " << true;
        QTest::newRow("blank queries") << r12 << " "
                                       << "" << true;
        QTest::newRow("hash blank 12 / 12") << r12 << ""
                                            << "# 12" << true;
        QTest::newRow("hash blank 12 / 3120") << r3120 << ""
                                              << "# 12" << true;
        QTest::newRow("hash blank 12 / 412") << r412 << ""
                                             << " #  12 " << true;
        QTest::newRow("two hashes") << r12 << ""
                                    << "##12" << false;
        QTest::newRow("two hashes 412") << r412 << ""
                                        << "##12" << false;
        QTest::newRow("hash and blanks only") << r412 << ""
                                              << " #   " << true;
        QTest::newRow("hash only, bare row") << bare << ""
                                             << "#" << true;
        QTest::newRow("12 without agenda") << bare << ""
                                           << "12" << false;
        QTest::newRow("hash inside") << r12 << ""
                                     << "1#2" << false;
        QTest::newRow("document cmr-7") << r12 << "cmr-7"
                                        << "" << true;
        QTest::newRow("document with blanks") << r12 << "  CMR-77 "
                                              << "12" << true;
        QTest::newRow("document missing") << r3120 << "cmr"
                                          << "" << false;
        QTest::newRow("number right, document wrong") << r12 << "xyz"
                                                      << "12" << false;
    }
    void transportIdentifiers()
    {
        QFETCH(Row, transport);
        QFETCH(QString, document);
        QFETCH(QString, number);
        QFETCH(bool, matches);
        QCOMPARE(matchesTransportIdentifiers(transport, document, number), matches);
    }

    void attachmentsAccepted_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "https://files.calvora.test/File/9f3a-c2_17.pdf"
                               << "https://files.calvora.test/File/9f3a-c2_17.pdf";
        QTest::newRow("port") << "https://files.calvora.test:8443/File/9f3a-c2_17.pdf"
                              << "https://files.calvora.test:8443/File/9f3a-c2_17.pdf";
        QTest::newRow("upper-case scheme and host") << "HTTPS://FILES.Calvora.test/File/ABCDEF_1.pdf"
                                                    << "https://files.calvora.test/File/ABCDEF_1.pdf";
        QTest::newRow("dot segments") << "https://files.calvora.test/x/../File/9f3a_17.pdf"
                                      << "https://files.calvora.test/File/9f3a_17.pdf";
    }
    void attachmentsAccepted()
    {
        QFETCH(QString, address);
        QFETCH(QString, expected);
        QCOMPARE(attachmentUri(address).toString(QUrl::FullyEncoded), expected);
    }

    void attachmentsRefused_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("http") << "http://files.calvora.test/File/9f3a-c2_17.pdf";
        QTest::newRow("other host") << "https://files.calvora.test.evil.example/File/9f3a-c2_17.pdf";
        QTest::newRow("user information") << "https://me@files.calvora.test/File/9f3a-c2_17.pdf";
        QTest::newRow("user and password") << "https://me:pw@files.calvora.test/File/9f3a-c2_17.pdf";
        QTest::newRow("query") << "https://files.calvora.test/File/9f3a-c2_17.pdf?a=1";
        QTest::newRow("bare question mark") << "https://files.calvora.test/File/9f3a-c2_17.pdf?";
        QTest::newRow("fragment") << "https://files.calvora.test/File/9f3a-c2_17.pdf#page=2";
        QTest::newRow("bare hash") << "https://files.calvora.test/File/9f3a-c2_17.pdf#";
        QTest::newRow("lower-case file") << "https://files.calvora.test/file/9f3a_17.pdf";
        QTest::newRow("upper-case PDF") << "https://files.calvora.test/File/9f3a_17.PDF";
        QTest::newRow("no number") << "https://files.calvora.test/File/9f3a.pdf";
        QTest::newRow("not hex") << "https://files.calvora.test/File/zz_17.pdf";
        QTest::newRow("nested path") << "https://files.calvora.test/File/a/9f3a_17.pdf";
        QTest::newRow("escaped out of the folder") << "https://files.calvora.test/File/../9f3a_17.pdf";
        QTest::newRow("path starting with //") << "https://files.calvora.test//File/9f3a-c2_17.pdf";
        QTest::newRow("// after a dot segment") << "https://files.calvora.test/.//File/9f3a-c2_17.pdf";
        QTest::newRow("// inside the path") << "https://files.calvora.test/File//9f3a-c2_17.pdf";
        QTest::newRow("relative") << "/File/9f3a-c2_17.pdf";
        QTest::newRow("empty") << "";
    }
    void attachmentsRefused()
    {
        QFETCH(QString, address);
        try {
            attachmentUri(address);
            QFAIL("accepted");
        } catch (const FormatFailure &failure) {
            QCOMPARE(failure.message(), QStringLiteral("Invalid freight attachment"));
        }
    }

    void attachmentNotAnAddress()
    {
        // The parser's own failure, still a format failure, and not the refusal message.
        try {
            attachmentUri(QStringLiteral("https://files.calvora.test:port/File/9f3a_17.pdf"));
            QFAIL("accepted");
        } catch (const FormatFailure &failure) {
            QVERIFY(failure.message() != QStringLiteral("Invalid freight attachment"));
            QVERIFY(!failure.message().isEmpty());
        }
    }
};

BALIMOR_TEST_CLASS(ClientServiceTest)

#include "tst_client_service.moc"
