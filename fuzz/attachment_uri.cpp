// attachmentUri: any text as the address of an attachment. An accepted one is a PDF on the file server
// over HTTPS, whatever the text looked like.

#include "core/failures.h"
#include "fuzz_support.h"
#include "platform/deployment_settings.h"
#include "transports/client_service.h"

#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::application();
    QUrl url;
    try {
        url = attachmentUri(Fuzz::text(data, size));
    } catch (const FormatFailure &) {
        return 0;
    }
    static const QRegularExpression pdfPath(QStringLiteral("^/File/[0-9a-fA-F-]+_[0-9]+\\.pdf$"));
    Fuzz::require(url.scheme() == u"https", "https");
    Fuzz::require(url.host() == DeploymentSettings::fileServerHost().toLower(), "the file server");
    Fuzz::require(url.userInfo().isEmpty() && !url.hasQuery() && !url.hasFragment(), "nothing else");
    Fuzz::require(pdfPath.match(url.path(QUrl::FullyEncoded)).hasMatch(), "a PDF in /File/");
    Fuzz::require(QUrl(url.toString(QUrl::FullyEncoded)) == url, "the address opens as it was checked");
    return 0;
}
