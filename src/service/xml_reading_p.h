#pragma once

// Walking parsed replies: shared by the reply readers of the service layer. Every walk is iterative, so
// a deeply nested reply cannot exhaust the stack.

#include "core/text_map.h"

#include <QString>
#include <QStringDecoder>
#include <QStringView>

#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <type_traits>

namespace XmlReading {

// The name without its namespace prefix: the part after the first ":" when one appears after the first
// character.
inline std::string_view localName(const char *qualified)
{
    const char *colon = qualified[0] ? std::strchr(qualified + 1, ':') : nullptr;
    return colon ? std::string_view(colon + 1) : std::string_view(qualified);
}

// A node handle is a single pointer: whether it is empty is read here without a call into the parser's
// library (the hot loops ask that once per field).
static_assert(sizeof(pugi::xml_node) == sizeof(void *) && std::is_trivially_copyable_v<pugi::xml_node>);

inline bool isNull(pugi::xml_node node)
{
    return std::bit_cast<const void *>(node) == nullptr;
}

inline bool hasChildElements(pugi::xml_node node)
{
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element)
            return true;
    }
    return false;
}

// Calls visit for every element beneath root in document order. A visitor returning bool stops the walk
// by returning true.
template<typename Visit> void forEachElement(pugi::xml_node root, Visit &&visit)
{
    pugi::xml_node node = root.first_child();
    while (node) {
        if (node.type() == pugi::node_element) {
            if constexpr (std::is_same_v<std::invoke_result_t<Visit, pugi::xml_node>, bool>) {
                if (visit(node))
                    return;
            } else {
                visit(node);
            }
            if (pugi::xml_node child = node.first_child()) {
                node = child;
                continue;
            }
        }
        while (!node.next_sibling()) {
            node = node.parent();
            if (!node || node == root)
                return;
        }
        node = node.next_sibling();
    }
}

// The first element named name (local name); the first one without child elements when there is one.
inline pugi::xml_node firstByName(pugi::xml_node root, const QByteArray &name)
{
    const std::string_view target(name.constData(), size_t(name.size()));
    pugi::xml_node first;
    pugi::xml_node leaf;
    forEachElement(root, [&](pugi::xml_node element) {
        if (localName(element.name()) != target)
            return false;
        if (!first)
            first = element;
        if (!hasChildElements(element)) {
            leaf = element;
            return true;
        }
        return false;
    });
    return leaf ? leaf : first;
}

inline bool isAsciiSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// UTF-8 text to a QString without the whitespace at either end (QString::trimmed's notion of it).
inline QString trimmedString(const char *begin, size_t size)
{
    const char *end = begin + size;
    while (begin < end && isAsciiSpace(*begin))
        ++begin;
    while (end > begin && isAsciiSpace(end[-1]))
        --end;
    QString text = QString::fromUtf8(begin, qsizetype(end - begin));
    if (!text.isEmpty() && (text.at(0).isSpace() || text.at(text.size() - 1).isSpace()))
        text = text.trimmed();
    return text;
}

// How replies are parsed: the default options without DOCTYPE support, so only the five predefined
// entities and character references are replaced and any other reference stays as literal text.
// Whitespace-only text is kept, since it is part of an element's text content. The text that comes first in
// an element is kept in the element itself rather than in a node of its own (parse_embed_pcdata): a reply
// is mostly leaves holding one text, and this halves the nodes to build and to walk. Readers take an
// element's text from value() and then from its text, CDATA and element children.
inline constexpr unsigned parseOptions
    = (pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_embed_pcdata) & ~pugi::parse_doctype;

// The text an element, text or CDATA node holds itself (an element's embedded first text); comments and
// other nodes hold none.
inline const char *ownText(pugi::xml_node node)
{
    switch (node.type()) {
    case pugi::node_element:
    case pugi::node_pcdata:
    case pugi::node_cdata:
        return node.value();
    default:
        return "";
    }
}

