// The partner operations: what each sends, in which order, and how it reads its reply.

#include "service_fixture.h"
#include "service/partner_backend.h"
#include "test_registry.h"

#include <QTest>

namespace {

const SessionMap session {{QStringLiteral("Sessao"), validSession},
                          {QStringLiteral("Lingua"), QStringLiteral("de-DE")}};

QString actionOf(const QByteArray &body)
{
    const qsizetype start = body.indexOf("<Action>") + 8;
    return QString::fromUtf8(body.mid(start, body.indexOf("</Action>") - start));
}

} // namespace

class PartnerTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScriptedServer> server;

    // Sends one operation against an empty successful reply and returns the action and parameters sent.
    template<typename T> QStringList sent(QCoro::Task<T> &&task)
    {
        server->enqueue(ScriptedReply::soap(QStringLiteral("<R><Pedido>5</Pedido><Error>0</Error></R>")));
        Support::outcome(std::move(task));
        if (server->requests().isEmpty())
            return {QStringLiteral("nothing sent")};
        const QByteArray body = server->lastRequest().body;
        return QStringList {actionOf(body)} + sentParameters(body);
    }

private slots:
    void init() { server = startService(); }
    void cleanup() { server.reset(); }

    void parameterOrder()
    {
        PartnerBackend backend(session);
        QCOMPARE(sent(backend.requests()), QStringList({"Trans.Partner.Requests", "Language=DE"}));
        QCOMPARE(sent(backend.agenda("2026-01-01", "2026-01-31", "M")),
                 QStringList({"Trans.Partner.Agenda", "Language=DE", "Data_Inicio=2026-01-01",
                              "Data_Fim=2026-01-31", "Vista=M"}));
        QCOMPARE(sent(backend.history("2025-01-01", "2025-12-31", "C")),
                 QStringList({"Trans.Partner.History", "Language=DE", "Data_Inicio=2025-01-01",
                              "Data_Fim=2025-12-31", "Tipo_Entidade=C"}));
        QCOMPARE(sent(backend.history("2025-01-01", "2025-12-31", "F", "881")),
                 QStringList({"Trans.Partner.History", "Language=DE", "Data_Inicio=2025-01-01",
                              "Data_Fim=2025-12-31", "Tipo_Entidade=F", "Agenda=881"}));
        QCOMPARE(sent(backend.documents("881", "F")),
                 QStringList({"Trans.Partner.Documents", "Language=DE", "Agenda=881", "Tipo_Entidade=F"}));
        QCOMPARE(sent(backend.invoice("881", "C")),
                 QStringList({"Trans.Partner.Invoice", "Language=DE", "Agenda=881", "Tipo_Entidade=C"}));
        const TextMap fields {{"Marcar", "1"}, {"Origem", "Porto"}, {"Peso", "12"}};
        QCOMPARE(sent(backend.save(fields)),
                 QStringList({"Trans.Partner.Save", "Language=DE", "Marcar=1", "Origem=Porto", "Peso=12"}));
        QCOMPARE(sent(backend.cancel("5")), QStringList({"Trans.Partner.Cancel", "Language=DE", "Pedido=5"}));
        QCOMPARE(sent(backend.combos("pais")),
                 QStringList({"Trans.Partner.Combos", "Language=DE", "Tipo=pais"}));
        QCOMPARE(sent(backend.combos("estado", "PT")),
                 QStringList({"Trans.Partner.Combos", "Language=DE", "Tipo=estado", "Pais=PT"}));
        QCOMPARE(sent(backend.combos("estado", QStringLiteral(""))),
                 QStringList({"Trans.Partner.Combos", "Language=DE", "Tipo=estado", "Pais="}));
        QCOMPARE(sent(backend.combos("cidade", "PT", "13")),
                 QStringList({"Trans.Partner.Combos", "Language=DE", "Tipo=cidade", "Pais=PT", "Estado=13"}));
        QCOMPARE(sent(backend.combos("carga")),
                 QStringList({"Trans.Partner.Combos", "Language=DE", "Tipo=carga"}));
    }

    void entityTypeIsCheckedBeforeSending_data()
    {
        QTest::addColumn<QString>("entityType");
        QTest::newRow("lower case") << QStringLiteral("c");
        QTest::newRow("other") << QStringLiteral("X");
        QTest::newRow("empty") << QString();
        QTest::newRow("padded") << QStringLiteral(" F");
    }

    void entityTypeIsCheckedBeforeSending()
    {
        QFETCH(QString, entityType);
        PartnerBackend backend(session);
        const QString expected = QStringLiteral("argument: ") + entityType;
        QCOMPARE(Support::outcome(backend.history("2025-01-01", "2025-12-31", entityType)), expected);
        QCOMPARE(Support::outcome(backend.documents("1", entityType)), expected);
        QCOMPARE(Support::outcome(backend.invoice("1", entityType)), expected);
        QCOMPARE(server->requests().size(), 0);
    }

    void save_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("123") << QStringLiteral("<Pedido>123</Pedido>") << QStringLiteral("123");
        QTest::newRow("padded") << QStringLiteral("<Pedido> 77 </Pedido>") << QStringLiteral("77");
        QTest::newRow("0") << QStringLiteral("<Pedido>0</Pedido>")
                           << QStringLiteral("format: Request not confirmed");
        QTest::newRow("empty") << QStringLiteral("<Pedido/>")
                               << QStringLiteral("format: Request not confirmed");
        QTest::newRow("absent") << QStringLiteral("<X/>") << QStringLiteral("format: Request not confirmed");
        QTest::newRow("abc") << QStringLiteral("<Pedido>abc</Pedido>")
                             << QStringLiteral("format: Request not confirmed");
        QTest::newRow("negative") << QStringLiteral("<Pedido>-4</Pedido>")
                                  << QStringLiteral("format: Request not confirmed");
    }

    void save()
    {
        QFETCH(QString, reply);
        QFETCH(QString, outcome);
        server->enqueue(ScriptedReply::soap(QStringLiteral("<R>") + reply + QStringLiteral("</R>")));
        QString result;
        try {
            result = Support::wait(PartnerBackend(session).save({{"Marcar", "1"}}));
        } catch (...) {
            result = Support::describe(std::current_exception());
        }
        QCOMPARE(result, outcome);
    }

    void cancel_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("same") << QStringLiteral("<Pedido>55</Pedido>") << QStringLiteral("ok");
        QTest::newRow("leading zero")
            << QStringLiteral("<Pedido>055</Pedido>") << QStringLiteral("format: Cancellation not confirmed");
        QTest::newRow("other") << QStringLiteral("<Pedido>56</Pedido>")
                               << QStringLiteral("format: Cancellation not confirmed");
        QTest::newRow("none") << QStringLiteral("<X/>")
                              << QStringLiteral("format: Cancellation not confirmed");
    }

    void cancel()
    {
        QFETCH(QString, reply);
        QFETCH(QString, outcome);
        server->enqueue(ScriptedReply::soap(QStringLiteral("<R>") + reply + QStringLiteral("</R>")));
        QCOMPARE(Support::outcome(PartnerBackend(session).cancel("55")), outcome);
    }

    void readsRowsOfEachOperation()
    {
        PartnerBackend backend(session);
        server->enqueue(ScriptedReply::soap("<R><Pedido>1</Pedido><Estado>R</Estado><Pedido>2</"
                                            "Pedido><Estado>D</Estado><Error>0</Error></R>"));
        Rows rows = Support::wait(backend.requests());
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[1].value(u"Estado"), QStringLiteral("D"));

        server->enqueue(ScriptedReply::soap("<R><Dia><Agenda>9</Agenda><Origem>Braga</Origem></Dia></R>"));
        rows = Support::wait(backend.agenda("2026-01-01", "2026-01-31", "M"));
        QCOMPARE(rows, Rows({Row {{"Agenda", "9"}, {"Origem", "Braga"}}}));

        server->enqueue(
            ScriptedReply::soap("<R><Documento_Entidade>FT "
                                "2026/1</Documento_Entidade><Ficheiro>a.pdf</Ficheiro><Tamanho>10</Tamanho>"
                                "<Ficheiro>b.pdf</Ficheiro></R>"));
        const auto [document, files] = Support::wait(backend.documents("9", "C"));
        QCOMPARE(document, QStringLiteral("FT 2026/1"));
        QCOMPARE(files, Rows({Row {{"Ficheiro", "a.pdf"}, {"Tamanho", "10"}}, Row {{"Ficheiro", "b.pdf"}}}));

        server->enqueue(ScriptedReply::soap(
            "<R><Codigo>PT</Codigo><Descricao>Portugal</Descricao><Codigo>ES</Codigo></R>"));
        rows = Support::wait(backend.combos("pais"));
        QCOMPARE(rows, Rows({Row {{"Codigo", "PT"}, {"Descricao", "Portugal"}}, Row {{"Codigo", "ES"}}}));

        server->enqueue(ScriptedReply::soap("<R><Error>0</Error></R>"));
        QCOMPARE(Support::wait(backend.combos("carga")), Rows());
    }

    void invoiceLink_data()
    {
        QTest::addColumn<SessionMap>("session");
        QTest::addColumn<QString>("expected");
        QTest::newRow("German session")
            << session
            << QStringLiteral("https://reports.example:8443/print?s=a+b&e=01&t=FAC&d=123&p=PT&c=de-DE&r=FT");
        QTest::newRow("no Lingua")
            << SessionMap {{"Sessao", validSession}}
            << QStringLiteral("https://reports.example:8443/print?s=a+b&e=01&t=FAC&d=123&p=PT&c=pt-PT&r=FT");
        QTest::newRow("test session tag")
            << SessionMap {{"Lingua", "en-US"}}
            << QStringLiteral("https://reports.example:8443/print?s=a+b&e=01&t=FAC&d=123&p=PT&c=en-US&r=FT");
    }

    void invoiceLink()
    {
        QFETCH(SessionMap, session);
        QFETCH(QString, expected);
        server->enqueue(ScriptedReply::soap(
            "<R><Servidor>reports.example:8443/print</Servidor><Relatorio>FT</Relatorio><Empresa>01</Empresa>"
            "<Documento>123</Documento><Tipo_Documento>FAC</Tipo_Documento><Pais>PT</Pais><Sessao>a "
            "b</Sessao></R>"));
        const QUrl url = Support::wait(PartnerBackend(session).invoice("9", "F"));
        QCOMPARE(url.toString(QUrl::FullyEncoded), expected);
    }

    void invoiceWithAnIncompleteReply()
    {
        server->enqueue(
            ScriptedReply::soap("<R><Servidor>reports.example</Servidor><Relatorio>FT</Relatorio></R>"));
        QCOMPARE(Support::outcome(PartnerBackend(session).invoice("9", "F")),
                 QStringLiteral("format: Incomplete print response: Empresa"));
    }

    void backendMayGoAwayWhileItsCallRuns()
    {
        server->enqueue(ScriptedReply::soap("<R><Pedido>1</Pedido></R>"));
        QCoro::Task<Rows> task = [] {
            PartnerBackend backend = PartnerBackend::factory(session);
            return backend.requests();
        }();
        QCOMPARE(Support::wait(std::move(task)).size(), 1);
        QVERIFY(server->lastRequest().body.contains(validSession.toUtf8()));
    }
};

BALIMOR_TEST_CLASS(PartnerTest)
#include "partner_test.moc"
