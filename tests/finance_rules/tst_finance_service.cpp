// The finance operations over real HTTP on loopback: routing, wire order, replies, access rule.

#include "app/api_endpoint.h"
#include "finance/current_account_rows.h"
#include "finance/finance_service.h"
#include "outcome.h"
#include "service_fixture.h"
#include "test_registry.h"

#include <QTest>
#include <QUrlQuery>

// Lets a reply sit in a QVariant, which the "reply" column of failures_data() needs. The macro has
// to stay at global scope, outside the anonymous namespace below.
Q_DECLARE_METATYPE(ScriptedReply)

namespace {

const QString sessionId = QStringLiteral("4f1c2a9e-0b7d-4c1e-9a3f-2d5e6b7c8d90");

// A session that passes the access rule and has no Partner entry, which is what sends it through
// Mob in routes().
SessionMap customer(const QString &language = QStringLiteral("en-GB"))
{
    return SessionMap {{"Sessao", sessionId}, {"Level", "7"}, {"Lingua", language}};
}

// The same session with Partner set to 1; that one extra entry moves it to the SX route while the
// session value stays the same.
SessionMap partner(const QString &language = QStringLiteral("PT"))
{
    return customer(language).with(QStringLiteral("Partner"), QStringLiteral("1"));
}

// The Action and the parameters of a request body, as name=value in wire order.
QStringList sent(const QByteArray &body)
{
    return sentElements(body, u"<Action>");
}

QString sessionSent(const QByteArray &body)
{
    // The 9 is the length of "<Session>", so start points at the first character of the value. The
    // body must contain the element. An empty element gives a zero length and therefore an empty
    // string, which the "Mob without Sessao" row relies on.
    const qsizetype start = body.indexOf("<Session>") + 9;
    return QString::fromUtf8(body.mid(start, body.indexOf("</Session>") - start));
}

QString movement(const QString &documento, const QString &sistema, const QString &debit,
                 const QString &credit, const QString &divida,
                 const QString &descricao = QStringLiteral("Fatura"))
{
    // The placeholders are matched by number, not by position, so %6 may stand between %1 and %2.
    // The multi-argument arg() fills them in one pass, so a percent sign inside a value is not
    // expanded again. Values go into the XML unescaped and must not contain markup characters.
    return QStringLiteral(
               "<Empresa>01</Empresa><Documento>%1</Documento><Descricao>%6</Descricao>"
               "<Sistema>%2</Sistema><Valor_Debito>%3</Valor_Debito><Valor_Credito>%4</Valor_Credito>"
               "<Valor_Divida>%5</Valor_Divida>")
        .arg(documento, sistema, debit, credit, divida, descricao);
}

// A successful reply whose table stands apart from its Error element.
ScriptedReply table(const QString &content)
{
    // Rows have no element of their own: the field groups simply follow each other, and two
    // movements in a row are expected back as two rows.
    return ScriptedReply::soap(QStringLiteral("<R><Data>") + content
                               + QStringLiteral("</Data><Error>0</Error></R>"));
}

} // namespace

// Each test that talks to the service queues replies on the inherited server, calls FinanceService
// and then checks the result, the recorded requests or both. routes() expects exactly four
// requests for each of its data rows, so the record has to start empty on every run.
class FinanceServiceTest : public ScriptedServiceTest
{
    Q_OBJECT

private slots:

    // Access depends on Level being exactly the text "7": "07" and "7 " are refused although they
    // would read as the same number. The language is the part after the separator in upper case,
    // so en-US gives US and es_ES gives ES. A bare "fi" gives FI, and a missing or empty Lingua
    // falls back to PT. The two results are independent, as a refused session still reports its
    // language.
    void accessAndLanguage_data()
    {
        QTest::addColumn<SessionMap>("session");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("language");
        QTest::newRow("level 7") << SessionMap {{"Level", "7"}, {"Lingua", "en-US"}} << true << "US";
        QTest::newRow("level 5") << SessionMap {{"Level", "5"}, {"Lingua", "fi"}} << false << "FI";
        QTest::newRow("level 07") << SessionMap {{"Level", "07"}} << false << "PT";
        QTest::newRow("level 7 and a blank") << SessionMap {{"Level", "7 "}} << false << "PT";
        QTest::newRow("no level") << SessionMap {{"Lingua", "es_ES"}} << false << "ES";
        QTest::newRow("empty language") << SessionMap {{"Level", "7"}, {"Lingua", ""}} << true << "PT";
    }
    void accessAndLanguage()
    {
        QFETCH(SessionMap, session);
        QFETCH(bool, allowed);
        QFETCH(QString, language);
        const FinanceService service(session);
        QCOMPARE(service.allowed(), allowed);
        QCOMPARE(service.language(), language);
    }

