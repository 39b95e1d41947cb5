// The local service judged over raw HTTP: what it refuses, and how scripted misbehaviour reaches the wire.
#include "wire_test.h"

#include "sim_fixture.h"

#include <QStringDecoder>

namespace {

const QByteArray mob = "http://services.calvora.example/Mob";
const QByteArray sx = "http://services.calvora.example/SX";
const QByteArray xmlType = "text/xml; charset=utf-8";

} // namespace

void WireTest::initTestCase()
{
    QVERIFY2(m_sim.start({}) != 0, qPrintable(m_sim.errorString()));
}

void WireTest::cleanupTestCase()
{
    m_sim.stop();
}

QByteArray WireTest::signIn(const QByteArray &email, const QByteArray &password)
{
    WireParts parts;
    parts.parameters = loginParameters(email, password);
    const RawReply reply = rawPost(m_sim.productionAddress(), mob, xmlType, parts.body());
    return element(reply.body, "Session");
}

void WireTest::signInAnswersTheSessionFields()
{
    WireParts parts;
    parts.parameters = loginParameters("Ana.Ribeiro@TransRibeiro.example", "Ribeiro#2024");
    const RawReply reply = rawPost(m_sim.productionAddress(), mob, xmlType, parts.body());
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.contentType, xmlType);
    QCOMPARE(element(reply.body, "Error"), QByteArray("0"));
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}$"))
                .match(QString::fromLatin1(element(reply.body, "Session")))
                .hasMatch());
    QCOMPARE(element(reply.body, "Entity"), QByteArray("10417"));
    QCOMPARE(element(reply.body, "level"), QByteArray("7"));
    QCOMPARE(element(reply.body, "Langue"), QByteArray("pt-PT"));
    QCOMPARE(element(reply.body, "Name"), QByteArray("Transportes Ribeiro &amp; Filhos, Lda."));

    // Every sign-in opens a new session.
    QVERIFY(signIn("ana.ribeiro@transribeiro.example", "Ribeiro#2024") != element(reply.body, "Session"));

    // The password is compared exactly; the service answers Error 1 and no session.
    parts.parameters = loginParameters("ana.ribeiro@transribeiro.example", "ribeiro#2024");
    const RawReply wrong = rawPost(m_sim.productionAddress(), mob, xmlType, parts.body());
    QCOMPARE(wrong.status, 200);
    QCOMPARE(element(wrong.body, "Error"), QByteArray("1"));
    QVERIFY(element(wrong.body, "Session").isEmpty());
}

