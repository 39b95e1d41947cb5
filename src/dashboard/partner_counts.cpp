#include "dashboard/partner_counts.h"

#include "core/readers.h"
#include "texts/status_texts.h"
#include "transports/client_service.h"

#include <QSet>

PartnerFreightCounts::PartnerFreightCounts(const Rows &freight)
{
    // The labels are compared in English, whatever the user's language.
    const StatusTexts english(QStringLiteral("GB"));
    QSet<QString> seen;
    for (const Row &row : freight) {
        const QString number = row.value(u"Agenda");
        if (number.isEmpty() || seen.contains(number))
            continue;
        seen.insert(number);
        const QString label = english.label(row);
        if (flag(row.value(u"Anulado")) || label == u"Cancelled")
            ++cancelled;
        else if (row.value(u"Estado") == u"F" || label == u"Completed")
            ++completed;
        else if (label == u"Confirmed" || label == u"In planning" || label == u"Pending"
                 || label == u"In progress")
            ++pending;
        else
            ++unknown;
    }
}

PartnerRequestCounts::PartnerRequestCounts(const Rows &requests)
{
    QSet<QString> seen;
    for (const Row &row : requests) {
        const QString number = row.value(u"Pedido");
        if (number.isEmpty() || seen.contains(number))
            continue;
        seen.insert(number);
        if (flag(row.value(u"Anulado")) || flag(row.value(u"Cancelado")) || isDraft(row))
            continue;
        if (flag(row.value(u"Rejeitado")))
            ++rejected;
        else if (flag(row.value(u"Validado")) || integerReading(row.value(u"Agenda")) >= 1)
            ++registered;
        else
            ++waiting;
    }
}
