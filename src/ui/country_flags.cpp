#include "ui/country_flags.h"

#include <QFile>

QString CountryFlags::shownCode(const QString &code)
{
    return code.trimmed();
}

QString CountryFlags::flagSource(const QString &code)
{
    const QString c = code.trimmed();
    if (c.size() != 2)
        return {};
    for (const QChar ch : c) {
        if (!((ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z')))
            return {};
    }
    const QString path = QStringLiteral(":/assets/flags/") + c.toLower() + QStringLiteral(".png");
    return QFile::exists(path) ? QStringLiteral("qrc") + path : QString();
}
