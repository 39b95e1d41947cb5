#include "dashboard/partner_counts.h"

#include "core/readers.h"
#include "texts/status_texts.h"
#include "transports/client_service.h"

#include <QSet>

PartnerFreightState partnerFreightState(const Row &row)
{
    // The labels are compared in English, whatever the user's language.
    static const StatusTexts english(QStringLiteral("GB"));
    const QString label = english.label(row);
    if (flag(row.value(u"Anulado")) || label == u"Cancelled")
        return PartnerFreightState::Cancelled;
    if (row.value(u"Estado") == u"F" || label == u"Completed")
        return PartnerFreightState::Completed;
    if (label == u"Confirmed" || label == u"In planning" || label == u"Pending" || label == u"In progress")
        return PartnerFreightState::Pending;
    return PartnerFreightState::Unknown;
}

QString partnerFreightStatus(const Row &row)
{
    if (partnerFreightState(row) == PartnerFreightState::Completed)
        return QStringLiteral("F");
    // A cancelled freight that still carries the code "F" is not among the completed ones.
    const QString code = row.value(u"Estado");
    return code == u"F" ? QString() : code;
}

PartnerFreightCounts::PartnerFreightCounts(const Rows &freight)
{
    QSet<QString> seen;
    for (const Row &row : freight) {
        const QString number = row.value(u"Agenda");
        if (number.isEmpty() || seen.contains(number))
            continue;
        seen.insert(number);
        switch (partnerFreightState(row)) {
        case PartnerFreightState::Cancelled:
            ++cancelled;
            break;
        case PartnerFreightState::Completed:
            ++completed;
            break;
        case PartnerFreightState::Pending:
            ++pending;
            break;
        case PartnerFreightState::Unknown:
            ++unknown;
            break;
        }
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
