#include "transports/transport_filter_index.h"

#include "transports/client_service.h"

#include <QHash>

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The calendar day a date text names as yyyymmdd: "YYYY-MM-DD", alone or followed by a time ("T" or a
// blank); -1 for any other text, which no chosen day equals.
qint32 dayKey(QStringView date)
{
    if (date.size() < 10 || (date.size() > 10 && date.at(10) != u'T' && date.at(10) != u' ')
        || date.at(4) != u'-' || date.at(7) != u'-')
        return -1;
    qint32 key = 0;
    for (const qsizetype i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        const char16_t c = date.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        key = key * 10 + (c - u'0');
    }
    return key;
}

// Where needle first stands in text, or -1. Where the processor has SSE2, eight places are tried at once
// by their first and last characters, and only places where both match are compared whole: a search
// over every row's text stays within a frame for a hundred thousand rows.
qsizetype find(QStringView text, QStringView needle)
{
    const qsizetype n = needle.size();
    const qsizetype m = text.size();
    if (n == 0)
        return 0;
    if (n > m)
        return -1;
    const char16_t *const h = text.utf16();
    const char16_t *const p = needle.utf16();
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi16(short(p[0]));
    const __m128i last = _mm_set1_epi16(short(p[n - 1]));
    for (; i + n + 7 <= m; i += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(h + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(h + i + n - 1));
        auto mask
            = unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(a, first), _mm_cmpeq_epi16(b, last))));
        while (mask != 0) {
            const int bit = __builtin_ctz(mask); // two bits for each character
            const qsizetype at = i + bit / 2;
            if (n <= 2 || std::equal(p + 1, p + n - 1, h + at + 1))
                return at;
            mask &= ~(3u << bit);
        }
    }
#endif
    for (; i + n <= m; ++i) {
        if (h[i] == p[0] && std::equal(p + 1, p + n, h + i + 1))
            return i;
    }
    return -1;
}

// The lower-case form of one character as rows are searched: one character for one.
inline char16_t foldedChar(char16_t u)
{
    if (u < 0x80)
        return u >= 'A' && u <= 'Z' ? char16_t(u + 32) : u;
    return QChar(u).toLower().unicode();
}

// Appends text in lower case as QString::toLower() makes it, ASCII without a copy of its own.
void appendLower(QString &out, QStringView text)
{
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii) {
        out.append(text.toString().toLower());
        return;
    }
    const qsizetype at = out.size();
    out.resize(at + text.size());
    char16_t *const to = reinterpret_cast<char16_t *>(out.data()) + at;
    for (qsizetype i = 0; i < text.size(); ++i)
        to[i] = foldedChar(text[i].unicode());
}

} // namespace

QStringView TransportFilterIndex::guideAt(qsizetype row) const
{
    const qsizetype begin = row == 0 ? 0 : m_guideEnds.at(row - 1);
    return QStringView(m_guides).sliced(begin, m_guideEnds.at(row) - begin);
}

QString TransportFilterIndex::folded(QString text)
{
    for (QChar &c : text)
        c = QChar(foldedChar(c.unicode()));
    return text;
}

