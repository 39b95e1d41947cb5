#pragma once

#include <QUrl>

// Opens an address in an external application (browser, document viewer, mail client). The real
// launcher is QDesktopServices::openUrl.
class UrlLauncher
{
public:
    virtual ~UrlLauncher() = default;

    // The launcher in use: QDesktopServices unless a test put another in its place.
    static UrlLauncher &instance();
    // Puts a launcher in place of the real one (not owned); nullptr brings the real one back.
    static void setInstance(UrlLauncher *launcher);

    // True when an application took the address.
    virtual bool open(const QUrl &url) = 0;
};

class DesktopUrlLauncher : public UrlLauncher
{
public:
    bool open(const QUrl &url) override;
};
