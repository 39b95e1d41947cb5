// The HTTP exchange: its time limit, charsets, failures of the client, and hostile replies.

#include "service/partner_backend.h"
#include "service/soap_client.h"
#include "service_fixture.h"
#include "test_registry.h"

#include <QElapsedTimer>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QStringEncoder>
#include <QTcpServer>
#include <QTest>

using namespace std::chrono_literals;

namespace {

const QString invalidReply = QStringLiteral("general: O serviço não devolveu uma resposta válida.");

QByteArray encoded(const QString &text, QStringConverter::Encoding encoding, bool bom)
{
    QStringEncoder encoder(encoding,
                           bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder(text);
}

// "Tamanho" holds characters outside ASCII so that a wrong decoding shows.
const QString nameText = QString::fromUtf16(u"Jo\u00e3o \u00c7\u00e1 \u00df");

QString nameDocument()
{
    return soapEnvelope(QStringLiteral("<R><Name>") + nameText + QStringLiteral("</Name></R>"));
}

// A self-signed certificate for 127.0.0.1, made for this test only; no client may trust it.
const char selfSignedKey[] = "-----BEGIN PRIVATE KEY-----\n"
                             "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgDlcz/F7d8ZmDrLKW\n"
                             "rylUj8SQDFFbGPl1DQVRfqGXJNehRANCAASO5g/Oc3pYd0gvt7vxvvtEWQU+erGd\n"
                             "ew+5GbD7RdMvIqufoIIzkeENE725lx1y6VAhWYPZ1VdfpQvNVqPladDi\n"
                             "-----END PRIVATE KEY-----\n";
const char selfSignedCertificate[] = "-----BEGIN CERTIFICATE-----\n"
                                     "MIIBjzCCATagAwIBAgIUG0u0fwrSseva15xjoA7LUictUawwCgYIKoZIzj0EAwIw\n"
                                     "FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIxNTEwNDY0OFoYDzIxMjYxMTIx\n"
                                     "MTA0NjQ4WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO\n"
                                     "PQMBBwNCAASO5g/Oc3pYd0gvt7vxvvtEWQU+erGdew+5GbD7RdMvIqufoIIzkeEN\n"
                                     "E725lx1y6VAhWYPZ1VdfpQvNVqPladDio2QwYjAdBgNVHQ4EFgQU1EjVgRhl2PeT\n"
                                     "olbCCugw7dWJNVcwHwYDVR0jBBgwFoAU1EjVgRhl2PeTolbCCugw7dWJNVcwDwYD\n"
                                     "VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0cAMEQC\n"
                                     "IEkdBEIgQuvEysy0L8cm/KU6DLmLKk/qPe4mxTwl5pkIAiBhFSVS0p8NCEPBxZ7A\n"
                                     "VSx0BfHt2PN3abOPMMTTBYinog==\n"
                                     "-----END CERTIFICATE-----\n";

void waitFor(std::chrono::milliseconds time)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < time.count())
        QTest::qWait(20);
}

} // namespace

class TransportTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScriptedServer> server;