void WireTest::refusals_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("soapAction");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("fault");

    const QString production = QStringLiteral("/service.asmx");
    WireParts good;
    good.parameters = loginParameters("ana.ribeiro@transribeiro.example", "Ribeiro#2024");

    QTest::newRow("GET") << QByteArray("GET") << production << mob << xmlType << QByteArray() << 405
                         << "Only POST";
    QTest::newRow("unknown path") << QByteArray("POST") << QStringLiteral("/Service.asmx") << mob << xmlType
                                  << good.body() << 404 << "";
    QTest::newRow("path below the service") << QByteArray("POST") << QStringLiteral("/service.asmx/Mob")
                                            << mob << xmlType << good.body() << 404 << "";
    QTest::newRow("no SOAPAction") << QByteArray("POST") << production << QByteArray() << xmlType
                                   << good.body() << 500 << "Missing SOAPAction";
    QTest::newRow("foreign SOAPAction")
        << QByteArray("POST") << production << QByteArray("http://example.org/Mob") << xmlType << good.body()
        << 500 << "Unknown SOAPAction";
    QTest::newRow("SOAPAction of the other operation")
        << QByteArray("POST") << production << sx << xmlType << good.body() << 500
        << "does not match the SOAPAction";
    QTest::newRow("SOAP 1.2 content type")
        << QByteArray("POST") << production << mob << QByteArray("application/soap+xml; charset=utf-8")
        << good.body() << 500 << "Unsupported Content-Type";
    QTest::newRow("Latin-1 charset") << QByteArray("POST") << production << mob
                                     << QByteArray("text/xml; charset=iso-8859-1") << good.body() << 500
                                     << "Unsupported charset";

    WireParts noDeclaration = good;
    noDeclaration.declaration.clear();
    QTest::newRow("no XML declaration") << QByteArray("POST") << production << mob << xmlType
                                        << noDeclaration.body() << 500 << "XML declaration";
    QTest::newRow("not well-formed") << QByteArray("POST") << production << mob << xmlType
                                     << good.body().replace("</Email>", "</Mail>") << 500
                                     << "not well-formed";
    QTest::newRow("not UTF-8") << QByteArray("POST") << production << mob << xmlType
                               << good.body().replace("Ribeiro#2024", "Ribeiro\xe9") << 500
                               << "not valid UTF-8";
    QTest::newRow("document type") << QByteArray("POST") << production << mob << xmlType
                                   << good.body().replace("<soap:Envelope",
                                                          "<!DOCTYPE x [<!ENTITY e \"e\">]><soap:Envelope")
                                   << 500 << "Document type";
    WireParts soap12 = good;
    soap12.soapNamespace = "http://www.w3.org/2003/05/soap-envelope";
    QTest::newRow("SOAP 1.2 envelope")
        << QByteArray("POST") << production << mob << xmlType << soap12.body() << 500 << "xmlns:soap";
    WireParts otherService = good;
    otherService.serviceNamespace = "http://tempuri.org/";
    QTest::newRow("service namespace") << QByteArray("POST") << production << mob << xmlType
                                       << otherService.body() << 500 << "must declare xmlns";
    QTest::newRow("no Session") << QByteArray("POST") << production << mob << xmlType
                                << good.body().replace(
                                       "<Session>00000000-0000-0000-0000-000000000000</Session>", "")
                                << 500 << "Session";
    WireParts partnerComId = good;
    partnerComId.comId = "partner-1734000000000001";
    QTest::newRow("ComId of the partner client on Mob")
        << QByteArray("POST") << production << mob << xmlType << partnerComId.body() << 500 << "ComId";
    WireParts zeroComId = good;
    zeroComId.comId = "balimor-0123";
    QTest::newRow("ComId with a leading zero")
        << QByteArray("POST") << production << mob << xmlType << zeroComId.body() << 500 << "Malformed ComId";
    WireParts unknown = good;
    unknown.action = "Entity.User.Logout";
    QTest::newRow("unknown action") << QByteArray("POST") << production << mob << xmlType << unknown.body()
                                    << 500 << "Unknown action: Entity.User.Logout";
    WireParts testLogin;
    testLogin.action = "Trans.Test.Login";
    testLogin.parameters = "<Profile>Partner</Profile>";
    QTest::newRow("test sign-in on the production path")
        << QByteArray("POST") << production << mob << xmlType << testLogin.body() << 500
        << "Unknown action: Trans.Test.Login";
    WireParts swapped = good;
    swapped.parameters
        = "<Services>calvora.partners</Services><Password>x</Password><Email>a@b.example</Email>"
          "<CelularId>Mobile</CelularId>";
    QTest::newRow("parameters out of order") << QByteArray("POST") << production << mob << xmlType
                                             << swapped.body() << 500 << "parameter Email out of order";
    WireParts missing = good;
    missing.parameters
        = "<Services>calvora.partners</Services><Email>a@b.example</Email><Password>x</Password>";
    QTest::newRow("missing parameter") << QByteArray("POST") << production << mob << xmlType << missing.body()
                                       << 500 << "missing parameter CelularId";
    WireParts extra = good;
    extra.parameters += "<Remember>1</Remember>";
    QTest::newRow("unexpected parameter") << QByteArray("POST") << production << mob << xmlType
                                          << extra.body() << 500 << "unexpected parameter Remember";
    WireParts twice = good;
    twice.parameters += "<Email>a@b.example</Email>";
    QTest::newRow("parameter twice") << QByteArray("POST") << production << mob << xmlType << twice.body()
                                     << 500 << "appears twice";
    WireParts withSession = good;
    withSession.session = "3f2c1d7e-0000-4000-8000-000000000001";
    QTest::newRow("sign-in with a session")
        << QByteArray("POST") << production << mob << xmlType << withSession.body() << 500 << "nil session";

    WireParts partner;
    partner.operation = "SX";
    partner.comId = "partner-1734000000000002";
    partner.session = "3f2c1d7e-0000-4000-8000-000000000001";
    partner.action = "Trans.Partner.Check";
    partner.parameters = "<Language>PT</Language>";
    QTest::newRow("unknown partner session") << QByteArray("POST") << production << sx << xmlType
                                             << partner.body() << 500 << "Sessao_Parceiro_Invalida";
    WireParts finance;
    finance.session = partner.session;
    finance.action = "Trans.Finance.Addresses";
    finance.parameters = "<Language>PT</Language>";
    QTest::newRow("unknown customer session")
        << QByteArray("POST") << production << mob << xmlType << finance.body() << 500 << "Sessão inválida";
    WireParts profile;
    profile.session = partner.session;
    profile.comId = "profile-1734000000000003";
    profile.action = "Trans.Profile.Save";
    profile.parameters
        = "<Profile><Addresses/><Contacts><Contact><Name>S\xc3\xa3o</Name></Contact></Contacts>"
          "</Profile>";
    QTest::newRow("profile job not ASCII")
        << QByteArray("POST") << production << mob << xmlType << profile.body() << 500 << "pure ASCII";
}

