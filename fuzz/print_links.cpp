// Print links: the pieces of a print reply (separated by NUL characters in the input) and the language
// code. An accepted link is an HTTPS address on the report server with the seven query keys in order.

#include "service/print_links.h"

#include "core/failures.h"
#include "fuzz_support.h"

#include <QUrlQuery>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::application();
    const QList<QByteArray> pieces
        = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)).split('\0');
    const char16_t *const keys[] = {u"Servidor",       u"Relatorio", u"Empresa", u"Documento",
                                    u"Tipo_Documento", u"Pais",      u"Sessao",  u"Codigo_Lingua"};
    TextMap fields;
    for (qsizetype i = 0; i < qsizetype(std::size(keys)); ++i)
        fields.append(QString::fromUtf16(keys[i]),
                      i < pieces.size() ? QString::fromUtf8(pieces[i]) : QString());

    const QString locale = financeLocale(fields.value(u"Pais"));
    Fuzz::require(locale.size() == 5 && locale[2] == u'-', "a locale tag");
    QUrl url;
    try {
        url = documentPrintUri(fields);
    } catch (const FormatFailure &) {
        return 0;
    }
    Fuzz::require(url.isValid() && url.scheme() == u"https" && !url.host().isEmpty(), "an HTTPS address");
    Fuzz::require(url.userInfo().isEmpty() && !url.hasFragment(), "no user and no fragment");
    const QList<std::pair<QString, QString>> items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    QStringList names;
    for (const auto &[name, value] : items)
        names << name;
    Fuzz::require(names == QStringList({"s", "e", "t", "d", "p", "c", "r"}), "the seven keys in order");
    return 0;
}
