#include "core/readers.h"

bool flag(QStringView text)
{
    const QString t = text.trimmed().toString().toLower();
    return t == u"1" || t == u"true";
}

std::optional<mpz_class> parseInteger(QStringView text)
{
    QStringView t = text.trimmed();
    bool negative = false;
    if (!t.isEmpty() && (t.front() == u'+' || t.front() == u'-')) {
        negative = t.front() == u'-';
        t = t.mid(1);
    }
    if (t.isEmpty())
        return std::nullopt;
    std::string digits;
    digits.reserve(t.size());
    for (QChar c : t) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        digits.push_back(char(c.unicode()));
    }
    mpz_class value(digits, 10);
    if (negative)
        value = -value;
    return value;
}

mpz_class integerReading(QStringView text)
{
    return parseInteger(text).value_or(mpz_class(0));
}

QString isoDate(QDate day)
{
    const int year = day.year();
    QString text = year < 0 ? QStringLiteral("-") : QString();
    text += QStringLiteral("%1-%2-%3")
                .arg(qAbs(year), 4, 10, QLatin1Char('0'))
                .arg(day.month(), 2, 10, QLatin1Char('0'))
                .arg(day.day(), 2, 10, QLatin1Char('0'));
    return text;
}

QString isoDate(const QDateTime &moment)
{
    return isoDate(moment.date());
}
