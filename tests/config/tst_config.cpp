#include "app/config.h"
#include "core/failures.h"
#include "memory_secure_store.h"
#include "platform/deployment_settings.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"
#include "service/api_endpoint.h"
#include "task_wait.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The QSettings store on a file of the test's own, recording the order of the writes.
class RecordingPreferences : public SettingsPreferences
{
public:
    using SettingsPreferences::SettingsPreferences;
    QStringList written;

    QCoro::Task<> writeText(const QString &key, const QString &value) override
    {
        written << key;
        return SettingsPreferences::writeText(key, value);
    }
    QCoro::Task<> writeBool(const QString &key, bool value) override
    {
        written << key;
        return SettingsPreferences::writeBool(key, value);
    }
};

const QString password = QStringLiteral("p4ss word");
const QUrl elsewhere(QStringLiteral("https://elsewhere.example/service.asmx"));

} // namespace

class ConfigTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<RecordingPreferences> m_preferences;
    MemorySecureStore m_secrets;

    QString iniFile() const { return m_dir.filePath(QStringLiteral("prefs.ini")); }
    void store(const QString &key, const QString &value)
    {
        QSettings(iniFile(), QSettings::IniFormat).setValue(key, value);
    }
    QString stored(const QString &key) const
    {
        return QSettings(iniFile(), QSettings::IniFormat).value(key).toString();
    }
    QStringList storedKeys() const { return QSettings(iniFile(), QSettings::IniFormat).allKeys(); }
    QUrl production() const { return QUrl(DeploymentSettings::productionAddress()); }

