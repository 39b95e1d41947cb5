#include "dashboard/partner_dashboard.h"
#include "test_registry.h"

#include <QTest>

using Section = PartnerDashboard::Section;
Q_DECLARE_METATYPE(Section)

class PartnerDashboardTest : public QObject
{
    Q_OBJECT

private slots:
    void freshness_data()
    {
        QTest::addColumn<Section>("section");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("updated");
        const QDateTime morning(QDate(2026, 3, 4), QTime(7, 5, 59));
        QTest::newRow("never read") << Section {} << "PT"
                                    << ""
                                    << "";
        QTest::newRow("read") << Section {Rows {}, false, morning} << "GB"
                              << ""
                              << "Updated: 2026-03-04 07:05";
        QTest::newRow("first read failed") << Section {std::nullopt, true, std::nullopt} << "GB"
                                           << "These data could not be refreshed."
                                           << "";
        // An empty list read before still counts as a previous query.
        QTest::newRow("failed after an empty read")
            << Section {Rows {}, true, morning} << "pt-PT"
            << "Não foi possível atualizar estes dados. A mostrar a última consulta concluída."
            << "Atualizado: 2026-03-04 07:05";
        // The page's own table has no aliases: en-US reads the Portuguese texts.
        QTest::newRow("US reads PT") << Section {Rows {{{"Agenda", "1"}}}, true, morning} << "en-US"
                                     << "Não foi possível atualizar estes dados. A mostrar a última consulta "
                                        "concluída."
                                     << "Atualizado: 2026-03-04 07:05";
        QTest::newRow("finnish at midnight")
            << Section {Rows {}, false, QDateTime(QDate(2026, 12, 31), QTime(0, 0))} << "FI"
            << ""
            << "Päivitetty: 2026-12-31 00:00";
    }

    void freshness()
    {
        QFETCH(Section, section);
        QFETCH(QString, language);
        QFETCH(QString, warning);
        QFETCH(QString, updated);
        const PartnerDashboard::Freshness lines = PartnerDashboard::freshness(section, language);
        QCOMPARE(lines.warning, warning);
        QCOMPARE(lines.updated, updated);
    }

    void defaultPeriodCoversThirtyDaysToToday_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("first");
        QTest::newRow("mid-year") << QDate(2026, 7, 15) << QDate(2026, 6, 16);
        QTest::newRow("across a year") << QDate(2026, 1, 10) << QDate(2025, 12, 12);
        QTest::newRow("leap March") << QDate(2028, 3, 1) << QDate(2028, 2, 1);
    }

    void defaultPeriodCoversThirtyDaysToToday()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, first);
        const auto [start, end] = PartnerDashboard::defaultPeriod(today);
        QCOMPARE(start, first);
        QCOMPARE(end, today);
    }
};

BALIMOR_TEST_CLASS(PartnerDashboardTest)
#include "tst_partner_dashboard.moc"
