#include "core/failures.h"
#include "platform/preferences.h"
#include "platform/url_launcher.h"
#include "task_wait.h"
#include "tst_platform.h"

#include <QDesktopServices>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

namespace {

class StoreFile
{
public:
    StoreFile()
        : store(dir.filePath(QStringLiteral("prefs.ini")))
    {
    }
    QString contents() const
    {
        QFile file(store.fileName());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    QTemporaryDir dir;
    SettingsPreferences store;
};

} // namespace

void PreferencesTest::textsRoundTrip_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("tag") << QStringLiteral("pt-PT");
    QTest::newRow("address") << QStringLiteral("https://host.example:8443/App/Service.ASMX");
    QTest::newRow("comma") << QStringLiteral("a,b, c");
    QTest::newRow("ini syntax") << QStringLiteral("[General]\nx=\"y\";z\\");
    QTest::newRow("non-latin") << QStringLiteral("utilizador@exemplo.pt ção ß 日本");
    QTest::newRow("empty") << QString();
    QTest::newRow("boolean-looking") << QStringLiteral("true");
}

void PreferencesTest::textsRoundTrip()
{
    QFETCH(QString, value);
    StoreFile file;
    waitForTask(file.store.writeText(QStringLiteral("user"), value));
    // A second store on the same file reads what the first wrote.
    SettingsPreferences other(file.store.fileName());
    const auto read = waitForTask(other.readText(QStringLiteral("user")));
    QVERIFY(read.has_value());
    QCOMPARE(*read, value);
}

void PreferencesTest::absentAndRemoved()
{
    StoreFile file;
    QCOMPARE(waitForTask(file.store.readText(QStringLiteral("api"))), std::nullopt);
    QCOMPARE(waitForTask(file.store.readBool(QStringLiteral("https"))), std::nullopt);

    waitForTask(file.store.writeText(QStringLiteral("api"), QStringLiteral("host")));
    waitForTask(file.store.writeBool(QStringLiteral("https"), false));
    waitForTask(file.store.remove(QStringLiteral("api")));
    QCOMPARE(waitForTask(file.store.readText(QStringLiteral("api"))), std::nullopt);
    QCOMPARE(waitForTask(file.store.readBool(QStringLiteral("https"))), std::optional<bool>(false));
    QVERIFY(!file.contents().contains(QStringLiteral("api")));
    // Removing what is not there is fine.
    waitForTask(file.store.remove(QStringLiteral("api")));
}

void PreferencesTest::booleans_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<std::optional<bool>>("expected");
    QTest::newRow("true") << QStringLiteral("true") << std::optional<bool>(true);
    QTest::newRow("false") << QStringLiteral("false") << std::optional<bool>(false);
    QTest::newRow("one") << QStringLiteral("1") << std::optional<bool>(true);
    QTest::newRow("zero") << QStringLiteral("0") << std::optional<bool>(false);
    QTest::newRow("upper case") << QStringLiteral("TRUE") << std::optional<bool>(true);
    QTest::newRow("garbage") << QStringLiteral("maybe") << std::optional<bool>();
    QTest::newRow("empty") << QString() << std::optional<bool>();
}

void PreferencesTest::booleans()
{
    QFETCH(QString, stored);
    QFETCH(std::optional<bool>, expected);
    StoreFile file;
    {
        QFile ini(file.store.fileName());
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[General]\nbiometric=" + stored.toUtf8() + "\n");
    }
    QCOMPARE(waitForTask(file.store.readBool(QStringLiteral("biometric"))), expected);
}

void PreferencesTest::booleansWrittenReadable()
{
    StoreFile file;
    waitForTask(file.store.writeBool(QStringLiteral("biometric"), true));
    waitForTask(file.store.writeBool(QStringLiteral("updates"), false));
    QCOMPARE(waitForTask(file.store.readBool(QStringLiteral("biometric"))), std::optional<bool>(true));
    QCOMPARE(waitForTask(file.store.readBool(QStringLiteral("updates"))), std::optional<bool>(false));
    QVERIFY(file.contents().contains(QStringLiteral("biometric=true")));
    QVERIFY(file.contents().contains(QStringLiteral("updates=false")));
}

