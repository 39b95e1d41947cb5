#pragma once

#include <QString>

// The version and build number of the running client, fixed when it is built.
class AppVersion
{
public:
    virtual ~AppVersion() = default;

    // The information in use: the build's own unless a test put another in its place.
    static AppVersion &instance();
    // Puts another in place of the real one (not owned); nullptr brings the real one back.
    static void setInstance(AppVersion *info);

    virtual QString version() const = 0; // "1.0.0"
    virtual QString buildNumber() const = 0; // "1"
};

class BuildAppVersion : public AppVersion
{
public:
    QString version() const override;
    QString buildNumber() const override;
};
