#include "client_test.h"

#include "app/api_endpoint.h"
#include "core/failures.h"
#include "finance/current_account_rows.h"
#include "finance/finance_service.h"
#include "platform/deployment_settings.h"
#include "profile/entity_profile_service.h"
#include "service/http_transport.h"
#include "service/partner_backend.h"
#include "service/soap_client.h"
#include "service/test_session.h"

#include <QEventLoop>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <QUuid>

#include <exception>
#include <optional>

namespace {

// Runs a task to its end on a nested event loop (tests may wait) and hands back its result or failure.
template<typename T>
QCoro::Task<> capture(QCoro::Task<T> task, std::optional<T> &value, std::exception_ptr &error, bool &done,
                      QEventLoop &loop)
{
    try {
        value = co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
    loop.quit();
}

QCoro::Task<> capture(QCoro::Task<> task, std::exception_ptr &error, bool &done, QEventLoop &loop)
{
    try {
        co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
    loop.quit();
}

template<typename T> T run(QCoro::Task<T> task)
{
    QEventLoop loop;
    bool done = false;
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        auto runner = capture(std::move(task), error, done, loop);
        if (!done)
            loop.exec();
        if (error)
            std::rethrow_exception(error);
    } else {
        std::optional<T> value;
        auto runner = capture(std::move(task), value, error, done, loop);
        if (!done)
            loop.exec();
        if (error)
            std::rethrow_exception(error);
        return std::move(*value);
    }
}

// "Kind: message" of the failure a task ends with, or "no failure".
template<typename T> QString failureOf(QCoro::Task<T> task)
{
    try {
        run(std::move(task));
    } catch (const PartnerAccessDenied &) {
        return QStringLiteral("PartnerAccessDenied");
    } catch (const EntityProfileFailure &f) {
        return QStringLiteral("EntityProfileFailure: ") + f.code();
    } catch (const GeneralFailure &f) {
        return QStringLiteral("GeneralFailure: ") + f.message();
    } catch (const FormatFailure &f) {
        return QStringLiteral("FormatFailure: ") + f.message();
    } catch (const StateFailure &f) {
        return QStringLiteral("StateFailure: ") + f.message();
    } catch (const TimeoutFailure &) {
        return QStringLiteral("TimeoutFailure");
    } catch (const TransportFailure &f) {
        return QStringLiteral("TransportFailure: ") + f.message();
    } catch (const Failure &f) {
        return QStringLiteral("Failure: ") + f.message();
    } catch (const std::exception &e) {
        return QStringLiteral("exception: ") + QString::fromUtf8(e.what());
    }
    return QStringLiteral("no failure");
}

QString iso(QDate d)
{
    return d.toString(Qt::ISODate);
}

const Row *findRow(const Rows &rows, const QString &key, const QString &value)
{
    for (const Row &row : rows) {
        if (row.value(key) == value)
            return &row;
    }
    return nullptr;
}

// The 23 fields of a request as the request form sends them.
TextMap requestFields(const QString &key, const QString &pedido, const QString &mark)
{
    TextMap fields;
    fields.insert(QStringLiteral("Pedido_Id"), key);
    if (!pedido.isEmpty())
        fields.insert(QStringLiteral("Pedido"), pedido);
    const QDate loading = QDate::currentDate().addDays(5);
    const QList<std::pair<const char *, QString>> rest = {
        {"Tipo_Carga", QStringLiteral("PAL")},
        {"Quantidade", QStringLiteral("1.5")},
        {"Quantidade_Fretes", QStringLiteral("2")},
        {"Preco", QStringLiteral("850.50")},
        {"Data_Origem", iso(loading)},
        {"Data_Destino", iso(loading.addDays(1))},
        {"Guia_Transporte", QStringLiteral("GT-77 & <co>")},
        {"Observacoes", QStringLiteral("Descarga às 8h; cais ]]> 3")},
        {"Marcar", mark},
        {"Pais_Origem", QStringLiteral("PT")},
        {"Estado_Origem", QStringLiteral("13")},
        {"Origem", QStringLiteral("1308")},
        {"Nome_Origem", QStringLiteral("Armazém Leixões")},
        {"Telefone_Origem", QStringLiteral("+351 229 000 111")},
        {"Morada_Origem", QStringLiteral("Rua do Porto 5")},
        {"Pais_Destino", QStringLiteral("ES")},
        {"Estado_Destino", QStringLiteral("36")},
        {"Destino", QStringLiteral("36057")},
        {"Nome_Destino", QStringLiteral("Conservas Rías Baixas")},
        {"Telefone_Destino", QStringLiteral("+34 986 000 222")},
        {"Morada_Destino", QString()},
    };
    for (const auto &[name, value] : rest)
        fields.insert(QString::fromLatin1(name), value);
    return fields;
}

QString newKey()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

void ClientTest::initTestCase()
{
    QVERIFY2(m_sim.start({}) != 0, qPrintable(m_sim.errorString()));
    qputenv("BALIMOR_TEST_ADDRESS", m_sim.testAddress().toString().toUtf8());
}

void ClientTest::cleanupTestCase()
{
    m_sim.stop();
    TestMode::set(false);
}

void ClientTest::init()
{
    m_sim.clearMisbehaviour();
    TestMode::set(false);
    ApiEndpoint::setCurrent(m_sim.productionAddress());
}

SessionMap ClientTest::partner(const QString &language)
{
    return run(PartnerBackend::login(QStringLiteral("ana.ribeiro@transribeiro.example"),
                                     QStringLiteral("Ribeiro#2024"), language));
}

SessionMap ClientTest::customer()
{
    CustomerSoap soap;
    return run(soap.login(QStringLiteral("compras@quintadovale.example"), QStringLiteral("Vale#2024")));
}

void ClientTest::partnerSignIn_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("level");

    QTest::newRow("level-7 partner") << "ana.ribeiro@transribeiro.example"
                                     << "Ribeiro#2024" << QString() << "7";
    QTest::newRow("e-mail in capitals") << "ANA.RIBEIRO@TRANSRIBEIRO.EXAMPLE"
                                        << "Ribeiro#2024" << QString() << "7";
    QTest::newRow("level-5 partner") << "trafico@cargasdelmino.example"
                                     << "Mino#2024" << QString() << "5";
    QTest::newRow("not a partner") << "compras@quintadovale.example"
                                   << "Vale#2024"
                                   << "FormatFailure: Partner access not confirmed" << QString();
    QTest::newRow("wrong password") << "ana.ribeiro@transribeiro.example"
                                    << "ribeiro#2024"
                                    << "GeneralFailure: Utilizador ou senha inválidos." << QString();
    QTest::newRow("unknown account") << "nobody@calvora.example"
                                     << "x"
                                     << "GeneralFailure: Utilizador ou senha inválidos." << QString();
}

void ClientTest::partnerSignIn()
{
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(QString, failure);
    QFETCH(QString, level);

    if (!failure.isEmpty()) {
        QCOMPARE(failureOf(PartnerBackend::login(email, password, QStringLiteral("GB"))), failure);
        return;
    }
    const SessionMap session = run(PartnerBackend::login(email, password, QStringLiteral("GB")));
    QCOMPARE(session.value(u"Partner"), QStringLiteral("1"));
    QCOMPARE(session.value(u"Level"), level);
    QCOMPARE(session.value(u"Lingua"), QStringLiteral("GB"));
    QVERIFY(session.value(u"Entity").toInt() > 0);
    QVERIFY(!session.value(u"Name").isEmpty());
    // The session works for the partner's own operations.
    QVERIFY(!run(PartnerBackend(session).requests()).isEmpty());
}

void ClientTest::testSession()
{
    // Outside test mode the test sign-in sends nothing.
    QCOMPARE(failureOf(TestAccess::open(QStringLiteral("en-GB"))),
             QStringLiteral("FormatFailure: Test API not selected"));

    TestMode::set(true);
    ApiEndpoint::setCurrent(QUrl(DeploymentSettings::testAddress()));
    const SessionMap session = run(TestAccess::open(QStringLiteral("en-GB")));
    QCOMPARE(session.value(u"Test"), QStringLiteral("1"));
    QCOMPARE(session.value(u"Level"), QStringLiteral("7"));
    QCOMPARE(session.value(u"Empresa"), QStringLiteral("x"));
    QCOMPARE(session.value(u"Lingua"), QStringLiteral("en-GB"));
    QCOMPARE(m_sim.received().last().path, QStringLiteral("/test/service.asmx"));

    // The test partner works like any partner on the test service, in English.
    const Rows countries = run(PartnerBackend(session).combos(QStringLiteral("pais")));
    QVERIFY(findRow(countries, QStringLiteral("Descricao"), QStringLiteral("Spain")));
    QVERIFY(!run(PartnerBackend(session).requests()).isEmpty());

    // Its session is unknown to the production service.
    ApiEndpoint::setCurrent(m_sim.productionAddress());
    QCOMPARE(failureOf(PartnerBackend(session).requests()), QStringLiteral("PartnerAccessDenied"));
}

void ClientTest::unknownSessionIsDenied()
{
    SessionMap session = partner();
    session.insert(QStringLiteral("Sessao"), newKey());
    QCOMPARE(failureOf(PartnerBackend(session).requests()), QStringLiteral("PartnerAccessDenied"));
    session.remove(u"Sessao");
    QCOMPARE(failureOf(PartnerBackend(session).agenda(iso(QDate::currentDate()), iso(QDate::currentDate()),
                                                      QStringLiteral("pedidos"))),
             QStringLiteral("PartnerAccessDenied"));
}

void ClientTest::agendaViews()
{
    PartnerBackend backend(partner());
    const QDate today = QDate::currentDate();
    const Rows assigned
        = run(backend.agenda(iso(today.addDays(-30)), iso(today.addDays(90)), QStringLiteral("pedidos")));
    const Rows scheduled
        = run(backend.agenda(iso(today.addDays(-30)), iso(today.addDays(90)), QStringLiteral("agendados")));
    QVERIFY(assigned.size() > 10);
    QVERIFY(scheduled.size() > assigned.size());
    for (const Row &row : assigned) {
        QVERIFY2(QStringList({"C", "P", "E", "T"}).contains(row.value(u"Estado")),
                 qPrintable(row.value(u"Estado")));
        QVERIFY(row.value(u"Data_Origem") >= iso(today.addDays(-30)));
        QVERIFY(row.value(u"Data_Origem") <= iso(today.addDays(90)));
        QVERIFY(row.contains(u"Documento_Cliente"));
        QVERIFY(!row.value(u"Estado_Descricao").isEmpty());
        QVERIFY(!row.value(u"Matricula").isEmpty());
    }
    // Some rows come without the town elements or without "Chave", as the real service sends them.
    bool withoutTowns = false, withoutKey = false;
    for (const Row &row : scheduled) {
        withoutTowns = withoutTowns || !row.contains(u"Cidade_Origem");
        withoutKey = withoutKey || !row.contains(u"Chave");
    }
    QVERIFY(withoutTowns);
    QVERIFY(withoutKey);
    QCOMPARE(failureOf(backend.agenda(iso(today), iso(today), QStringLiteral("todos"))),
             QStringLiteral("FormatFailure: Partner operation not confirmed"));
}

void ClientTest::historyDocumentsAndInvoice()
{
    PartnerBackend backend(partner());
    const QDate today = QDate::currentDate();
    const Rows supplier
        = run(backend.history(iso(today.addYears(-1)), iso(today.addDays(90)), QStringLiteral("F")));
    const Rows customer
        = run(backend.history(iso(today.addYears(-1)), iso(today.addDays(90)), QStringLiteral("C")));
    QVERIFY(supplier.size() > 100);
    QVERIFY(customer.size() > 50);
    QVERIFY(!findRow(supplier, QStringLiteral("Agenda"), customer.first().value(u"Agenda")));

    // Every state, in the service's mixed words.
    QSet<QString> states, words;
    for (const Row &row : supplier + customer) {
        states.insert(row.value(u"Estado"));
        words.insert(row.value(u"Estado_Descricao"));
    }
    QCOMPARE(states, QSet<QString>({"F", "A", "T", "C", "P", "E"}));
    QVERIFY(words.contains(QStringLiteral("Finalizado")));
    QVERIFY(words.contains(QStringLiteral("Completed")));
    QVERIFY(words.contains(QStringLiteral("Entregue")));

    // One freight by its number, found only in a period that holds its loading day.
    const Row *invoiced = nullptr;
    for (const Row &row : customer) {
        if (row.value(u"Estado") == u"F") {
            const auto [document, files] = run(backend.documents(row.value(u"Agenda"), QStringLiteral("C")));
            if (document.toLongLong() > 0 && !files.isEmpty()) {
                invoiced = &row;
                break;
            }
        }
    }
    QVERIFY(invoiced);
    const QString id = invoiced->value(u"Agenda");
    const QDate loaded = QDate::fromString(invoiced->value(u"Data_Origem"), Qt::ISODate);
    QVERIFY(loaded.isValid());
    const Rows one = run(backend.history(iso(loaded), iso(loaded), QStringLiteral("C"), id));
    QCOMPARE(one.size(), 1);
    QCOMPARE(one.first().value(u"Agenda"), id);
    QCOMPARE(run(backend.history(iso(loaded), iso(loaded), QStringLiteral("F"), id)).size(), 0);
    // A period that ends the day before, or starts the day after, does not hold it.
    QCOMPARE(run(backend.history(iso(loaded.addMonths(-3)), iso(loaded.addDays(-1)), QStringLiteral("C"), id))
                 .size(),
             0);
    QCOMPARE(run(backend.history(iso(loaded.addDays(1)), iso(loaded.addMonths(3)), QStringLiteral("C"), id))
                 .size(),
             0);

    const auto [document, files] = run(backend.documents(id, QStringLiteral("C")));
    for (const Row &file : files) {
        QVERIFY(!file.value(u"Ficheiro").isEmpty());
        QVERIFY(file.value(u"URL").contains(u"/File/") || file.value(u"URL").contains(u"/file/"));
    }

    const QUrl link = run(backend.invoice(id, QStringLiteral("C")));
    QCOMPARE(link.scheme(), QStringLiteral("https"));
    QCOMPARE(link.host(), QStringLiteral("reports.calvora.example"));
    const QUrlQuery query(link);
    QCOMPARE(query.queryItemValue(QStringLiteral("d")), document);
    QCOMPARE(query.queryItemValue(QStringLiteral("r")), QStringLiteral("Fatura_Cliente"));
    QCOMPARE(query.queryItemValue(QStringLiteral("c")), QStringLiteral("pt-PT"));
    // The print link carries a token of its own, never the signed-in session.
    QVERIFY(!query.queryItemValue(QStringLiteral("s")).isEmpty());
    QVERIFY(query.queryItemValue(QStringLiteral("s")) != backend.session().value(u"Sessao"));

    // Attachments come mostly from the file server, and a few from elsewhere.
    int onHost = 0, elsewhere = 0;
    for (const Row &row : customer) {
        if (row.value(u"Estado") != u"F")
            continue;
        const auto [unused, list] = run(backend.documents(row.value(u"Agenda"), QStringLiteral("C")));
        for (const Row &file : list) {
            const QUrl url(file.value(u"URL"));
            const bool good = url.scheme() == u"https" && url.host() == DeploymentSettings::fileServerHost()
                && url.path().startsWith(u"/File/") && url.path().endsWith(u".pdf");
            (good ? onHost : elsewhere) += 1;
        }
    }
    QVERIFY(onHost > elsewhere);
    QVERIFY(elsewhere > 0);

    const Row *future = findRow(supplier, QStringLiteral("Estado"), QStringLiteral("C"));
    QVERIFY(future);
    QCOMPARE(failureOf(backend.invoice(future->value(u"Agenda"), QStringLiteral("F"))),
             QStringLiteral("FormatFailure: Partner operation not confirmed"));
    QCOMPARE(failureOf(backend.documents(id, QStringLiteral("F"))),
             QStringLiteral("FormatFailure: Partner operation not confirmed"));
}

void ClientTest::requestLifecycle()
{
    PartnerBackend backend(partner());
    const Rows before = run(backend.requests());
    // Requests in every state.
    bool draft = false, sent = false, registered = false, rejected = false, cancelled = false;
    for (const Row &row : before) {
        const bool marked = row.value(u"Marcado") == u"1";
        draft = draft || (!marked && row.value(u"Agenda") == u"0");
        sent = sent || (marked && row.value(u"Agenda") == u"0" && row.value(u"Validado") == u"0");
        registered = registered || row.value(u"Agenda").toLongLong() > 0;
        rejected = rejected || (row.value(u"Rejeitado") == u"1" && !row.value(u"Motivo_Rejeicao").isEmpty());
        cancelled = cancelled || row.value(u"Anulado") == u"1";
    }
    QVERIFY(draft && sent && registered && rejected && cancelled);

    // A draft appears in Requests as a draft with the values sent.
    const QString number = run(backend.save(requestFields(newKey(), {}, QStringLiteral("0"))));
    Rows rows = run(backend.requests());
    const Row *saved = findRow(rows, QStringLiteral("Pedido"), number);
    QVERIFY(saved);
    QCOMPARE(rows.first().value(u"Pedido"), number); // newest first
    QCOMPARE(saved->value(u"Marcado"), QStringLiteral("0"));
    QCOMPARE(saved->value(u"Agenda"), QStringLiteral("0"));
    QCOMPARE(saved->value(u"Origem"), QStringLiteral("Matosinhos"));
    QCOMPARE(saved->value(u"Origem_Codigo"), QStringLiteral("1308"));
    QCOMPARE(saved->value(u"Destino"), QStringLiteral("Vigo"));
    QCOMPARE(saved->value(u"Tipo_Carga_Codigo"), QStringLiteral("PAL"));
    QCOMPARE(saved->value(u"Valor_Proposto"), QStringLiteral("850.50"));
    QCOMPARE(saved->value(u"Guia_Transporte"), QStringLiteral("GT-77 & <co>"));
    QCOMPARE(saved->value(u"Observacoes"), QStringLiteral("Descarga às 8h; cais ]]> 3"));
    QCOMPARE(saved->value(u"Nome_Origem"), QStringLiteral("Armazém Leixões"));

    // Continuing the draft with a new form sends it: the same number, now marked.
    QCOMPARE(run(backend.save(requestFields(newKey(), number, QStringLiteral("1")))), number);
    rows = run(backend.requests());
    QCOMPARE(findRow(rows, QStringLiteral("Pedido"), number)->value(u"Marcado"), QStringLiteral("1"));
    // A sent request can neither be changed nor cancelled.
    QCOMPARE(failureOf(backend.save(requestFields(newKey(), number, QStringLiteral("1")))),
             QStringLiteral("FormatFailure: Partner operation not confirmed"));
    QCOMPARE(failureOf(backend.cancel(number)),
             QStringLiteral("FormatFailure: Partner operation not confirmed"));

    // A new request sent at once.
    const QString direct = run(backend.save(requestFields(newKey(), {}, QStringLiteral("1"))));
    QCOMPARE(findRow(run(backend.requests()), QStringLiteral("Pedido"), direct)->value(u"Marcado"),
             QStringLiteral("1"));

    // Cancelling another draft removes it from the list.
    const QString other = run(backend.save(requestFields(newKey(), {}, QStringLiteral("0"))));
    run(backend.cancel(other));
    QVERIFY(!findRow(run(backend.requests()), QStringLiteral("Pedido"), other));
    QCOMPARE(failureOf(backend.cancel(other)),
             QStringLiteral("FormatFailure: Partner operation not confirmed"));

    // Another partner sees none of it.
    const SessionMap level5 = run(PartnerBackend::login(QStringLiteral("trafico@cargasdelmino.example"),
                                                        QStringLiteral("Mino#2024"), QStringLiteral("ES")));
    QVERIFY(!findRow(run(PartnerBackend(level5).requests()), QStringLiteral("Pedido"), number));
    QCOMPARE(failureOf(PartnerBackend(level5).save(requestFields(newKey(), direct, QStringLiteral("0")))),
             QStringLiteral("FormatFailure: Partner operation not confirmed"));
}

void ClientTest::saveRefusals_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");

