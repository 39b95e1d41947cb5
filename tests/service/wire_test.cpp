// What goes on the wire: the Mob and SX envelopes byte for byte, the headers, escaping.

#include "service_fixture.h"
#include "service/partner_backend.h"
#include "service/soap_client.h"
#include "test_registry.h"

#include <QTest>

#include <chrono>

namespace {

// Headers that the HTTP client itself adds for framing and content negotiation. The client adds no other.
const QList<QByteArray> clientHeaders
    = {"host", "content-length", "connection", "accept-encoding", "accept-language", "user-agent"};

void checkHeaders(const RecordedRequest &request, const QByteArray &soapAction)
{
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.target, QByteArray("/service.asmx"));
    QCOMPARE(request.headerCount("SOAPAction"), 1);
    QCOMPARE(request.header("SOAPAction"), soapAction);
    QCOMPARE(request.headerCount("Content-Type"), 1);
    QCOMPARE(request.header("Content-Type"), QByteArray("text/xml; charset=utf-8"));
    QCOMPARE(request.header("Content-Length").toLongLong(), request.body.size());
    for (const auto &[name, value] : request.headers) {
        const QByteArray lower = name.toLower();
        if (lower != "soapaction" && lower != "content-type")
            QVERIFY2(clientHeaders.contains(lower), name.constData());
    }
    QVERIFY(request.header("Cookie").isEmpty());
}

qint64 nowMicros()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

class WireTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScriptedServer> server;