// The text content of an element (all text and CDATA beneath it, in document order) as UTF-8, untrimmed.
inline std::string textContent(pugi::xml_node element)
{
    std::string all = ownText(element);
    pugi::xml_node node = element.first_child();
    while (node) {
        all += ownText(node);
        if (node.type() == pugi::node_element) {
            if (pugi::xml_node child = node.first_child()) {
                node = child;
                continue;
            }
        }
        while (!node.next_sibling()) {
            node = node.parent();
            if (!node || node == element)
                return all;
        }
        node = node.next_sibling();
    }
    return all;
}

// The text content of an element, trimmed.
inline QString trimmedText(pugi::xml_node element)
{
    if (!element.first_child()) {
        const char *text = element.value();
        return trimmedString(text, std::strlen(text));
    }
    const std::string all = textContent(element);
    return trimmedString(all.data(), all.size());
}

// What a leaf element holds: simple when it is at most one text (then text is that NUL-terminated text,
// untrimmed), otherwise text has to be gathered with trimmedText().
struct LeafContent
{
    bool simple = false;
    const char *text = "";
};

// Reads the content of an element; false when it has child elements (then it is no leaf).
inline bool readLeaf(pugi::xml_node element, LeafContent &content)
{
    const pugi::xml_node first = element.first_child();
    if (isNull(first)) {
        content = {true, element.value()};
        return true;
    }
    const pugi::xml_node_type type = first.type();
    if (type == pugi::node_element)
        return false;
    pugi::xml_node next = first.next_sibling();
    if (isNull(next) && (type == pugi::node_pcdata || type == pugi::node_cdata) && !*element.value()) {
        content = {true, first.value()};
        return true;
    }
    for (; !isNull(next); next = next.next_sibling()) {
        if (next.type() == pugi::node_element)
            return false;
    }
    content = {false, ""};
    return true;
}

// Decodes UTF-8 made of one-, two- and three-byte sequences (the Basic Multilingual Plane without
// surrogates), which is all that replies in the languages of this program hold. Gives the number of UTF-16
// units written, or -1 at anything else (four-byte sequences, malformed bytes), which the caller leaves to
// Qt's decoder.
inline qsizetype decodeShortUtf8(const char *in, qsizetype size, char16_t *out)
{
    const auto *bytes = reinterpret_cast<const uchar *>(in);
    qsizetype written = 0;
    for (qsizetype i = 0; i < size;) {
        const uchar c = bytes[i];
        if (c < 0x80) {
            out[written++] = c;
            ++i;
        } else if (c >= 0xC2 && c <= 0xDF && i + 1 < size && (bytes[i + 1] & 0xC0) == 0x80) {
            out[written++] = char16_t(((c & 0x1F) << 6) | (bytes[i + 1] & 0x3F));
            i += 2;
        } else if ((c & 0xF0) == 0xE0 && i + 2 < size && (bytes[i + 1] & 0xC0) == 0x80
                   && (bytes[i + 2] & 0xC0) == 0x80) {
            const char16_t unit
                = char16_t(((c & 0x0F) << 12) | ((bytes[i + 1] & 0x3F) << 6) | (bytes[i + 2] & 0x3F));
            if (unit < 0x800 || (unit >= 0xD800 && unit <= 0xDFFF))
                return -1;
            out[written++] = unit;
            i += 3;
        } else {
            return -1;
        }
    }
    return written;
}

// Makes the many short texts of a table without one allocation each: texts are decoded into shared
// buffers of Qt's own array data. A text made for a row begun with beginRow() lies in the buffer the row
// holds a reference to (TextMap::appendShared); any other text is a QString holding a reference to its
// buffer. Qt frees a buffer with its last text and copies a text out before changing it while the buffer is
// shared, as for any QString; each text is followed by a NUL like any QString's data.
class TextChunks
{
public:
    // Starts the texts of a row: the row shares the current buffer, which is first replaced when it has
    // less room left than the last row took.
    void beginRow(TextMap::Builder &row)
    {
        const qsizetype lastRow = m_chunk.d_ptr() == m_rowChunk ? m_used - m_rowStart : 0;
        if (!m_chunk.d_ptr() || m_used + lastRow + largestShared + widenSlack + 1 > m_capacity)
            newChunk();
        row.start(m_chunk);
        m_rowChunk = m_chunk.d_ptr();
        m_rowStart = m_used;
    }

