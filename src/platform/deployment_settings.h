#pragma once

#include <QString>
#include <QtGlobal>

// Settings of a deployment: the values that differ between the real Calvora service and the local one.
// Each has a built-in default and can be overridden by an environment variable (named in the README),
// which is how the local service and the tests point Balimor elsewhere.
namespace DeploymentSettings {

QString serviceNamespace();      // BALIMOR_SERVICE_NAMESPACE: namespace URI of Mob and SX
QString productionHost();        // BALIMOR_PRODUCTION_HOST: host name stored as the default server text
QString productionAddress();     // BALIMOR_PRODUCTION_ADDRESS: https://host/service.asmx
QString testAddress();           // BALIMOR_TEST_ADDRESS: address of the test service
QString fileServerHost();        // BALIMOR_FILE_SERVER_HOST: host of attachment downloads
QString makerWebLabel();         // BALIMOR_MAKER_WEB_LABEL: the maker's site as shown and opened
QString contactAddress();        // BALIMOR_CONTACT_ADDRESS: the contact e-mail address
QString privacyPageBase();       // BALIMOR_PRIVACY_PAGE_BASE: privacy page, a language path is appended
QString testCredentials();       // BALIMOR_TEST_CREDENTIALS: user name and password of a test start
// BALIMOR_MAX_REPLY_BYTES: the largest reply body read, in bytes (1 GiB unless set to a positive number);
// the bound against a hostile or broken service, far above what any partner's history needs.
qint64 maxReplyBytes();

} // namespace DeploymentSettings
