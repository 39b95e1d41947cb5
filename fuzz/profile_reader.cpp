// The profile reader: the first byte chooses whether the rest is a whole read reply or the profile
// document that a reply carries as text.

#include "core/failures.h"
#include "fuzz_support.h"
#include "profile/entity_profile_service.h"
#include "service/http_transport.h"
#include "service/soap_client.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::application();
    if (size < 1)
        return 0;
    const QByteArray rest(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    ReplyDocument reply;
    if (data[0] & 1) {
        HttpReply http;
        http.status = 200;
        http.contentType = "text/xml; charset=utf-8";
        http.body = rest;
        reply = CustomerSoap::read(http);
    } else {
        reply = CustomerSoap::parse(QStringLiteral("<r><Name>Empresa</Name><CanEdit>1</CanEdit><Profile>")
                                    + CustomerSoap::escape(QString::fromUtf8(rest))
                                    + QStringLiteral("</Profile></r>"));
    }
    if (!reply)
        return 0;
    try {
        const EntityProfile profile = EntityProfileService::profileFrom(*reply);
        (void)profile;
    } catch (const Failure &) {
    }
    return 0;
}
