#pragma once

#include "profile/entity_profile.h"
#include "service/soap_client.h"

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

// Reads the company profile and sends change proposals ("Trans.Profile.Read", "Trans.Profile.Save")
// over the general operation, with an envelope and reply rules of its own. It lives as long as the
// profile screen that made it; dispose() closes its HTTP client.
class EntityProfileService
{
public:
    // Without a client the service makes its own and owns it; a given client stays the caller's.
    explicit EntityProfileService(SessionMap session, QNetworkAccessManager *client = nullptr);
    ~EntityProfileService();
    EntityProfileService(const EntityProfileService &) = delete;
    EntityProfileService &operator=(const EntityProfileService &) = delete;

    using Factory = std::function<std::unique_ptr<EntityProfileService>(const SessionMap &)>;
    // Makes the service the profile screen uses; tests may replace it.
    static Factory factory;

    // Fails with EntityProfileFailure, TimeoutFailure, TransportFailure or FormatFailure.
    QCoro::Task<EntityProfile> load();
    // Reads the profile out of a read reply (its "Profile" text is a document of its own); fails with
    // EntityProfileFailure("loadError") without one, with FormatFailure when it is not well-formed.
    static EntityProfile profileFrom(const pugi::xml_document &reply);
    QCoro::Task<> save(XmlElement proposal);
    QCoro::Task<ReplyDocument> request(QString action, std::optional<XmlElement> profile = std::nullopt);

    // Closes the HTTP client; no call may follow (calls then fail with StateFailure), and a call in flight
    // fails with StateFailure too.
    void dispose();

    // The request body of one call with a given ComId number.
    static QByteArray envelope(const SessionMap &session, const QString &action,
                               const std::optional<XmlElement> &profile, qint64 requestNumber);

    // The text content (untrimmed) of the first element at any depth whose local name is `name`.
    static QString field(const pugi::xml_document &document, QStringView name);
    static QString field(const ReplyDocument &document, QStringView name) { return field(*document, name); }

    const SessionMap &session() const { return m_session; }

private:
    SessionMap m_session;
    QNetworkAccessManager *m_client;
    std::unique_ptr<QNetworkAccessManager> m_ownClient;
    std::shared_ptr<bool> m_open = std::make_shared<bool>(true);
};