    // A printable row needs a positive whole number in Documento and must be neither cancelled nor
    // a system line. Anulado is compared without regard to case or surrounding blanks, so " TRUE "
    // blocks printing, while a missing Sistema or Anulado does not.
    void canPrint_data()
    {
        QTest::addColumn<Row>("row");
        QTest::addColumn<bool>("printable");
        QTest::newRow("document 12") << Row {{"Documento", "12"}} << true;
        QTest::newRow("cancelled with blanks") << Row {{"Documento", "12"}, {"Anulado", " TRUE "}} << false;
        QTest::newRow("system line") << Row {{"Documento", "12"}, {"Sistema", "1"}} << false;
        QTest::newRow("Sistema 0") << Row {{"Documento", "12"}, {"Sistema", "0"}, {"Anulado", "no"}} << true;
        QTest::newRow("document 0") << Row {{"Documento", "0"}} << false;
        QTest::newRow("negative") << Row {{"Documento", "-4"}} << false;
        QTest::newRow("letters") << Row {{"Documento", "FT12"}} << false;
        QTest::newRow("missing") << Row {} << false;
        // This number lies above the signed 64-bit range, so a check that converts it to qint64
        // would wrongly refuse the row. The blanks around it are ignored.
        QTest::newRow("twenty digits") << Row {{"Documento", " 12345678901234567890 "}} << true;
    }
    void canPrint()
    {
        QFETCH(Row, row);
        QFETCH(bool, printable);
        QCOMPARE(financeDocumentCanPrint(row), printable);
    }

