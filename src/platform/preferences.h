#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

// The preferences store: a few texts and booleans by key. The real store is a QSettings INI file under
// the XDG config folder (organisation and application "Balimor"). Calls are asynchronous in shape; the
// QSettings store completes them at once. A write that the store cannot keep fails with
// GeneralFailure("PREFERENCES_WRITE_FAILED").
class Preferences
{
public:
    virtual ~Preferences() = default;

    // The store in use: the QSettings store unless a test put another in its place.
    static Preferences &instance();
    // Puts a store in place of the real one (not owned); nullptr brings the real one back.
    static void setInstance(Preferences *store);

    // Absent keys read as std::nullopt.
    virtual QCoro::Task<std::optional<QString>> readText(const QString &key) = 0;
    // Absent keys, and texts that are not a boolean ("true"/"false"/"1"/"0"), read as std::nullopt.
    virtual QCoro::Task<std::optional<bool>> readBool(const QString &key) = 0;
    virtual QCoro::Task<> writeText(const QString &key, const QString &value) = 0;
    virtual QCoro::Task<> writeBool(const QString &key, bool value) = 0;
    virtual QCoro::Task<> remove(const QString &key) = 0;
};

// The real store on QSettings.
class SettingsPreferences : public Preferences
{
public:
    // The user's INI file: <XDG config>/Balimor/Balimor.ini.
    SettingsPreferences();
    // Another INI file (tests).
    explicit SettingsPreferences(QString iniFile);

    // Where the INI file lives.
    QString fileName() const;

    QCoro::Task<std::optional<QString>> readText(const QString &key) override;
    QCoro::Task<std::optional<bool>> readBool(const QString &key) override;
    QCoro::Task<> writeText(const QString &key, const QString &value) override;
    QCoro::Task<> writeBool(const QString &key, bool value) override;
    QCoro::Task<> remove(const QString &key) override;

private:
    QString m_file; // empty: the user's file
};
