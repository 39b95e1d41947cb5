#include "finance/current_account_rows.h"

#include "core/readers.h"
#include "finance/app_formats.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>

namespace {

// Reads the digits of an already validated text into a value of ten-thousandths through GMP's parser.
mpz_class fromDigits(const std::string &digits, bool negative)
{
    mpz_class value;
    value.set_str(digits, 10);
    if (negative)
        value = -value;
    return value;
}

inline bool asciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// The exact reader, for values that do not fit a machine integer.
mpz_class longMoney(QStringView text)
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

// Reads a money text in one pass, by the same rules as longMoney, into ten-thousandths. False when the
// value needs more than 18 digits (longMoney reads it then); a malformed text throws MoneyFormatFailure.
bool shortMoney(QStringView text, qint64 &out)
{
    std::uint64_t value = 0;
    int digits = 0; // digits read, separators and blanks left out
    int commas = 0;
    int points = 0;
    int digitsAtComma = 0;
    int digitsAtPoint = 0;
    bool negative = false;
    bool sign = false;
    bool pointBeforeSign = false;
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (asciiDigit(c)) {
            if (++digits > 18)
                return false;
            value = value * 10 + (c - u'0');
        } else if (c == u',') {
            if (++commas > 1)
                throw MoneyFormatFailure(text.toString());
            digitsAtComma = digits;
        } else if (c == u'.') {
            if (++points == 1)
                digitsAtPoint = digits;
        } else if (c == u'+' || c == u'-') {
            // Only in front; points before it pass only when a comma makes them thousands separators.
            if (sign || digits > 0 || commas > 0)
                throw MoneyFormatFailure(text.toString());
            sign = true;
            negative = c == u'-';
            pointBeforeSign = points > 0;
        } else if (!qc.isSpace()) {
            throw MoneyFormatFailure(text.toString());
        }
    }
    int decimals = 0;
    if (commas == 1) {
        decimals = digits - digitsAtComma;
        if (digitsAtComma == 0 || decimals < 1 || decimals > 4)
            throw MoneyFormatFailure(text.toString());
    } else if (digits == 0 && points == 0 && !sign) {
        out = 0; // empty or blank
        return true;
    } else {
        decimals = points == 1 ? digits - digitsAtPoint : 0;
        if (pointBeforeSign || points > 1 || digits == 0
            || (points == 1 && (digitsAtPoint == 0 || decimals < 1 || decimals > 4)))
            throw MoneyFormatFailure(text.toString());
    }
    if (digits + 4 - decimals > 18)
        return false;
    for (int i = decimals; i < 4; ++i)
        value *= 10;
    out = negative ? -qint64(value) : qint64(value);
    return true;
}

// Writes value with exactly four decimals backwards, ending at end; gives where the text begins. Needs 21
// units before end.
char16_t *writeBalance(qint64 value, char16_t *end)
{
    // At least five digits, the point before the last four.
    char16_t *p = end;
    std::uint64_t magnitude = value < 0 ? 0 - std::uint64_t(value) : std::uint64_t(value);
    for (int written = 0; magnitude > 0 || written < 5; ++written) {
        if (written == 4)
            *--p = u'.';
        *--p = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    }
    if (value < 0)
        *--p = u'-';
    return p;
}

// The running-balance texts of one list, written side by side into shared buffers of Qt's array data, so
// that a line costs no allocation of its own: each text is a QString holding a reference to its buffer,
// which Qt frees with its last text and copies a text out of before changing it, as for any QString. Each
// text is followed by a NUL like any QString's data. A buffer's reference count is raised once, by the
// most texts it can hold, and lowered by the unused part when the next buffer begins.
class BalanceTexts
{
public:
    BalanceTexts() = default;
    BalanceTexts(const BalanceTexts &) = delete;
    BalanceTexts &operator=(const BalanceTexts &) = delete;
    ~BalanceTexts() { finishChunk(); }

    QString text(const char16_t *units, qsizetype size)
    {
        if (size + 1 > largest)
            return QString(reinterpret_cast<const QChar *>(units), size);
        if (!m_chunk.d_ptr() || m_used + size + 1 > m_capacity)
            newChunk();
        char16_t *const at = m_chunk.data() + m_used;
        std::copy(units, units + size, at);
        at[size] = u'\0';
        m_used += size + 1;
        ++m_given;
        return QString(QString::DataPointer(m_chunk.d_ptr(), at, size));
    }

private:
    static constexpr qsizetype chunkSize = 64 * 1024;
    static constexpr qsizetype largest = 256; // longer texts (only very large amounts) get their own
    static constexpr qsizetype shortest = 7; // "0.0000" and its NUL