void WireTest::refusals()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, soapAction);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, fault);

    QUrl url = m_sim.productionAddress();
    url.setPath(path);
    const RawReply reply = rawPost(url, soapAction, contentType, body, method);
    QCOMPARE(reply.status, status);
    if (fault.isEmpty())
        return;
    QCOMPARE(reply.contentType, xmlType);
    QVERIFY(reply.body.contains("<soap:Fault>"));
    const QString faultString = QString::fromUtf8(element(reply.body, "faultstring"));
    QVERIFY2(faultString.contains(fault), qPrintable(faultString));
}

void WireTest::partnerChecksNeedThePartnerSession()
{
    WireParts parts;
    parts.operation = "SX";
    parts.comId = "partner-1734000000000004";
    parts.action = "Trans.Partner.Requests";
    parts.parameters = "<Language>PT</Language>";

    // The customer account signs in, its Check answers Partner 0 and the partner actions refuse it.
    parts.session = signIn("compras@quintadovale.example", "Vale#2024");
    QVERIFY(!parts.session.isEmpty());
    RawReply reply = rawPost(m_sim.productionAddress(), sx, xmlType, parts.body());
    QCOMPARE(reply.status, 500);
    QVERIFY(element(reply.body, "faultstring").contains("Sessao_Parceiro_Invalida"));
    WireParts check = parts;
    check.action = "Trans.Partner.Check";
    reply = rawPost(m_sim.productionAddress(), sx, xmlType, check.body());
    QCOMPARE(reply.status, 200);
    QCOMPARE(element(reply.body, "Partner"), QByteArray("0"));

    // A production session is unknown to the test service.
    parts.session = signIn("ana.ribeiro@transribeiro.example", "Ribeiro#2024");
    QCOMPARE(rawPost(m_sim.productionAddress(), sx, xmlType, parts.body()).status, 200);
    reply = rawPost(m_sim.testAddress(), sx, xmlType, parts.body());
    QCOMPARE(reply.status, 500);
    QVERIFY(element(reply.body, "faultstring").contains("Sessao_Parceiro_Invalida"));

    // Wrong values of known parameters are named too.
    parts.action = "Trans.Partner.History";
    parts.parameters
        = "<Language>PT</Language><Data_Inicio>2024-1-05</Data_Inicio><Data_Fim>2024-02-01</Data_Fim>"
          "<Tipo_Entidade>F</Tipo_Entidade>";
    reply = rawPost(m_sim.productionAddress(), sx, xmlType, parts.body());
    QVERIFY(element(reply.body, "faultstring").contains("Data_Inicio must be a date"));
    parts.parameters
        = "<Language>pt</Language><Data_Inicio>2024-01-05</Data_Inicio><Data_Fim>2024-02-01</Data_Fim>"
          "<Tipo_Entidade>F</Tipo_Entidade>";
    reply = rawPost(m_sim.productionAddress(), sx, xmlType, parts.body());
    QVERIFY(element(reply.body, "faultstring").contains("Language"));
}

