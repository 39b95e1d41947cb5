#include "profile/entity_profile_service.h"

#include "core/failures.h"
#include "platform/deployment_settings.h"
#include "service/envelope_p.h"
#include "service/http_transport.h"
#include "service/xml_check_p.h"
#include "service/xml_reading_p.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace {

bool hasLocalName(const pugi::xml_node &node, QStringView name)
{
    const QString qualified = QString::fromUtf8(node.name());
    const qsizetype colon = qualified.indexOf(u':');
    return (colon > 0 ? QStringView(qualified).mid(colon + 1) : QStringView(qualified)) == name;
}

// Every element named `name`, at any depth, in document order.
QList<pugi::xml_node> collect(const pugi::xml_node &root, QStringView name)
{
    QList<pugi::xml_node> out;
    XmlReading::forEachElement(root, [&](pugi::xml_node element) {
        if (hasLocalName(element, name))
            out.append(element);
    });
    return out;
}

pugi::xml_node firstElement(const pugi::xml_node &root, QStringView name)
{
    pugi::xml_node found;
    XmlReading::forEachElement(root, [&](pugi::xml_node element) {
        if (!hasLocalName(element, name))
            return false;
        found = element;
        return true;
    });
    return found;
}

pugi::xml_node firstChild(const pugi::xml_node &element, QStringView name)
{
    for (pugi::xml_node child : element.children()) {
        if (child.type() == pugi::node_element && hasLocalName(child, name))
            return child;
    }
    return {};
}

// The direct children of `element` named `name`; none for a missing element.
QList<pugi::xml_node> childElements(const pugi::xml_node &element, QStringView name)
{
    QList<pugi::xml_node> out;
    for (pugi::xml_node child : element.children()) {
        if (child.type() == pugi::node_element && hasLocalName(child, name))
            out.append(child);
    }
    return out;
}

// The job text is pure ASCII: every code point from 128 up travels as one decimal reference.
QByteArray asciiReferences(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() + 16);
    const auto codePoints = text.toUcs4();
    for (char32_t c : codePoints) {
        if (c < 128) {
            out.append(char(c));
        } else {
            out.append("&#");
            out.append(QByteArray::number(quint32(c)));
            out.append(';');
        }
    }
    return out;
}

StateFailure closedFailure()
{
    return StateFailure(QStringLiteral("PROFILE_SERVICE_CLOSED"));
}

EntityProfileFailure failureFor(const QString &action)
{
    return EntityProfileFailure(action.endsWith(u"Read") ? QStringLiteral("loadError")
                                                         : QStringLiteral("saveError"));
}

} // namespace

EntityProfileService::Factory EntityProfileService::factory
    = [](const SessionMap &session) { return std::make_unique<EntityProfileService>(session); };

EntityProfileService::EntityProfileService(SessionMap session, QNetworkAccessManager *client)
    : m_session(std::move(session))
    , m_client(client)
{
    if (!m_client) {
        m_ownClient = std::make_unique<QNetworkAccessManager>();
        m_client = m_ownClient.get();
    }
}

EntityProfileService::~EntityProfileService()
{
    dispose();
}

void EntityProfileService::dispose()
{
    *m_open = false;
    m_client = nullptr;
    if (!m_ownClient)
        return; // a given client stays the caller's; a call on it fails once it returns
    // A call in flight is aborted so that it fails rather than waiting for ever on a client that is gone.
    // Both happen from the event loop: the caller is usually a screen in its destructor, which must not see
    // its own calls end inside it, and a reply still being delivered is not destroyed under its own signal.
    QNetworkAccessManager *client = m_ownClient.release();
    QTimer::singleShot(0, client, [client] {
        for (QNetworkReply *reply : client->findChildren<QNetworkReply *>())
            reply->abort();
        client->deleteLater();
    });
}

QString EntityProfileService::field(const pugi::xml_document &document, QStringView name)
{
    const pugi::xml_node found = firstElement(document, name);
    return found ? profileTextContent(found) : QString();
}

QByteArray EntityProfileService::envelope(const SessionMap &session, const QString &action,
                                          const std::optional<XmlElement> &profile, qint64 requestNumber)
{
    QString job = QStringLiteral("<xml xmlns=\"\" ComId=\"profile-") + QString::number(requestNumber)
        + QStringLiteral("\">");
    job += profileElement(QStringLiteral("Action"), action).toXml();
    if (profile)
        job += profile->toXml();
    job += QStringLiteral("</xml>");

    QByteArray body;
    body += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    body += "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">";
    body += "<soap:Body><Mob xmlns=\"" + DeploymentSettings::serviceNamespace().toUtf8() + "\">";
    body += "<Session>" + CustomerSoap::escape(session.value(u"Sessao")).toUtf8() + "</Session><job>";
    body += asciiReferences(job);
    body += "</job></Mob></soap:Body></soap:Envelope>";
    return body;
}