    // Appends key with the trimmed text of NUL-terminated UTF-8 to the row begun last.
    [[gnu::always_inline]] void append(TextMap::Builder &row, quint32 key, const char *utf8)
    {
        const char16_t *at = nullptr;
        qsizetype size = 0;
        QString own;
        if (decode(utf8, at, size, own)) {
            if (m_chunk.d_ptr() == m_rowChunk) {
                row.appendShared(key, at, size);
                return;
            }
            own = counted(at, size);
        } else if (own.isEmpty()) {
            row.appendShared(key, nullptr, 0);
            return;
        }
        row.append(key, std::move(own));
    }

    // NUL-terminated UTF-8 text without the whitespace at either end, as trimmedString() gives it.
    QString trimmed(const char *utf8)
    {
        const char16_t *at = nullptr;
        qsizetype size = 0;
        QString own;
        return decode(utf8, at, size, own) ? counted(at, size) : own;
    }

private:
    static constexpr qsizetype chunkSize = 32 * 1024;
    static constexpr qsizetype largestShared = 1024;
    static constexpr qsizetype widenSlack = 16; // units widenToNul may write past a text's end

    // Decodes the trimmed text into the current buffer (true: it is at at, size units long, and the
    // buffer's room is taken) or, for the empty text, a long text or one with blanks other than ASCII ones
    // at an end, into own.
    [[gnu::always_inline]] bool decode(const char *utf8, const char16_t *&at, qsizetype &size, QString &own)
    {
        while (isAsciiSpace(*utf8))
            ++utf8;
        if (!*utf8) {
            own = QStringLiteral("");
            return false;
        }
        if (!m_chunk.d_ptr() || m_used + largestShared + widenSlack + 1 > m_capacity)
            newChunk();
        char16_t *const out = m_chunk.data() + m_used;
        // Every byte is first widened as it stands; only text with a non-ASCII byte is then decoded over
        // it.
        bool ascii = true;
        const qsizetype bytes = widenToNul(utf8, largestShared, out, ascii);
        if (bytes > largestShared) {
            own = trimmedString(utf8, std::strlen(utf8));
            return false;
        }
        qsizetype length = bytes;
        if (ascii) {
            // Blanks at the end are found in the text read rather than in the units just written.
            while (isAsciiSpace(utf8[length - 1]))
                --length;
        } else {
            length = decodeShortUtf8(utf8, bytes, out);
            if (length < 0) {
                const QChar *stop
                    = m_decoder.appendToBuffer(reinterpret_cast<QChar *>(out), QByteArrayView(utf8, bytes));
                length = reinterpret_cast<const char16_t *>(stop) - out;
            }
            while (length > 0 && out[length - 1] < 0x80 && isAsciiSpace(char(out[length - 1])))
                --length;
            if (length > 0 && (QChar(out[0]).isSpace() || QChar(out[length - 1]).isSpace())) {
                own = QStringView(out, length).trimmed().toString();
                return false;
            }
        }
        out[length] = u'\0';
        m_used += length + 1;
        at = out;
        size = length;
        return true;
    }

    // A text of the current buffer as a QString of its own.
    QString counted(const char16_t *at, qsizetype size)
    {
        ++m_given;
        return QString(QString::DataPointer(m_chunk.d_ptr(), const_cast<char16_t *>(at), size));
    }

