#pragma once

// The endpoint and the test-mode flag live with the protocol layer, which reads them at every call.
#include "service/api_endpoint.h"
