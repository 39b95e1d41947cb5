#pragma once

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QString>
#include <QThreadPool>
#include <QVariant>

#include <optional>

// The preferences store: a few texts and booleans by key. The real store is a QSettings INI file under
// the XDG config folder (organisation and application "Balimor"). A write that the store cannot keep fails
// with GeneralFailure("PREFERENCES_WRITE_FAILED").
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

// The real store on QSettings. Each write is flushed to the disk, which a busy disk can take hundreds of
// milliseconds for, so writes run one after the other on a thread of the store's own and the window goes
// on meanwhile; a read waits for the writes asked before it. The store waits for its writes when it goes.
class SettingsPreferences : public Preferences
{
public:
    // The user's INI file: <XDG config>/Balimor/Balimor.ini.
    SettingsPreferences();
    // Another INI file (tests).
    explicit SettingsPreferences(QString iniFile);
    ~SettingsPreferences() override;

    // Where the INI file lives.
    QString fileName() const;

    QCoro::Task<std::optional<QString>> readText(const QString &key) override;
    QCoro::Task<std::optional<bool>> readBool(const QString &key) override;
    QCoro::Task<> writeText(const QString &key, const QString &value) override;
    QCoro::Task<> writeBool(const QString &key, bool value) override;
    QCoro::Task<> remove(const QString &key) override;

private:
    // Sets the key (an invalid value removes it) on the writer's thread.
    QCoro::Task<> store(const QString &key, const QVariant &value);
    // Ends when the writes asked so far have ended.
    QCoro::Task<> written();

    QString m_file; // empty: the user's file
    QThreadPool m_writer;
    QFuture<bool> m_lastWrite;
};
