#include "service/test_session.h"

#include "core/failures.h"
#include "platform/deployment_settings.h"
#include "service/api_endpoint.h"
#include "service/xml_reading_p.h"

namespace TestAccess {

std::function<CustomerSoap()> soapFactory = [] { return CustomerSoap(); };

QCoro::Task<SessionMap> open(QString languageTag)
{
    if (!TestMode::isSet() || ApiEndpoint::current() != ApiEndpoint::testAddress())
        throw FormatFailure(QStringLiteral("Test API not selected"));

    TextMap sent;
    sent.append(QStringLiteral("Profile"), QStringLiteral("Partner"));
    const ReplyDocument doc
        = co_await soapFactory().call(QStringLiteral("Trans.Test.Login"), sent, CustomerSoap::nilSession);
    const QString session = CustomerSoap::value(doc, u"Session");
    const QString entity = CustomerSoap::value(doc, u"Entity");
    const QString level = CustomerSoap::value(doc, u"level");
    bool numeric = false;
    const qlonglong entityNumber = entity.toLongLong(&numeric);
    if (CustomerSoap::value(doc, u"Enterprise").toLower() != u"x" || !numeric || entityNumber <= 0
        || level != u"7" || session == CustomerSoap::nilSession || !XmlReading::isSessionIdentifier(session))
        throw FormatFailure(QStringLiteral("Test entity session not confirmed"));

    SessionMap map;
    map.append(QStringLiteral("Sessao"), session);
    map.append(QStringLiteral("User"), CustomerSoap::value(doc, u"user"));
    map.append(QStringLiteral("Name"), CustomerSoap::value(doc, u"Name"));
    map.append(QStringLiteral("Empresa"), QStringLiteral("x"));
    map.append(QStringLiteral("Entity"), entity);
    map.append(QStringLiteral("Server"), CustomerSoap::value(doc, u"Server"));
    map.append(QStringLiteral("Level"), level);
    map.append(QStringLiteral("Country"), CustomerSoap::value(doc, u"Country"));
    map.append(QStringLiteral("Lingua"), languageTag);
    map.append(QStringLiteral("Test"), QStringLiteral("1"));
    map.append(QStringLiteral("Partner"), QStringLiteral("1"));
    co_return map;
}

} // namespace TestAccess
