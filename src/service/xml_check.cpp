#include "service/xml_check_p.h"
#include "service/xml_reading_p.h"

#include <algorithm>
#include <bit>
#include <cstring>
#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <string_view>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace XmlCheck {

namespace {

// What the byte pass leaves for the tree pass to settle.
struct Findings
{
    bool nonAscii = false; // a byte above 0x7F: names may need a check against the name characters of XML
    // A byte above 0x7F inside a tag without attributes: every name needs that check. (The names of a tag
    // with attributes are checked with its attributes.)
    bool nonAsciiInTag = false;
    qsizetype sectionEnds = 0; // "]]>" outside comments, CDATA sections and processing instructions,
                               // allowed only inside attribute values
    qsizetype lastQuote = -1; // where the last quotation mark is: no attribute value lies beyond it
};

// What the tree pass reads of the bytes as they came when the reader parses them in place, and so writes
// over them: where the byte pass met quotation marks, references standing for "<" or for a blank, "]]>",
// and "<!" or "<?" (each list in the order of the bytes). Bytes with marks more often than one in
// sixteen are parsed from a copy instead, so that the lists never take more room than the reply.
struct Marks
{
    std::vector<qsizetype> quotes; // position * 2, plus 1 for an apostrophe
    std::vector<qsizetype> lessThan; // references standing for "<"
    std::vector<qsizetype> blanks; // character references standing for a blank
    std::vector<qsizetype> sectionEnds; // "]]>"
    std::vector<qsizetype> markup; // "<!" and "<?"
    qsizetype room = 0; // marks that may still be kept
    bool full = false; // more marks than room: the lists were dropped

    explicit Marks(qsizetype size)
        : room(size / 16 + 16)
    {
    }

    void add(std::vector<qsizetype> &list, qsizetype value)
    {
        if (full)
            return;
        if (--room < 0) {
            full = true;
            *this = Marks(0);
            full = true;
            return;
        }
        list.push_back(value);
    }

    static qsizetype countIn(const std::vector<qsizetype> &list, qsizetype from, qsizetype to)
    {
        if (to <= from)
            return 0;
        return std::lower_bound(list.begin(), list.end(), to)
            - std::lower_bound(list.begin(), list.end(), from);
    }

    // The quotation mark at a position, 0 when none was met there.
    char quoteAt(qsizetype at) const
    {
        const auto it = std::lower_bound(quotes.begin(), quotes.end(), at * 2);
        if (it == quotes.end() || *it / 2 != at)
            return 0;
        return *it % 2 ? '\'' : '"';
    }

