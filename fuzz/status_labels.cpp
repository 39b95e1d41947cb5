// Status labels: the state words of a transport row in any language. A label is never empty when the row
// says anything.

#include "fuzz_support.h"
#include "texts/status_texts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::application();
    if (size < 1)
        return 0;
    static const char *const languages[] = {"PT", "GB", "ES", "FI", "EU", "GA", "BR", "US", "", "zz"};
    const StatusTexts texts(QString::fromLatin1(languages[data[0] % std::size(languages)]));
    const QString text = Fuzz::text(data + 1, size - 1);
    const qsizetype cut = text.indexOf(u'|');
    Row row;
    row.append(QStringLiteral("Estado_Descricao"), cut < 0 ? text : text.left(cut));
    row.append(QStringLiteral("Estado"), cut < 0 ? QString() : text.mid(cut + 1));
    const QString label = texts.label(row);
    if (!row.value(u"Estado_Descricao").isEmpty() || !row.value(u"Estado").isEmpty())
        Fuzz::require(!label.isEmpty() || row.value(u"Estado_Descricao").trimmed().isEmpty(),
                      "a state with words has a label");
    StatusTexts::normalized(text);
    return 0;
}
