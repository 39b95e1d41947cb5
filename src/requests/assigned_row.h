#pragma once

#include "core/text_map.h"

// An agenda row as the assigned and scheduled lists show it: without the customer's invoice number,
// with the town, cargo and vehicle fields filled from their stand-ins where they are absent.
Row assignedRow(const Row &row);
