// ApiEndpoint::parse: any text as a typed API address. An accepted address is a usable service address,
// and it survives being stored fully encoded and parsed again.

#include "service/api_endpoint.h"

#include "core/failures.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::application();
    if (size < 1)
        return 0;
    const bool https = data[0] & 1;
    const QString text = Fuzz::text(data + 1, size - 1);
    QUrl url;
    try {
        url = ApiEndpoint::parse(text, https);
    } catch (const FormatFailure &failure) {
        Fuzz::require(failure.message() == u"API", "a refusal is the format failure API");
        return 0;
    }
    Fuzz::require(url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https"), "http or https");
    Fuzz::require(!url.host().isEmpty() && url.userInfo().isEmpty(), "a host and no user");
    Fuzz::require(!url.hasQuery() && !url.hasFragment(), "no query and no fragment");
    Fuzz::require(url.path().toLower().endsWith(u".asmx"), "the path names the service");
    try {
        Fuzz::require(ApiEndpoint::parse(url.toString(QUrl::FullyEncoded), !https) == url,
                      "the stored form parses to the same address");
    } catch (const FormatFailure &) {
        Fuzz::require(false, "the stored form parses again");
    }
    return 0;
}
