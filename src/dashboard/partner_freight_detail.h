#pragma once

#include "core/text_map.h"
#include "transports/transport_detail_page.h"

#include <QDate>
#include <QString>

#include <functional>

class PartnerShell;

// The detail of a freight that one of the partner's history lists shows (the dashboard's lists of either
// role and the confirmed history). The freight is read again with the list's own period, the role and its
// transport number, together with its documents; its invoice is asked for in the same role. The role and
// the period are fixed when the detail is opened: a later change of the list does not reach it.

// The partner's freight of a period in a role ("F" supplier, "C" customer): History, as the lists and the
// dashboard read it.
QCoro::Task<Rows> readPartnerFreight(SessionMap session, QString firstDay, QString lastDay, QString role);

// The message the detail fails with when the service has not exactly one freight for the number, or its
// one row is of another freight.
inline QString freightNotFoundMessage()
{
    return QStringLiteral("Freight not found");
}

// Gives the session a read is made with, when it starts.
using SessionSource = std::function<SessionMap()>;

// The detail's setup: the loader (History with the period, role and "Agenda", then Documents), the invoice
// field and the invoice opener (Invoice in the role), each read made with the session of its moment.
TransportDetailPage::Setup partnerFreightDetailSetup(SessionSource session, const Row &row, QString role,
                                                     QDate firstDay, QDate lastDay);

// Pushes the detail of a freight row a partner's history list shows, read in the role ("F" supplier,
// "C" customer) and the period of that list. Reads use the shell's session (a language change reads the
// freight again in the new language), or the one of the opening once the shell is gone.
TransportDetailPage *openPartnerFreightDetail(PartnerShell *shell, const Row &row, QString role,
                                              QDate firstDay, QDate lastDay);
