#include "transports/transport_filter_index.h"

#include "service/off_thread.h"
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

// Where needle (n characters) first stands in the m characters of text, or -1. Where the processor has
// SSE2, sixteen places (eight in UTF-16) are tried at once by their first and last characters, and only
// places where both match are compared whole.
template<typename Char> qsizetype find(const Char *h, qsizetype m, const Char *p, qsizetype n)
{
    if (n == 0)
        return 0;
    if (n > m)
        return -1;
    qsizetype i = 0;
#if defined(__SSE2__)
    constexpr qsizetype lanes = 16 / sizeof(Char);
    const auto splat = [](Char c) {
        if constexpr (sizeof(Char) == 1)
            return _mm_set1_epi8(char(c));
        else
            return _mm_set1_epi16(short(c));
    };
    const auto same = [](__m128i a, __m128i b) {
        if constexpr (sizeof(Char) == 1)
            return _mm_cmpeq_epi8(a, b);
        else
            return _mm_cmpeq_epi16(a, b);
    };
    constexpr unsigned placeBits = sizeof(Char) == 1 ? 1u : 3u; // the mask's bits of one place
    const __m128i first = splat(p[0]);
    const __m128i last = splat(p[n - 1]);
    for (; i + n + lanes - 1 <= m; i += lanes) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(h + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(h + i + n - 1));
        auto mask = unsigned(_mm_movemask_epi8(_mm_and_si128(same(a, first), same(b, last))));
        while (mask != 0) {
            const int bit = __builtin_ctz(mask);
            const qsizetype at = i + bit / qsizetype(sizeof(Char));
            if (n <= 2 || std::equal(p + 1, p + n - 1, h + at + 1))
                return at;
            mask &= ~(placeBits << bit);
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

// Whether every character of text is below U+0100 in lower case.
bool foldsNarrow(QStringView text)
{
    char16_t any = 0;
    for (const QChar c : text)
        any |= c.unicode();
    if (any < 0x100)
        return true;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return foldedChar(c.unicode()) < 0x100; });
}

// A scan of the rows' text is split in parts of about this many characters, run side by side on the pool's
// threads, once the text holds more than one part.
constexpr qsizetype partCharacters = qsizetype(1) << 19;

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
    // One pass to size the text (each row's values, a blank between two, a NUL at its end) and to tell
    // whether it fits one byte a character, one to fill it: each value once, folded on the way, without
    // copies.
    qsizetype length = 0;
    bool narrow = true;
    for (const Row &row : rows) {
        qsizetype values = 0;
        row.visit([&](const QString &, QStringView value) {
            length += value.size();
            ++values;
            narrow = narrow && foldsNarrow(value);
        });
        length += std::max<qsizetype>(values, 1);
    }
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
    const auto fill = [&](auto *out) {
        using Char = std::remove_pointer_t<decltype(out)>;
        Char *const begin = out;
        for (const Row &row : rows) {
            qint32 day = -1;
            bool first = true;
            row.visit([&](const QString &key, QStringView value) {
                if (!first)
                    *out++ = u' ';
                first = false;
                for (const QChar c : value)
                    *out++ = Char(foldedChar(c.unicode()));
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
    };
    if (narrow) {
        m_narrow.resize(length);
        fill(reinterpret_cast<uchar *>(m_narrow.data()));
    } else {
        m_wide.resize(length);
        fill(reinterpret_cast<char16_t *>(m_wide.data()));
    }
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
    if (query.search.isEmpty()) {
        QList<qsizetype> shown;
        shown.reserve(size());
        for (qsizetype i = 0; i < size(); ++i) {
            if (passes(i))
                shown.append(i);
        }
        shown.squeeze();
        return shown;
    }
    // No row's text holds a NUL; the narrow text holds no character from U+0100 on.
    const QStringView search(query.search);
    if (search.contains(QChar(0)))
        return {};
    if (!m_wide.isEmpty())
        return this->search(reinterpret_cast<const char16_t *>(m_wide.utf16()), search.utf16(), search.size(),
                            within, passes);
    QByteArray needle(search.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < search.size(); ++i) {
        if (search[i].unicode() >= 0x100)
            return {};
        needle[i] = char(search[i].unicode());
    }
    return this->search(reinterpret_cast<const uchar *>(m_narrow.constData()),
                        reinterpret_cast<const uchar *>(needle.constData()), needle.size(), within, passes);
}

template<typename Char, typename Passes>
QList<qsizetype> TransportFilterIndex::search(const Char *text, const Char *needle, qsizetype length,
                                              const QList<qsizetype> *within, const Passes &passes) const
{
    const qsizetype *const ends = m_ends.constData();
    const auto startOf = [&](qsizetype i) { return i == 0 ? 0 : ends[i - 1] + 1; };
    // The rows to look at (all of them, or those within) are split in parts that scan about as many
    // characters each; each part keeps its rows in their order, and the parts are joined in theirs.
    const qsizetype count = within ? within->size() : m_ends.size();
    const qsizetype scanned = within ? textSize() * count / std::max<qsizetype>(size(), 1) : textSize();
    const qsizetype parts = std::clamp<qsizetype>(scanned / partCharacters, 1, std::max<qsizetype>(count, 1));
    QList<QList<qsizetype>> found(parts);
    QList<qsizetype> *const partsFound = found.data(); // each part writes its own
    const auto part = [&](qsizetype k) {
        const qsizetype first = count * k / parts;
        const qsizetype last = count * (k + 1) / parts;
        QList<qsizetype> &out = partsFound[k];
        out.reserve(last - first);
        if (within) {
            for (qsizetype j = first; j < last; ++j) {
                const qsizetype i = within->at(j);
                const qsizetype start = startOf(i);
                if (find(text + start, ends[i] - start, needle, length) >= 0 && passes(i))
                    out.append(i);
            }
            return;
        }
        if (first == last)
            return;
        // One scan over the part's texts; a hit moves on to the next row at once. The search holds no NUL,
        // so a hit lies within one row's text.
        qsizetype from = startOf(first);
        const qsizetype stop = ends[last - 1];
        const qsizetype *row = ends + first;
        const qsizetype *const rowsEnd = ends + last;
        while (from < stop) {
            const qsizetype at = find(text + from, stop - from, needle, length);
            if (at < 0)
                break;
            row = std::upper_bound(row, rowsEnd, from + at);
            const qsizetype i = row - ends;
            if (passes(i))
                out.append(i);
            from = *row + 1;
            ++row;
        }
    };
    if (parts == 1)
        part(0);
    else
        inParts(parts, part);
    if (parts == 1) {
        found.first().squeeze();
        return std::move(found.first());
    }
    qsizetype total = 0;
    for (const QList<qsizetype> &some : std::as_const(found))
        total += some.size();
    QList<qsizetype> shown;
    shown.reserve(total);
    for (const QList<qsizetype> &some : std::as_const(found))
        shown.append(some);
    return shown;
}