    // The first quotation mark like quote at or after from; end when none.
    qsizetype nextQuote(qsizetype from, char quote, qsizetype end) const
    {
        for (auto it = std::lower_bound(quotes.begin(), quotes.end(), from * 2); it != quotes.end(); ++it) {
            if ((*it % 2 == 1) == (quote == '\''))
                return *it / 2;
        }
        return end;
    }
};

bool fail(QString *error, const char *why)
{
    if (error)
        *error = QString::fromLatin1(why);
    return false;
}

bool isBlank(uchar c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isAsciiNameStart(uchar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}

bool isAsciiName(uchar c)
{
    return isAsciiNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool isNameStart(char32_t c)
{
    if (c < 0x80)
        return isAsciiNameStart(uchar(c));
    return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF)
        || (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D)
        || (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF)
        || (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool isNameChar(char32_t c)
{
    if (c < 0x80)
        return isAsciiName(uchar(c));
    return isNameStart(c) || c == 0xB7 || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// A character of XML 1.0.
bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// The UTF-8 sequence at in (at most size bytes): its length, with its code point in c, or 0 when it is
// malformed (overlong, a surrogate, beyond U+10FFFF, cut short, a stray continuation byte).
int decodeUtf8(const uchar *in, qsizetype size, char32_t &c)
{
    const uchar lead = in[0];
    const auto continuation = [&](qsizetype i, uchar low = 0x80, uchar high = 0xBF) {
        return i < size && in[i] >= low && in[i] <= high;
    };
    int length = 0;
    if (lead < 0x80)
        length = 1;
    else if (lead >= 0xC2 && lead <= 0xDF)
        length = continuation(1) ? 2 : 0;
    else if (lead == 0xE0)
        length = continuation(1, 0xA0) && continuation(2) ? 3 : 0;
    else if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF)
        length = continuation(1) && continuation(2) ? 3 : 0;
    else if (lead == 0xED)
        length = continuation(1, 0x80, 0x9F) && continuation(2) ? 3 : 0;
    else if (lead == 0xF0)
        length = continuation(1, 0x90) && continuation(2) && continuation(3) ? 4 : 0;
    else if (lead >= 0xF1 && lead <= 0xF3)
        length = continuation(1) && continuation(2) && continuation(3) ? 4 : 0;
    else if (lead == 0xF4)
        length = continuation(1, 0x80, 0x8F) && continuation(2) && continuation(3) ? 4 : 0;
    switch (length) {
    case 1:
        c = lead;
        break;
    case 2:
        c = char32_t(lead & 0x1F) << 6 | (in[1] & 0x3F);
        break;
    case 3:
        c = char32_t(lead & 0x0F) << 12 | char32_t(in[1] & 0x3F) << 6 | (in[2] & 0x3F);
        break;
    case 4:
        c = char32_t(lead & 0x07) << 18 | char32_t(in[1] & 0x3F) << 12 | char32_t(in[2] & 0x3F) << 6
            | (in[3] & 0x3F);
        break;
    default:
        break;
    }
    return length;
}

// The length of the name at in (at most size bytes), or 0 when none starts there.
qsizetype nameLength(const uchar *in, qsizetype size)
{
    qsizetype i = 0;
    while (i < size) {
        if (in[i] < 0x80) {
            if (!(i ? isAsciiName(in[i]) : isAsciiNameStart(in[i])))
                break;
            ++i;
            continue;
        }
        char32_t c = 0;
        const int length = decodeUtf8(in + i, size - i, c);
        if (!length || !(i ? isNameChar(c) : isNameStart(c)))
            break;
        i += length;
    }
    return i;
}

// A NUL-terminated name of the tree: whether all of it is a name of XML.
bool isName(const char *name)
{
    const auto *bytes = reinterpret_cast<const uchar *>(name);
    const qsizetype size = qsizetype(std::strlen(name));
    return size > 0 && nameLength(bytes, size) == size;
}

bool hasHighByte(const char *text)
{
    for (; *text; ++text) {
        if (uchar(*text) >= 0x80)
            return true;
    }
    return false;
}

// Where a stretch of plain bytes ends: at the first byte that needs a closer look (special), or, with
// special false, where too few bytes are left for another block, from where the byte pass goes on byte by
// byte. The blocks looked at are stored to the same offsets of the copy on the way, up to copied.
struct BlockStop
{
    qsizetype at;
    qsizetype copied;
    bool special;
};

// Looks at the bytes of in from from on, a block at a time, up to the first special byte (see BlockStop).
// The special bytes are control characters, bytes beyond ASCII, "&", "#", "]", quotation marks, and "<"
// starting "<!" or "<?". A block needs one byte beyond it, to see what follows a "<".
using BlockScan = BlockStop (*)(const uchar *in, char *out, qsizetype from, qsizetype size);

#if defined(__SSE2__)
BlockStop scan16(const uchar *in, char *out, qsizetype from, qsizetype size)
{
    const auto is = [](__m128i bytes, char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
    qsizetype at = from;
    for (; at + 17 <= size; at += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + at));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + at + 1));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + at), block);
        // Bytes below 0x20 and, being negative as signed bytes, those above 0x7F; but tab, line feed and
        // carriage return are plain (tab and carriage return are the bytes that become 0x0D with bit 2
        // set).
        const __m128i blank = _mm_or_si128(is(_mm_or_si128(block, _mm_set1_epi8(4)), '\r'), is(block, '\n'));
        const __m128i low = _mm_andnot_si128(blank, _mm_cmplt_epi8(block, _mm_set1_epi8(0x20)));
        const __m128i markup = _mm_and_si128(is(block, '<'), _mm_or_si128(is(next, '!'), is(next, '?')));
        // '"', '#', '&' and '\'' are the bytes that become 0x27 with bits 0 and 2 set.
        const __m128i marks = _mm_or_si128(is(_mm_or_si128(block, _mm_set1_epi8(5)), '\''), is(block, ']'));
        if (const unsigned mask = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(low, markup), marks))))
            return {at + std::countr_zero(mask), at + 16, true};
    }
    return {at, at, false};
}
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define BALIMOR_SCAN32
// As scan16, thirty-two bytes at a time, on a processor with AVX2 (chosen when the program runs).
__attribute__((target("avx2"))) BlockStop scan32(const uchar *in, char *out, qsizetype from, qsizetype size)
{
    const __m256i blankBits = _mm256_set1_epi8(4), cr = _mm256_set1_epi8('\r'), lf = _mm256_set1_epi8('\n');
    const __m256i space = _mm256_set1_epi8(0x20), lt = _mm256_set1_epi8('<');
    const __m256i bang = _mm256_set1_epi8('!'), question = _mm256_set1_epi8('?');
    const __m256i markBits = _mm256_set1_epi8(5), apostrophe = _mm256_set1_epi8('\''),
                  bracket = _mm256_set1_epi8(']');
    qsizetype at = from;
    for (; at + 33 <= size; at += 32) {
        const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(in + at));
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(in + at + 1));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + at), block);
        const __m256i blank = _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_or_si256(block, blankBits), cr),
                                              _mm256_cmpeq_epi8(block, lf));
        const __m256i low = _mm256_andnot_si256(blank, _mm256_cmpgt_epi8(space, block));
        const __m256i markup = _mm256_and_si256(
            _mm256_cmpeq_epi8(block, lt),
            _mm256_or_si256(_mm256_cmpeq_epi8(next, bang), _mm256_cmpeq_epi8(next, question)));
        const __m256i marks = _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_or_si256(block, markBits), apostrophe),
                                              _mm256_cmpeq_epi8(block, bracket));
        const __m256i special = _mm256_or_si256(_mm256_or_si256(low, markup), marks);
        if (const unsigned mask = unsigned(_mm256_movemask_epi8(special)))
            return {at + std::countr_zero(mask), at + 32, true};
    }
    return {at, at, false};
}
#endif