void PreferencesTest::failedWriteFails()
{
    QTemporaryDir dir;
    // The folder of the INI file is a regular file, so nothing can be written there.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SettingsPreferences store(dir.filePath(QStringLiteral("blocker/prefs.ini")));
    QVERIFY_THROWS_EXCEPTION(GeneralFailure,
                             waitForTask(store.writeText(QStringLiteral("user"), QStringLiteral("x"))));
    QVERIFY_THROWS_EXCEPTION(GeneralFailure, waitForTask(store.writeBool(QStringLiteral("https"), true)));
    // Asked together, so written in one batch: each of them fails, and none reads as kept.
    auto first = store.writeText(QStringLiteral("user"), QStringLiteral("y"));
    auto second = store.writeBool(QStringLiteral("updates"), true);
    QVERIFY_THROWS_EXCEPTION(GeneralFailure, waitForTask(std::move(first)));
    QVERIFY_THROWS_EXCEPTION(GeneralFailure, waitForTask(std::move(second)));
    QCOMPARE(waitForTask(store.readText(QStringLiteral("user"))), std::nullopt);
    QCOMPARE(waitForTask(store.readBool(QStringLiteral("updates"))), std::nullopt);
}

void PreferencesTest::writesSeenBeforeTheyAreKept()
{
    StoreFile file;
    waitForTask(file.store.writeText(QStringLiteral("api"), QStringLiteral("old")));
    waitForTask(file.store.writeText(QStringLiteral("gone"), QStringLiteral("x")));
    // Asked without waiting, as a closing window asks: reads see them at once, the last of a key wins.
    std::vector<QCoro::Task<>> asked;
    asked.push_back(file.store.writeText(QStringLiteral("api"), QStringLiteral("first")));
    asked.push_back(file.store.writeText(QStringLiteral("lang"), QStringLiteral("fi-FI")));
    asked.push_back(file.store.writeBool(QStringLiteral("biometric"), true));
    asked.push_back(file.store.remove(QStringLiteral("gone")));
    asked.push_back(file.store.writeText(QStringLiteral("api"), QStringLiteral("second")));
    QCOMPARE(waitForTask(file.store.readText(QStringLiteral("api"))),
             std::optional<QString>(QStringLiteral("second")));
    QCOMPARE(waitForTask(file.store.readText(QStringLiteral("lang"))),
             std::optional<QString>(QStringLiteral("fi-FI")));
    QCOMPARE(waitForTask(file.store.readBool(QStringLiteral("biometric"))), std::optional<bool>(true));
    QCOMPARE(waitForTask(file.store.readText(QStringLiteral("gone"))), std::nullopt);

    // Finishing, with no turn of the event loop, puts every one of them in the file.
    file.store.finish();
    SettingsPreferences other(file.store.fileName());
    QCOMPARE(waitForTask(other.readText(QStringLiteral("api"))),
             std::optional<QString>(QStringLiteral("second")));
    QCOMPARE(waitForTask(other.readText(QStringLiteral("lang"))),
             std::optional<QString>(QStringLiteral("fi-FI")));
    QCOMPARE(waitForTask(other.readBool(QStringLiteral("biometric"))), std::optional<bool>(true));
    QCOMPARE(waitForTask(other.readText(QStringLiteral("gone"))), std::nullopt);
    for (QCoro::Task<> &task : asked)
        waitForTask(std::move(task)); // each ends without a failure
}

void PreferencesTest::userFileUnderXdgConfig()
{
    const QString expected = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Balimor/Balimor.ini");
    SettingsPreferences store;
    QCOMPARE(store.fileName(), expected);
    QVERIFY(&Preferences::instance() != nullptr);
    QCOMPARE(dynamic_cast<SettingsPreferences *>(&Preferences::instance())->fileName(), expected);

    StoreFile file;
    Preferences::setInstance(&file.store);
    QCOMPARE(&Preferences::instance(), static_cast<Preferences *>(&file.store));
    Preferences::setInstance(nullptr);
    QVERIFY(dynamic_cast<SettingsPreferences *>(&Preferences::instance()));
}

namespace {

class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

} // namespace

void PreferencesTest::urlLauncherReportsSuccess()
{
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("balimortest"), &catcher, "open");
    const QUrl url(QStringLiteral("balimortest://documents/1?x=2"));
    QVERIFY(UrlLauncher::instance().open(url));
    QCOMPARE(catcher.opened, QList<QUrl> {url});
    QVERIFY(!UrlLauncher::instance().open(QUrl()));
    QCOMPARE(catcher.opened.size(), 1);
    QDesktopServices::unsetUrlHandler(QStringLiteral("balimortest"));
}

#include "tst_preferences.moc"
