#include "help/app_footer.h"

#include "core/language_code.h"
#include "platform/app_version.h"
#include "platform/deployment_settings.h"
#include "platform/url_launcher.h"
#include "texts/footer_texts.h"

#include <QUrl>

AppFooter::AppFooter(QObject *parent)
    : QObject(parent)
{
    // The version information is read once, when the footer is made.
    const QString label = DeploymentSettings::makerWebLabel();
    const AppVersion &info = AppVersion::instance();
    const QString version = info.version();
    const QString build = info.buildNumber();
    m_versionLine = version.isEmpty()
        ? label
        : label + QStringLiteral(" · v") + version + QStringLiteral(" (") + build + QStringLiteral(")");
}

void AppFooter::setLanguage(const QString &language)
{
    if (m_language == language)
        return;
    m_language = language;
    emit languageChanged();
}

QString AppFooter::code() const
{
    return languageCode(m_language);
}

QString AppFooter::privacyText() const
{
    return FooterTexts(code()).privacy();
}

QString AppFooter::contactText() const
{
    return QStringLiteral("· ") + contactAddress();
}

QString AppFooter::contactAddress() const
{
    return DeploymentSettings::contactAddress();
}

QUrl AppFooter::privacyPage() const
{
    return QUrl(FooterTexts(code()).privacyPage(DeploymentSettings::privacyPageBase()));
}

void AppFooter::openPrivacy() const
{
    const QUrl page = privacyPage();
    if (page.isValid() && page.scheme() == u"https")
        UrlLauncher::instance().open(page);
}

void AppFooter::openContact() const
{
    const QString address = DeploymentSettings::contactAddress();
    if (!address.isEmpty())
        UrlLauncher::instance().open(QUrl(QStringLiteral("mailto:") + address));
}
