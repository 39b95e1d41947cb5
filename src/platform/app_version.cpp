#include "platform/app_version.h"

namespace {

AppVersion *replacement = nullptr;

} // namespace

AppVersion &AppVersion::instance()
{
    if (replacement)
        return *replacement;
    static BuildAppVersion real;
    return real;
}

void AppVersion::setInstance(AppVersion *info)
{
    replacement = info;
}

QString BuildAppVersion::version() const
{
    return QStringLiteral(BALIMOR_VERSION);
}

QString BuildAppVersion::buildNumber() const
{
    return QStringLiteral(BALIMOR_BUILD_NUMBER);
}
