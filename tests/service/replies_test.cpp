// Judging replies: the Mob rules, the partner rules, and both sign-ins.

#include "service/partner_backend.h"
#include "service/soap_client.h"
#include "service_fixture.h"
#include "test_registry.h"

#include <QTest>

namespace {

// Expected outcomes are compared as whole strings: a kind, a colon and the message, or the bare
// words ok and denied. A change in wording, accents or the kind prefix therefore breaks every row
// that uses these constants.
const QString invalidReply = QStringLiteral("general: O serviço não devolveu uma resposta válida.");
const QString notConfirmed = QStringLiteral("format: Partner operation not confirmed");

// Builds a sign-in reply with Error 0, so that whether it is accepted depends on the three values
// passed in. The other fields are fixed, and signInSessionMap expects them back one by one. The
// arguments go into the XML unescaped, so they must not contain markup characters such as & or <.
QString loginReply(const QString &session, const QString &entity, const QString &enterprise)
{
    return QStringLiteral("<MobResponse><MobResult><Session>%1</Session><Entity>%2</Entity>"
                          "<Enterprise>%3</Enterprise><user>u77</user><Server>srv1</Server>"
                          "<Name>Transportes Lda</Name><level>7</level><Country>PT</Country>"
                          "<VatNumber>PT500</VatNumber><Langue>en-GB</Langue><Error>0</Error>"
                          "</MobResult></MobResponse>")
        .arg(session, entity, enterprise);
}

} // namespace

// Each test queues the replies the scripted server will give, makes one client call, and compares
// its outcome or the recorded requests with what is expected. The same kinds of reply go through
// CustomerSoap and PartnerBackend because the two judge them differently. The replies must be
// queued before the call that consumes them.
class RepliesTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScriptedServer> server;