void TransportFilterIndex::build(const Rows &rows, const std::function<QString(const Row &)> &statusOf)
{
    *this = {};
    // One pass to size the text, one to fill it: each value once, folded on the way, without copies.
    qsizetype length = 0;
    for (const Row &row : rows)
        row.visit([&](const QString &, QStringView value) { length += value.size() + 1; });
    m_text.resize(length);
    char16_t *out = reinterpret_cast<char16_t *>(m_text.data());
    char16_t *const begin = out;
    m_ends.reserve(rows.size());
    m_agenda.reserve(rows.size());
    m_guideEnds.reserve(rows.size());
    m_status.reserve(rows.size());
    m_statusNumber.reserve(rows.size());
    QHash<QString, qint32> numbers;
    m_day.reserve(rows.size());
    // Fields of rows read from a reply are found by their keys' numbers.
    static const QString originDate = QStringLiteral("Data_Origem");
    static const TextKey agenda(QStringLiteral("Agenda"));
    static const TextKey guide(QStringLiteral("Guia_Transporte"));
    static const TextKey state(QStringLiteral("Estado"));
    for (const Row &row : rows) {
        qint32 day = -1;
        bool first = true;
        row.visit([&](const QString &key, QStringView value) {
            if (!first)
                *out++ = u' ';
            first = false;
            for (const QChar c : value)
                *out++ = foldedChar(c.unicode());
            if (key == originDate)
                day = dayKey(value);
        });
        m_ends.append(out - begin);
        *out++ = 0;
        m_agenda.append(row.value(agenda));
        appendLower(m_guides, row.view(guide));
        m_guideEnds.append(m_guides.size());
        m_status.append(statusOf ? statusOf(row) : row.value(state));
        // Each row's status also as the number of its code, which a filter compares in one step.
        const QString &code = m_status.constLast();
        auto known = numbers.constFind(code);
        if (known == numbers.cend()) {
            known = numbers.insert(code, qint32(m_codes.size()));
            m_codes.append(code);
        }
        m_statusNumber.append(*known);
        m_day.append(day);
    }
    Q_ASSERT(out - begin == length);
}

QStringList TransportFilterIndex::days() const
{
    QList<qint32> keys;
    for (const qint32 day : m_day) {
        if (day >= 0)
            keys.append(day);
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    QStringList out;
    out.reserve(keys.size());
    for (const qint32 day : std::as_const(keys)) {
        out.append(QStringLiteral("%1-%2-%3")
                       .arg(day / 10000, 4, 10, QLatin1Char('0'))
                       .arg(day / 100 % 100, 2, 10, QLatin1Char('0'))
                       .arg(day % 100, 2, 10, QLatin1Char('0')));
    }
    return out;
}

QList<qsizetype> TransportFilterIndex::filter(const Query &query, const QList<qsizetype> *within) const
{
    const auto identifiers = TransportIdentifierQuery::of(query.document, query.number);
    const qint32 day = query.day.isEmpty() ? -1 : dayKey(query.day);
    // A status no row has lets none through (-1 is no row's number).
    const qint32 status = query.status.isEmpty() ? -1 : qint32(m_codes.indexOf(query.status));
    const auto passes = [&](qsizetype i) {
        return (identifiers.isEmpty() || identifiers.matches(m_agenda.at(i), guideAt(i)))
            && (query.status.isEmpty() || m_statusNumber.at(i) == status)
            && (query.day.isEmpty() || (day >= 0 && m_day.at(i) == day));
    };
    QList<qsizetype> shown;
    if (query.search.isEmpty()) {
        for (qsizetype i = 0; i < size(); ++i) {
            if (passes(i))
                shown.append(i);
        }
        return shown;
    }
    const QStringView search(query.search);
    const QStringView all(m_text);
    if (within) {
        // Only the rows that passed a narrower query can pass this one.
        for (const qsizetype i : *within) {
            const qsizetype start = i == 0 ? 0 : m_ends.at(i - 1) + 1;
            if (find(all.mid(start, m_ends.at(i) - start), search) >= 0 && passes(i))
                shown.append(i);
        }
        return shown;
    }
    // One scan over all rows' texts; a hit moves on to the next row at once.
    const qsizetype length = query.search.size();
    qsizetype from = 0;
    auto row = m_ends.cbegin();
    const auto next = [&](qsizetype from) {
        const qsizetype at = find(all.mid(from), search);
        return at < 0 ? at : from + at;
    };
    for (qsizetype hit; from <= all.size() && (hit = next(from)) >= 0;) {
        row = std::upper_bound(row, m_ends.cend(), hit);
        if (row == m_ends.cend())
            break;
        if (hit + length <= *row) {
            const qsizetype i = row - m_ends.cbegin();
            if (passes(i))
                shown.append(i);
            from = *row + 1;
            ++row;
        } else {
            from = hit + 1; // a query holding a NUL reached into the next row
        }
    }
    return shown;
}
