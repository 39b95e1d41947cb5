#pragma once

#include "service/soap_client.h"

#include <functional>

// The test session: a partner session on the separate test service, without an account.
namespace TestAccess {

// Makes the CustomerSoap used for the test sign-in; tests may replace it.
extern std::function<CustomerSoap()> soapFactory;

// Asks the test service for a test partner session; languageTag is the stored language setting.
QCoro::Task<SessionMap> open(QString languageTag);

} // namespace TestAccess