    QTest::newRow("reused request key") << "Pedido_Id"
                                        << "reused";
    QTest::newRow("unknown cargo type") << "Tipo_Carga"
                                        << "XYZ";
    QTest::newRow("zero quantity") << "Quantidade"
                                   << "0";
    QTest::newRow("comma in quantity") << "Quantidade"
                                       << "1,5";
    QTest::newRow("100 freights") << "Quantidade_Fretes"
                                  << "100";
    QTest::newRow("delivery before loading") << "Data_Destino"
                                             << "2000-01-01";
    QTest::newRow("town of another district") << "Origem"
                                              << "1106";
    QTest::newRow("empty contact name") << "Nome_Destino"
                                        << "";
    QTest::newRow("long transport document") << "Guia_Transporte" << QString(26, u'9');
    QTest::newRow("unknown draft") << "Pedido"
                                   << "999999";
}

void ClientTest::saveRefusals()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    PartnerBackend backend(partner());
    TextMap fields = requestFields(newKey(), field == u"Pedido" ? value : QString(), QStringLiteral("0"));
    if (field == u"Pedido_Id") {
        const QString key = newKey();
        run(backend.save(requestFields(key, {}, QStringLiteral("0"))));
        fields.insert(QStringLiteral("Pedido_Id"), key);
    } else if (field != u"Pedido") {
        fields.insert(field, value);
    }
    const int count = run(backend.requests()).size();
    QCOMPARE(failureOf(backend.save(fields)),
             QStringLiteral("FormatFailure: Partner operation not confirmed"));
    QCOMPARE(run(backend.requests()).size(), count);
}