QCoro::Task<ReplyDocument> EntityProfileService::request(QString action, std::optional<XmlElement> profile)
{
    if (!*m_open)
        throw closedFailure();
    // Nothing of the service is touched after the exchange: it may have been disposed of meanwhile.
    const std::shared_ptr<const bool> open = m_open;
    const SessionMap session = m_session;
    const QByteArray body = envelope(session, action, profile, SoapEnvelope::requestNumberNow());
    HttpReply reply;
    try {
        reply = co_await HttpTransport::post(m_client, CustomerSoap::endpoint(),
                                             DeploymentSettings::serviceNamespace().toUtf8() + "Mob", body);
    } catch (const TransportFailure &) {
        if (!*open)
            throw closedFailure(); // aborted by dispose()
        throw;
    }
    if (!*open)
        throw closedFailure();

    if (reply.status != 200)
        throw failureFor(action);

    QString why;
    const ReplyDocument document = CustomerSoap::read(reply, &why);
    if (!document)
        throw FormatFailure(QStringLiteral("The profile reply cannot be read: %1").arg(why));

    if (!field(*document, u"faultstring").isEmpty())
        throw EntityProfileFailure(QStringLiteral("saveError"));

    const QList<pugi::xml_node> errors = collect(*document, u"Error");
    const QString sessionValue = session.value(u"Sessao");
    bool zero = false;
    QString error;
    for (const pugi::xml_node &node : errors) {
        const QString e = profileTextContent(node).trimmed();
        if (e == u"0") {
            zero = true;
            continue;
        }
        if (e.isEmpty() || e == sessionValue)
            continue;
        error = e;
        break;
    }
    if (error.isEmpty() && zero)
        co_return document;

    static const QList<std::pair<QString, QString>> codes {
        {QStringLiteral("2"), QStringLiteral("readOnly")}, {QStringLiteral("3"), QStringLiteral("conflict")},
        {QStringLiteral("4"), QStringLiteral("invalid")},  {QStringLiteral("5"), QStringLiteral("shared")},
        {QStringLiteral("7"), QStringLiteral("pending")},
    };
    for (const auto &[errorCode, failureCode] : codes) {
        if (error == errorCode)
            throw EntityProfileFailure(failureCode);
    }
    throw failureFor(action);
}

QCoro::Task<EntityProfile> EntityProfileService::load()
{
    const ReplyDocument reply = co_await request(QStringLiteral("Trans.Profile.Read"));
    co_return profileFrom(*reply);
}

EntityProfile EntityProfileService::profileFrom(const pugi::xml_document &reply)
{
    const QString profileText = field(reply, u"Profile");
    if (profileText.isEmpty())
        throw EntityProfileFailure(QStringLiteral("loadError"));

    // Blank texts are kept as they are: a field holding only blanks is not an empty field. The profile
    // is held to the same well-formedness as the reply around it.
    const unsigned options = (pugi::parse_default | pugi::parse_ws_pcdata) & ~pugi::parse_doctype;
    QString why;
    const std::shared_ptr<pugi::xml_document> document = XmlCheck::parse(profileText.toUtf8(), options, &why);
    if (!document)
        throw FormatFailure(why);
    const pugi::xml_node root = document->document_element();

    EntityProfile profile;
    profile.name = field(reply, u"Name");
    profile.editable
        = profileFlag(field(reply, u"CanEdit")) && profileFlag(profileValue(root, u"RequestOnly"));
    profile.pending = profileFlag(profileValue(root, u"Pending"));
    for (const pugi::xml_node &address : childElements(firstChild(root, u"Addresses"), u"Address"))
        profile.addresses.append(EntityAddress::fromXml(address));
    for (const pugi::xml_node &contact : childElements(firstChild(root, u"Contacts"), u"Contact"))
        profile.contacts.append(EntityContact::fromXml(contact));
    return profile;
}

QCoro::Task<> EntityProfileService::save(XmlElement proposal)
{
    co_await request(QStringLiteral("Trans.Profile.Save"), std::move(proposal));
}