private slots:
    void init() { server = startService(); }
    void cleanup() { server.reset(); }

    void mobRequestBytes()
    {
        server->enqueue(ScriptedReply::soap(QStringLiteral("<R><Error>0</Error></R>")));
        const TextMap parameters {{QStringLiteral("Email"), QStringLiteral("ana&rui@x.example")},
                                  {QStringLiteral("Password"), QStringLiteral("p<w]]>\"'>\u00e7\u20ac")},
                                  {QStringLiteral("Empty"), QString()}};
        const qint64 before = nowMicros();
        QCOMPARE(Support::outcome(CustomerSoap().call(QStringLiteral("Entity.User.Login"), parameters)),
                 QStringLiteral("ok"));
        const qint64 after = nowMicros();

        QCOMPARE(server->requests().size(), 1);
        const RecordedRequest request = server->lastRequest();
        checkHeaders(request, "http://services.calvora.example/Mob");
        const QByteArray expected
            = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">\n"
              "<soap:Body><Mob xmlns=\"http://services.calvora.example/\">\n"
              "<Session>00000000-0000-0000-0000-000000000000</Session>"
              "<job><xml xmlns=\"\" ComId=\"balimor-N\">\n"
              "<Action>Entity.User.Login</Action>"
              "<Email>ana&amp;rui@x.example</Email>"
              "<Password>p&lt;w]]&gt;\"'>\xc3\xa7\xe2\x82\xac</Password>"
              "<Empty></Empty>"
              "</xml></job>\n"
              "</Mob></soap:Body></soap:Envelope>";
        QCOMPARE(withoutRequestNumber(request.body), expected);

        // The request number is the clock's microseconds when the body was built.
        const QByteArray body = request.body;
        const qsizetype at = body.indexOf("balimor-") + 8;
        const qint64 number = body.mid(at, body.indexOf('"', at) - at).toLongLong();
        QVERIFY(number >= before && number <= after);
    }

    void mobSessionIsEscaped()
    {
        const QByteArray body = CustomerSoap::envelope(QStringLiteral("A&B"), {}, QStringLiteral("s<1>"), 42);
        QVERIFY(body.contains("<Session>s&lt;1></Session><job><xml xmlns=\"\" ComId=\"balimor-42\">\n"
                              "<Action>A&amp;B</Action></xml></job>\n"));
    }

    void sxRequestBytes()
    {
        server->enqueue(ScriptedReply::soap(QStringLiteral("<R><Error>0</Error></R>")));
        const SessionMap session {{QStringLiteral("Sessao"), validSession},
                                  {QStringLiteral("Lingua"), QStringLiteral("en-GB")}};
        const TextMap parameters {{QStringLiteral("Data_Inicio"), QStringLiteral("2026-01-01")},
                                  {QStringLiteral("Nota"), QStringLiteral("a & b")}};
        QCOMPARE(Support::outcome(PartnerBackend(session).call(QStringLiteral("Agenda"), parameters)),
                 QStringLiteral("ok"));
        QCOMPARE(server->requests().size(), 1);
        const RecordedRequest request = server->lastRequest();
        checkHeaders(request, "http://services.calvora.example/SX");
        const QByteArray expected
            = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">\n"
              "<soap:Body><SX xmlns=\"http://services.calvora.example/\">\n"
              "<Session>"
            + validSession.toUtf8()
            + "</Session>"
              "<job><xml xmlns=\"\" ComId=\"partner-N\">\n"
              "<Action>Trans.Partner.Agenda</Action>"
              "<Language>GB</Language>"
              "<Data_Inicio>2026-01-01</Data_Inicio>"
              "<Nota>a &amp; b</Nota>"
              "\n</xml></job></SX></soap:Body></soap:Envelope>";
        QCOMPARE(withoutRequestNumber(request.body), expected);
    }

    void sxLanguageAndSession_data()
    {
        QTest::addColumn<SessionMap>("session");
        QTest::addColumn<TextMap>("parameters");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("no Sessao, no Lingua")
            << SessionMap {} << TextMap {}
            << QByteArray("<Session></Session><job><xml xmlns=\"\" ComId=\"partner-7\">\n"
                          "<Action>Trans.Partner.Check</Action><Language>PT</Language>\n</xml>");
        QTest::newRow("caller's Language keeps the first place")
            << SessionMap {{QStringLiteral("Sessao"), QStringLiteral("a&b")},
                           {QStringLiteral("Lingua"), QStringLiteral("FR")}}
            << TextMap {{QStringLiteral("Tipo"), QStringLiteral("pais")},
                        {QStringLiteral("Language"), QStringLiteral("DE")}}
            << QByteArray(
                   "<Session>a&amp;b</Session><job><xml xmlns=\"\" ComId=\"partner-7\">\n"
                   "<Action>Trans.Partner.Check</Action><Language>DE</Language><Tipo>pais</Tipo>\n</xml>");
        QTest::newRow("test session tag reduced")
            << SessionMap {{QStringLiteral("Lingua"), QStringLiteral("es-CA")}} << TextMap {}
            << QByteArray("<Language>CA</Language>\n</xml>");
    }

    void sxLanguageAndSession()
    {
        QFETCH(SessionMap, session);
        QFETCH(TextMap, parameters);
        QFETCH(QByteArray, expected);
        const QByteArray body = PartnerBackend::envelope(session, QStringLiteral("Check"), parameters, 7);
        QVERIFY2(body.contains(expected), body.constData());
    }

    void escaping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("plain") << QStringLiteral("Lisboa 12") << QStringLiteral("Lisboa 12");
        QTest::newRow("amp and lt") << QStringLiteral("a&b<c") << QStringLiteral("a&amp;b&lt;c");
        QTest::newRow("lone gt and quotes")
            << QStringLiteral("a>b \"c\" 'd'") << QStringLiteral("a>b \"c\" 'd'");
        QTest::newRow("cdata end") << QStringLiteral("x]]>y") << QStringLiteral("x]]&gt;y");
        QTest::newRow("longer bracket run") << QStringLiteral("]]]>") << QStringLiteral("]]]&gt;");
        QTest::newRow("split bracket") << QStringLiteral("]>]>") << QStringLiteral("]>]>");
        QTest::newRow("controls") << QString::fromUtf16(u"\u0001\u0008\u000B\u000C\u000E\u001F")
                                  << QStringLiteral("&#x1;&#x8;&#xB;&#xC;&#xE;&#x1F;");
        QTest::newRow("tab lf cr stay") << QStringLiteral("a\tb\nc\rd") << QStringLiteral("a\tb\nc\rd");
        QTest::newRow("C1 controls, NEL kept") << QString::fromUtf16(u"\u007F\u0084\u0085\u0086\u009F\u00A0")
                                               << QString::fromUtf16(u"&#x7F;&#x84;\u0085&#x86;&#x9F;\u00A0");
        QTest::newRow("non-ASCII") << QString::fromUtf16(u"S\u00e3o Jo\u00e3o \U0001F69A")
                                   << QString::fromUtf16(u"S\u00e3o Jo\u00e3o \U0001F69A");
    }

    void escaping()
    {
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        QCOMPARE(CustomerSoap::escape(text), escaped);
    }

    void endpointIsReadAtEveryCall()
    {
        ScriptedServer other;
        server->enqueue(ScriptedReply::soap(QStringLiteral("<R/>")));
        other.enqueue(ScriptedReply::soap(QStringLiteral("<R/>")));
        CustomerSoap soap;
        QCOMPARE(Support::outcome(soap.call(QStringLiteral("A"), {})), QStringLiteral("ok"));
        ApiEndpoint::setCurrent(other.url(QStringLiteral("/other/service.asmx")));
        QCOMPARE(Support::outcome(soap.call(QStringLiteral("B"), {})), QStringLiteral("ok"));
        QCOMPARE(server->requests().size(), 1);
        QCOMPARE(other.requests().size(), 1);
        QCOMPARE(other.lastRequest().target, QByteArray("/other/service.asmx"));
    }
};

BALIMOR_TEST_CLASS(WireTest)
#include "wire_test.moc"