void ClientTest::combos()
{
    PartnerBackend pt(partner());
    PartnerBackend es(partner(QStringLiteral("es-ES")));
    const Rows countries = run(pt.combos(QStringLiteral("pais")));
    QVERIFY(countries.size() >= 2);
    QCOMPARE(countries.first(), Row({{"Codigo", "PT"}, {"Descricao", "Portugal"}}));
    QVERIFY(findRow(countries, QStringLiteral("Descricao"), QStringLiteral("Espanha")));
    QVERIFY(findRow(run(es.combos(QStringLiteral("pais"))), QStringLiteral("Descricao"),
                    QStringLiteral("España")));

    const Rows districts = run(pt.combos(QStringLiteral("estado"), QStringLiteral("PT")));
    QCOMPARE(districts.size(), 18);
    QCOMPARE(findRow(districts, QStringLiteral("Codigo"), QStringLiteral("11"))->value(u"Descricao"),
             QStringLiteral("Lisboa"));
    const Rows provinces = run(pt.combos(QStringLiteral("estado"), QStringLiteral("ES")));
    QVERIFY(findRow(provinces, QStringLiteral("Descricao"), QStringLiteral("Pontevedra")));
    const Rows towns = run(pt.combos(QStringLiteral("cidade"), QStringLiteral("ES"), QStringLiteral("36")));
    QVERIFY(findRow(towns, QStringLiteral("Descricao"), QStringLiteral("Vigo")));
    QVERIFY(run(pt.combos(QStringLiteral("estado"), QStringLiteral(""))).isEmpty());

    const Rows cargoPt = run(pt.combos(QStringLiteral("carga")));
    const Rows cargoEs = run(es.combos(QStringLiteral("carga")));
    QCOMPARE(cargoPt.size(), cargoEs.size());
    QCOMPARE(findRow(cargoPt, QStringLiteral("Codigo"), QStringLiteral("CER"))->value(u"Descricao"),
             QStringLiteral("Cereais"));
    QCOMPARE(findRow(cargoEs, QStringLiteral("Codigo"), QStringLiteral("CER"))->value(u"Descricao"),
             QStringLiteral("Cereales"));
}