BlockScan scanOfWidth(int width)
{
    switch (width) {
#if defined(BALIMOR_SCAN32)
    case 32:
        return scan32;
#endif
#if defined(__SSE2__)
    case 16:
        return scan16;
#endif
    default:
        return nullptr;
    }
}

// The byte pass: checks, over the reply's bytes, everything that is settled by the bytes alone.
class ByteScan
{
public:
    // Copies the bytes to out (size bytes of room) on the way, when the scan gets that far. Looks at
    // blocks with scan while there are enough bytes for one, and byte by byte without it.
    // With marks, out is in itself: nothing is copied, and the marks the tree pass needs are kept instead.
    ByteScan(const char *in, qsizetype size, char *out, Findings &findings, BlockScan scan, Marks *marks)
        : m_in(reinterpret_cast<const uchar *>(in))
        , m_size(size)
        , m_out(out)
        , m_findings(findings)
        , m_scan(scan)
        , m_marks(marks)
    {
    }

    // Null when the bytes pass (and were copied), else why not.
    const char *run()
    {
        qsizetype at = 0; // where the bytes not yet looked at begin
        qsizetype copied = 0; // the bytes before this are in m_out
        // Whole blocks at a time: only the special bytes get a closer look, and one of them may take
        // further bytes with it (characters of several bytes, a reference, a comment ...). Each block is
        // stored to the copy while it is at hand, which spares the copy a pass of its own.
        while (m_scan) {
            if (copied < at) {
                copy(copied, at);
                copied = at;
            }
            const BlockStop stop = m_scan(m_in, m_out, at, m_size);
            copied = std::max(copied, stop.copied);
            at = stop.at;
            if (!stop.special)
                break;
            const qsizetype length = special(at);
            if (!length)
                return m_why;
            at += length;
        }
        for (; at < m_size; ++at) {
            const uchar c = m_in[at];
            if (c >= 0x80 || (c < 0x20 && !isBlank(c)) || c == '&' || c == ']' || c == '"' || c == '\''
                || (c == '<' && at + 1 < m_size && (m_in[at + 1] == '!' || m_in[at + 1] == '?'))) {
                const qsizetype length = special(at);
                if (!length)
                    return m_why;
                at += length - 1;
            }
        }
        if (copied < m_size)
            copy(copied, m_size);
        return nullptr;
    }

private:
    void copy(qsizetype from, qsizetype to)
    {
        if (!m_marks)
            std::memcpy(m_out + from, m_in + from, size_t(to - from));
    }

    void mark(std::vector<qsizetype> Marks::*list, qsizetype value)
    {
        if (m_marks)
            m_marks->add(m_marks->*list, value);
    }

