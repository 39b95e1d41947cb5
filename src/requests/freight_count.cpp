#include "requests/freight_count.h"

#include "core/readers.h"
#include "texts/request_texts.h"

namespace FreightCount {

QString inputFormatter(const QString &oldText, const QString &newText)
{
    if (newText.isEmpty())
        return newText;
    if (newText.size() > 2)
        return oldText;
    for (QChar c : newText) {
        if (c < u'0' || c > u'9')
            return oldText;
    }
    return newText;
}

QString validate(const QString &text, const RequestTexts &texts)
{
    const auto count = parseInteger(text.trimmed());
    if (!count)
        return texts.text(u"integer");
    if (*count < 1)
        return texts.text(u"positive");
    if (*count >= 100)
        return texts.text(u"freights") + QStringLiteral(": 1–99");
    return {};
}

} // namespace FreightCount
