#include "service/api_endpoint.h"

#include "core/failures.h"
#include "platform/deployment_settings.h"

namespace {

[[noreturn]] void invalid()
{
    throw FormatFailure(QStringLiteral("API"));
}

bool testModeFlag = false;

} // namespace

QUrl ApiEndpoint::parse(const QString &typed, bool https)
{
    QString text = typed.trimmed();
    if (text.isEmpty())
        invalid();
    if (!text.contains(u"://"))
        text.prepend(https ? u"https://" : u"http://");

    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        invalid();
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        invalid();
    if (url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        invalid();

    QString path = url.path(QUrl::FullyEncoded);
    const auto segments = QStringView(path).split(u'/');
    for (const auto &segment : segments) {
        if (segment == u"..")
            invalid();
    }
    while (path.endsWith(u'/'))
        path.chop(1);
    if (!path.toLower().endsWith(u".asmx"))
        path += u"/service.asmx";

    QUrl result = url;
    // "https://@host" carries an empty user information: no user, so the address is written without it.
    result.setUserInfo(QString());
    result.setPath(path, QUrl::TolerantMode);
    return result;
}

ApiEndpoint::ApiEndpoint()
    : m_current(DeploymentSettings::productionAddress())
{
}

ApiEndpoint &ApiEndpoint::instance()
{
    static ApiEndpoint endpoint;
    return endpoint;
}

void ApiEndpoint::setCurrent(const QUrl &uri)
{
    ApiEndpoint &self = instance();
    if (self.m_current == uri)
        return;
    self.m_current = uri;
    emit self.currentChanged(uri);
}

QUrl ApiEndpoint::testAddress()
{
    return QUrl(DeploymentSettings::testAddress());
}

namespace TestMode {
bool isSet()
{
    return testModeFlag;
}
void set(bool on)
{
    testModeFlag = on;
}
} // namespace TestMode
