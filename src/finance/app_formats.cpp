#include "finance/app_formats.h"

#include "texts/request_texts.h"

#include <string>

AppFormats::AppFormats(QString language)
    : m_language(std::move(language))
    , m_decimal(RequestTexts(m_language).locale())
{
    m_localeName = m_decimal.name();
}

QString AppFormats::cents(const mpz_class &cents, bool negative) const
{
    const mpz_class whole = cents / 100;
    const unsigned long fraction = mpz_class(cents % 100).get_ui();
    const std::string digits = whole.get_str(10);
    const QString group = m_decimal.groupSeparator();

    QString text;
    text.reserve(qsizetype(digits.size() * 2 + 8));
    if (negative)
        text += m_decimal.negativeSign();
    // A separator wherever a positive multiple of three digits follows, up to the end.
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            text += group;
        text += QLatin1Char(digits[i]);
    }
    text += m_decimal.decimalPoint();
    text += QLatin1Char(char('0' + fraction / 10));
    text += QLatin1Char(char('0' + fraction % 10));
    return text;
}
