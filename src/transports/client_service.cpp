#include "transports/client_service.h"

#include "core/failures.h"
#include "core/readers.h"
#include "platform/deployment_settings.h"

#include <QRegularExpression>

bool isDraft(const Row &request)
{
    if (flag(request.value(u"Marcado")) || flag(request.value(u"Validado"))
        || flag(request.value(u"Rejeitado")))
        return false;
    return integerReading(request.value(u"Agenda")) == 0;
}

QString requestStatus(const Row &request)
{
    if (flag(request.value(u"Rejeitado")))
        return QStringLiteral("rejected");
    if (flag(request.value(u"Validado")))
        return QStringLiteral("registered");
    if (integerReading(request.value(u"Agenda")) >= 1)
        return QStringLiteral("registered");
    if (isDraft(request))
        return QStringLiteral("draft");
    return QStringLiteral("required");
}

TransportIdentifierQuery TransportIdentifierQuery::of(QStringView documentQuery, QStringView numberQuery)
{
    QStringView number = numberQuery.trimmed();
    if (number.startsWith(u'#')) {
        number = number.mid(1);
        while (!number.isEmpty() && number.front().isSpace())
            number = number.mid(1);
    }
    return {number.toString(), documentQuery.trimmed().toString().toLower()};
}

bool TransportIdentifierQuery::matches(QStringView agenda, QStringView lowerGuide) const
{
    if (!number.isEmpty() && !agenda.contains(number))
        return false;
    return document.isEmpty() || lowerGuide.contains(document);
}

bool matchesTransportIdentifiers(const Row &row, QStringView documentQuery, QStringView numberQuery)
{
    const auto query = TransportIdentifierQuery::of(documentQuery, numberQuery);
    return query.isEmpty() || query.matches(row.value(u"Agenda"), row.value(u"Guia_Transporte").toLower());
}

QUrl attachmentUri(const QString &text)
{
    const QUrl parsed(text, QUrl::StrictMode);
    // The empty text is a valid (relative) reference, refused below; Qt calls it invalid.
    if (!parsed.isValid() && !text.isEmpty())
        throw FormatFailure(parsed.errorString());
    // Normalising also folds "//" into "/", so a path with an empty segment ("//File/...", "/.//File/...")
    // would pass as another path than the one given: no real attachment address has one.
    if (parsed.path(QUrl::FullyEncoded).contains(u"//"))
        throw FormatFailure(QStringLiteral("Invalid freight attachment"));
    const QUrl url = parsed.adjusted(QUrl::NormalizePathSegments);

    static const QRegularExpression pdfPath(QStringLiteral("^/File/[0-9a-fA-F-]+_[0-9]+\\.pdf$"));
    const bool accepted = url.scheme() == u"https" && !url.host().isEmpty()
        && url.host() == DeploymentSettings::fileServerHost().toLower() && url.userInfo().isEmpty()
        && !url.hasQuery() && !url.hasFragment() && pdfPath.match(url.path(QUrl::FullyEncoded)).hasMatch();
    if (!accepted)
        throw FormatFailure(QStringLiteral("Invalid freight attachment"));
    return url;
}
