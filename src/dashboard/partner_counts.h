#pragma once

#include "core/text_map.h"

// The dashboard's figures over a section's rows. Each freight and each request counts once, by its
// number; rows without a number are not counted.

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
