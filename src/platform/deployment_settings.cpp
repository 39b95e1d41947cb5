#include "platform/deployment_settings.h"

#include <QtGlobal>

namespace {

QString setting(const char *variable, const char *fallback)
{
    const QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? QString::fromUtf8(fallback) : value;
}

} // namespace

namespace DeploymentSettings {

QString serviceNamespace() { return setting("BALIMOR_SERVICE_NAMESPACE", "http://services.calvora.example/"); }
QString productionHost() { return setting("BALIMOR_PRODUCTION_HOST", "partners.calvora.example"); }
QString productionAddress()
{
    return setting("BALIMOR_PRODUCTION_ADDRESS", "https://partners.calvora.example/service.asmx");
}
QString testAddress() { return setting("BALIMOR_TEST_ADDRESS", "https://test.calvora.example/service.asmx"); }
QString fileServerHost() { return setting("BALIMOR_FILE_SERVER_HOST", "files.calvora.example"); }
QString makerWebLabel() { return setting("BALIMOR_MAKER_WEB_LABEL", "www.balimor.example"); }
QString contactAddress() { return setting("BALIMOR_CONTACT_ADDRESS", "support@balimor.example"); }
QString privacyPageBase() { return setting("BALIMOR_PRIVACY_PAGE_BASE", "https://www.balimor.example/privacy/"); }
QString testCredentials() { return setting("BALIMOR_TEST_CREDENTIALS", "kyzo"); }

qint64 maxReplyBytes()
{
    constexpr qint64 fallback = qint64(1) << 30;
    bool ok = false;
    const qint64 value = qEnvironmentVariable("BALIMOR_MAX_REPLY_BYTES").trimmed().toLongLong(&ok);
    return ok && value > 0 ? value : fallback;
}

} // namespace DeploymentSettings
