#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

// The preferences store: a few texts and booleans by key. The real store is a QSettings INI file under
// the XDG config folder (organisation and application "Balimor"). A write that the store cannot keep
// fails with GeneralFailure("PREFERENCES_WRITE_FAILED"); a read sees every write asked before it.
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
    // Returns once every write asked so far is kept (the program's end: nothing asked is lost).
    virtual void finish() { }
};

// The real store on QSettings. Keeping a write flushes the file to the disk, which a busy disk can take
// hundreds of milliseconds for, so the file is written on a thread of the store's own, one batch after
// the other, while the window goes on: a write is seen by reads at once, its task ends when the file holds
// it, and writes asked while a batch is being written go together into the next one.
class SettingsPreferences : public Preferences
{
public:
    // The user's INI file: <XDG config>/Balimor/Balimor.ini.
    SettingsPreferences();
    // Another INI file (tests).
    explicit SettingsPreferences(QString iniFile);
    // Finishes every write asked.
    ~SettingsPreferences() override;
    SettingsPreferences(const SettingsPreferences &) = delete;
    SettingsPreferences &operator=(const SettingsPreferences &) = delete;

    // Where the INI file lives.
    QString fileName() const;

    QCoro::Task<std::optional<QString>> readText(const QString &key) override;
    QCoro::Task<std::optional<bool>> readBool(const QString &key) override;
    QCoro::Task<> writeText(const QString &key, const QString &value) override;
    QCoro::Task<> writeBool(const QString &key, bool value) override;
    QCoro::Task<> remove(const QString &key) override;
    void finish() override;

private:
    struct Writer;
    QCoro::Task<> store(QString key, QVariant value);
    std::optional<QString> text(const QString &key) const;

    QString m_file; // empty: the user's file
    std::unique_ptr<Writer> m_writer;
};
