#include "finance/current_account_rows.h"

#include "finance/app_formats.h"
#include "transports/client_service.h"

#include <cstdint>
#include <string>

namespace {

// Reads the digits of an already validated text into a value of ten-thousandths. Values that fit 18
// digits take the machine-integer path; longer ones go through GMP's own parser.
mpz_class fromDigits(const std::string &digits, bool negative)
{
    mpz_class value;
    if (digits.size() <= 18) {
        std::int64_t n = 0;
        for (char c : digits)
            n = n * 10 + (c - '0');
        value = static_cast<long>(n);
    } else {
        value.set_str(digits, 10);
    }
    if (negative)
        value = -value;
    return value;
}

inline bool asciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

mpz_class financialMoney(QStringView text)
{
    // Every white-space character goes, wherever it stands; a comma makes points thousands separators.
    std::u16string t;
    t.reserve(text.size());
    bool comma = false;
    for (QChar c : text) {
        if (c.isSpace())
            continue;
        if (c == u',')
            comma = true;
        t.push_back(c.unicode());
    }
    if (t.empty())
        return 0;
    if (comma) {
        std::u16string u;
        u.reserve(t.size());
        for (char16_t c : t) {
            if (c == u'.')
                continue;
            u.push_back(c == u',' ? u'.' : c);
        }
        t.swap(u);
    }

    // ^[+-]?\d+(\.\d{1,4})?$ with ASCII digits.
    std::size_t i = 0;
    bool negative = false;
    if (t[0] == u'+' || t[0] == u'-') {
        negative = t[0] == u'-';
        i = 1;
    }
    std::string digits;
    digits.reserve(t.size() + 4);
    const std::size_t integerStart = i;
    while (i < t.size() && asciiDigit(t[i]))
        digits.push_back(char(t[i++]));
    if (i == integerStart)
        throw MoneyFormatFailure(text.toString());
    std::size_t decimals = 0;
    if (i < t.size()) {
        if (t[i] != u'.')
            throw MoneyFormatFailure(text.toString());
        ++i;
        while (i < t.size() && asciiDigit(t[i])) {
            digits.push_back(char(t[i++]));
            ++decimals;
        }
        if (decimals == 0 || decimals > 4 || i != t.size())
            throw MoneyFormatFailure(text.toString());
    }
    digits.append(4 - decimals, '0');
    return fromDigits(digits, negative);
}

QString runningBalanceText(const mpz_class &value)
{
    std::string digits;
    const bool negative = sgn(value) < 0;
    if (value.fits_slong_p()) {
        long n = value.get_si();
        unsigned long magnitude
            = negative ? 0UL - static_cast<unsigned long>(n) : static_cast<unsigned long>(n);
        digits = std::to_string(magnitude);
    } else {
        digits = mpz_class(abs(value)).get_str(10);
    }
    if (digits.size() < 5)
        digits.insert(0, 5 - digits.size(), '0');
    digits.insert(digits.size() - 4, 1, '.');
    if (negative)
        digits.insert(0, 1, '-');
    return QString::fromLatin1(digits.data(), qsizetype(digits.size()));
}

Rows currentAccountRows(const Rows &rows)
{
    Rows result;
    result.reserve(rows.size());
    mpz_class total = 0;
    for (const Row &row : rows) {
        total += financialMoney(row.value(u"Valor_Debito"));
        total -= financialMoney(row.value(u"Valor_Credito"));
        Row copy = row;
        copy.insert(QStringLiteral("Subtotal"), runningBalanceText(total));
        result.append(std::move(copy));
    }
    return result;
}

Rows debtRunningRows(const Rows &rows)
{
    Rows result;
    result.reserve(rows.size());
    mpz_class total = 0;
    for (const Row &row : rows) {
        const QString system = row.value(u"Sistema");
        const bool closingLine = (system == u"1" || system == u"true") && [&row] {
            const auto document = parseInteger(row.value(u"Documento"));
            return document && *document == 0;
        }();
        if (!closingLine)
            total += financialMoney(row.value(u"Valor_Divida"));
        Row copy = row;
        copy.insert(QStringLiteral("Subtotal"), runningBalanceText(total));
        result.append(std::move(copy));
    }
    return result;
}

QString financialAmount(QStringView text, const QString &language)
{
    const mpz_class money = financialMoney(text);
    const mpz_class cents = (mpz_class(abs(money)) + 50) / 100;
    if (cents == 0)
        return {};
    return AppFormats(language).cents(cents, sgn(money) < 0);
}