void WireTest::escapedValuesArriveUnescaped()
{
    WireParts parts;
    parts.parameters = loginParameters("a&amp;b@x.example", "]]&gt;&lt;&amp;&#x1F;");
    QSignalSpy served(&m_sim, &CalvoraSimulator::served);
    const RawReply reply = rawPost(m_sim.productionAddress(), mob, xmlType, parts.body());
    QCOMPARE(served.size(), 1);
    QCOMPARE(served.first().at(0).toString(), QStringLiteral("/service.asmx"));
    QCOMPARE(served.first().at(1).toString(), QStringLiteral("Entity.User.Login"));
    QCOMPARE(served.first().at(2).toInt(), 200);
    QCOMPARE(element(reply.body, "Error"), QByteArray("1"));
    const auto received = m_sim.received();
    QVERIFY(!received.isEmpty());
    QCOMPARE(received.last().parameters.value(u"Email"), QStringLiteral("a&b@x.example"));
    // What the service keeps of a request never holds the password or the session.
    QCOMPARE(received.last().parameters.value(u"Password"), QString());
    QVERIFY(received.last().parameters.contains(u"Password"));
}

void WireTest::adminEndpoint()
{
    QUrl admin = m_sim.productionAddress();
    admin.setPath(QStringLiteral("/admin/scenario"));
    const QByteArray json = "application/json";
    RawReply reply
        = rawPost(admin, {}, json, R"({"rules":[{"action":"Entity.User.Login","status":503,"times":1}]})");
    QCOMPARE(reply.status, 200);

    WireParts parts;
    parts.parameters = loginParameters("ana.ribeiro@transribeiro.example", "Ribeiro#2024");
    QCOMPARE(rawPost(m_sim.productionAddress(), mob, xmlType, parts.body()).status, 503);
    QCOMPARE(rawPost(m_sim.productionAddress(), mob, xmlType, parts.body()).status, 200); // used up

    reply = rawPost(admin, {}, json, R"({"action":"*","delay":5})");
    QCOMPARE(reply.status, 400);
    QVERIFY(reply.body.contains("unknown key"));
    reply = rawPost(admin, {}, json, "{not json");
    QCOMPARE(reply.status, 400);

    QCOMPARE(rawPost(admin, {}, json, R"({"action":"*","fault":"Servidor em manutenção"})").status, 200);
    reply = rawPost(m_sim.productionAddress(), mob, xmlType, parts.body());
    QCOMPARE(QString::fromUtf8(element(reply.body, "faultstring")), QStringLiteral("Servidor em manutenção"));
    QCOMPARE(rawPost(admin, {}, {}, {}, "DELETE").status, 200);
    QCOMPARE(rawPost(m_sim.productionAddress(), mob, xmlType, parts.body()).status, 200);
}

void WireTest::endingSessions()
{
    // Two sessions, each checked as a partner's.
    const auto check = [&](const QByteArray &session) {
        WireParts parts;
        parts.operation = "SX";
        parts.comId = "partner-1734000000000009";
        parts.session = session;
        parts.action = "Trans.Partner.Check";
        parts.parameters = "<Language>PT</Language>";
        return rawPost(m_sim.productionAddress(), sx, xmlType, parts.body());
    };
    const QByteArray first = signIn("ana.ribeiro@transribeiro.example", "Ribeiro#2024");
    const QByteArray second = signIn("trafico@cargasdelmino.example", "Mino#2024");
    QCOMPARE(check(first).status, 200);
    QCOMPARE(check(second).status, 200);

    QUrl sessions = m_sim.productionAddress();
    sessions.setPath(QStringLiteral("/admin/sessions"));
    QCOMPARE(rawPost(sessions, {}, {}, {}, "POST").status, 405); // only DELETE ends them
    QCOMPARE(check(first).status, 200);

    const RawReply ended = rawPost(sessions, {}, {}, {}, "DELETE");
    QCOMPARE(ended.status, 200);
    QVERIFY2(ended.body.contains(R"("ok":true)"), ended.body.constData());
    for (const QByteArray &session : {first, second}) {
        const RawReply refused = check(session);
        QCOMPARE(refused.status, 500);
        QVERIFY2(element(refused.body, "faultstring").contains("Sessao_Parceiro_Invalida"),
                 refused.body.constData());
    }

    // A new sign-in gives a session that works; the ended one stays refused.
    const QByteArray renewed = signIn("ana.ribeiro@transribeiro.example", "Ribeiro#2024");
    QVERIFY(!renewed.isEmpty() && renewed != first);
    QCOMPARE(check(renewed).status, 200);
    QCOMPARE(check(first).status, 500);

    // The same in-process: it says how many sessions were open.
    QCOMPARE(m_sim.endSessions(), 1);
    QCOMPARE(check(renewed).status, 500);
    QCOMPARE(m_sim.endSessions(), 0);
}

