#include "core/readers.h"

#include <utility>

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

QDate serviceDay(QStringView text)
{
    text = text.trimmed();
    if (text.size() < 10 || (text.size() > 10 && text.at(10) != u'T' && text.at(10) != u' '))
        return {};
    if (text.at(4) != u'-' || text.at(7) != u'-')
        return {};
    int parts[3] = {0, 0, 0};
    static constexpr std::pair<qsizetype, qsizetype> spans[] = {{0, 4}, {5, 2}, {8, 2}};
    for (int i = 0; i < 3; ++i) {
        for (qsizetype at = spans[i].first; at < spans[i].first + spans[i].second; ++at) {
            const char16_t c = text.at(at).unicode();
            if (c < u'0' || c > u'9')
                return {};
            parts[i] = parts[i] * 10 + (c - u'0');
        }
    }
    return QDate(parts[0], parts[1], parts[2]);
}

QString plainNumber(QStringView text)
{
    text = text.trimmed();
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    QString out;
    out.reserve(text.size() + 1);
    bool point = false;
    bool digits = false; // since the start or the point
    bool nonZero = false;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            digits = true;
            nonZero = nonZero || c != u'0';
            out.append(c);
        } else if ((c == u'.' || c == u',') && !point && digits) {
            point = true;
            digits = false;
            out.append(u'.');
        } else {
            return {};
        }
    }
    if (!digits)
        return {};
    // No sign before a zero: -0 is 0.
    if (negative && nonZero)
        out.prepend(u'-');
    return out;
}