    // Looks at the special byte at at; gives how many bytes it took (at least one), 0 at a fault.
    qsizetype special(qsizetype at)
    {
        const uchar c = m_in[at];
        if (c >= 0x80) {
            m_findings.nonAscii = true;
            if (!m_findings.nonAsciiInTag && insideTag(at))
                m_findings.nonAsciiInTag = true;
            // The whole run of characters beyond ASCII at once: text in other scripts is mostly that.
            qsizetype i = at;
            do {
                const qsizetype length = character(i);
                if (!length)
                    return 0;
                i += length;
            } while (i < m_size && m_in[i] >= 0x80);
            return i - at;
        }
        if (c < 0x20 && !isBlank(c))
            return failed(c ? "The reply holds a control character" : "The reply holds a NUL character");
        switch (c) {
        case '&':
            return reference(at);
        case ']':
            if (at + 2 < m_size && m_in[at + 1] == ']' && m_in[at + 2] == '>') {
                ++m_findings.sectionEnds;
                mark(&Marks::sectionEnds, at);
            }
            return 1;
        case '"':
        case '\'':
            m_findings.lastQuote = at;
            mark(&Marks::quotes, at * 2 + (c == '\'' ? 1 : 0));
            return 1;
        case '<':
            if (at + 1 < m_size && (m_in[at + 1] == '!' || m_in[at + 1] == '?'))
                mark(&Marks::markup, at);
            if (at + 1 < m_size && m_in[at + 1] == '!')
                return declaration(at);
            if (at + 1 < m_size && m_in[at + 1] == '?')
                return instruction(at);
            return 1;
        default:
            return 1;
        }
    }

    // Whether the byte at at lies inside a tag: the last "<" or ">" before it is a "<". Only a ">" inside an
    // attribute value can mislead this, and the names of a tag with attributes are checked in the tree.
    // Each byte is looked at once over all calls: the search goes back only to where the previous one
    // stopped.
    bool insideTag(qsizetype at)
    {
        for (qsizetype i = at - 1; i >= m_contextAt; --i) {
            if (m_in[i] == '<' || m_in[i] == '>') {
                m_contextTag = m_in[i] == '<';
                break;
            }
        }
        m_contextAt = at;
        return m_contextTag;
    }

    qsizetype failed(const char *why)
    {
        m_why = why;
        return 0;
    }

    // The length of the character at at, 0 when it is not one of XML.
    qsizetype character(qsizetype at)
    {
        char32_t c = 0;
        const int length = decodeUtf8(m_in + at, m_size - at, c);
        if (!length)
            return failed("The reply is not valid UTF-8");
        if (!isXmlChar(c))
            return failed(c == 0 ? "The reply holds a NUL character"
                                 : "The reply holds a character XML does not allow");
        return length;
    }

    // The length of the reference at at ("&" ... ";"), 0 unless it is one of the five predefined
    // entities or a reference to a character of XML: no other entity is declared anywhere.
    qsizetype reference(qsizetype at)
    {
        qsizetype i = at + 1;
        if (i < m_size && m_in[i] == '#') {
            ++i;
            const bool hex = i < m_size && m_in[i] == 'x';
            if (hex)
                ++i;
            const qsizetype digits = i;
            char32_t value = 0;
            for (; i < m_size; ++i) {
                const uchar c = m_in[i];
                int digit;
                if (c >= '0' && c <= '9')
                    digit = c - '0';
                else if (hex && c >= 'a' && c <= 'f')
                    digit = c - 'a' + 10;
                else if (hex && c >= 'A' && c <= 'F')
                    digit = c - 'A' + 10;
                else
                    break;
                value = std::min<char32_t>(value * (hex ? 16 : 10) + char32_t(digit), 0x110000);
            }
            if (i == digits || i >= m_size || m_in[i] != ';')
                return failed("The reply holds a malformed character reference");
            if (!isXmlChar(value))
                return failed("The reply refers to a character XML does not allow");
            if (value == '<')
                mark(&Marks::lessThan, at);
            else if (value < 0x80 && isBlank(uchar(value)))
                mark(&Marks::blanks, at);
            return i + 1 - at;
        }
        for (const std::string_view entity : {"amp;", "lt;", "gt;", "quot;", "apos;"}) {
            if (m_size - i >= qsizetype(entity.size())
                && std::memcmp(m_in + i, entity.data(), entity.size()) == 0) {
                if (entity == "lt;")
                    mark(&Marks::lessThan, at);
                return qsizetype(entity.size()) + 1;
            }
        }
        return failed("The reply holds a bare \"&\" or an undeclared entity");
    }

    // Checks the characters from at up to the first occurrence of end; gives the length from start to
    // the end of end, 0 when end never comes or a character is not one of XML.
    qsizetype through(qsizetype start, qsizetype at, std::string_view end, const char *unterminated)
    {
        while (at < m_size) {
            if (m_in[at] == uchar(end[0]) && m_size - at >= qsizetype(end.size())
                && std::memcmp(m_in + at, end.data(), end.size()) == 0)
                return at + qsizetype(end.size()) - start;
            const uchar c = m_in[at];
            if (c < 0x80) {
                if (c < 0x20 && !isBlank(c))
                    return failed(c ? "The reply holds a control character"
                                    : "The reply holds a NUL character");
                ++at;
                continue;
            }
            m_findings.nonAscii = true;
            const qsizetype length = character(at);
            if (!length)
                return 0;
            at += length;
        }
        return failed(unterminated);
    }

