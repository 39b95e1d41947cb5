#pragma once

// Print links are built by the protocol layer, which partner invoices need as well as finance documents.
#include "service/print_links.h"