private slots:
    void init()
    {
        QFile::remove(iniFile());
        m_preferences = std::make_unique<RecordingPreferences>(iniFile());
        Preferences::setInstance(m_preferences.get());
        m_secrets.items = {{SecureStore::passwordKey, password}};
        m_secrets.refuseRemove = false;
        SecureStore::setInstance(&m_secrets);
        TestMode::set(false);
        // Somewhere else than any stored address, so each test sees what load and save set.
        ApiEndpoint::setCurrent(elsewhere);
    }
    void cleanup()
    {
        Preferences::setInstance(nullptr);
        SecureStore::setInstance(nullptr);
        TestMode::set(false);
    }

    void firstStart()
    {
        const Config config = waitForTask(Config::load());
        QCOMPARE(config.description, QStringLiteral("Balimor"));
        QCOMPARE(config.server, DeploymentSettings::productionHost());
        QCOMPARE(config.language, QStringLiteral("pt-PT"));
        QCOMPARE(config.https, true);
        QCOMPARE(config.biometric, true);
        QCOMPARE(config.biometricAutomatic, false);
        QCOMPARE(config.updates, true);
        QCOMPARE(config.uri(), production());
        QCOMPARE(ApiEndpoint::current(), production());
        // Loading writes nothing.
        QCOMPARE(storedKeys(), QStringList());
    }

    void migrationOfTheTestAddress_data()
    {
        QTest::addColumn<QString>("api");
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("migrated");
        const QString test = DeploymentSettings::testAddress();
        const QString testHost = QUrl(test).host();
        QTest::newRow("api is the test address") << test << QString() << true;
        QTest::newRow("api is the test host") << testHost << QStringLiteral("keep.example") << true;
        QTest::newRow("api with a trailing slash")
            << QStringLiteral("https://%1/").arg(testHost) << QString() << true;
        QTest::newRow("only server, the test address") << QString() << test << true;
        QTest::newRow("api elsewhere, server the test address")
            << QStringLiteral("own.example") << test << false;
        QTest::newRow("test host over http")
            << QStringLiteral("http://%1").arg(testHost) << QString() << false;
        QTest::newRow("test host, other path")
            << QStringLiteral("%1/other").arg(testHost) << QString() << false;
    }
    void migrationOfTheTestAddress()
    {
        QFETCH(QString, api);
        QFETCH(QString, server);
        QFETCH(bool, migrated);
        if (!api.isNull())
            store(QStringLiteral("api"), api);
        if (!server.isNull())
            store(QStringLiteral("server"), server);

        const Config config = waitForTask(Config::load());
        if (migrated) {
            QCOMPARE(stored(QStringLiteral("api")), DeploymentSettings::productionAddress());
            QCOMPARE(stored(QStringLiteral("server")), DeploymentSettings::productionAddress());
            QCOMPARE(config.server, DeploymentSettings::productionAddress());
            QCOMPARE(ApiEndpoint::current(), production());
        } else {
            QCOMPARE(stored(QStringLiteral("api")), api);
            QCOMPARE(stored(QStringLiteral("server")), server);
            QCOMPARE(config.server, api);
            QCOMPARE(ApiEndpoint::current(), ApiEndpoint::parse(api));
        }
    }

    void olderStoreWithServerOnly()
    {
        store(QStringLiteral("server"), QStringLiteral("older.example/api"));
        const Config config = waitForTask(Config::load());
        QCOMPARE(config.server, QStringLiteral("older.example/api"));
        const QUrl uri(QStringLiteral("https://older.example/api/service.asmx"));
        QCOMPARE(ApiEndpoint::current(), uri);

        waitForTask(config.save());
        QCOMPARE(stored(QStringLiteral("server")), QStringLiteral("older.example/api"));
        QCOMPARE(stored(QStringLiteral("api")), uri.toString());
        // Same address as before: the saved password stays.
        QCOMPARE(m_secrets.items.value(SecureStore::passwordKey), password);
    }

    void invalidStoredAddress_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("testMode");
        QTest::newRow("api, other scheme") << QStringLiteral("api") << QStringLiteral("ftp://host") << false;
        QTest::newRow("server, user name")
            << QStringLiteral("server") << QStringLiteral("https://me@host") << false;
        QTest::newRow("api empty") << QStringLiteral("api") << QStringLiteral("") << false;
        QTest::newRow("in test mode too") << QStringLiteral("api") << QStringLiteral("host?x=1") << true;
    }
    void invalidStoredAddress()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, testMode);
        store(key, value);
        TestMode::set(testMode);
        try {
            waitForTask(Config::load());
            QFAIL("load accepted an invalid address");
        } catch (const FormatFailure &failure) {
            QCOMPARE(failure.message(), QStringLiteral("API"));
        }
        QCOMPARE(ApiEndpoint::current(), elsewhere);
    }

    void saveWritesEveryFieldInOrder()
    {
        Config config;
        config.description = QStringLiteral("Desk");
        config.server = QStringLiteral(" host.example:8443/App/ ");
        config.language = QStringLiteral("en-GB");
        config.https = false;
        config.biometric = false;
        config.biometricAutomatic = false;
        config.updates = false;
        waitForTask(config.save());

        QCOMPARE(m_preferences->written,
                 QStringList({QStringLiteral("desc"), QStringLiteral("server"), QStringLiteral("api"),
                              QStringLiteral("https"), QStringLiteral("lang"), QStringLiteral("biometric"),
                              QStringLiteral("biometricAutomatic"), QStringLiteral("updates")}));
        QCOMPARE(stored(QStringLiteral("server")), config.server);
        QCOMPARE(stored(QStringLiteral("api")), QStringLiteral("http://host.example:8443/App/service.asmx"));

        // What was saved loads back as it was saved.
        Config loaded = waitForTask(Config::load());
        QCOMPARE(loaded.server, QStringLiteral("http://host.example:8443/App/service.asmx"));
        loaded.server = config.server;
        QVERIFY(loaded == config);
        QCOMPARE(ApiEndpoint::current(), QUrl(QStringLiteral("http://host.example:8443/App/service.asmx")));
    }

    // What save writes as "api" is what the next load reads: the address fully encoded, so that it parses
    // again to the same address.
    void saveLoadRoundTrip_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("api"); // empty: save refuses the address and writes nothing
        QTest::newRow("escaped space") << "host.example/a%20b"
                                       << "https://host.example/a%20b/service.asmx";
        QTest::newRow("escaped percent and slash") << "host.example/x%25y%2Fz"
                                                   << "https://host.example/x%25y%2Fz/service.asmx";
        QTest::newRow("non-ASCII path") << "host.example/ação"
                                        << "https://host.example/a%C3%A7%C3%A3o/service.asmx";
        QTest::newRow("escaped non-ASCII") << "host.example/a%C3%A7%C3%A3o"
                                           << "https://host.example/a%C3%A7%C3%A3o/service.asmx";
        QTest::newRow("ipv6 host and port") << "http://[::1]:8080/api"
                                            << "http://[::1]:8080/api/service.asmx";
        QTest::newRow("ipv6 full") << "https://[2001:db8::7]/App/Service.asmx"
                                   << "https://[2001:db8::7]/App/Service.asmx";
        QTest::newRow("port and path") << "host.example:8443/App/V2"
                                       << "https://host.example:8443/App/V2/service.asmx";
        QTest::newRow("sub-delimiters in the path") << "host.example/a;b=c,d"
                                                    << "https://host.example/a;b=c,d/service.asmx";
        QTest::newRow("user information") << "me@host.example/a%20b"
                                          << "";
        QTest::newRow("user and password") << "https://me:pw@host.example"
                                           << "";
    }
    void saveLoadRoundTrip()
    {
        QFETCH(QString, server);
        QFETCH(QString, api);
        Config config;
        config.server = server;
        if (api.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(FormatFailure, waitForTask(config.save()));
            QCOMPARE(storedKeys(), QStringList());
            return;
        }
        waitForTask(config.save());
        QCOMPARE(stored(QStringLiteral("api")), api);
        const Config loaded = waitForTask(Config::load());
        QCOMPARE(loaded.server, api);
        QCOMPARE(loaded.uri(), config.uri());
        QCOMPARE(ApiEndpoint::current(), config.uri());
        // And once more: the loaded record saves and loads to the same again.
        waitForTask(loaded.save());
        QCOMPARE(stored(QStringLiteral("api")), api);
        QCOMPARE(waitForTask(Config::load()).uri(), config.uri());
    }

    void savedPassword_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("kept");
        const QString host = DeploymentSettings::productionHost();
        QTest::newRow("same address") << host << true;
        QTest::newRow("same address, written otherwise") << QStringLiteral("https://%1/").arg(host) << true;
        QTest::newRow("other host") << QStringLiteral("other.example") << false;
        QTest::newRow("other path") << QStringLiteral("%1/v2").arg(host) << false;
    }
    void savedPassword()
    {
        QFETCH(QString, server);
        QFETCH(bool, kept);
        Config config = waitForTask(Config::load());
        QCOMPARE(ApiEndpoint::current(), production());
        QSignalSpy changed(&ApiEndpoint::instance(), &ApiEndpoint::currentChanged);

        config.server = server;
        waitForTask(config.save());
        QCOMPARE(m_secrets.items.contains(SecureStore::passwordKey), kept);
        QCOMPARE(ApiEndpoint::current(), config.uri());
        // A change of the current address is what signs the user out.
        QCOMPARE(changed.size(), kept ? 0 : 1);
    }

    void invalidSaveWritesNothing()
    {
        Config config;
        config.server = QStringLiteral("https://host/#part");
        try {
            waitForTask(config.save());
            QFAIL("save accepted an invalid address");
        } catch (const FormatFailure &failure) {
            QCOMPARE(failure.message(), QStringLiteral("API"));
        }
        QCOMPARE(storedKeys(), QStringList());
        QCOMPARE(m_secrets.items.value(SecureStore::passwordKey), password);
        QCOMPARE(ApiEndpoint::current(), elsewhere);
    }

    // The password of the old service must not survive a change of service; when it cannot be deleted,
    // the change is not made.
    void undeletablePasswordStopsTheSave()
    {
        m_secrets.refuseRemove = true;
        Config config;
        config.server = QStringLiteral("other.example");
        QVERIFY_THROWS_EXCEPTION(GeneralFailure, waitForTask(config.save()));
        QCOMPARE(storedKeys(), QStringList());
        QCOMPARE(ApiEndpoint::current(), elsewhere);
    }

    void testModeLeavesTheEndpointAlone()
    {
        store(QStringLiteral("api"), QStringLiteral("own.example"));
        TestMode::set(true);
        const QUrl test(DeploymentSettings::testAddress());
        ApiEndpoint::setCurrent(test);

        Config config = waitForTask(Config::load());
        QCOMPARE(config.server, QStringLiteral("own.example"));
        QCOMPARE(ApiEndpoint::current(), test);

        config.server = QStringLiteral("other.example");
        config.language = QStringLiteral("de-DE");
        waitForTask(config.save());
        QCOMPARE(ApiEndpoint::current(), test);
        QCOMPARE(m_secrets.items.value(SecureStore::passwordKey), password);
        QCOMPARE(stored(QStringLiteral("api")), QStringLiteral("https://other.example/service.asmx"));
        QCOMPARE(stored(QStringLiteral("lang")), QStringLiteral("de-DE"));
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("https");
        QTest::addColumn<QString>("expected"); // empty: the parse fails

        // A bare host gets the scheme of the flag and the service path.
        QTest::newRow("bare host") << "host.example" << true << "https://host.example/service.asmx";
        QTest::newRow("bare host, http") << "host.example" << false << "http://host.example/service.asmx";
        QTest::newRow("spaces around") << "  host.example \t" << true << "https://host.example/service.asmx";
        QTest::newRow("host and port")
            << "host.example:8443" << true << "https://host.example:8443/service.asmx";
        QTest::newRow("ip address") << "127.0.0.1:8080" << false << "http://127.0.0.1:8080/service.asmx";
        QTest::newRow("ipv6") << "http://[::1]:8080" << true << "http://[::1]:8080/service.asmx";
        // A typed scheme wins over the flag, in any letter case.
        QTest::newRow("http typed") << "http://host.example" << true << "http://host.example/service.asmx";
        QTest::newRow("https typed, flag off")
            << "https://host.example" << false << "https://host.example/service.asmx";
        QTest::newRow("scheme in capitals")
            << "HTTPS://host.example" << true << "https://host.example/service.asmx";
        // Paths: trailing slashes go, ".asmx" in any case is kept, the path keeps its letter case.
        QTest::newRow("path with slashes")
            << "host.example/api//" << true << "https://host.example/api/service.asmx";
        QTest::newRow("only slashes") << "host.example///" << true << "https://host.example/service.asmx";
        QTest::newRow("own asmx") << "host.example/App/Service.ASMX" << true
                                  << "https://host.example/App/Service.ASMX";
        QTest::newRow("asmx and slash")
            << "host.example/service.asmx/" << true << "https://host.example/service.asmx";
        QTest::newRow("asmx inside") << "host.example/x.asmx.old" << true
                                     << "https://host.example/x.asmx.old/service.asmx";
        QTest::newRow("mixed case path")
            << "host.example/Api/V2" << true << "https://host.example/Api/V2/service.asmx";
        QTest::newRow("dot segment") << "host.example/./api" << true
                                     << "https://host.example/./api/service.asmx";
        QTest::newRow("empty user information")
            << "https://@host.example" << true << "https://host.example/service.asmx";
        QTest::newRow("dots in a name")
            << "host.example/a..b" << true << "https://host.example/a..b/service.asmx";

        QTest::newRow("empty") << "" << true << "";
        QTest::newRow("blank") << "   " << true << "";
        QTest::newRow("ftp") << "ftp://host.example" << true << "";
        QTest::newRow("mailto") << "mailto:someone@host.example" << true << "";
        QTest::newRow("file") << "file:///etc/passwd" << true << "";
        QTest::newRow("no host") << "https://" << true << "";
        QTest::newRow("no host, path") << "https:///service.asmx" << true << "";
        QTest::newRow("user") << "https://me@host.example" << true << "";
        QTest::newRow("user and password") << "me:secret@host.example" << true << "";
        QTest::newRow("query") << "host.example/service.asmx?wsdl" << true << "";
        QTest::newRow("bare question mark") << "host.example?" << true << "";
        QTest::newRow("fragment") << "host.example#top" << true << "";
        QTest::newRow("bare hash") << "host.example/api#" << true << "";
        QTest::newRow("parent segment") << "host.example/a/../b" << true << "";
        QTest::newRow("parent at the end") << "host.example/a/.." << true << "";
        QTest::newRow("encoded parent") << "host.example/a/%2e%2E/b" << true << "";
        QTest::newRow("bad port") << "host.example:port" << true << "";
        QTest::newRow("space in host") << "host example" << true << "";
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, https);
        QFETCH(QString, expected);
        if (expected.isEmpty()) {
            try {
                const QUrl accepted = ApiEndpoint::parse(text, https);
                QFAIL(qPrintable(QStringLiteral("accepted as ") + accepted.toString()));
            } catch (const FormatFailure &failure) {
                QCOMPARE(failure.message(), QStringLiteral("API"));
            }
            return;
        }
        const QUrl uri = ApiEndpoint::parse(text, https);
        QCOMPARE(uri.toString(), expected);
        QCOMPARE(uri, QUrl(expected));
        // A parsed address parses to itself.
        QCOMPARE(ApiEndpoint::parse(uri.toString(), !https), uri);
    }

    void currentNotifiesOnlyOnChange()
    {
        QSignalSpy changed(&ApiEndpoint::instance(), &ApiEndpoint::currentChanged);
        ApiEndpoint::setCurrent(QUrl(QStringLiteral("https://elsewhere.example/service.asmx")));
        QCOMPARE(changed.size(), 0);
        ApiEndpoint::setCurrent(production());
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().toUrl(), production());
    }
};

QTEST_GUILESS_MAIN(ConfigTest)
#include "tst_config.moc"