    // Documento -1 marks the opening line and 0 the closing line, but the label changes only when
    // Sistema is exactly "1" or "true". The language picks the wording, and its long and short
    // forms such as en-GB and GB count as the same.
    void balanceLabels_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("documento");
        QTest::addColumn<QString>("sistema");
        QTest::addColumn<QString>("descricao");
        QTest::newRow("PT opening") << "PT"
                                    << "-1"
                                    << "1"
                                    << "Saldo anterior";
        QTest::newRow("GB opening") << "en-GB"
                                    << "-1"
                                    << "1"
                                    << "Previous balance";
        QTest::newRow("PT closing") << "pt-PT"
                                    << "0"
                                    << "true"
                                    << "Saldo posterior";
        // Blanks around the document number are tolerated, unlike those around Sistema in the " 1"
        // case further down.
        QTest::newRow("GB closing") << "GB"
                                    << " 0 "
                                    << "1"
                                    << "Closing balance";
        QTest::newRow("TRUE is not relabelled") << "GB"
                                                << "0"
                                                << "TRUE"
                                                << "service text";
        QTest::newRow("leading blank is not relabelled") << "GB"
                                                         << "-1"
                                                         << " 1"
                                                         << "service text";
        QTest::newRow("a document is not relabelled") << "GB"
                                                      << "5"
                                                      << "1"
                                                      << "service text";
        // An empty number must not be taken for 0, or the line would get the closing label.
        QTest::newRow("no number is not relabelled") << "GB"
                                                     << ""
                                                     << "1"
                                                     << "service text";
    }
    void balanceLabels()
    {
        QFETCH(QString, language);
        QFETCH(QString, documento);
        QFETCH(QString, sistema);
        QFETCH(QString, descricao);
        const Rows rows = relabelBalanceLines(
            {Row {{"Documento", documento}, {"Sistema", sistema}, {"Descricao", "service text"}}}, language);
        QCOMPARE(rows.value(0).value(u"Descricao"), descricao);
        // Keys keep their insertion order, so the new label has to replace the old one in place.
        // Sorted keys would put Descricao first and fail here.
        QCOMPARE(rows.value(0).keys(), QStringList({"Documento", "Sistema", "Descricao"}));
    }

    // A customer session goes through Mob with its own session value; a partner session through SX.
    void routes_data()
    {
        QTest::addColumn<SessionMap>("session");
        QTest::addColumn<QByteArray>("soapAction");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("sessionValue");
        QTest::addColumn<QString>("language");
        QTest::newRow("Mob") << customer() << QByteArray("urn:calvora:test/Mob") << "Trans.Finance."
                             << sessionId << "GB";
        // With neither Sessao nor Lingua the request is still sent, carrying an empty session
        // value and the default language PT.
        QTest::newRow("Mob without Sessao")
            << SessionMap {{"Level", "7"}} << QByteArray("urn:calvora:test/Mob") << "Trans.Finance."
            << ""
            << "PT";
        QTest::newRow("SX") << partner(QStringLiteral("de-DE")) << QByteArray("urn:calvora:test/SX")
                            << "Trans.Partner.Finance." << sessionId << "DE";
    }
    // The replies are queued in the order of the calls below, and each call is waited for before
    // the next one starts. That is what ties requests()[0] to the statement, [1] to the debt list,
    // [2] to the addresses and [3] to the print. Moving a call means moving its reply and its
    // expectations too.
    void routes()
    {
        QFETCH(SessionMap, session);
        QFETCH(QByteArray, soapAction);
        QFETCH(QString, prefix);
        QFETCH(QString, sessionValue);
        QFETCH(QString, language);

        // As a statement this gives 100 and then 100 - 30 = 70. The same rows read as a debt list
        // stay at 0, because only Valor_Divida is summed there and it is 0 in both.
        const QString statement = movement("7", "0", "100", "0", "0") + movement("8", "0", "0", "30", "0");
        server->enqueue(table(statement));
        server->enqueue(table(statement));
        // The second Codigo_Morada begins a new row, since a field that repeats cannot belong to
        // the same address.
        server->enqueue(table(QStringLiteral("<Codigo_Morada>1</Codigo_Morada><Morada>Rua A</Morada>"
                                             "<Codigo_Morada>2</Codigo_Morada><Morada>Rua B</Morada>")));
        // The server name comes without a scheme, and the session holds a blank so that the
        // encoding of the final URL is exercised.
        server->enqueue(ScriptedReply::soap(QStringLiteral(
            "<R><Servidor>reports.calvora.test:8443/print</Servidor><Relatorio>FT</Relatorio>"
            "<Empresa>01</Empresa><Documento>123</Documento><Tipo_Documento>FAC</Tipo_Documento>"
            "<Pais>PT</Pais><Sessao>a b</Sessao><Error>0</Error></R>")));

        FinanceService service(session);
        // The flag selects the operation, false for Statement and true for Debt, and the first
        // argument travels unchanged as Morada.
        const Rows rows = Support::wait(service.read(QStringLiteral("%"), false, "2024-01-01", "2024-03-31"));
        const Rows debt = Support::wait(service.read(QStringLiteral("2"), true, "2022-05-31", "2024-05-31"));
        const Rows addresses = Support::wait(service.addresses());
        const QUrl print = Support::wait(service.printDocument(Row {{"Documento", "123"}, {"Sistema", "0"}}));

        QCOMPARE(server->requests().size(), 4);
        // All four operations share the route's SOAPAction and session value; what tells them
        // apart is the Action element in the body, checked next.
        for (const RecordedRequest &request : server->requests()) {
            QCOMPARE(request.method, QByteArray("POST"));
            QCOMPARE(request.header("SOAPAction"), soapAction);
            QCOMPARE(request.header("Content-Type"), QByteArray("text/xml; charset=utf-8"));
            QCOMPARE(sessionSent(request.body), sessionValue);
        }
        const QString lang = QStringLiteral("Language=") + language;
        // The lists are compared element by element, so a parameter sent in a different order
        // fails even when its value is right.
        QCOMPARE(sent(server->requests()[0].body),
                 QStringList({"Action=" + prefix + "Statement", lang, "Data_Inicio=2024-01-01",
                              "Data_Fim=2024-03-31", "Morada=%"}));
        QCOMPARE(sent(server->requests()[1].body),
                 QStringList({"Action=" + prefix + "Debt", lang, "Data_Inicio=2022-05-31",
                              "Data_Fim=2024-05-31", "Morada=2"}));
        QCOMPARE(sent(server->requests()[2].body), QStringList({"Action=" + prefix + "Addresses", lang}));
        // Only the document number is sent. The row's Sistema serves the check made before the
        // request and stays off the wire.
        QCOMPARE(sent(server->requests()[3].body),
                 QStringList({"Action=" + prefix + "Print", lang, "Documento=123"}));

        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].value(u"Subtotal"), QStringLiteral("100.0000"));
        QCOMPARE(rows[1].value(u"Subtotal"), QStringLiteral("70.0000"));
        QCOMPARE(debt.size(), 2);
        QCOMPARE(debt[1].value(u"Subtotal"), QStringLiteral("0.0000"));
        QCOMPARE(addresses.size(), 2);
        QCOMPARE(addresses[1], (Row {{"Codigo_Morada", "2"}, {"Morada", "Rua B"}}));

        // Covers the languages used in routes_data(), with PT as the last case. A new data row in
        // another language needs its own branch here.
        const QString locale = language == u"GB" ? QStringLiteral("en-GB")
            : language == u"DE"                  ? QStringLiteral("de-DE")
                                                 : QStringLiteral("pt-PT");
        // The s parameter is the session from the print reply, "a b" written as a+b, and not the
        // caller's own session. The other values also come from the reply except c, which follows
        // the session language.
        QCOMPARE(print.toString(QUrl::FullyEncoded),
                 "https://reports.calvora.test:8443/print?s=a+b&e=01&t=FAC&d=123&p=PT&c=" + locale + "&r=FT");
    }

    // Checks relabelling and running debt together on one reply. The opening line gives 200, and
    // the document adds 50.5 to make 250.5. The closing line repeats that total without adding its
    // own 250.5. The last line looks like a closing one, but its upper-case TRUE is not
    // recognised, so it keeps the label z and adds 1, giving 251.5.
    void debtListFromTheService()
    {
        server->enqueue(
            table(movement("-1", "1", "0", "0", "200", "x") + movement("12", "0", "0", "0", "50,5")
                  + movement("0", "1", "0", "0", "250.5", "y") + movement("0", "TRUE", "0", "0", "1", "z")));
        const Rows rows = Support::wait(
            FinanceService(customer(QStringLiteral("pt-PT"))).read("%", true, "2024-01-01", "2024-01-31"));
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[0].value(u"Descricao"), QStringLiteral("Saldo anterior"));
        QCOMPARE(rows[1].value(u"Descricao"), QStringLiteral("Fatura"));
        QCOMPARE(rows[2].value(u"Descricao"), QStringLiteral("Saldo posterior"));
        QCOMPARE(rows[3].value(u"Descricao"), QStringLiteral("z"));
        QStringList subtotals;
        for (const Row &row : rows)
            subtotals.append(row.value(u"Subtotal"));
        QCOMPARE(subtotals, QStringList({"200.0000", "250.5000", "250.5000", "251.5000"}));
    }

    // The row carries the marks of a closing line, yet a statement neither renames it nor skips
    // its amount: the debit of 5 still counts. Both treatments belong to the debt list.
    void statementRowsKeepTheirLabels()
    {
        server->enqueue(table(movement("0", "1", "5", "0", "0", "Saldo do servidor")));
        const Rows rows
            = Support::wait(FinanceService(customer()).read("%", false, "2024-01-01", "2024-01-31"));
        QCOMPARE(rows.value(0).value(u"Descricao"), QStringLiteral("Saldo do servidor"));
        QCOMPARE(rows.value(0).value(u"Subtotal"), QStringLiteral("5.0000"));
    }

    // Subtracting 0.0001 from ...210.9876 must give ...210.9875, which a double cannot hold at
    // this size. Showing it with two decimals then rounds .9875 up to .99 with the twenty whole
    // digits intact.
    void twentyDigitAmountsTravelWhole()
    {
        server->enqueue(table(movement("1", "0", "98.765.432.109.876.543.210,9876", "0", "0")
                              + movement("2", "0", "0", "0,0001", "0")));
        const Rows rows
            = Support::wait(FinanceService(partner()).read("%", false, "2024-01-01", "2024-01-31"));
        QCOMPARE(rows.value(1).value(u"Subtotal"), QStringLiteral("98765432109876543210.9875"));
        QCOMPARE(financialAmount(rows.value(1).value(u"Subtotal"), QStringLiteral("GB")),
                 QStringLiteral("98,765,432,109,876,543,210.99"));
    }

    void failures_data()
    {
        QTest::addColumn<SessionMap>("session");
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("outcome");
        // The reply itself is a success; the failure arises later, when the running balance reads
        // "1,2,3".
        QTest::newRow("unreadable money") << customer() << table(movement("1", "0", "1,2,3", "0", "0"))
                                          << "format: Valor monetário inválido na conta corrente";
        QTest::newRow("Mob fault") << customer() << ScriptedReply::fault("Sem dados") << "general: Sem dados";
        QTest::newRow("Mob error") << customer()
                                   << ScriptedReply::soap("<R><Error>Periodo invalido</Error></R>")
                                   << "general: Periodo invalido";
        // The session marker is recognised inside a longer fault text, so the outcome is a denial
        // and not a general error carrying that text.
        QTest::newRow("invalid partner session")
            << partner() << ScriptedReply::fault("Erro: Sessao_Parceiro_Invalida (x)") << "denied";
        // The two routes treat a non-zero Error differently: Mob passes the text on as a general
        // error, while SX turns it into a format error with a fixed message.
        QTest::newRow("SX error") << partner() << ScriptedReply::soap("<R><Error>2</Error></R>")
                                  << "format: Partner operation not confirmed";
    }
    void failures()
    {
        QFETCH(SessionMap, session);
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, outcome);
        server->enqueue(reply);
        QCOMPARE(Support::outcome(FinanceService(session).read("%", false, "2024-01-01", "2024-01-31")),
                 outcome);
    }

    // No reply is queued here, because each of these calls has to fail before anything reaches the
    // network. The partner session shows that being a partner does not lift the level rule.
    void refusedWithoutSending()
    {
        const SessionMap level5 {{"Sessao", sessionId}, {"Level", "5"}, {"Partner", "1"}};
        const QString denied = QStringLiteral("state: FINANCE_ACCESS_DENIED");
        QCOMPARE(Support::outcome(FinanceService(level5).addresses()), denied);
        QCOMPARE(Support::outcome(FinanceService(level5).read("%", true, "2024-01-01", "2024-01-31")),
                 denied);
        QCOMPARE(Support::outcome(FinanceService(level5).printDocument(Row {{"Documento", "5"}})), denied);
        // This session has access, so the refusal comes from the row itself; it gives the same
        // outcome as a missing level.
        QCOMPARE(Support::outcome(
                     FinanceService(customer()).printDocument(Row {{"Documento", "0"}, {"Sistema", "1"}})),
                 denied);
        QCOMPARE(Support::outcome(
                     FinanceService(customer()).printDocument(Row {{"Documento", "9"}, {"Anulado", "1"}})),
                 denied);
        // Proves that the refusals above were decided locally and not by a reply.
        QCOMPARE(server->requests().size(), 0);
    }

    // A print reply with Error 0 is still rejected when a needed field holds nothing but blanks,
    // and the message names that field.
    void incompletePrintReply()
    {
        server->enqueue(ScriptedReply::soap(QStringLiteral(
            "<R><Servidor>reports.calvora.test</Servidor><Relatorio>FT</Relatorio><Empresa>01</Empresa>"
            "<Documento>1</Documento><Tipo_Documento>FAC</Tipo_Documento><Pais>  </Pais>"
            "<Sessao>s</Sessao><Error>0</Error></R>")));
        QCOMPARE(Support::outcome(FinanceService(customer()).printDocument(Row {{"Documento", "1"}})),
                 QStringLiteral("format: Incomplete print response: Pais"));
    }

    // The factory is shared by every FinanceService, so the test has to put the original back
    // before it ends.
    void replacedMobClient()
    {
        int made = 0;
        const auto original = FinanceService::soapFactory;
        // The lambda holds a reference to the local counter and must not outlive this function.
        FinanceService::soapFactory = [&made](QNetworkAccessManager *client) {
            ++made;
            return CustomerSoap(client);
        };
        // A reply without any rows still counts as a success for both routes.
        server->enqueue(ScriptedReply::soap("<R><Error>0</Error></R>"));
        server->enqueue(ScriptedReply::soap("<R><Error>0</Error></R>"));
        const QString mob = Support::outcome(FinanceService(customer()).addresses());
        const QString sx = Support::outcome(FinanceService(partner()).addresses());
        // Restored before the comparisons, because a failing QCOMPARE returns at once and would
        // leave the shared factory pointing at a dead counter.
        FinanceService::soapFactory = original;
        QCOMPARE(mob, QStringLiteral("ok"));
        QCOMPARE(sx, QStringLiteral("ok"));
        QCOMPARE(made, 1); // the partner route does not use it
    }
};

BALIMOR_TEST_CLASS(FinanceServiceTest)

#include "tst_finance_service.moc"
