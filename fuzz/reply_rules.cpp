// The reply rules of Mob and SX: a status, a Content-Type and a body, judged by both.

#include "core/failures.h"
#include "fuzz_support.h"
#include "service/http_transport.h"
#include "service/partner_backend.h"
#include "service/soap_client.h"

namespace {

const char *const contentTypes[]
    = {"text/xml; charset=utf-8",      "text/xml",
       "text/xml; charset=iso-8859-1", "text/xml; charset=utf-16",
       "text/xml; charset=\"UTF-8\"",  "application/soap+xml; charset=windows-1252"};
const int statuses[] = {200, 400, 401, 404, 407, 418, 500, 503, 302, 0};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::application();
    if (size < 2)
        return 0;
    HttpReply reply;
    reply.status = statuses[data[0] % std::size(statuses)];
    reply.contentType = contentTypes[data[1] % std::size(contentTypes)];
    reply.body = QByteArray(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
    const QString session = QStringLiteral("3f2a9c1e-0b7d-4e65-9a1c-2d8e4f6b7a90");

    try {
        const ReplyDocument document = CustomerSoap::judge(reply, session);
        Fuzz::require(document && reply.status == 200, "Mob passes only a readable reply with status 200");
        Fuzz::require(CustomerSoap::value(document, u"faultstring").isEmpty(), "Mob passes no fault");
    } catch (const Failure &) {
    }
    try {
        const ReplyDocument document = PartnerBackend::judge(reply);
        Fuzz::require(document && reply.status == 200, "SX passes only a readable reply with status 200");
        const QString error = CustomerSoap::value(document, u"Error");
        Fuzz::require(error.isEmpty() || error == u"0", "SX passes no error");
    } catch (const Failure &) {
    }
    return 0;
}
