#include "platform/url_launcher.h"

#include <QDesktopServices>

namespace {

UrlLauncher *replacement = nullptr;

} // namespace

UrlLauncher &UrlLauncher::instance()
{
    if (replacement)
        return *replacement;
    static DesktopUrlLauncher real;
    return real;
}

void UrlLauncher::setInstance(UrlLauncher *launcher)
{
    replacement = launcher;
}

bool DesktopUrlLauncher::open(const QUrl &url)
{
    return url.isValid() && QDesktopServices::openUrl(url);
}
