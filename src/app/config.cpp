#include "app/config.h"

#include "platform/deployment_settings.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"
#include "service/api_endpoint.h"

namespace {

const QString descKey = QStringLiteral("desc");
const QString apiKey = QStringLiteral("api");
const QString serverKey = QStringLiteral("server");
const QString langKey = QStringLiteral("lang");
const QString httpsKey = QStringLiteral("https");
const QString biometricKey = QStringLiteral("biometric");
const QString automaticKey = QStringLiteral("biometricAutomatic");
const QString updatesKey = QStringLiteral("updates");

// "api", else the "server" of older stores.
QCoro::Task<std::optional<QString>> storedServer(Preferences &store)
{
    std::optional<QString> server = co_await store.readText(apiKey);
    if (!server)
        server = co_await store.readText(serverKey);
    co_return server;
}

} // namespace

QCoro::Task<Config> Config::load()
{
    Preferences &store = Preferences::instance();

    // Earlier versions could keep the test service as the stored address; it belongs to test sessions
    // only, so such a store goes back to the production service.
    if (const std::optional<QString> stored = co_await storedServer(store)) {
        if (ApiEndpoint::parse(*stored) == ApiEndpoint::testAddress()) {
            const QString production = DeploymentSettings::productionAddress();
            co_await store.writeText(apiKey, production);
            co_await store.writeText(serverKey, production);
        }
    }

    Config config;
    config.description = (co_await store.readText(descKey)).value_or(config.description);
    config.server = (co_await storedServer(store)).value_or(DeploymentSettings::productionHost());
    config.language = (co_await store.readText(langKey)).value_or(config.language);
    config.https = (co_await store.readBool(httpsKey)).value_or(config.https);
    config.biometric = (co_await store.readBool(biometricKey)).value_or(config.biometric);
    config.biometricAutomatic = (co_await store.readBool(automaticKey)).value_or(config.biometricAutomatic);
    config.updates = (co_await store.readBool(updatesKey)).value_or(config.updates);

    if (!TestMode::isSet())
        ApiEndpoint::setCurrent(config.uri());
    co_return config;
}

QUrl Config::uri() const
{
    return ApiEndpoint::parse(server, https);
}

QCoro::Task<> Config::save() const
{
    const QUrl address = uri();
    // Copies: the record may go away while the writes run.
    const Config fields = *this;

    if (!TestMode::isSet() && address != ApiEndpoint::current())
        co_await SecureStore::instance().remove(SecureStore::passwordKey);

    Preferences &store = Preferences::instance();
    co_await store.writeText(descKey, fields.description);
    co_await store.writeText(serverKey, fields.server);
    // Fully encoded: the readable form would turn "%20" into a blank, which the next load refuses.
    co_await store.writeText(apiKey, address.toString(QUrl::FullyEncoded));
    co_await store.writeBool(httpsKey, fields.https);
    co_await store.writeText(langKey, fields.language);
    co_await store.writeBool(biometricKey, fields.biometric);
    co_await store.writeBool(automaticKey, fields.biometricAutomatic);
    co_await store.writeBool(updatesKey, fields.updates);

    if (!TestMode::isSet())
        ApiEndpoint::setCurrent(address);
}
