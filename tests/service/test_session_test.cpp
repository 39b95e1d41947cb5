// The test session: when it may start and which replies it accepts.

#include "service_fixture.h"
#include "platform/deployment_settings.h"
#include "service/test_session.h"
#include "test_registry.h"

#include <QTest>

namespace {

QString testReply(const QString &enterprise, const QString &entity, const QString &level,
                  const QString &session)
{
    return QStringLiteral(
               "<R><Session>%4</Session><Entity>%2</Entity><Enterprise>%1</Enterprise><user>t1</user>"
               "<Name>Teste</Name><Server>s</Server><level>%3</level><Country>PT</Country></R>")
        .arg(enterprise, entity, level, session);
}

} // namespace

class TestSessionTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScriptedServer> server;

private slots:
    void init()
    {
        server = startService();
        qputenv("BALIMOR_TEST_ADDRESS", server->url().toString().toUtf8());
        TestMode::set(true);
    }
    void cleanup()
    {
        TestMode::set(false);
        qunsetenv("BALIMOR_TEST_ADDRESS");
        server.reset();
    }

    void opensATestSession()
    {
        server->enqueue(ScriptedReply::soap(testReply("X", "31", "7", validSession)));
        const SessionMap map = Support::wait(TestAccess::open(QStringLiteral("en-GB")));
        const SessionMap expected {
            {"Sessao", validSession}, {"User", "t1"},  {"Name", "Teste"}, {"Empresa", "x"},
            {"Entity", "31"},         {"Server", "s"}, {"Level", "7"},    {"Country", "PT"},
            {"Lingua", "en-GB"},      {"Test", "1"},   {"Partner", "1"}};
        QCOMPARE(map, expected);
        QCOMPARE(map.keys(), expected.keys());
        const RecordedRequest request = server->lastRequest();
        QCOMPARE(request.header("SOAPAction"), QByteArray("http://services.calvora.example/Mob"));
        QCOMPARE(sentParameters(request.body), QStringList({"Profile=Partner"}));
        QVERIFY(request.body.contains("<Session>00000000-0000-0000-0000-000000000000</Session>"));
        QVERIFY(request.body.contains("<Action>Trans.Test.Login</Action>"));
    }

    void refusesWithoutTheTestService_data()
    {
        QTest::addColumn<bool>("flag");
        QTest::addColumn<bool>("testEndpoint");
        QTest::newRow("flag clear") << false << true;
        QTest::newRow("other endpoint") << true << false;
    }

    void refusesWithoutTheTestService()
    {
        QFETCH(bool, flag);
        QFETCH(bool, testEndpoint);
        TestMode::set(flag);
        if (!testEndpoint)
            ApiEndpoint::setCurrent(server->url(QStringLiteral("/prod/service.asmx")));
        server->enqueue(ScriptedReply::soap(testReply("x", "31", "7", validSession)));
        QCOMPARE(Support::outcome(TestAccess::open(QStringLiteral("pt-PT"))),
                 QStringLiteral("format: Test API not selected"));
        QCOMPARE(server->requests().size(), 0);
    }

    void acceptance_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("outcome");
        const QString refused = QStringLiteral("format: Test entity session not confirmed");
        QTest::newRow("lower-case x") << testReply("x", "31", "7", validSession) << QStringLiteral("ok");
        QTest::newRow("enterprise y") << testReply("y", "31", "7", validSession) << refused;
        QTest::newRow("entity 0") << testReply("x", "0", "7", validSession) << refused;
        QTest::newRow("entity text") << testReply("x", "a", "7", validSession) << refused;
        QTest::newRow("level 5") << testReply("x", "31", "5", validSession) << refused;
        QTest::newRow("nil session") << testReply("x", "31", "7", CustomerSoap::nilSession) << refused;
        QTest::newRow("malformed session") << testReply("x", "31", "7", "abc") << refused;
        QTest::newRow("service error")
            << QStringLiteral("<R><Error>Sem teste</Error></R>") << QStringLiteral("general: Sem teste");
    }

    void acceptance()
    {
        QFETCH(QString, reply);
        QFETCH(QString, outcome);
        server->enqueue(ScriptedReply::soap(reply));
        QCOMPARE(Support::outcome(TestAccess::open(QStringLiteral("pt-PT"))), outcome);
    }

    void soapFactoryIsUsed()
    {
        int made = 0;
        const auto original = TestAccess::soapFactory;
        TestAccess::soapFactory = [&made] {
            ++made;
            return CustomerSoap();
        };
        server->enqueue(ScriptedReply::soap(testReply("x", "31", "7", validSession)));
        const QString outcome = Support::outcome(TestAccess::open(QStringLiteral("pt-PT")));
        TestAccess::soapFactory = original;
        QCOMPARE(outcome, QStringLiteral("ok"));
        QCOMPARE(made, 1);
    }
};

BALIMOR_TEST_CLASS(TestSessionTest)
#include "test_session_test.moc"