    // "<!": a comment or a CDATA section; a document type declaration is refused.
    qsizetype declaration(qsizetype at)
    {
        const std::string_view rest(reinterpret_cast<const char *>(m_in + at), size_t(m_size - at));
        if (rest.starts_with("<!--")) {
            // No "--" inside a comment, so its first "--" must close it.
            const qsizetype length = through(at, at + 4, "--", "The reply holds an unterminated comment");
            if (!length)
                return 0;
            if (at + length >= m_size || m_in[at + length] != '>')
                return failed("The reply holds \"--\" inside a comment");
            return length + 1;
        }
        if (rest.starts_with("<![CDATA["))
            return through(at, at + 9, "]]>", "The reply holds an unterminated CDATA section");
        if (rest.starts_with("<!DOCTYPE"))
            return failed("The reply declares a document type");
        return failed("The reply holds a markup declaration");
    }

    // "<?": a processing instruction, or the XML declaration at the very start.
    qsizetype instruction(qsizetype at)
    {
        const qsizetype target = nameLength(m_in + at + 2, m_size - at - 2);
        if (!target)
            return failed("The reply holds a processing instruction without a target");
        const qsizetype afterTarget = at + 2 + target;
        if (target == 3 && (m_in[at + 2] | 0x20) == 'x' && (m_in[at + 3] | 0x20) == 'm'
            && (m_in[at + 4] | 0x20) == 'l') {
            if (std::memcmp(m_in + at + 2, "xml", 3) != 0)
                return failed("The reply holds a processing instruction with the reserved target XML");
            if (at != 0)
                return failed("The reply holds an XML declaration out of place");
            return xmlDeclaration(afterTarget);
        }
        if (afterTarget < m_size && !isBlank(m_in[afterTarget])
            && !(m_in[afterTarget] == '?' && afterTarget + 1 < m_size && m_in[afterTarget + 1] == '>'))
            return failed("The reply holds a malformed processing instruction");
        return through(at, afterTarget, "?>", "The reply holds an unterminated processing instruction");
    }

