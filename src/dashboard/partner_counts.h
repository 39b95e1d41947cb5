#pragma once

#include "core/text_map.h"

// The dashboard's figures over a section's rows. Each freight and each request counts once, by its
// number; rows without a number are not counted.

// What the dashboard makes of a freight row of History, by its "Anulado", its "Estado" and its status
// label in English: its figures count by it, and the list a figure opens shows the rows it counted.
enum class PartnerFreightState { Cancelled, Completed, Pending, Unknown };
PartnerFreightState partnerFreightState(const Row &row);

// The status code the dashboard's freight lists filter a row by: "F" for every freight the "completed"
// figure counts, and for no other; otherwise the row's "Estado".
QString partnerFreightStatus(const Row &row);

// Freight rows of History: cancelled, completed, pending (confirmed, planned, pending, in progress) and
// those whose status is not recognised.
struct PartnerFreightCounts
{
    explicit PartnerFreightCounts(const Rows &freight);

    int pending = 0;
    int completed = 0;
    int cancelled = 0;
    int unknown = 0;
};

// Request rows of Requests, without drafts and cancelled requests.
struct PartnerRequestCounts
{
    explicit PartnerRequestCounts(const Rows &requests);

    int waiting = 0;
    int registered = 0;
    int rejected = 0;
};
