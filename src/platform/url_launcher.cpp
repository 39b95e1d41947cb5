#include "platform/url_launcher.h"

#include "platform/platform_slot.h"

#include <QDesktopServices>

UrlLauncher &UrlLauncher::instance()
{
    return PlatformSlot<UrlLauncher>::get<DesktopUrlLauncher>();
}

void UrlLauncher::setInstance(UrlLauncher *launcher)
{
    PlatformSlot<UrlLauncher>::replacement = launcher;
}

bool DesktopUrlLauncher::open(const QUrl &url)
{
    return url.isValid() && QDesktopServices::openUrl(url);
}