    // The XML declaration, which only the very start of a reply may hold, from after "<?xml": version,
    // then optionally encoding and standalone, then "?>". Gives the length of the whole declaration (the
    // index after it, as it starts at 0).
    qsizetype xmlDeclaration(qsizetype i)
    {
        const auto blanks = [&] {
            const qsizetype start = i;
            while (i < m_size && isBlank(m_in[i]))
                ++i;
            return i > start;
        };
        const auto literal = [&](std::string_view word) {
            if (m_size - i < qsizetype(word.size()) || std::memcmp(m_in + i, word.data(), word.size()) != 0)
                return false;
            i += qsizetype(word.size());
            return true;
        };
        // name Eq quoted value; the value's bounds go to begin and end.
        const auto pseudoAttribute = [&](std::string_view name, qsizetype &begin, qsizetype &end) {
            if (!literal(name))
                return false;
            blanks();
            if (!literal("="))
                return false;
            blanks();
            if (i >= m_size || (m_in[i] != '"' && m_in[i] != '\''))
                return false;
            const uchar quote = m_in[i++];
            begin = i;
            while (i < m_size && m_in[i] != quote)
                ++i;
            if (i >= m_size)
                return false;
            end = i++;
            return true;
        };
        const auto value = [&](qsizetype begin, qsizetype end) {
            return std::string_view(reinterpret_cast<const char *>(m_in + begin), size_t(end - begin));
        };
        const char *const malformed = "The reply holds a malformed XML declaration";

        qsizetype begin = 0;
        qsizetype end = 0;
        if (!blanks() || !pseudoAttribute("version", begin, end))
            return failed(malformed);
        const std::string_view version = value(begin, end);
        if (version.size() < 3 || !version.starts_with("1.")
            || !std::all_of(version.begin() + 2, version.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return failed(malformed);

        bool blank = blanks();
        if (blank && i < m_size && m_in[i] == 'e') {
            if (!pseudoAttribute("encoding", begin, end))
                return failed(malformed);
            const std::string_view encoding = value(begin, end);
            const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
            if (encoding.empty() || !letter(encoding[0])
                || !std::all_of(encoding.begin(), encoding.end(), [&](char c) {
                       return letter(c) || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
                   }))
                return failed(malformed);
            blank = blanks();
        }
        if (blank && i < m_size && m_in[i] == 's') {
            if (!pseudoAttribute("standalone", begin, end))
                return failed(malformed);
            const std::string_view standalone = value(begin, end);
            if (standalone != "yes" && standalone != "no")
                return failed(malformed);
            blanks();
        }
        if (!literal("?>"))
            return failed(malformed);
        return i;
    }

    const uchar *m_in;
    qsizetype m_size;
    char *m_out;
    Findings &m_findings;
    BlockScan m_scan;
    Marks *m_marks;
    const char *m_why = nullptr;
    qsizetype m_contextAt = 0; // insideTag() knows the context up to here
    bool m_contextTag = false;
};

// How many "]]>" the bytes from begin to end hold, counted as the byte pass counts them.
qsizetype sectionEndsIn(const char *begin, const char *end)
{
    qsizetype count = 0;
    for (const char *p = begin; end - p >= 3; ++p) {
        if (p[0] == ']' && p[1] == ']' && p[2] == '>')
            ++count;
    }
    return count;
}

// Whether two of the attributes share a name.
bool hasDuplicate(std::vector<const char *> &names)
{
    const auto less = [](const char *a, const char *b) { return std::strcmp(a, b) < 0; };
    const auto equal = [](const char *a, const char *b) { return std::strcmp(a, b) == 0; };
    std::sort(names.begin(), names.end(), less);
    return std::adjacent_find(names.begin(), names.end(), equal) != names.end();
}

bool checkBytes(const char *in, qsizetype size, char *out, Findings &findings, BlockScan blocks,
                QString *error, Marks *marks = nullptr)
{
    ByteScan scan(in, size, out, findings, blocks, marks);
    if (const char *why = scan.run())
        return fail(error, why);
    return true;
}

// Where a node's own text starts in the bytes parsed (size when it is not among them).
qsizetype offsetOf(pugi::xml_node node, const char *parsed, qsizetype size)
{
    const char *text
        = node.type() == pugi::node_element || node.type() == pugi::node_pi ? node.name() : node.value();
    return text >= parsed && text <= parsed + size ? text - parsed : size;
}

// Checks the tree parsed in place (parsed) against the bytes as they came: the bytes themselves
// (original) when the reader parsed a copy, or, when it parsed them in place, the marks the byte pass
// kept of them.
bool checkTree(const pugi::xml_document &document, const char *original, const Marks *marks, qsizetype size,
               const char *parsed, const Findings &findings, QString *error)
{
    // Beside the document element only comments, processing instructions and blanks.
    int roots = 0;
    for (pugi::xml_node child = document.first_child(); child; child = child.next_sibling()) {
        switch (child.type()) {
        case pugi::node_element:
            ++roots;
            break;
        case pugi::node_pcdata: {
            // Blank as parsed (the reader may have taken a stray "<" into it) and as it came (a reference
            // such as "&#xD;" reads as a blank but is text).
            const qsizetype start = child.value() - parsed;
            if (start < 0 || start > size)
                return fail(error, "The reply could not be checked");
            for (const char *p = child.value(); *p; ++p) {
                if (!isBlank(uchar(*p)))
                    return fail(error, "Text outside the document element");
            }
            if (original) {
                for (qsizetype i = start; i < size && original[i] != '<'; ++i) {
                    if (!isBlank(uchar(original[i])))
                        return fail(error, "Text outside the document element");
                }
            } else {
                // Blank as parsed, the text came blank unless a reference stood for a blank in it: it runs
                // up to the "<" of the next node.
                const pugi::xml_node next = child.next_sibling();
                const qsizetype end = next ? offsetOf(next, parsed, size) : size;
                if (Marks::countIn(marks->blanks, start, end) > 0)
                    return fail(error, "Text outside the document element");
            }
            break;
        }
        case pugi::node_cdata:
            return fail(error, "Text outside the document element");
        default:
            break;
        }
    }
    if (roots != 1)
        return fail(error, "The reply does not hold exactly one document element");

    const char *why = nullptr;
    qsizetype sectionEnds = 0;
    std::vector<const char *> names;
    // Attributes lie before the last quotation mark: past it, elements are visited only when a name may
    // hold a character beyond ASCII.
    XmlReading::forEachElement(document, [&](pugi::xml_node element) {
        if (!findings.nonAsciiInTag && element.name() - parsed > findings.lastQuote)
            return true;
        if (findings.nonAscii && hasHighByte(element.name()) && !isName(element.name())) {
            why = "The reply holds an element name that is not a name of XML";
            return true;
        }
        pugi::xml_attribute attribute = element.first_attribute();
        if (!attribute)
            return false;
        names.clear();
        for (; attribute; attribute = attribute.next_attribute()) {
            const char *name = attribute.name();
            if (findings.nonAscii && hasHighByte(name) && !isName(name)) {
                why = "The reply holds an attribute name that is not a name of XML";
                return true;
            }
            names.push_back(name);
            // The value as it came starts where the parsed one starts and ends at its closing quote.
            const qsizetype start = attribute.value() - parsed;
            const char quote = start <= 0 || start > size ? 0
                : original                                ? original[start - 1]
                                                          : marks->quoteAt(start - 1);
            if (quote != '"' && quote != '\'') {
                why = "The reply could not be checked";
                return true;
            }
            if (original) {
                const void *close = std::memchr(original + start, quote, size_t(size - start));
                const char *end = close ? static_cast<const char *>(close) : original + size;
                if (std::memchr(original + start, '<', size_t(end - (original + start)))) {
                    why = "The reply holds \"<\" in an attribute value";
                    return true;
                }
                if (findings.sectionEnds)
                    sectionEnds += sectionEndsIn(original + start, end);
            } else {
                // A "<" came as it stands when the value holds more of them than references stood for, or
                // when a "<!" or "<?" began in it (the byte pass then took what followed as markup).
                const qsizetype end = marks->nextQuote(start, quote, size);
                const qsizetype lessThan
                    = std::count(attribute.value(), attribute.value() + std::strlen(attribute.value()), '<');
                if (Marks::countIn(marks->markup, start, end) > 0
                    || lessThan > Marks::countIn(marks->lessThan, start, end)) {
                    why = "The reply holds \"<\" in an attribute value";
                    return true;
                }
                sectionEnds += Marks::countIn(marks->sectionEnds, start, end);
            }
        }
        if (names.size() > 1 && hasDuplicate(names)) {
            why = "The reply holds an element with a duplicate attribute";
            return true;
        }
        return false;
    });
    if (why)
        return fail(error, why);
    if (sectionEnds != findings.sectionEnds)
        return fail(error, "The reply holds \"]]>\" in text");
    return true;
}

// Why bytes cannot be one document by their first and last characters other than blanks, or null: a
// document starts with "<" and ends with ">" (of its element, a comment or an instruction) but for blanks,
// and the reader would let an unfinished "<" at the end pass unseen.
const char *badEnds(QByteArrayView utf8)
{
    qsizetype first = 0, last = utf8.size() - 1;
    while (first <= last && isBlank(uchar(utf8[first])))
        ++first;
    while (last >= first && isBlank(uchar(utf8[last])))
        --last;
    if (first <= last && utf8[first] == '<' && utf8[last] == '>')
        return nullptr;
    return first > last                                 ? "The reply is empty"
        : utf8.sliced(first).startsWith("\xEF\xBB\xBF") ? "A byte-order mark not at the start of the reply"
                                                        : "Text outside the document element";
}

// The document parsed in place from the bytes of buffer, which it keeps: its texts lie in them.
struct KeepsBuffer
{
    QByteArray buffer;
    void operator()(pugi::xml_document *document) const { delete document; }
};

std::shared_ptr<pugi::xml_document> checkedParse(QByteArrayView utf8, unsigned options, BlockScan blocks,
                                                 QString *error)
{
    if (utf8.startsWith("\xEF\xBB\xBF"))
        utf8 = utf8.sliced(3);
    // The copy is the buffer the reader parses in place and then owns. It ends with a line feed of its
    // own: parsing in place, the reader drops a single character that ends the text, even text beside the
    // document element, while a blank there changes nothing (every construct of XML ends in a character
    // other than a blank, so a blank can neither complete nor break a document).
    char *const buffer = static_cast<char *>(pugi::get_memory_allocation_function()(size_t(utf8.size()) + 1));
    if (!buffer) {
        fail(error, "Out of memory");
        return {};
    }
    if (const char *why = badEnds(utf8)) {
        pugi::get_memory_deallocation_function()(buffer);
        fail(error, why);
        return {};
    }
    Findings findings;
    if (!checkBytes(utf8.data(), utf8.size(), buffer, findings, blocks, error)) {
        pugi::get_memory_deallocation_function()(buffer);
        return {};
    }
    // As a fragment, the reader keeps text beside the document element (rather than dropping it
    // unseen), so that the tree pass can refuse it.
    auto document = std::make_shared<pugi::xml_document>();
    buffer[utf8.size()] = '\n';
    const pugi::xml_parse_result result = document->load_buffer_inplace_own(
        buffer, size_t(utf8.size()) + 1, options | pugi::parse_fragment, pugi::encoding_utf8);
    if (!result) {
        if (error)
            *error = QString::fromUtf8(result.description());
        return {};
    }
    if (!checkTree(*document, utf8.data(), nullptr, utf8.size(), buffer, findings, error))
        return {};
    return document;
}

std::shared_ptr<pugi::xml_document> checkedParseInPlace(QByteArray bytes, unsigned options, BlockScan blocks,
                                                        QString *error)
{
    const qsizetype skip = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const qsizetype size = bytes.size() - skip;
    if (const char *why = badEnds(QByteArrayView(bytes).sliced(skip))) {
        fail(error, why);
        return {};
    }
    // The line feed of the parser's own, as for a copy (see checkedParse); reserved with the body, it
    // costs no new buffer.
    bytes.append('\n');
    char *const buffer = bytes.data() + skip;
    Findings findings;
    Marks marks(size);
    if (!checkBytes(buffer, size, buffer, findings, blocks, error, &marks))
        return {};
    if (marks.full) {
        // Marks on every few bytes: the bytes are parsed from a copy, which the tree pass checks against
        // them.
        bytes.chop(1);
        return checkedParse(QByteArrayView(bytes).sliced(skip), options, blocks, error);
    }
    std::shared_ptr<pugi::xml_document> document(new pugi::xml_document, KeepsBuffer {});
    const pugi::xml_parse_result result = document->load_buffer_inplace(
        buffer, size_t(size) + 1, options | pugi::parse_fragment, pugi::encoding_utf8);
    if (!result) {
        if (error)
            *error = QString::fromUtf8(result.description());
        return {};
    }
    if (!checkTree(*document, nullptr, &marks, size, buffer, findings, error))
        return {};
    std::get_deleter<KeepsBuffer>(document)->buffer = std::move(bytes);
    return document;
}

} // namespace

QList<int> blockWidths()
{
    QList<int> widths;
#if defined(BALIMOR_SCAN32)
    if (__builtin_cpu_supports("avx2"))
        widths.append(32);
#endif
    if (scanOfWidth(16))
        widths.append(16);
    return widths;
}

namespace {
BlockScan widestScan()
{
    static const BlockScan widest = [] {
        const QList<int> widths = blockWidths();
        return widths.isEmpty() ? nullptr : scanOfWidth(widths.first());
    }();
    return widest;
}
} // namespace

std::shared_ptr<pugi::xml_document> parse(QByteArrayView utf8, unsigned options, QString *error)
{
    return checkedParse(utf8, options, widestScan(), error);
}

std::shared_ptr<pugi::xml_document> parseWithBlocks(QByteArrayView utf8, unsigned options, int blockWidth,
                                                    QString *error)
{
    return checkedParse(utf8, options, scanOfWidth(blockWidth), error);
}

std::shared_ptr<pugi::xml_document> parseInPlace(QByteArray utf8, unsigned options, QString *error)
{
    return checkedParseInPlace(std::move(utf8), options, widestScan(), error);
}

std::shared_ptr<pugi::xml_document> parseInPlaceWithBlocks(QByteArray utf8, unsigned options, int blockWidth,
                                                           QString *error)
{
    return checkedParseInPlace(std::move(utf8), options, scanOfWidth(blockWidth), error);
}

void dropDocument(std::shared_ptr<const pugi::xml_document> &document)
{
    const KeepsBuffer *kept = document.use_count() == 1 ? std::get_deleter<KeepsBuffer>(document) : nullptr;
    const bool large = kept && kept->buffer.size() >= (16 << 20);
    document.reset();
#if defined(__GLIBC__)
    // The reader's nodes lie in many small blocks, which the allocator keeps for itself when they are
    // freed beneath blocks still in use (the rows cut from them): the pages they took are given back.
    if (large)
        malloc_trim(0);
#else
    Q_UNUSED(large);
#endif
}

void releaseBefore(const std::shared_ptr<const pugi::xml_document> &document, const char *position)
{
#if defined(MADV_DONTNEED)
    const KeepsBuffer *kept = std::get_deleter<KeepsBuffer>(document);
    if (!kept || kept->buffer.size() < (1 << 20))
        return;
    const char *const begin = kept->buffer.constData();
    if (position <= begin || position > begin + kept->buffer.size())
        return;
    // Whole pages inside the buffer only: the allocator's own words before and after it stay.
    const auto page = quintptr(sysconf(_SC_PAGESIZE));
    const quintptr from = (quintptr(begin) + page - 1) & ~(page - 1);
    const quintptr to = quintptr(position) & ~(page - 1);
    if (to > from)
        madvise(reinterpret_cast<void *>(from), size_t(to - from), MADV_DONTNEED);
#else
    Q_UNUSED(document);
    Q_UNUSED(position);
#endif
}

} // namespace XmlCheck