private slots:
    // Qt Test runs init and cleanup around each data row, not just each test function. Every row
    // thus starts with its own server, and the request counts checked further down cover that row
    // alone.
    void init() { server = startService(); }
    void cleanup() { server.reset(); }

    void mobRules_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("outcome");
        const QString ok = QStringLiteral("ok");
        QTest::newRow("fault with 200")
            << 200 << QStringLiteral("<soap:Fault><faultstring>Sem acesso</faultstring></soap:Fault>")
            << QStringLiteral("general: Sem acesso");
        // The fault text wins over the status, so 500 does not produce the contact message here.
        // The blanks around the text must also be gone: " Erro X " is reported as "Erro X".
        QTest::newRow("fault before status")
            << 500 << QStringLiteral("<soap:Fault><faultstring> Erro X </faultstring></soap:Fault>")
            << QStringLiteral("general: Erro X");
        // With no fault text to show, the status decides and its number appears in the message.
        QTest::newRow("500, empty fault")
            << 500 << QStringLiteral("<soap:Fault><faultstring/></soap:Fault>")
            << QStringLiteral("general: Não foi possível contactar o serviço (500).");
        QTest::newRow("404") << 404 << QStringLiteral("<R/>")
                             << QStringLiteral("general: Não foi possível contactar o serviço (404).");
        // addRow formats the name printf-style, giving each status a row of its own such as "fault
        // with 407". All three must still yield the fault text from the body.
        for (int status : {400, 407, 418})
            QTest::addRow("fault with %d", status)
                << status
                << QStringLiteral("<soap:Fault><faultstring>Pedido recusado</faultstring></soap:Fault>")
                << QStringLiteral("general: Pedido recusado");
        QTest::newRow("400, empty fault")
            << 400 << QStringLiteral("<soap:Fault><faultstring/></soap:Fault>")
            << QStringLiteral("general: Não foi possível contactar o serviço (400).");
        // Error 1 alone would mean wrong credentials, but the status is judged first, so the 503
        // message is expected.
        QTest::newRow("status before Error")
            << 503 << QStringLiteral("<R><Error>1</Error></R>")
            << QStringLiteral("general: Não foi possível contactar o serviço (503).");
        QTest::newRow("Error 0") << 200 << QStringLiteral("<R><Error>0</Error></R>") << ok;
        // Blank and empty Error elements both count as no error, even when there are several.
        QTest::newRow("Error empty") << 200 << QStringLiteral("<R><Error> </Error><Error/></R>") << ok;
        QTest::newRow("Error 1") << 200 << QStringLiteral("<R><Error>1</Error></R>")
                                 << QStringLiteral("general: Utilizador ou senha inválidos.");
        // The session matches the one mobRules passes to call(), and an Error repeating it counts
        // as success. The blanks around it show that the comparison is made on trimmed text.
        QTest::newRow("Error equal to the session sent")
            << 200 << QStringLiteral("<R><Error> %1 </Error></R>").arg(validSession) << ok;
        // A leading Error 0 does not end the search. The later element is nested and carries a
        // namespace prefix, yet its text must still be found and reported.
        QTest::newRow("other Error text")
            << 200
            << QStringLiteral("<R><Error>0</Error><x><b:Error xmlns:b='u'>Conta suspensa</b:Error></x></R>")
            << QStringLiteral("general: Conta suspensa");
        // The Error equal to the session is passed over, then 1 is the first one left and gives
        // the credentials message. The 2 after it has no effect.
        QTest::newRow("first remaining wins")
            << 200
            << QStringLiteral("<R><Error>%1</Error><Error>1</Error><Error>2</Error></R>").arg(validSession)
            << QStringLiteral("general: Utilizador ou senha inválidos.");
        QTest::newRow("Error with children by its text")
            << 200 << QStringLiteral("<R><Error><c>E12</c></Error></R>") << QStringLiteral("general: E12");
        // Error is never closed, so the body cannot be parsed. That outranks both the status 500
        // and the visible Error 1.
        QTest::newRow("malformed before everything")
            << 500 << QStringLiteral("<R><Error>1</R>") << invalidReply;
        // A bare ampersand is illegal in XML, so the whole reply is rejected although Error 0 came
        // before it.
        QTest::newRow("not well-formed")
            << 200 << QStringLiteral("<R><Error>0</Error><N>A & B</N></R>") << invalidReply;
    }

    void mobRules()
    {
        QFETCH(int, status);
        QFETCH(QString, content);
        QFETCH(QString, outcome);
        server->enqueue(ScriptedReply::soap(content, status));
        QCOMPARE(
            Support::outcome(CustomerSoap().call(QStringLiteral("Trans.Finance.Debt"), {}, validSession)),
            outcome);
    }

    void partnerRules_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("outcome");
        const QString ok = QStringLiteral("ok");
        QTest::newRow("Error 0") << 200 << QStringLiteral("<R><Error>0</Error></R>") << ok;
        QTest::newRow("no Error") << 200 << QStringLiteral("<R><X>1</X></R>") << ok;
        QTest::newRow("Error 2") << 200 << QStringLiteral("<R><Error>2</Error></R>") << notConfirmed;
        // The same reply is ok under the Mob rules; here any Error other than 0 refuses the
        // operation, the session included.
        QTest::newRow("session as Error is not exempt")
            << 200 << QStringLiteral("<R><Error>%1</Error></R>").arg(validSession) << notConfirmed;
        // The outer Error has a child element, so it is not a leaf. The inner one is the first
        // leaf and holds 0, which settles the result as ok before the 5 is considered.
        QTest::newRow("first leaf Error decides")
            << 200 << QStringLiteral("<R><Error><Error>0</Error></Error><Error>5</Error></R>") << ok;
        // The Mob rules would show "Falhou" to the user; the partner rules replace it with the
        // fixed message.
        QTest::newRow("fault text hidden")
            << 200 << QStringLiteral("<soap:Fault><faultstring>Falhou</faultstring></soap:Fault>")
            << notConfirmed;
        QTest::newRow("status 500") << 500 << QStringLiteral("<R><Error>0</Error></R>") << notConfirmed;
        QTest::newRow("invalid partner session")
            << 200
            << QStringLiteral("<soap:Fault><faultstring>Sessao_Parceiro_Invalida</faultstring></soap:Fault>")
            << QStringLiteral("denied");
        // The marker is recognised inside a longer text, and it outranks the status, which alone
        // would give the not confirmed message.
        QTest::newRow("invalid partner session among words, status 500")
            << 500
            << QStringLiteral("<soap:Fault><faultstring>Erro: Sessao_Parceiro_Invalida "
                              "(expirou)</faultstring></soap:Fault>")
            << QStringLiteral("denied");
        for (int status : {400, 407, 418})
            QTest::addRow("invalid partner session, status %d", status)
                << status
                << QStringLiteral(
                       "<soap:Fault><faultstring>Sessao_Parceiro_Invalida</faultstring></soap:Fault>")
                << QStringLiteral("denied");
        // XML does not allow character 0, even written as a reference. The reader's own message is
        // expected here, not the general partner refusal.
        QTest::newRow("not well-formed")
            << 200 << QStringLiteral("<R><Error>0</Error><N>&#0;</N></R>")
            << QStringLiteral("format: The reply refers to a character XML does not allow");
        QTest::newRow("status 418 without a fault")
            << 418 << QStringLiteral("<R><Error>0</Error></R>") << notConfirmed;
    }

    void partnerRules()
    {
        QFETCH(int, status);
        QFETCH(QString, content);
        QFETCH(QString, outcome);
        server->enqueue(ScriptedReply::soap(content, status));
        const SessionMap session {{QStringLiteral("Sessao"), validSession}};
        QCOMPARE(Support::outcome(PartnerBackend(session).call(QStringLiteral("Requests"))), outcome);
    }

    void partnerUnreadableReplyFailsWithTheReadersMessage()
    {
        // The root element R is left open, so the reply ends too early.
        server->enqueue(ScriptedReply::xml("<R><Error>0</Error>", 200));
        const QString outcome
            = Support::outcome(PartnerBackend(SessionMap {}).call(QStringLiteral("Requests")));
        QVERIFY2(outcome.startsWith(u"format: "), qPrintable(outcome));
        // The not confirmed message also starts with "format: ", so the prefix check alone could
        // not tell a reader error from an ordinary refusal.
        QVERIFY(outcome != notConfirmed);
    }

    void signInAcceptance_data()
    {
        QTest::addColumn<QString>("session");
        QTest::addColumn<QString>("entity");
        QTest::addColumn<QString>("enterprise");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("valid") << validSession << QStringLiteral("12") << QStringLiteral("01") << true;
        // Hex case does not matter, and the enterprise may be a letter, whereas the entity has to
        // be a positive number.
        QTest::newRow("upper-case hex")
            << validSession.toUpper() << QStringLiteral("1") << QStringLiteral("A") << true;
        QTest::newRow("nil session") << CustomerSoap::nilSession << QStringLiteral("12")
                                     << QStringLiteral("01") << false;
        // The last group has 11 digits instead of 12. The non-hex row below has the right length,
        // so only its characters can cause the refusal.
        QTest::newRow("malformed session") << QStringLiteral("4f1c2a9e-0b7d-4c1e-9a3f-2d5e6b7c8d9")
                                           << QStringLiteral("12") << QStringLiteral("01") << false;
        // QUuid can parse the braced form, so a successful parse alone would not be enough to
        // refuse this row.
        QTest::newRow("session with braces")
            << u'{' + validSession + u'}' << QStringLiteral("12") << QStringLiteral("01") << false;
        QTest::newRow("non-hex session") << QStringLiteral("4f1c2a9e-0b7d-4c1e-9a3f-2d5e6b7c8dzz")
                                         << QStringLiteral("12") << QStringLiteral("01") << false;
        QTest::newRow("entity 0") << validSession << QStringLiteral("0") << QStringLiteral("01") << false;
        QTest::newRow("entity negative")
            << validSession << QStringLiteral("-3") << QStringLiteral("01") << false;
        QTest::newRow("entity not numeric")
            << validSession << QStringLiteral("12a") << QStringLiteral("01") << false;
        QTest::newRow("enterprise ?") << validSession << QStringLiteral("12") << QStringLiteral("?") << false;
        QTest::newRow("enterprise empty") << validSession << QStringLiteral("12") << QString() << false;
    }

    void signInAcceptance()
    {
        QFETCH(QString, session);
        QFETCH(QString, entity);
        QFETCH(QString, enterprise);
        QFETCH(bool, accepted);
        server->enqueue(ScriptedReply::soap(loginReply(session, entity, enterprise)));
        QCOMPARE(Support::outcome(CustomerSoap().login(QStringLiteral("a@b.example"), QStringLiteral("pw"))),
                 accepted ? QStringLiteral("ok")
                          : QStringLiteral("general: O login não devolveu uma sessão válida da entidade."));
    }

    void signInSessionMap()
    {
        server->enqueue(
            ScriptedReply::soap(loginReply(validSession, QStringLiteral("12"), QStringLiteral("01"))));
        const SessionMap map
            = Support::wait(CustomerSoap().login(QStringLiteral("a@b.example"), QStringLiteral("pw")));
        // Email is not in the reply, so it must come from the login argument, and Lingua is GB out
        // of "en-GB". Comparing the key lists as well pins the order of the entries.
        const SessionMap expected {{"Sessao", validSession},    {"Entity", "12"},  {"User", "u77"},
                                   {"Email", "a@b.example"},    {"Empresa", "01"}, {"Server", "srv1"},
                                   {"Name", "Transportes Lda"}, {"Level", "7"},    {"Country", "PT"},
                                   {"VatNumber", "PT500"},      {"Lingua", "GB"}};
        QCOMPARE(map, expected);
        QCOMPARE(map.keys(), expected.keys());
        QCOMPARE(sentParameters(server->lastRequest().body),
                 QStringList(
                     {"Services=calvora.partners", "Email=a@b.example", "Password=pw", "CelularId=Mobile"}));
        // No session exists before sign-in, so the request must carry the nil one.
        QVERIFY(
            server->lastRequest().body.contains("<Session>00000000-0000-0000-0000-000000000000</Session>"));
    }

    void wrongPasswordIsReported()
    {
        server->enqueue(ScriptedReply::soap(
            QStringLiteral("<R><Session>%1</Session><Error>1</Error></R>").arg(CustomerSoap::nilSession)));
        QCOMPARE(Support::outcome(CustomerSoap().login(QStringLiteral("a"), QStringLiteral("b"))),
                 QStringLiteral("general: Utilizador ou senha inválidos."));
    }

    void partnerSignIn()
    {
        // Replies are used in order: the first answers the account sign-in, the second the partner
        // check.
        server->enqueue(
            ScriptedReply::soap(loginReply(validSession, QStringLiteral("12"), QStringLiteral("01"))));
        server->enqueue(ScriptedReply::soap(QStringLiteral("<R><Partner>1</Partner><Error>0</Error></R>")));
        const SessionMap map = Support::wait(
            PartnerBackend::login(QStringLiteral("a@b.example"), QStringLiteral("pw"), QStringLiteral("FR")));
        QCOMPARE(map.keys(),
                 QStringList({"Sessao", "Entity", "User", "Email", "Empresa", "Server", "Name", "Level",
                              "Country", "VatNumber", "Lingua", "Partner"}));
        // The account reply says en-GB, so FR shows that the language passed by the caller
        // replaces the one from the account.
        QCOMPARE(map.value(u"Lingua"), QStringLiteral("FR"));
        QCOMPARE(map.value(u"Partner"), QStringLiteral("1"));
        QCOMPARE(server->requests().size(), 2);
        const QByteArray check = withoutRequestNumber(server->requests().at(1).body);
        // The check must go out under the session just obtained, not the nil session used to sign
        // in.
        QVERIFY(check.contains("<Session>" + validSession.toUtf8() + "</Session>"));
        QVERIFY(check.contains("<Action>Trans.Partner.Check</Action><Language>FR</Language>\n</xml>"));
    }

    void partnerSignInRefusals_data()
    {
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("not a partner") << QStringLiteral("<R><Partner>0</Partner></R>")
                                       << QStringLiteral("format: Partner access not confirmed");
        QTest::newRow("no Partner element")
            << QStringLiteral("<R/>") << QStringLiteral("format: Partner access not confirmed");
        QTest::newRow("invalid partner session")
            << QStringLiteral("<soap:Fault><faultstring>Sessao_Parceiro_Invalida</faultstring></soap:Fault>")
            << QStringLiteral("denied");
        // Partner is 1, yet Error 9 still refuses, because the check reply is subject to the
        // partner rules too.
        QTest::newRow("Check error") << QStringLiteral("<R><Partner>1</Partner><Error>9</Error></R>")
                                     << notConfirmed;
    }

    void partnerSignInRefusals()
    {
        QFETCH(QString, check);
        QFETCH(QString, outcome);
        server->enqueue(
            ScriptedReply::soap(loginReply(validSession, QStringLiteral("12"), QStringLiteral("01"))));
        server->enqueue(ScriptedReply::soap(check));
        QCOMPARE(Support::outcome(
                     PartnerBackend::login(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("PT"))),
                 outcome);
    }

    void partnerSignInStopsWhenTheAccountSignInFails()
    {
        server->enqueue(ScriptedReply::soap(QStringLiteral("<R><Error>1</Error></R>")));
        QCOMPARE(Support::outcome(
                     PartnerBackend::login(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("PT"))),
                 QStringLiteral("general: Utilizador ou senha inválidos."));
        // A single request shows that the partner check is not sent once the account sign-in has
        // failed.
        QCOMPARE(server->requests().size(), 1);
    }
};

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included after it.
BALIMOR_TEST_CLASS(RepliesTest)
#include "replies_test.moc"
