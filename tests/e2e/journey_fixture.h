#pragma once

// What every journey needs: the local Calvora service over HTTP, a real preferences file in a temporary
// folder, the real Secret Service of the test session and a fake fprintd on a private bus. Each screen area
// keeps its journeys in a file of its own: a class derived from JourneyFixture, registered with
// BALIMOR_TEST_CLASS (test_registry.h). A class that needs more in init() or cleanup() declares its own
// slot of that name and calls the fixture's.

#include "app_window_driver.h"
#include "fake_fprintd.h"
#include "local_service.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"
#include "platform/url_launcher.h"
#include "private_bus.h"
#include "test_registry.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QObject>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

namespace Journey {

template<typename T> T wait(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

// A URL launcher that records what it is asked to open, and accepts or refuses it.
class RecordingUrlLauncher : public UrlLauncher
{
public:
    bool open(const QUrl &url) override
    {
        opened.append(url);
        return accept;
    }
    QList<QUrl> opened;
    bool accept = true;
};

} // namespace Journey

class JourneyFixture : public QObject
{
    Q_OBJECT

protected slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

protected:
    // Types the credentials and presses Enter in the password field.
    void signIn(AppWindowDriver &ui, const QString &user, const QString &password);
    // Signs in with the local service's password of that account and waits for the partner shell.
    void signInAs(AppWindowDriver &ui, const QString &user);
    // Answers the open date dialog (the newest, when a pushed screen has one too) with a day, as the
    // partner's choice would, and waits until it has closed.
    static void answerDateDialog(AppWindowDriver &ui, QDate day);
    // Unfolds the filters above a transport list (on a wide window only the period and the search are
    // in their line) and waits for the number field.
    static void showAllFilters(AppWindowDriver &ui);
    // Puts a fake fprintd in place whose verification ends with this status ("none": never ends).
    void setFakeFprintResult(const QString &result);
    QString preferencesFile() const { return m_prefsDir.filePath(QStringLiteral("Balimor.ini")); }
    void writePreference(const QString &key, const QVariant &value);

    std::unique_ptr<LocalService> m_service;
    // In place of the desktop's launcher during every journey; emptied and accepting at each start.
    Journey::RecordingUrlLauncher m_launcher;
    QTemporaryDir m_prefsDir;
    std::unique_ptr<SettingsPreferences> m_prefs;
    std::unique_ptr<PrivateBus> m_fprintBus;
    std::unique_ptr<FakeFprintd> m_fprint;
    QString m_fprintResult;
};
