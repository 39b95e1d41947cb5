#include "dashboard/partner_counts.h"
#include "test_registry.h"

#include <QTest>

class PartnerCountsTest : public QObject
{
    Q_OBJECT

private slots:
    void freight()
    {
        const Rows rows {
            {{"Agenda", "1"}, {"Estado_Descricao", "Em curso"}},
            {{"Agenda", "1"}, {"Estado_Descricao", "Finalizado"}}, // the same freight again
            {{"Estado_Descricao", "Finalizado"}}, // no number
            {{"Agenda", ""}, {"Estado", "F"}}, // empty number
            {{"Agenda", "2"}, {"Estado", "F"}, {"Anulado", " TRUE "}},
            {{"Agenda", "3"}, {"Estado", "F"}},
            {{"Agenda", "4"}, {"Estado_Descricao", "Terminé"}},
            {{"Agenda", "5"}, {"Estado_Descricao", "cancelado"}},
            {{"Agenda", "6"}, {"Estado_Descricao", "Em planeamento"}},
            {{"Agenda", "7"}, {"Estado_Descricao", "Pendente"}},
            {{"Agenda", "8"}, {"Estado_Descricao", "Confirmado"}},
            {{"Agenda", "9"}, {"Estado_Descricao", "Em viagem"}},
            {{"Agenda", "10"}, {"Estado", "X"}},
            {{"Agenda", "11"}, {"Estado_Descricao", "Registado"}}, // a request word, not a freight state
            {{"Agenda", "12"}, {"Anulado", "yes"}, {"Estado_Descricao", "In progress"}},
        };
        const PartnerFreightCounts counts(rows);
        QCOMPARE(counts.cancelled, 2); // 2 (Anulado), 5
        QCOMPARE(counts.completed, 2); // 3 (Estado F), 4 (French label)
        QCOMPARE(counts.pending, 5); // 1, 6, 7, 8, 12
        QCOMPARE(counts.unknown, 3); // 9, 10, 11

        const PartnerFreightCounts empty {Rows {}};
        QCOMPARE(empty.pending + empty.completed + empty.cancelled + empty.unknown, 0);
    }

    void requests()
    {
        const Rows rows {
            {{"Pedido", "1"}, {"Validado", "1"}, {"Rejeitado", "true"}}, // rejected
            {{"Pedido", "1"}, {"Marcado", "1"}}, // seen already
            {{"Pedido", "2"}, {"Marcado", "1"}, {"Agenda", "0"}}, // waiting
            {{"Pedido", "3"}, {"Marcado", "1"}, {"Agenda", "12"}}, // registered
            {{"Pedido", "4"}}, // draft
            {{"Pedido", "5"}, {"Marcado", "1"}, {"Anulado", "TRUE "}}, // cancelled
            {{"Pedido", "6"}, {"Validado", "1"}, {"Cancelado", "1"}}, // cancelled
            {{"Marcado", "1"}}, // no number
            {{"Pedido", "7"}, {"Validado", " True"}}, // registered
            {{"Pedido", "8"}, {"Marcado", "1"}, {"Agenda", "-4"}}, // waiting
            {{"Pedido", "9"}, {"Agenda", "abc"}, {"Rejeitado", "0"}}, // draft
        };
        const PartnerRequestCounts counts(rows);
        QCOMPARE(counts.rejected, 1);
        QCOMPARE(counts.waiting, 2);
        QCOMPARE(counts.registered, 2);
    }
};

BALIMOR_TEST_CLASS(PartnerCountsTest)

#include "tst_partner_counts.moc"