void ClientTest::financeOfAPartner()
{
    FinanceService finance(partner());
    QVERIFY(finance.allowed());
    const Rows addresses = run(finance.addresses());
    QCOMPARE(addresses.size(), 2);
    QCOMPARE(m_sim.received().last().action, QStringLiteral("Trans.Partner.Finance.Addresses"));

    const QDate today = QDate::currentDate();
    const Rows statement = run(finance.read(QStringLiteral("%"), false, iso(today.addYears(-1)), iso(today)));
    QVERIFY(statement.size() > 20);
    QCOMPARE(statement.first().value(u"Documento"), QStringLiteral("-1"));
    QCOMPARE(statement.first().value(u"Sistema"), QStringLiteral("1"));
    const Row &closing = statement.last();
    QCOMPARE(closing.value(u"Documento"), QStringLiteral("0"));
    // The running balance over every line ends at the balance the service states.
    QCOMPARE(financialMoney(closing.value(u"Valor_Total")), financialMoney(closing.value(u"Subtotal")));
    bool grouped = false;
    for (const Row &row : statement)
        grouped = grouped
            || QRegularExpression(QStringLiteral("^\\d{1,3}(\\.\\d{3})+,\\d{2,4}$"))
                   .match(row.value(u"Valor_Debito"))
                   .hasMatch();
    QVERIFY(grouped);

    const Rows one = run(
        finance.read(addresses.last().value(u"Codigo_Morada"), false, iso(today.addYears(-1)), iso(today)));
    QVERIFY(one.size() < statement.size());

    const Rows debt = run(finance.read(QStringLiteral("%"), true, iso(today.addYears(-2)), iso(today)));
    QVERIFY(debt.size() >= 3);
    QCOMPARE(debt.first().value(u"Descricao"), QStringLiteral("Saldo anterior"));
    QCOMPARE(debt.last().value(u"Descricao"), QStringLiteral("Saldo posterior"));
    QCOMPARE(financialMoney(debt.last().value(u"Valor_Divida")),
             financialMoney(debt.last().value(u"Subtotal")));

    const Row *printable = nullptr;
    for (const Row &row : statement) {
        if (financeDocumentCanPrint(row)) {
            printable = &row;
            break;
        }
    }
    QVERIFY(printable);
    const QUrl link = run(finance.printDocument(*printable));
    QCOMPARE(link.scheme(), QStringLiteral("https"));
    QCOMPARE(QUrlQuery(link).queryItemValue(QStringLiteral("d")), printable->value(u"Documento"));
    QCOMPARE(QUrlQuery(link).queryItemValue(QStringLiteral("r")), QStringLiteral("Documento_Conta_Corrente"));

    // The level-5 partner has no current account: the service refuses it too.
    const SessionMap level5 = run(PartnerBackend::login(QStringLiteral("trafico@cargasdelmino.example"),
                                                        QStringLiteral("Mino#2024"), QStringLiteral("ES")));
    QVERIFY(!FinanceService(level5).allowed());
    QCOMPARE(failureOf(PartnerBackend(level5).call(QStringLiteral("Finance.Addresses"))),
             QStringLiteral("FormatFailure: Partner operation not confirmed"));
}

