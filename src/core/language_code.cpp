#include "core/language_code.h"

QString languageCode(QStringView text)
{
    QString t = text.toString().replace(u'_', u'-').toUpper();
    if (t.startsWith(u"EN"))
        return t.contains(u"US") ? QStringLiteral("US") : QStringLiteral("GB");
    if (t == u"ES-CA" || t.startsWith(u"CA"))
        return QStringLiteral("CA");
    if (t == u"ES-GL" || t == u"ES-GA" || t.startsWith(u"GL"))
        return QStringLiteral("GL");
    if (t == u"EK" || t == u"ES-EK" || t.startsWith(u"EU"))
        return QStringLiteral("EU");
    if (t.isEmpty())
        return QStringLiteral("PT");
    const qsizetype dash = t.indexOf(u'-');
    return dash < 0 ? t : t.left(dash);
}
