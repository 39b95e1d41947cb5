#include "texts/languages.h"

namespace Languages {

const Language *find(QStringView code)
{
    for (const auto &l : all) {
        if (code == QStringView(l.code))
            return &l;
    }
    return nullptr;
}

QStringList codes()
{
    QStringList out;
    out.reserve(qsizetype(all.size()));
    for (const auto &l : all)
        out.append(QString::fromUtf16(l.code));
    return out;
}

QLocale locale(QStringView code)
{
    if (const auto *l = find(code))
        return l->locale();
    if (code == u"US")
        return QLocale(QLocale::English, QLocale::UnitedStates);
    if (code == u"BR")
        return QLocale(QLocale::Portuguese, QLocale::Brazil);
    return QLocale(QLocale::Portuguese, QLocale::Portugal);
}

QString tag(const QLocale &locale)
{
    return locale.name().replace(u'_', u'-');
}

} // namespace Languages