    // Widens the NUL-terminated text at in into out, one unit per byte, and gives its length in bytes and
    // whether all of them are ASCII; stops with a length above limit once the text is longer than that.
    // Sixteen bytes are taken at a time, as the C library's strlen does: the last sixteen may reach past
    // the NUL, but never into a page of memory the NUL is not in, so every read stays in mapped memory.
    // Reading past the end of the text is deliberate, hence no sanitizer checks here (the bytes past the NUL
    // may belong to a block already freed, which ThreadSanitizer would report). out needs room for
    // limit + 16 units.
    __attribute__((no_sanitize("address", "thread"))) static qsizetype
    widenToNul(const char *in, qsizetype limit, char16_t *out, bool &ascii)
    {
        unsigned high = 0;
        for (qsizetype at = 0; at <= limit; at += 16) {
            const char *const block = in + at;
#if defined(__SSE2__)
            if ((reinterpret_cast<quintptr>(block) & 4095) <= 4096 - 16) {
                const __m128i zero = _mm_setzero_si128();
                const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(block));
                _mm_storeu_si128(reinterpret_cast<__m128i *>(out + at), _mm_unpacklo_epi8(bytes, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i *>(out + at + 8), _mm_unpackhi_epi8(bytes, zero));
                const unsigned nul = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero)));
                const unsigned signs = unsigned(_mm_movemask_epi8(bytes));
                if (nul) {
                    const int end = std::countr_zero(nul);
                    ascii = (high | (signs & ((1u << end) - 1))) == 0;
                    return at + end;
                }
                high |= signs;
                continue;
            }
#endif
            // Near the end of a page (or without SSE2): byte by byte, never past the NUL.
            for (int i = 0; i < 16; ++i) {
                const uchar c = uchar(block[i]);
                if (!c) {
                    ascii = high == 0;
                    return at + i;
                }
                out[at + i] = c;
                high |= c & 0x80;
            }
        }
        ascii = high == 0;
        return limit + 1;
    }

    // A buffer's reference count is raised once, when it is made, by the most texts it can hold (each
    // takes at least two units: a character and the NUL), and lowered by the unused part when it is
    // finished: one atomic operation per buffer rather than one per text. The buffer's own reference
    // keeps the count above zero until then.
    void newChunk()
    {
        finishChunk();
        m_chunk = QString::DataPointer(QTypedArrayData<char16_t>::allocate(chunkSize));
        m_capacity = m_chunk.d_ptr() ? m_chunk.d_ptr()->constAllocatedCapacity() : 0;
        m_used = 0;
        m_given = 0;
        m_reserved = m_capacity / 2 + 1;
        if (m_chunk.d_ptr())
            m_chunk.d_ptr()->ref_.fetchAndAddRelaxed(int(m_reserved));
    }

    void finishChunk()
    {
        if (m_chunk.d_ptr())
            m_chunk.d_ptr()->ref_.fetchAndAddOrdered(-int(m_reserved - m_given));
        m_chunk = {};
    }

public:
    TextChunks() = default;
    TextChunks(const TextChunks &) = delete;
    TextChunks &operator=(const TextChunks &) = delete;
    ~TextChunks()
    {
        finishChunk();
    }

private:
    QString::DataPointer m_chunk; // holds one reference to the current buffer
    qsizetype m_used = 0;
    qsizetype m_capacity = 0;
    qsizetype m_given = 0; // texts made from the current buffer
    qsizetype m_reserved = 0; // references added for them in advance
    const void *m_rowChunk = nullptr; // the buffer of the row begun last
    qsizetype m_rowStart = 0; // where that row's texts begin in it
    QStringDecoder m_decoder {QStringConverter::Utf8, QStringConverter::Flag::Stateless};
};

// Five groups of 8-4-4-4-12 hexadecimal digits joined by "-".
inline bool isSessionIdentifier(QStringView text)
{
    if (text.size() != 36)
        return false;
    for (qsizetype i = 0; i < 36; ++i) {
        const char16_t c = text[i].unicode();
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != u'-')
                return false;
        } else if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) {
            return false;
        }
    }
    return true;
}

} // namespace XmlReading
