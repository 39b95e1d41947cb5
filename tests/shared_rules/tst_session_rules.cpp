// The two rules every screen reads a session map by: its language and the finance right.

#include "core/session.h"
#include "test_registry.h"

#include <QTest>

class SessionRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void language_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("lingua");
        QTest::addColumn<QString>("expected");
        QTest::newRow("absent") << false << ""
                                << "PT";
        QTest::newRow("empty") << true << ""
                               << "PT";
        QTest::newRow("code") << true << "FI"
                              << "FI";
        QTest::newRow("tag of a test session") << true << "en-GB"
                                               << "GB";
        QTest::newRow("tag with underscore") << true << "eu_ES"
                                             << "EU";
        QTest::newRow("US stays US") << true << "en-US"
                                     << "US";
    }
    void language()
    {
        QFETCH(bool, present);
        QFETCH(QString, lingua);
        QFETCH(QString, expected);
        SessionMap session {{QStringLiteral("Sessao"), QStringLiteral("s")}};
        if (present)
            session.insert(QStringLiteral("Lingua"), lingua);
        QCOMPARE(sessionLanguage(session), expected);
    }

    void finance_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("expected");
        QTest::newRow("7") << true << "7" << true;
        QTest::newRow("absent") << false << "" << false;
        QTest::newRow("empty") << true << "" << false;
        QTest::newRow("5") << true << "5" << false;
        QTest::newRow("07") << true << "07" << false;
        QTest::newRow("7 with a blank") << true << "7 " << false;
        QTest::newRow("70") << true << "70" << false;
    }
    void finance()
    {
        QFETCH(bool, present);
        QFETCH(QString, level);
        QFETCH(bool, expected);
        SessionMap session {{QStringLiteral("Sessao"), QStringLiteral("s")}};
        if (present)
            session.insert(QStringLiteral("Level"), level);
        QCOMPARE(financeAllowed(session), expected);
    }
};

BALIMOR_TEST_CLASS(SessionRulesTest)

#include "tst_session_rules.moc"
