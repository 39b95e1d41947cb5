// The partner's freight detail: what it reads, in which role and period, and when it fails.

#include "dashboard/partner_freight_detail.h"
#include "service_fixture.h"
#include "test_registry.h"

#include <QTest>

namespace {

const SessionMap session {{QStringLiteral("Sessao"), validSession},
                          {QStringLiteral("Lingua"), QStringLiteral("GB")},
                          {QStringLiteral("Level"), QStringLiteral("7")}};

const SessionSource fixedSession = [] { return session; };

QString actionOf(const QByteArray &body)
{
    const qsizetype start = body.indexOf("<Action>") + 8;
    return QString::fromUtf8(body.mid(start, body.indexOf("</Action>") - start));
}

QString freightRow(const QString &agenda)
{
    return QStringLiteral(
               "<Agenda>%1</Agenda><Estado>F</Estado><Tipo_Carga_Descricao>Paletes</Tipo_Carga_Descricao>")
        .arg(agenda);
}

} // namespace

class PartnerFreightDetailTest : public ScriptedServiceTest
{
    Q_OBJECT

    // Each request as its action and parameters after "Language", one line per request.
    QStringList sent() const
    {
        QStringList out;
        for (const RecordedRequest &request : server->requests())
            out.append(
                (QStringList {actionOf(request.body)} + sentParameters(request.body).mid(1)).join(u' '));
        return out;
    }

private slots:
    void loader_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("agenda"); // the list row's "Agenda"
        QTest::addColumn<QStringList>("found"); // the "Agenda" of each row History answers
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QStringList>("expectedSent");