    void newChunk()
    {
        finishChunk();
        m_chunk = QString::DataPointer(QTypedArrayData<char16_t>::allocate(chunkSize));
        if (!m_chunk.d_ptr())
            qBadAlloc();
        m_capacity = m_chunk.d_ptr()->constAllocatedCapacity();
        m_used = 0;
        m_given = 0;
        m_reserved = m_capacity / shortest + 1;
        m_chunk.d_ptr()->ref_.fetchAndAddRelaxed(int(m_reserved));
    }

    void finishChunk()
    {
        if (m_chunk.d_ptr())
            m_chunk.d_ptr()->ref_.fetchAndAddOrdered(-int(m_reserved - m_given));
        m_chunk = {};
    }

    QString::DataPointer m_chunk; // holds one reference to the current buffer
    qsizetype m_used = 0;
    qsizetype m_capacity = 0;
    qsizetype m_given = 0; // texts made from the current buffer
    qsizetype m_reserved = 0; // references added for them in advance
};

// A running total that stays a machine integer as long as it fits, and becomes an exact big integer, for
// good, at the first amount or sum that does not.
class Total
{
public:
    void add(QStringView text, bool subtract)
    {
        qint64 v = 0;
        if (!shortMoney(text, v)) {
            addBig(longMoney(text), subtract);
            return;
        }
        qint64 r = 0;
        if (!m_big
            && !(subtract ? __builtin_sub_overflow(m_small, v, &r)
                          : __builtin_add_overflow(m_small, v, &r))) {
            m_small = r;
            return;
        }
        addBig(mpz_class(static_cast<long>(v)), subtract);
    }

    QString text(BalanceTexts &texts) const
    {
        if (!m_big) {
            char16_t buffer[24];
            char16_t *const end = buffer + std::size(buffer);
            const char16_t *const begin = writeBalance(m_small, end);
            return texts.text(begin, end - begin);
        }
        const QString big = runningBalanceText(*m_big);
        return texts.text(reinterpret_cast<const char16_t *>(big.constData()), big.size());
    }

private:
    void addBig(const mpz_class &value, bool subtract)
    {
        if (!m_big)
            m_big = mpz_class(static_cast<long>(m_small));
        if (subtract)
            *m_big -= value;
        else
            *m_big += value;
    }

    qint64 m_small = 0;
    std::optional<mpz_class> m_big;
};

const TextKey &subtotalKey()
{
    static const TextKey key(QStringLiteral("Subtotal"));
    return key;
}

} // namespace

mpz_class financialMoney(QStringView text)
{
    qint64 value = 0;
    if (shortMoney(text, value))
        return mpz_class(static_cast<long>(value));
    return longMoney(text);
}

QString runningBalanceText(qint64 value)
{
    char16_t buffer[24];
    char16_t *const end = buffer + std::size(buffer);
    const char16_t *const begin = writeBalance(value, end);
    return QString(reinterpret_cast<const QChar *>(begin), end - begin);
}

QString runningBalanceText(const mpz_class &value)
{
    if (value.fits_slong_p())
        return runningBalanceText(qint64(value.get_si()));
    std::string digits = mpz_class(abs(value)).get_str(10);
    digits.insert(digits.size() - 4, 1, '.');
    if (sgn(value) < 0)
        digits.insert(0, 1, '-');
    return QString::fromLatin1(digits.data(), qsizetype(digits.size()));
}

bool systemLine(const Row &row)
{
    static const TextKey key(QStringLiteral("Sistema"));
    const QStringView system = row.view(key);
    return system == u"1" || system == u"true";
}

Rows currentAccountRows(const Rows &rows)
{
    // Each money text is read once, where it stands, straight into the total; the fields are found by
    // their keys' numbers.
    static const TextKey debit(QStringLiteral("Valor_Debito"));
    static const TextKey credit(QStringLiteral("Valor_Credito"));
    Rows result;
    result.reserve(rows.size());
    BalanceTexts texts;
    Total total;
    for (const Row &row : rows) {
        total.add(row.view(debit), false);
        total.add(row.view(credit), true);
        result.append(row.with(subtotalKey(), total.text(texts)));
    }
    return result;
}

Rows debtRunningRows(const Rows &rows)
{
    static const TextKey owed(QStringLiteral("Valor_Divida"));
    static const TextKey document(QStringLiteral("Documento"));
    Rows result;
    result.reserve(rows.size());
    BalanceTexts texts;
    Total total;
    for (const Row &row : rows) {
        const bool closingLine = systemLine(row) && [&row] {
            const auto number = parseInteger(row.view(document));
            return number && *number == 0;
        }();
        if (!closingLine)
            total.add(row.view(owed), false);
        result.append(row.with(subtotalKey(), total.text(texts)));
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