private slots:
    void init()
    {
        server = startService();
        HttpTransport::setDefaultLimit(600ms);
    }
    void cleanup()
    {
        server.reset();
        HttpTransport::setDefaultLimit(HttpTransport::exchangeLimit);
        qunsetenv("BALIMOR_MAX_REPLY_BYTES");
    }

    // A history far above 32 MiB is read whole through the partner's read path; the deployment's bound
    // refuses a body past it with the format failure and a message that names the bound.
    void bigReplyIsReadUpToTheBound()
    {
        HttpTransport::setDefaultLimit(60s);
        QByteArray rows;
        rows.reserve(41 * 1000 * 1000);
        while (rows.size() < 40 * 1000 * 1000)
            rows += "<Row><Agenda>1234567</Agenda><Origem>Lisboa</Origem><Destino>Porto</Destino></Row>";
        const QByteArray body
            = soapEnvelope(QStringLiteral("<R><Error>0</Error>#</R>")).toUtf8().replace("#", rows);
        QVERIFY(body.size() > 32 * 1024 * 1024);
        server->enqueue(ScriptedReply::xml(body));
        const HttpReply whole = Support::wait(HttpTransport::post(nullptr, server->url(), "a", "<x/>"));
        QVERIFY(!whole.tooLarge);
        QCOMPARE(whole.body.size(), body.size());
        QVERIFY(whole.body == body);
        server->enqueue(ScriptedReply::xml(body));
        QCOMPARE(Support::outcome(PartnerBackend(SessionMap {}).call(QStringLiteral("History"))),
                 QStringLiteral("ok"));

        qputenv("BALIMOR_MAX_REPLY_BYTES", "1000000");
        server->enqueue(ScriptedReply::xml(body));
        QCOMPARE(Support::outcome(PartnerBackend(SessionMap {}).call(QStringLiteral("History"))),
                 QStringLiteral("format: The reply is larger than 1000000 bytes"));
        // The bound itself is still read.
        const QByteArray exact = body.left(1000000);
        server->enqueue(ScriptedReply::xml(exact));
        const HttpReply atBound = Support::wait(HttpTransport::post(nullptr, server->url(), "a", "<x/>"));
        QVERIFY(!atBound.tooLarge);
        QCOMPARE(atBound.body.size(), 1000000);
    }

    void stalledServerTimesOut()
    {
        ScriptedReply stall;
        stall.stall = true;
        server->enqueue(stall);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(Support::outcome(CustomerSoap().call(QStringLiteral("A"), {})), QStringLiteral("timeout"));
        QVERIFY(clock.elapsed() >= 550);
        // The request was aborted: the server sees its client go away.
        QTRY_COMPARE(server->abandonedReplies(), 1);
    }

    void tricklingReplyCannotStretchTheLimit()
    {
        // A complete, valid reply sent one byte every 100 ms would take minutes; the limit ends it.
        ScriptedReply trickle = ScriptedReply::soap(QStringLiteral("<R><Error>0</Error></R>"));
        trickle.trickle = 100ms;
        server->enqueue(trickle);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(Support::outcome(PartnerBackend(SessionMap {}).call(QStringLiteral("Check"))),
                 QStringLiteral("timeout"));
        QVERIFY2(clock.elapsed() < 3000, QByteArray::number(clock.elapsed()).constData());
        QTRY_COMPARE(server->abandonedReplies(), 1);
    }

    void byteEverySecondAgainstTheFullLimit()
    {
        // The same with the real limit shortened to 2 s and a byte per second.
        ScriptedReply trickle = ScriptedReply::soap(QStringLiteral("<R/>"));
        trickle.trickle = 1s;
        server->enqueue(trickle);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(Support::outcome(HttpTransport::post(nullptr, server->url(), "x", "<a/>", 2s)),
                 QStringLiteral("timeout"));
        QVERIFY(clock.elapsed() >= 1900 && clock.elapsed() < 5000);
    }

    void lateReplyReachesNoOne()
    {
        ScriptedReply late = ScriptedReply::soap(QStringLiteral("<R><Error>0</Error></R>"));
        late.delay = 1200ms;
        server->enqueue(late);
        server->enqueue(ScriptedReply::soap(QStringLiteral("<R><Name>second</Name></R>")));
        CustomerSoap soap;
        QCOMPARE(Support::outcome(soap.call(QStringLiteral("A"), {})), QStringLiteral("timeout"));
        // The next call on the same client gets its own reply, not the late one.
        const ReplyDocument doc = Support::wait(soap.call(QStringLiteral("B"), {}));
        QCOMPARE(CustomerSoap::value(doc, u"Name"), QStringLiteral("second"));
        waitFor(1000ms);
        QCOMPARE(server->completedReplies(), 1);
        QCOMPARE(server->requests().size(), 2);
    }

    void limitIsPerExchange()
    {
        // Each of several quick exchanges stays well inside its own limit.
        for (int i = 0; i < 3; ++i) {
            ScriptedReply slow = ScriptedReply::soap(QStringLiteral("<R/>"));
            slow.delay = 300ms;
            server->enqueue(slow);
        }
        CustomerSoap soap;
        for (int i = 0; i < 3; ++i)
            QCOMPARE(Support::outcome(soap.call(QStringLiteral("A"), {})), QStringLiteral("ok"));
    }

    void connectionLostInsideTheBody()
    {
        ScriptedReply cut = ScriptedReply::soap(QStringLiteral("<R><Error>0</Error></R>"));
        cut.cutAfter = 40;
        server->enqueue(cut);
        server->enqueue(cut);
        const QString mob = Support::outcome(CustomerSoap().call(QStringLiteral("A"), {}));
        QVERIFY2(mob.startsWith(u"transport: "), qPrintable(mob));
        const QString partner = Support::outcome(PartnerBackend(SessionMap {}).call(QStringLiteral("A")));
        QVERIFY2(partner.startsWith(u"transport: "), qPrintable(partner));
    }

    void overlappingCallsGetTheirOwnReplies()
    {
        // Replies come back in another order than the calls went out.
        server->setHandler([](const RecordedRequest &request) {
            const QByteArray body = request.body;
            const qsizetype start = body.indexOf("<Action>") + 8;
            const QByteArray action = body.mid(start, body.indexOf("</Action>") - start);
            ScriptedReply reply = ScriptedReply::soap(
                QStringLiteral("<R><Name>%1</Name></R>").arg(QString::fromUtf8(action)));
            reply.delay = std::chrono::milliseconds(action == "First" ? 300 : action == "Second" ? 150 : 0);
            return reply;
        });
        HttpTransport::setDefaultLimit(5s);
        CustomerSoap soap;
        QStringList finished;
        const auto one = [&](QString action) -> QCoro::Task<> {
            const ReplyDocument doc = co_await soap.call(action, {});
            finished.append(action + u'=' + CustomerSoap::value(doc, u"Name"));
        };
        auto first = one(QStringLiteral("First"));
        auto second = one(QStringLiteral("Second"));
        auto third = one(QStringLiteral("Third"));
        QTRY_COMPARE(finished.size(), 3);
        QCOMPARE(finished, QStringList({"Third=Third", "Second=Second", "First=First"}));
    }

    void charsets_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("readable");
        const QString doc = nameDocument();
        QTest::newRow("utf-8") << QByteArray("text/xml; charset=utf-8") << doc.toUtf8() << true;
        QTest::newRow("UTF-8 quoted, upper case")
            << QByteArray("text/xml; Charset=\"UTF-8\"") << doc.toUtf8() << true;
        QTest::newRow("utf-8 with BOM")
            << QByteArray("text/xml;charset=utf-8") << encoded(doc, QStringConverter::Utf8, true) << true;
        QTest::newRow("no charset: ISO-8859-1") << QByteArray("text/xml") << doc.toLatin1() << true;
        QTest::newRow("no Content-Type: ISO-8859-1") << QByteArray() << doc.toLatin1() << true;
        QTest::newRow("iso-8859-1") << QByteArray("text/xml; charset=iso-8859-1") << doc.toLatin1() << true;
        QTest::newRow("latin1 alias")
            << QByteArray("application/soap+xml; charset=latin1; action=x") << doc.toLatin1() << true;
        QTest::newRow("utf-16 LE with BOM") << QByteArray("text/xml; charset=utf-16")
                                            << encoded(doc, QStringConverter::Utf16LE, true) << true;
        QTest::newRow("utf-16 BE with BOM") << QByteArray("text/xml; charset=utf-16")
                                            << encoded(doc, QStringConverter::Utf16BE, true) << true;
        QTest::newRow("utf-16 LE without BOM") << QByteArray("text/xml; charset=utf-16")
                                               << encoded(doc, QStringConverter::Utf16LE, false) << true;
        QTest::newRow("utf-16 BE without BOM") << QByteArray("text/xml; charset=utf-16")
                                               << encoded(doc, QStringConverter::Utf16BE, false) << true;
        QTest::newRow("utf-16le") << QByteArray("text/xml; charset=utf-16le")
                                  << encoded(doc, QStringConverter::Utf16LE, false) << true;
        QTest::newRow("utf-16be with BOM") << QByteArray("text/xml; charset=UTF-16BE")
                                           << encoded(doc, QStringConverter::Utf16BE, true) << true;
        QTest::newRow("unknown charset")
            << QByteArray("text/xml; charset=x-klingon") << doc.toUtf8() << false;
        QTest::newRow("invalid utf-8") << QByteArray("text/xml; charset=utf-8") << doc.toLatin1() << false;
        QTest::newRow("utf-8 cut inside a character")
            << QByteArray("text/xml; charset=utf-8") << doc.toUtf8() + QByteArray("\xc3") << false;
        QTest::newRow("utf-16 odd length") << QByteArray("text/xml; charset=utf-16le")
                                           << encoded(doc, QStringConverter::Utf16LE, false) + 'x' << false;
    }

    void charsets()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(bool, readable);
        ScriptedReply reply = ScriptedReply::xml(body);
        reply.headers.clear();
        if (!contentType.isEmpty())
            reply.headers.append(std::pair<QByteArray, QByteArray>("Content-Type", contentType));
        server->enqueue(reply);
        QString outcome;
        try {
            const ReplyDocument doc = Support::wait(CustomerSoap().call(QStringLiteral("A"), {}));
            outcome = CustomerSoap::value(doc, u"Name");
        } catch (...) {
            outcome = Support::describe(std::current_exception());
        }
        QCOMPARE(outcome, readable ? nameText : invalidReply);
    }

    // Whatever the status, a reply that arrived is handed over with its body, for the reply rules to judge;
    // the client maps some statuses (400, 407, 418 ...) to errors of its own.
    void statusWithBodyIsAReply_data()
    {
        QTest::addColumn<int>("status");
        for (int status : {201, 400, 401, 403, 404, 405, 407, 409, 410, 418, 422, 429, 500, 501, 503, 505})
            QTest::addRow("%d", status) << status;
    }

    void statusWithBodyIsAReply()
    {
        QFETCH(int, status);
        server->enqueue(ScriptedReply::soap(QStringLiteral("<R>busy</R>"), status));
        const HttpReply reply = Support::wait(HttpTransport::post(nullptr, server->url(), "a", "<x/>"));
        QCOMPARE(reply.status, status);
        QCOMPARE(reply.contentType, QByteArray("text/xml; charset=utf-8"));
        QVERIFY(reply.body.contains("<R>busy</R>"));
    }

    void redirectIsNotFollowed()
    {
        ScriptedReply redirect = ScriptedReply::xml("", 307);
        redirect.headers = {{"Location", server->url(QStringLiteral("/elsewhere.asmx")).toEncoded()}};
        server->enqueue(redirect);
        server->enqueue(ScriptedReply::soap(QStringLiteral("<R/>")));
        QCOMPARE(Support::outcome(CustomerSoap().call(QStringLiteral("A"), {})), invalidReply);
        QCOMPARE(server->requests().size(), 1);
    }

    void connectionRefusedIsTheClientsFailure()
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        ApiEndpoint::setCurrent(QUrl(QStringLiteral("http://127.0.0.1:%1/service.asmx").arg(port)));
        try {
            Support::wait(CustomerSoap().call(QStringLiteral("A"), {}));
            QFAIL("the call succeeded");
        } catch (const TransportFailure &failure) {
            QCOMPARE(failure.networkError(), int(QNetworkReply::ConnectionRefusedError));
        }
    }

    void certificateChecksStayOn()
    {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(QSslCertificate(QByteArray(selfSignedCertificate)));
        tls.setPrivateKey(QSslKey(QByteArray(selfSignedKey), QSsl::Ec));
        QSslServer tlsServer;
        tlsServer.setSslConfiguration(tls);
        QVERIFY(tlsServer.listen(QHostAddress::LocalHost));
        ApiEndpoint::setCurrent(
            QUrl(QStringLiteral("https://127.0.0.1:%1/service.asmx").arg(tlsServer.serverPort())));
        try {
            Support::wait(CustomerSoap().call(QStringLiteral("A"), {}));
            QFAIL("the call succeeded");
        } catch (const TransportFailure &failure) {
            QCOMPARE(failure.networkError(), int(QNetworkReply::SslHandshakeFailedError));
        }
    }

    void hostileReplies_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("partnerOutcomeKind");
        const auto soap = [](const QString &content) { return ScriptedReply::soap(content); };

        QTest::newRow("truncated XML")
            << ScriptedReply::xml(soapEnvelope("<R><Error>0</Error>").toUtf8().chopped(30))
            << QStringLiteral("format");
        QString laughs = QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n<!ENTITY lol \"lol\">\n");
        for (int i = 1; i <= 9; ++i) {
            laughs += QStringLiteral("<!ENTITY lol%1 \"").arg(i);
            for (int j = 0; j < 10; ++j)
                laughs += QStringLiteral("&lol%1;").arg(i - 1 == 0 ? QString() : QString::number(i - 1));
            laughs += u"\">\n";
        }
        laughs
            += u"]>\n<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
               u"<R><faultstring>&lol9;</faultstring><Error>&lol9;</Error></R></soap:Body></soap:Envelope>";
        QTest::newRow("billion laughs") << ScriptedReply::xml(laughs.toUtf8()) << QStringLiteral("format");
        QTest::newRow("external entity")
            << ScriptedReply::xml("<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM "
                                  "\"file:///etc/passwd\">]><r><Error>&x;</Error></r>")
            << QStringLiteral("format");

        // 50 MB of a well-formed document: refused by size while it arrives.
        QByteArray big = soapEnvelope(QStringLiteral("<R>#</R>")).toUtf8();
        QByteArray filler;
        filler.reserve(50 * 1000 * 1000);
        while (filler.size() < 50 * 1000 * 1000)
            filler += "<Agenda>1234567</Agenda><Origem>Lisboa</Origem>";
        big.replace("#", filler);
        // (these two run against a bound of 32 MiB, set below)
        QTest::newRow("50 MB reply") << ScriptedReply::xml(big) << QStringLiteral("format");
        ScriptedReply lying = ScriptedReply::xml(big);
        lying.headers.append(std::pair<QByteArray, QByteArray>("Content-Length", "999999999999"));
        QTest::newRow("declared length beyond the limit") << lying << QStringLiteral("format");

        QByteArray garbage(64 * 1024, Qt::Uninitialized);
        quint32 x = 2463534242u;
        for (char &c : garbage) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            c = char(x);
        }
        QTest::newRow("binary garbage, no charset")
            << ScriptedReply::xml(garbage, 200, "application/octet-stream") << QStringLiteral("format");
        QTest::newRow("binary garbage as utf-8") << ScriptedReply::xml(garbage) << QStringLiteral("format");
        QTest::newRow("garbage after a document")
            << ScriptedReply::xml(soapEnvelope("<R/>").toUtf8() + '\0' + garbage) << QStringLiteral("format");
        QTest::newRow("empty body, 200") << ScriptedReply::xml("") << QStringLiteral("format");
        QTest::newRow("HTML error page")
            << ScriptedReply::xml("<html><body><h1>502</h1></body></html>", 502, "text/html")
            << QStringLiteral("format");
        Q_UNUSED(soap);
    }

    void hostileReplies()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, partnerOutcomeKind);
        HttpTransport::setDefaultLimit(20s);
        qputenv("BALIMOR_MAX_REPLY_BYTES", QByteArray::number(32 * 1024 * 1024));
        server->enqueue(reply);
        server->enqueue(reply);

        const QString mob = Support::outcome(CustomerSoap().call(QStringLiteral("A"), {}));
        QString expectedMob = invalidReply;
        if (QByteArray(QTest::currentDataTag()) == "HTML error page")
            expectedMob = QStringLiteral("general: Não foi possível contactar o serviço (502).");
        QCOMPARE(mob, expectedMob);

        const QString partner
            = Support::outcome(PartnerBackend(SessionMap {}).call(QStringLiteral("Requests")));
        QVERIFY2(partner.startsWith(partnerOutcomeKind + u':'), qPrintable(partner));
        // Nothing the service sent, expanded or not, became a message.
        QVERIFY2(!partner.contains(u"lol") && !mob.contains(u"lol"), qPrintable(partner));
    }
};

BALIMOR_TEST_CLASS(TransportTest)
#include "transport_test.moc"
