#include "service/print_links.h"

#include "core/failures.h"

namespace {

// HTML form encoding of one query component: UTF-8, unreserved characters kept, blank as "+", every
// other byte percent-encoded with upper-case digits.
void appendFormComponent(QByteArray &out, const QString &text)
{
    static const char hex[] = "0123456789ABCDEF";
    for (const char c : text.toUtf8()) {
        const uchar b = uchar(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' || b == '.'
            || b == '_' || b == '~') {
            out += char(b);
        } else if (b == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 0x0F];
        }
    }
}

} // namespace

QUrl documentPrintUri(const TextMap &fields)
{
    for (const char16_t *name :
         {u"Relatorio", u"Empresa", u"Documento", u"Tipo_Documento", u"Pais", u"Sessao"}) {
        const QStringView key(name);
        if (fields.value(key).trimmed().isEmpty())
            throw FormatFailure(QStringLiteral("Incomplete print response: ") + key.toString());
    }

    QString server = fields.value(u"Servidor").trimmed();
    if (!server.contains(u"://"))
        server.prepend(u"https://");
    QUrl url(server, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().toLower() != u"https" || url.host().isEmpty()
        || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        throw FormatFailure(QStringLiteral("Invalid HTTPS print server"));

    QByteArray query;
    const std::pair<const char *, const char16_t *> pairs[]
        = {{"s", u"Sessao"}, {"e", u"Empresa"},       {"t", u"Tipo_Documento"}, {"d", u"Documento"},
           {"p", u"Pais"},   {"c", u"Codigo_Lingua"}, {"r", u"Relatorio"}};
    for (const auto &[key, field] : pairs) {
        if (!query.isEmpty())
            query += '&';
        query += key;
        query += '=';
        appendFormComponent(query, fields.value(QStringView(field)));
    }
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}

QString financeLocale(QStringView code)
{
    static const std::pair<const char16_t *, const char16_t *> table[]
        = {{u"NL", u"nl-NL"}, {u"GA", u"ga-IE"}, {u"SV", u"sv-SE"}, {u"DA", u"da-DK"},
           {u"FI", u"fi-FI"}, {u"NB", u"nb-NO"}, {u"GB", u"en-GB"}, {u"US", u"en-US"},
           {u"GL", u"gl-ES"}, {u"CA", u"ca-ES"}, {u"EU", u"eu-ES"}, {u"ES", u"es-ES"},
           {u"FR", u"fr-FR"}, {u"DE", u"de-DE"}, {u"IT", u"it-IT"}, {u"BR", u"pt-BR"}};
    for (const auto &[c, tag] : table) {
        if (code == QStringView(c))
            return QString::fromUtf16(tag);
    }
    return QStringLiteral("pt-PT");
}