void ClientTest::financeOfACustomer()
{
    FinanceService finance(customer());
    QVERIFY(finance.allowed());
    QCOMPARE(run(finance.addresses()).size(), 2);
    QCOMPARE(m_sim.received().last().operation, QStringLiteral("Mob"));
    QCOMPARE(m_sim.received().last().action, QStringLiteral("Trans.Finance.Addresses"));
    const QDate today = QDate::currentDate();
    const Rows statement
        = run(finance.read(QStringLiteral("1"), false, iso(today.addMonths(-6)), iso(today)));
    QVERIFY(statement.size() > 5);
    QCOMPARE(m_sim.received().last().parameters.keys(),
             QStringList({"Language", "Data_Inicio", "Data_Fim", "Morada"}));
}

void ClientTest::profileProposalTurnsPending()
{
    const SessionMap session = customer();
    EntityProfileService service(session);
    EntityProfile profile = run(service.load());
    QVERIFY(profile.editable);
    QVERIFY(!profile.pending);
    QCOMPARE(profile.name, QStringLiteral("Quinta do Vale Vinhos, S.A."));
    QVERIFY(profile.addresses.size() >= 3);
    QVERIFY(profile.contacts.size() >= 3);
    int editable = 0;
    for (const EntityAddress &address : profile.addresses)
        editable += address.editable ? 1 : 0;
    QVERIFY(editable > 0 && editable < profile.addresses.size());
    bool email = false, phone = false;
    for (const EntityContactNumber &number : profile.contacts.first().numbers) {
        email = email || number.isEmail();
        phone = phone || !number.isEmail();
    }
    QVERIFY(email && phone);

    // Change one editable address and the name of the first contact.
    const EntityAddress *target = nullptr;
    for (const EntityAddress &address : profile.addresses) {
        if (address.editable) {
            target = &address;
            break;
        }
    }
    QHash<QString, QString> inputs;
    for (const EntityAddress &address : profile.addresses) {
        for (const auto &[key, value] : address.fields)
            inputs.insert(ProfileInput::address(address.id, key), value);
    }
    for (const EntityContact &contact : profile.contacts) {
        inputs.insert(ProfileInput::contactName(contact.id), contact.name);
        for (const EntityContactNumber &number : contact.numbers) {
            inputs.insert(ProfileInput::numberValue(contact.id, number.type), number.value);
            inputs.insert(ProfileInput::numberExtension(contact.id, number.type), number.extension);
        }
    }
    const QString targetId = target->id;
    inputs.insert(ProfileInput::address(targetId, u"Morada1"), QStringLiteral("Rua de São João"));
    inputs.insert(ProfileInput::contactName(profile.contacts.first().id),
                  QStringLiteral("Marta Ferreira Gonçalves 🚚"));
    const XmlElement proposal = profileProposal(profile, inputs);
    QVERIFY(!proposalIsEmpty(proposal));
    run(service.save(proposal));

    profile = run(service.load());
    QVERIFY(profile.pending);
    // The change waits for the firm: the profile still shows the old values.
    for (const EntityAddress &address : profile.addresses) {
        if (address.id == targetId)
            QVERIFY(address.fields.value(u"Morada1") != u"Rua de São João");
    }
    QCOMPARE(failureOf(service.save(proposal)), QStringLiteral("EntityProfileFailure: pending"));

    // Once the firm approves it, the new texts (decoded from their references) are the profile's.
    QVERIFY(m_sim.settleProfileRequest(session.value(u"Entity").toInt(), true));
    profile = run(service.load());
    QVERIFY(!profile.pending);
    bool found = false;
    for (const EntityAddress &address : profile.addresses)
        found = found || address.fields.value(u"Morada1") == u"Rua de São João";
    QVERIFY(found);
    QCOMPARE(profile.contacts.first().name, QStringLiteral("Marta Ferreira Gonçalves 🚚"));
}

