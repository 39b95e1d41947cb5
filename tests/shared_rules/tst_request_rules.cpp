#include "requests/assigned_row.h"
#include "requests/freight_count.h"
#include "requests/option_rows.h"
#include "requests/request_defaults.h"
#include "test_registry.h"
#include "texts/request_texts.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

class RequestRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void workingDays_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QDate>("expected");
        // 2024-03-04 is a Monday.
        QTest::newRow("Monday") << QDate(2024, 3, 4) << QDate(2024, 3, 5);
        QTest::newRow("Thursday") << QDate(2024, 3, 7) << QDate(2024, 3, 8);
        QTest::newRow("Friday") << QDate(2024, 3, 8) << QDate(2024, 3, 11);
        QTest::newRow("Saturday") << QDate(2024, 3, 9) << QDate(2024, 3, 11);
        QTest::newRow("Sunday") << QDate(2024, 3, 10) << QDate(2024, 3, 11);
        QTest::newRow("Friday at the end of the year") << QDate(2027, 12, 31) << QDate(2028, 1, 3);
    }
    void workingDays()
    {
        QFETCH(QDate, day);
        QFETCH(QDate, expected);
        QCOMPARE(nextWorkingDay(day), expected);
        const QDateTime moment = nextWorkingDay(QDateTime(day, QTime(17, 45), Qt::LocalTime));
        QCOMPARE(moment.date(), expected);
        QCOMPARE(moment.time(), QTime(0, 0));
    }

    void requestIds()
    {
        static const QRegularExpression shape(
            QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
        QSet<QString> seen;
        QSet<QChar> variants;
        for (int i = 0; i < 200; ++i) {
            const QString id = partnerRequestId();
            QVERIFY2(shape.match(id).hasMatch(), qPrintable(id));
            seen.insert(id);
            variants.insert(id.at(19));
        }
        QCOMPARE(seen.size(), 200);
        // The variant nibble takes all four of its values, so the random bits reach it.
        QCOMPARE(variants.size(), 4);
    }

    void freightInput_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::newRow("digit") << ""
                               << "7"
                               << "7";
        QTest::newRow("second digit") << "7"
                                      << "75"
                                      << "75";
        QTest::newRow("third digit") << "75"
                                     << "751"
                                     << "75";
        QTest::newRow("letter") << "7"
                                << "7a"
                                << "7";
        QTest::newRow("cleared") << "75"
                                 << ""
                                 << "";
        QTest::newRow("minus") << ""
                               << "-"
                               << "";
        QTest::newRow("blank") << "1"
                               << "1 "
                               << "1";
        QTest::newRow("fullwidth digit") << "" << QString::fromUtf16(u"\uFF11") << "";
    }
    void freightInput()
    {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QCOMPARE(FreightCount::inputFormatter(before, typed), after);
    }

    void freightValidation_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key"); // empty: valid
        QTest::addColumn<bool>("range");
        QTest::newRow("1") << "PT"
                           << "1"
                           << "" << false;
        QTest::newRow("99") << "PT"
                            << "99"
                            << "" << false;
        QTest::newRow("blanks around 5") << "PT"
                                         << " 5 "
                                         << "" << false;
        QTest::newRow("0") << "PT"
                           << "0"
                           << "positive" << false;
        QTest::newRow("-3") << "GB"
                            << "-3"
                            << "positive" << false;
        QTest::newRow("100") << "PT"
                             << "100"
                             << "freights" << true;
        QTest::newRow("twenty digits") << "GB"
                                       << "12345678901234567890"
                                       << "freights" << true;
        QTest::newRow("letters") << "GB"
                                 << "ab"
                                 << "integer" << false;
        QTest::newRow("empty") << "PT"
                               << ""
                               << "integer" << false;
        QTest::newRow("decimal") << "PT"
                                 << "1.5"
                                 << "integer" << false;
    }
    void freightValidation()
    {
        QFETCH(QString, language);
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(bool, range);
        const RequestTexts texts(language);
        QString expected;
        if (!key.isEmpty())
            expected = texts.text(key) + (range ? QStringLiteral(": 1–99") : QString());
        QCOMPARE(FreightCount::validate(text, texts), expected);
        if (!key.isEmpty())
            QVERIFY(!texts.text(key).isEmpty());
    }

    void assignedRows()
    {
        const Row agenda {{"Agenda", "501"},        {"Documento_Cliente", "77"}, {"Origem", "Porto"},
                          {"Cidade_Origem", ""},    {"Destino", "Vigo"},         {"Tipo_Carga", "PAL"},
                          {"Matricula", "AA-00-BB"}};
        const Row shaped = assignedRow(agenda);
        QVERIFY(!shaped.contains(u"Documento_Cliente"));
        // A field that occurs with an empty value is kept; no stand-in is taken.
        QCOMPARE(shaped.value(u"Cidade_Origem"), QString());
        QCOMPARE(shaped.value(u"Cidade_Destino"), QStringLiteral("Vigo"));
        QCOMPARE(shaped.value(u"Tipo_Carga_Descricao"), QStringLiteral("PAL"));
        QCOMPARE(shaped.value(u"Chave"), QStringLiteral("AA-00-BB"));
        QCOMPARE(shaped.keys(),
                 QStringList({"Agenda", "Origem", "Cidade_Origem", "Destino", "Tipo_Carga", "Matricula",
                              "Cidade_Destino", "Tipo_Carga_Descricao", "Chave"}));

        const Row none = assignedRow(Row {{"Agenda", "1"}, {"Chave", "X1"}, {"Matricula", "Y2"}});
        QCOMPARE(none.value(u"Chave"), QStringLiteral("X1"));
        QVERIFY(none.contains(u"Cidade_Origem") && none.contains(u"Cidade_Destino"));
        QCOMPARE(assignedRow(Row {}).value(u"Chave"), QString());
        QVERIFY(assignedRow(Row {}).contains(u"Chave"));
    }

    void optionRows()
    {
        const Rows options {{{"Codigo", "PT"}, {"Descricao", "Portugal"}},
                            {{"Codigo", "ES"}},
                            {{"Codigo", "FR"}, {"Descricao", ""}}};
        QCOMPARE(OptionRows::label(options[0]), QStringLiteral("Portugal"));
        QCOMPARE(OptionRows::label(options[1]), QStringLiteral("ES"));
        QCOMPARE(OptionRows::label(options[2]), QString());
        QCOMPARE(OptionRows::find(options, u"ES"), &options[1]);
        QCOMPARE(OptionRows::find(options, u"DE"), nullptr);
    }
};

BALIMOR_TEST_CLASS(RequestRulesTest)

#include "tst_request_rules.moc"
