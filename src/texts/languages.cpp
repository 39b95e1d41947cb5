#include "texts/languages.h"

#include <QRegularExpression>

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

QString shownNumber(const QString &stored, const QLocale &locale)
{
    static const QRegularExpression plain(QStringLiteral("^(-?)([0-9]{1,15})(?:[.,]([0-9]+))?$"));
    const QRegularExpressionMatch match = plain.match(stored.trimmed());
    if (!match.hasMatch())
        return stored;
    QString out = match.capturedView(1).isEmpty() ? QString() : locale.negativeSign();
    out += locale.toString(match.capturedView(2).toLongLong());
    if (match.hasCaptured(3))
        out += locale.decimalPoint() + match.captured(3);
    return out;
}

} // namespace Languages