// A field stored by the firm's own systems is read back as stored, even past the limit of a proposal.
void ClientTest::storedAddressFieldIsRead()
{
    const SessionMap session = partner(QStringLiteral("PT"));
    const int entity = session.value(u"Entity").toInt();
    QVERIFY(m_sim.storeProfileAddressField(entity, 1, QStringLiteral("Codigo_Postal"),
                                           QStringLiteral("2050-306 AZB")));
    QVERIFY(!m_sim.storeProfileAddressField(entity, 1, QStringLiteral("morada1 = 'x', numero"),
                                            QStringLiteral("y")));
    QVERIFY(!m_sim.storeProfileAddressField(entity, 99, QStringLiteral("Morada1"), QStringLiteral("y")));

    EntityProfileService service(session);
    const EntityProfile profile = run(service.load());
    QCOMPARE(profile.addresses.value(1).fields.value(u"Codigo_Postal"), QStringLiteral("2050-306 AZB"));
    QCOMPARE(profile.addresses.value(1).fields.value(u"Morada1"),
             QStringLiteral("Zona Industrial da Azambuja"));
    // The world is shared by the tests of this class.
    QVERIFY(m_sim.storeProfileAddressField(entity, 1, QStringLiteral("Codigo_Postal"),
                                           QStringLiteral("2050-306")));
}

void ClientTest::profileRefusals_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("code");
    QTest::newRow("read-only profile") << "level5"
                                       << "readOnly";
    QTest::newRow("read-only address") << "readOnlyAddress"
                                       << "readOnly";
    QTest::newRow("shared address") << "sharedAddress"
                                    << "shared";
    QTest::newRow("shared contact") << "sharedContact"
                                    << "shared";
    QTest::newRow("old version") << "conflict"
                                 << "conflict";
    QTest::newRow("empty street") << "emptyStreet"
                                  << "invalid";
    QTest::newRow("postcode too long") << "longPostcode"
                                       << "invalid";
    QTest::newRow("e-mail without @") << "badEmail"
                                      << "invalid";
    QTest::newRow("unknown address") << "unknownAddress"
                                     << "invalid";
}