void WireTest::misbehaviourOnTheWire()
{
    WireParts parts;
    parts.operation = "SX";
    parts.comId = "partner-1734000000000005";
    parts.session = signIn("ana.ribeiro@transribeiro.example", "Ribeiro#2024");
    parts.action = "Trans.Partner.Combos";
    parts.parameters = "<Language>PT</Language><Tipo>pais</Tipo>";

    SimMisbehaviour latin;
    latin.charset = "ISO-8859-1";
    latin.times = 1;
    m_sim.setMisbehaviour(QStringLiteral("Trans.Partner.Combos"), latin);
    RawReply reply = rawPost(m_sim.productionAddress(), sx, xmlType, parts.body());
    QCOMPARE(reply.contentType, QByteArray("text/xml; charset=ISO-8859-1"));
    QVERIFY(reply.body.contains("encoding=\"ISO-8859-1\""));
    QVERIFY(reply.body.contains("Fran\xe7"
                                "a"));
    QStringDecoder latin1(QStringDecoder::Latin1);
    QVERIFY(QString(latin1.decode(reply.body)).contains(u"Países Baixos"));

    SimMisbehaviour cut;
    cut.malformed = true;
    cut.times = 1;
    m_sim.setMisbehaviour(QStringLiteral("Trans.Partner.Combos"), cut);
    reply = rawPost(m_sim.productionAddress(), sx, xmlType, parts.body());
    QCOMPARE(reply.status, 200);
    QVERIFY(!reply.body.endsWith("</soap:Envelope>"));

    SimMisbehaviour error;
    error.errorCode = QStringLiteral("42");
    error.times = 1;
    m_sim.setMisbehaviour(QStringLiteral("Trans.Partner.Combos"), error);
    reply = rawPost(m_sim.productionAddress(), sx, xmlType, parts.body());
    QCOMPARE(element(reply.body, "Error"), QByteArray("42"));
    QVERIFY(!reply.body.contains("<Codigo>"));

    SimMisbehaviour bare;
    bare.omitCharset = true;
    bare.times = 1;
    m_sim.setMisbehaviour(QStringLiteral("Trans.Partner.Combos"), bare);
    reply = rawPost(m_sim.productionAddress(), sx, xmlType, parts.body());
    QCOMPARE(reply.contentType, QByteArray("text/xml"));
    QVERIFY(reply.body.contains("Fran\xc3\xa7"
                                "a"));

    // Used-up rules are gone: the next reply is the ordinary one.
    reply = rawPost(m_sim.productionAddress(), sx, xmlType, parts.body());
    QCOMPARE(reply.contentType, xmlType);
    QVERIFY(reply.body.contains("<Codigo>PT</Codigo><Descricao>Portugal</Descricao>"));
}

void WireTest::scenarioFile()
{
    CalvoraSimulator sim;
    CalvoraSimulator::Options options;
    options.scenarioFile = QFINDTESTDATA("../../simulator/scenarios/flaky-partner.json");
    QVERIFY(!options.scenarioFile.isEmpty());
    QVERIFY2(sim.start(options) != 0, qPrintable(sim.errorString()));

    WireParts parts;
    parts.parameters = loginParameters("ana.ribeiro@transribeiro.example", "Ribeiro#2024");
    const RawReply login = rawPost(sim.productionAddress(), mob, xmlType, parts.body());
    parts.operation = "SX";
    parts.comId = "partner-1734000000000006";
    parts.session = element(login.body, "Session");
    parts.action = "Trans.Partner.Requests";
    parts.parameters = "<Language>PT</Language>";
    QCOMPARE(rawPost(sim.productionAddress(), sx, xmlType, parts.body()).status, 503);

    // A scenario that does not read is refused whole, and the rules in force stay.
    QString error;
    QVERIFY(!sim.loadScenario(R"({"rules":[{"action":"x","status":"slow"}, {"delayMs":1}]})", &error));
    QVERIFY(error.contains(u"action"));
    QCOMPARE(rawPost(sim.productionAddress(), sx, xmlType, parts.body()).status, 503);
    QCOMPARE(rawPost(sim.productionAddress(), sx, xmlType, parts.body()).status, 200);

    options.scenarioFile = QStringLiteral("/nonexistent/scenario.json");
    CalvoraSimulator broken;
    QCOMPARE(broken.start(options), quint16(0));
    QVERIFY(broken.errorString().contains(u"scenario"));
}
