#include "platform/app_version.h"

#include "platform/platform_slot.h"

AppVersion &AppVersion::instance()
{
    return PlatformSlot<AppVersion>::get<BuildAppVersion>();
}

void AppVersion::setInstance(AppVersion *info)
{
    PlatformSlot<AppVersion>::replacement = info;
}

QString BuildAppVersion::version() const
{
    return QStringLiteral(BALIMOR_VERSION);
}

QString BuildAppVersion::buildNumber() const
{
    return QStringLiteral(BALIMOR_BUILD_NUMBER);
}