void ClientTest::profileRefusals()
{
    QFETCH(QString, situation);
    QFETCH(QString, code);

    const SessionMap session = situation == u"level5"
        ? run(CustomerSoap().login(QStringLiteral("trafico@cargasdelmino.example"),
                                   QStringLiteral("Mino#2024")))
        : run(CustomerSoap().login(QStringLiteral("ana.ribeiro@transribeiro.example"),
                                   QStringLiteral("Ribeiro#2024")));
    EntityProfileService service(session);
    const EntityProfile profile = run(service.load());
    QCOMPARE(profile.editable, situation != u"level5");

    // Build the proposal by hand, as a client that ignores the editable flags would.
    auto address
        = [](const EntityAddress &a, const QString &version, const QString &field, const QString &value) {
              XmlElement element {QStringLiteral("Address"), std::nullopt, {}};
              element.children.append(profileElement(QStringLiteral("Id"), a.id));
              element.children.append(profileElement(QStringLiteral("Version"), version));
              for (const auto &[key, text] : a.fields)
                  element.children.append(profileElement(key, key == field ? value : text));
              return element;
          };
    const EntityAddress *editable = nullptr, *locked = nullptr, *shared = nullptr;
    for (int i = 0; i < profile.addresses.size(); ++i) {
        const EntityAddress &a = profile.addresses[i];
        if (a.editable && !editable)
            editable = &a;
        else if (!a.editable && a.fields.value(u"Morada1").contains(u"Calvora"))
            shared = &a;
        else if (!a.editable && !locked)
            locked = &a;
    }
    QVERIFY(editable && locked && shared);

    XmlElement addresses {QStringLiteral("Addresses"), std::nullopt, {}};
    XmlElement contacts {QStringLiteral("Contacts"), std::nullopt, {}};
    if (situation == u"level5" || situation == u"readOnlyAddress")
        addresses.children.append(
            address(*locked, locked->version, QStringLiteral("Numero"), QStringLiteral("9")));
    else if (situation == u"sharedAddress")
        addresses.children.append(
            address(*shared, shared->version, QStringLiteral("Numero"), QStringLiteral("9")));
    else if (situation == u"conflict")
        addresses.children.append(address(*editable, QStringLiteral("AAAAAAAA0000="),
                                          QStringLiteral("Numero"), QStringLiteral("9")));
    else if (situation == u"emptyStreet")
        addresses.children.append(
            address(*editable, editable->version, QStringLiteral("Morada1"), QString()));
    else if (situation == u"longPostcode")
        addresses.children.append(address(*editable, editable->version, QStringLiteral("Codigo_Postal"),
                                          QStringLiteral("1234-567890")));
    else if (situation == u"unknownAddress") {
        EntityAddress other = *editable;
        other.id = QStringLiteral("1");
        addresses.children.append(
            address(other, editable->version, QStringLiteral("Numero"), QStringLiteral("9")));
    } else {
        const EntityContact &contact
            = situation == u"sharedContact" ? profile.contacts.last() : profile.contacts.first();
        XmlElement numbers {QStringLiteral("Numbers"), std::nullopt, {}};
        for (const EntityContactNumber &number : contact.numbers) {
            if (!number.isEmail())
                continue;
            XmlElement n {QStringLiteral("Number"), std::nullopt, {}};
            n.children = {profileElement(QStringLiteral("Type"), number.type),
                          profileElement(QStringLiteral("Version"), number.version),
                          profileElement(QStringLiteral("Value"), QStringLiteral("sem-arroba.example")),
                          profileElement(QStringLiteral("Extension"), QString())};
            numbers.children.append(n);
        }
        XmlElement c {QStringLiteral("Contact"), std::nullopt, {}};
        c.children = {profileElement(QStringLiteral("Id"), contact.id),
                      profileElement(QStringLiteral("Version"), contact.version),
                      profileElement(QStringLiteral("Name"), contact.name), numbers};
        contacts.children.append(c);
    }
    const XmlElement proposal {QStringLiteral("Profile"), std::nullopt, {addresses, contacts}};
    QCOMPARE(failureOf(service.save(proposal)), QStringLiteral("EntityProfileFailure: ") + code);
    QVERIFY(!run(service.load()).pending);
}

void ClientTest::scriptedFaults()
{
    const SessionMap session = partner();
    PartnerBackend backend(session);
    CustomerSoap soap;
    const QString email = QStringLiteral("ana.ribeiro@transribeiro.example");
    const QString password = QStringLiteral("Ribeiro#2024");

    SimMisbehaviour rule;
    rule.times = 1;
    rule.faultText = QStringLiteral("Servidor em manutenção");
    m_sim.setMisbehaviour(QStringLiteral("Entity.User.Login"), rule);
    QCOMPARE(failureOf(soap.login(email, password)),
             QStringLiteral("GeneralFailure: Servidor em manutenção"));

    rule = {};
    rule.times = 1;
    rule.httpStatus = 503;
    m_sim.setMisbehaviour(QStringLiteral("Entity.User.Login"), rule);
    QCOMPARE(failureOf(soap.login(email, password)),
             QStringLiteral("GeneralFailure: Não foi possível contactar o serviço (503)."));

    rule = {};
    rule.times = 1;
    rule.malformed = true;
    m_sim.setMisbehaviour(QStringLiteral("Entity.User.Login"), rule);
    QCOMPARE(failureOf(soap.login(email, password)),
             QStringLiteral("GeneralFailure: O serviço não devolveu uma resposta válida."));

    rule = {};
    rule.times = 1;
    rule.errorCode = QStringLiteral("Conta bloqueada");
    m_sim.setMisbehaviour(QStringLiteral("Entity.User.Login"), rule);
    QCOMPARE(failureOf(soap.login(email, password)), QStringLiteral("GeneralFailure: Conta bloqueada"));

    rule = {};
    rule.times = 1;
    rule.faultText = QStringLiteral("Erro: Sessao_Parceiro_Invalida (expirada)");
    m_sim.setMisbehaviour(QStringLiteral("Trans.Partner.Requests"), rule);
    QCOMPARE(failureOf(backend.requests()), QStringLiteral("PartnerAccessDenied"));

    rule = {};
    rule.times = 1;
    rule.errorCode = QStringLiteral("2");
    m_sim.setMisbehaviour(QStringLiteral("Trans.Partner.Requests"), rule);
    QCOMPARE(failureOf(backend.requests()), QStringLiteral("FormatFailure: Partner operation not confirmed"));

    rule = {};
    rule.times = 1;
    rule.httpStatus = 500;
    m_sim.setMisbehaviour(QStringLiteral("Trans.Partner.Requests"), rule);
    QCOMPARE(failureOf(backend.requests()), QStringLiteral("FormatFailure: Partner operation not confirmed"));

    rule = {};
    rule.times = 1;
    rule.errorCode = QStringLiteral("9");
    m_sim.setMisbehaviour(QStringLiteral("Trans.Profile.Read"), rule);
    EntityProfileService profile(customer());
    QCOMPARE(failureOf(profile.load()), QStringLiteral("EntityProfileFailure: loadError"));

    // A reply in another charset decodes to the same rows.
    const Rows plain = run(backend.combos(QStringLiteral("pais")));
    rule = {};
    rule.times = 1;
    rule.charset = "ISO-8859-1";
    m_sim.setMisbehaviour(QStringLiteral("Trans.Partner.Combos"), rule);
    QCOMPARE(run(backend.combos(QStringLiteral("pais"))), plain);

    // A rule that skips answers that many replies normally first, then applies.
    rule = {};
    rule.times = 1;
    rule.skip = 2;
    rule.errorCode = QStringLiteral("2");
    m_sim.setMisbehaviour(QStringLiteral("Trans.Partner.Requests"), rule);
    QVERIFY(!run(backend.requests()).isEmpty());
    QVERIFY(!run(backend.requests()).isEmpty());
    QCOMPARE(failureOf(backend.requests()), QStringLiteral("FormatFailure: Partner operation not confirmed"));

    // Every rule above was used up: the service answers normally again.
    QVERIFY(!run(backend.requests()).isEmpty());
    QCOMPARE(run(soap.login(email, password)).value(u"Entity"), QStringLiteral("10417"));
}