        const QStringList bothReads {
            QStringLiteral(
                "Trans.Partner.History Data_Inicio=2025-11-03 Data_Fim=2026-02-14 Tipo_Entidade=%1 "
                "Agenda=4711"),
            QStringLiteral("Trans.Partner.Documents Agenda=4711 Tipo_Entidade=%1")};
        const QStringList historyOnly {bothReads.first()};
        const auto inRole = [](QStringList lines, const QString &role) {
            for (QString &line : lines)
                line = line.arg(role);
            return lines;
        };
        QTest::newRow("supplier, found") << "F"
                                         << "4711" << QStringList {"4711"} << "ok" << inRole(bothReads, "F");
        QTest::newRow("customer, found") << "C"
                                         << "4711" << QStringList {"4711"} << "ok" << inRole(bothReads, "C");
        QTest::newRow("none found") << "C"
                                    << "4711" << QStringList {} << "format: Freight not found"
                                    << inRole(historyOnly, "C");
        QTest::newRow("two found") << "F"
                                   << "4711" << QStringList {"4711", "4712"} << "format: Freight not found"
                                   << inRole(historyOnly, "F");
        QTest::newRow("another freight found")
            << "F"
            << "4711" << QStringList {"4712"} << "format: Freight not found" << inRole(historyOnly, "F");
        QTest::newRow("no number") << "F"
                                   << "" << QStringList {"4711"} << "format: Freight not found"
                                   << QStringList {};
        QTest::newRow("unknown role") << "c"
                                      << "4711" << QStringList {"4711"} << "argument: c" << QStringList {};
    }

    // The freight is read with the period of the list it was opened from, its role and its number, and
    // then its documents; the entity's document number becomes the invoice number of the row.
    void loader()
    {
        QFETCH(QString, role);
        QFETCH(QString, agenda);
        QFETCH(QStringList, found);
        QFETCH(QString, outcome);
        QFETCH(QStringList, expectedSent);

        server->setHandler([found](const RecordedRequest &request) {
            if (actionOf(request.body) == u"Trans.Partner.History") {
                QString rows;
                for (const QString &number : found)
                    rows += QStringLiteral("<Agendas>") + freightRow(number) + QStringLiteral("</Agendas>");
                return ScriptedReply::soap(QStringLiteral("<R><Error>0</Error>") + rows
                                           + QStringLiteral("</R>"));
            }
            return ScriptedReply::soap(QStringLiteral(
                "<R><Error>0</Error><Documento_Entidade>88</Documento_Entidade><Ficheiros>"
                "<Ficheiro>1</Ficheiro><Nome_Ficheiro>CMR.pdf</Nome_Ficheiro><URL>u1</URL>"
                "<Ficheiro>2</Ficheiro><Nome_Ficheiro></Nome_Ficheiro><URL>u2</URL></Ficheiros></R>"));
        });
        const Row listed {{QStringLiteral("Agenda"), agenda},
                          {QStringLiteral("Estado"), QStringLiteral("C")}};
        const TransportDetailPage::Setup setup
            = partnerFreightDetailSetup(fixedSession, listed, role, QDate(2025, 11, 3), QDate(2026, 2, 14));
        QCOMPARE(setup.transport, agenda);
        QCOMPARE(setup.invoiceField, QStringLiteral("Documento_Entidade"));
        QVERIFY(setup.invoiceOpener);

        std::pair<Row, QList<Row>> loaded;
        QString result;
        try {
            loaded = Support::wait(setup.loader());
            result = QStringLiteral("ok");
        } catch (...) {
            result = Support::describe(std::current_exception());
        }
        QCOMPARE(result, outcome);
        QCOMPARE(sent(), expectedSent);
        if (outcome != u"ok")
            return;
        // The row the service answered, not the list's, with the invoice number added.
        QCOMPARE(loaded.first.value(u"Estado"), QStringLiteral("F"));
        QCOMPARE(loaded.first.value(u"Documento_Entidade"), QStringLiteral("88"));
        QCOMPARE(loaded.second.size(), 2);
        QCOMPARE(loaded.second.at(1).value(u"URL"), QStringLiteral("u2"));
    }

    // Each read takes the session of its moment: after a language change the freight is read again in
    // the new language.
    void readsWithTheSessionOfTheirMoment()
    {
        server->setHandler([](const RecordedRequest &request) {
            if (actionOf(request.body) == u"Trans.Partner.History")
                return ScriptedReply::soap(QStringLiteral("<R><Agendas>") + freightRow(QStringLiteral("4711"))
                                           + QStringLiteral("</Agendas></R>"));
            return ScriptedReply::soap(QStringLiteral("<R><Documento_Entidade>0</Documento_Entidade></R>"));
        });
        auto current = std::make_shared<SessionMap>(session);
        const auto setup = partnerFreightDetailSetup(
            [current] { return *current; }, {{QStringLiteral("Agenda"), QStringLiteral("4711")}},
            QStringLiteral("F"), QDate(2026, 1, 1), QDate(2026, 1, 31));
        Support::wait(setup.loader());
        *current = current->with(QStringLiteral("Lingua"), QStringLiteral("FI"));
        Support::wait(setup.loader());
        QStringList languages;
        for (const RecordedRequest &request : server->requests())
            languages.append(sentParameters(request.body).value(0));
        QCOMPARE(languages, QStringList({"Language=GB", "Language=GB", "Language=FI", "Language=FI"}));
    }

    // A failing Documents fails the detail too.
    void documentsFailing()
    {
        server->enqueue(ScriptedReply::soap(QStringLiteral("<R><Error>0</Error><Agendas>")
                                            + freightRow(QStringLiteral("4711"))
                                            + QStringLiteral("</Agendas></R>")));
        server->enqueue(ScriptedReply::soap(QStringLiteral("<R><Error>20</Error></R>")));
        const auto setup
            = partnerFreightDetailSetup(fixedSession, {{QStringLiteral("Agenda"), QStringLiteral("4711")}},
                                        QStringLiteral("F"), QDate(2026, 1, 1), QDate(2026, 1, 31));
        QCOMPARE(Support::outcome(setup.loader()), QStringLiteral("format: Partner operation not confirmed"));
        QCOMPARE(server->requests().size(), 2);
    }

    // The invoice is asked for with the freight's number in the role the detail was opened in, with the
    // session of that moment.
    void invoiceOpener_data()
    {
        QTest::addColumn<QString>("role");
        QTest::newRow("supplier") << "F";
        QTest::newRow("customer") << "C";
    }
    void invoiceOpener()
    {
        QFETCH(QString, role);
        server->enqueue(
            ScriptedReply::soap(QStringLiteral("<R><Error>0</Error><Servidor>reports.example</"
                                               "Servidor><Relatorio>FT</Relatorio><Empresa>01</Empresa>"
                                               "<Documento>88</Documento><Tipo_Documento>FT</"
                                               "Tipo_Documento><Pais>PT</Pais><Sessao>t</Sessao></R>")));
        const auto setup
            = partnerFreightDetailSetup(fixedSession, {{QStringLiteral("Agenda"), QStringLiteral("4711")}},
                                        role, QDate(2026, 1, 1), QDate(2026, 1, 31));
        const QUrl url = Support::wait(setup.invoiceOpener());
        QCOMPARE(url.scheme(), QStringLiteral("https"));
        QCOMPARE(url.host(), QStringLiteral("reports.example"));
        QCOMPARE(sent(),
                 QStringList {QStringLiteral("Trans.Partner.Invoice Agenda=4711 Tipo_Entidade=") + role});
        QVERIFY(server->lastRequest().text().contains(validSession));
    }
};

BALIMOR_TEST_CLASS(PartnerFreightDetailTest)
#include "tst_partner_freight_detail.moc"