void ClientTest::slowReplyTimesOut()
{
    PartnerBackend backend(partner());
    SimMisbehaviour rule;
    rule.times = 1;
    rule.delayMs = 1500;
    m_sim.setMisbehaviour(QStringLiteral("Trans.Partner.Requests"), rule);
    const auto limit = HttpTransport::defaultLimit();
    HttpTransport::setDefaultLimit(std::chrono::milliseconds(300));
    const QString failure = failureOf(backend.requests());
    HttpTransport::setDefaultLimit(limit);
    QCOMPARE(failure, QStringLiteral("TimeoutFailure"));
    // The abandoned exchange leaves the service well: the late reply goes nowhere, the next call works.
    QTest::qWait(1400);
    QVERIFY(!run(backend.requests()).isEmpty());
}

void ClientTest::brokenReplies()
{
    PartnerBackend backend(partner());
    const Rows plain = run(backend.combos(QStringLiteral("pais")));

    // Sent sixteen bytes at a time, the reply still reads whole.
    SimMisbehaviour rule;
    rule.times = 1;
    rule.trickleMs = 1;
    m_sim.setMisbehaviour(QStringLiteral("Trans.Partner.Combos"), rule);
    QCOMPARE(run(backend.combos(QStringLiteral("pais"))), plain);

    // Bytes that are no reply at all fail the call as an unreadable reply does; a connection closed
    // without an answer fails it as the network does.
    rule = {};
    rule.times = 1;
    rule.garbage = true;
    m_sim.setMisbehaviour(QStringLiteral("Trans.Partner.Combos"), rule);
    QCOMPARE(failureOf(backend.combos(QStringLiteral("pais"))),
             QStringLiteral("FormatFailure: Text outside the document element"));
    // The network layer tries once more on a kept connection that closed, so every answer is refused.
    rule = {};
    rule.drop = true;
    m_sim.setMisbehaviour(QStringLiteral("Trans.Partner.Combos"), rule);
    QCOMPARE(failureOf(backend.combos(QStringLiteral("pais"))),
             QStringLiteral("TransportFailure: Connection closed"));
    m_sim.clearMisbehaviour();

    QCOMPARE(run(backend.combos(QStringLiteral("pais"))), plain);
}

void ClientTest::storedWorldFollowsTheCalendar()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QDate today = QDate::currentDate();
    CalvoraSimulator::Options options;
    options.databasePath = folder.filePath(QStringLiteral("calvora.sqlite"));
    QString seededId, seededDate, savedNumber;
    {
        // Seeded ten days ago...
        CalvoraSimulator earlier;
        options.today = today.addDays(-10);
        QVERIFY2(earlier.start(options) != 0, qPrintable(earlier.errorString()));
        ApiEndpoint::setCurrent(earlier.productionAddress());
        PartnerBackend backend(partner());
        const Rows rows
            = run(backend.history(iso(today.addYears(-2)), iso(today.addYears(1)), QStringLiteral("F")));
        QVERIFY(!rows.isEmpty());
        seededId = rows.first().value(u"Agenda");
        seededDate = rows.first().value(u"Data_Origem");
        savedNumber = run(backend.save(requestFields(newKey(), {}, QStringLiteral("0"))));
    }
    // ...and opened today: the seeded world moved with the calendar, what the partner saved did not.
    CalvoraSimulator later;
    options.today = today;
    QVERIFY2(later.start(options) != 0, qPrintable(later.errorString()));
    ApiEndpoint::setCurrent(later.productionAddress());
    PartnerBackend backend(partner());
    const Rows one = run(
        backend.history(iso(today.addYears(-2)), iso(today.addYears(1)), QStringLiteral("F"), seededId));
    QCOMPARE(one.size(), 1);
    QCOMPARE(one.first().value(u"Data_Origem"), iso(QDate::fromString(seededDate, Qt::ISODate).addDays(10)));
    const Rows requests = run(backend.requests());
    const Row *saved = findRow(requests, QStringLiteral("Pedido"), savedNumber);
    QVERIFY(saved);
    QCOMPARE(saved->value(u"Data_Origem"), iso(today.addDays(5)));
}
