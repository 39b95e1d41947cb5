#pragma once

#include <QList>
#include <QString>

#include <array>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

// Keys of reply rows are element names of the protocol: a few hundred at most. Each is kept once for the
// whole process and known by its number, so that a row's field names its key in four bytes. The table is
// bounded, so that replies full of invented names cannot make it grow without end; past the bound a row
// keeps such a key itself. Safe to use from any thread.
namespace TextKeys {

inline constexpr quint32 capacity = 4096;

// The number of the key named name (UTF-8), entering it when it is new; none when the table is full.
std::optional<quint32> intern(std::string_view name);

namespace detail {
// Written once for each number, before the number is handed out; constant-initialized, so that it is
// there before any other static object uses it.
inline std::array<QString, capacity> texts {};
} // namespace detail

// The text of a key entered before (a QString whose characters the table keeps for good).
inline const QString &text(quint32 number)
{
    Q_ASSERT(number < capacity);
    return detail::texts[number];
}

} // namespace TextKeys

// A key that is read from many maps, looked up in TextKeys once: in a row cut out of a reply its field is
// then found by its number, without comparing texts.
class TextKey
{
public:
    explicit TextKey(const QString &text);

    const QString &text() const noexcept { return m_text; }
    // The number of the key in TextKeys, or none when the table was full.
    quint32 number() const noexcept { return m_number; }

    static constexpr quint32 none = 0xFFFFFFFFu;

private:
    QString m_text;
    quint32 m_number = none;
};

// A field of a TextMap, as the map keeps it.
struct TextMapField
{
    quint32 key; // the number of a key of TextKeys, or ownText | the index of the map's own text
    quint32 offset; // of a shared text in the map's storage, or the index of the map's own text
    quint32 size; // of a shared text, or ownText when the value is one of the map's own texts
};
Q_DECLARE_TYPEINFO(TextMapField, Q_PRIMITIVE_TYPE);

// An ordered map from text to text: rows cut out of replies and the session map.
// Insertion order is kept, overwriting a key keeps its position, and an absent key reads as the empty
// text. Rows hold a few dozen fields, so a flat list beats any hashing.
//
// A reply of ten thousand rows carries a few hundred thousand fields, so a field is kept in twelve bytes:
// the reply readers put a row's texts side by side in one buffer of Qt's array data (appendShared), and a
// field holds the number of its key (TextKeys) and the place of its text in that buffer, while the map
// holds a single reference to the buffer for all of them. Other keys and values are ordinary QStrings of
// the map's own. Either way a value leaves the map as an ordinary QString, a shared one holding its own
// reference to the buffer.
class TextMap
{
public:
    using Entry = std::pair<QString, QString>;

    TextMap() = default;
    TextMap(std::initializer_list<Entry> entries)
    {
        for (const auto &e : entries)
            insert(e.first, e.second);
    }

    // Sets key to value; a new key goes to the end, an existing one keeps its place.
    void insert(const QString &key, const QString &value)
    {
        for (qsizetype i = 0; i < m_fields.size(); ++i) {
            if (keyOf(m_fields.at(i)) == key) {
                replaceValue(i, value);
                return;
            }
        }
        append(key, value);
    }

    // Appends without looking for an existing key; the caller knows the key is new.
    void append(const QString &key, QString value) { appendOwn(ownKey(key), std::move(value)); }

    // Replaces the value at a position (0 <= index < size()).
    void replaceValue(qsizetype index, QString value)
    {
        replaceIn(m_fields[index], m_texts, std::move(value));
    }

    QString value(QStringView key) const
    {
        for (const TextMapField &field : m_fields) {
            if (keyOf(field) == key)
                return valueOf(field);
        }
        return {};
    }
    QString operator[](QStringView key) const { return value(key); }
    // A key written as a literal is taken with its length as the compiler knows it.
    template<qsizetype N> QString value(const char16_t (&key)[N]) const
    {
        return value(QStringView(key, N - 1));
    }
    template<qsizetype N> QString operator[](const char16_t (&key)[N]) const
    {
        return value(QStringView(key, N - 1));
    }
    template<qsizetype N> bool contains(const char16_t (&key)[N]) const
    {
        return contains(QStringView(key, N - 1));
    }
    QString value(const TextKey &key) const
    {
        const qsizetype at = indexOf(key);
        return at < 0 ? QString() : valueOf(m_fields.at(at));
    }

    // The position of key, or -1.
    qsizetype indexOf(const TextKey &key) const
    {
        for (qsizetype i = 0; i < m_fields.size(); ++i) {
            const quint32 k = m_fields.at(i).key;
            if (k & ownText ? m_texts.at(k & ~ownText) == key.text() : k == key.number())
                return i;
        }
        return -1;
    }

    // The value of key without a copy, valid while the map lives unchanged; empty when absent.
    QStringView view(const TextKey &key) const
    {
        const qsizetype at = indexOf(key);
        return at < 0 ? QStringView(u"") : viewOf(m_fields.at(at));
    }

    // A copy with key set to value, made in one piece: an existing key keeps its place, a new one goes last.
    TextMap with(const TextKey &key, QString value) const
    {
        const qsizetype at = indexOf(key);
        TextMap copy;
        copy.m_storage = m_storage;
        copy.m_texts = m_texts;
        copy.m_fields.reserve(m_fields.size() + (at < 0 ? 1 : 0));
        copy.m_fields.append(m_fields.constBegin(), m_fields.constEnd());
        if (at >= 0) {
            copy.replaceValue(at, std::move(value));
        } else {
            const quint32 number = key.number() != TextKey::none ? key.number() : copy.ownKey(key.text());
            copy.appendOwn(number, std::move(value));
        }
        return copy;
    }

    bool contains(QStringView key) const
    {
        for (const TextMapField &field : m_fields) {
            if (keyOf(field) == key)
                return true;
        }
        return false;
    }

    // A copy with key set to value (the session map is never edited in place).
    TextMap with(const QString &key, const QString &value) const
    {
        TextMap copy = *this;
        copy.insert(key, value);
        return copy;
    }

    void remove(QStringView key)
    {
        TextMap kept;
        kept.m_storage = m_storage;
        for (const TextMapField &field : m_fields) {
            if (keyOf(field) == key)
                continue;
            const quint32 keptKey = field.key & ownText ? kept.ownKey(keyOf(field)) : field.key;
            if (field.size == ownText)
                kept.appendOwn(keptKey, m_texts.at(field.offset));
            else
                kept.m_fields.append({keptKey, field.offset, field.size});
        }
        *this = std::move(kept);
    }

    // Calls f(key, value) for every entry in order, handing out the texts without copying them; the
    // value is valid while the map lives unchanged.
    template<typename F> void visit(F &&f) const
    {
        for (const TextMapField &field : m_fields)
            f(keyOf(field), viewOf(field));
    }

    QStringList keys() const
    {
        QStringList out;
        out.reserve(m_fields.size());
        for (const TextMapField &field : m_fields)
            out.append(keyOf(field));
        return out;
    }

    qsizetype size() const { return m_fields.size(); }
    bool isEmpty() const { return m_fields.isEmpty(); }
    void reserve(qsizetype n) { m_fields.reserve(n); }

    // Walks the entries in order; each is handed out as a pair of ordinary QStrings.
    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = Entry;

        const_iterator() = default;
        Entry operator*() const
        {
            const TextMapField &field = m_map->m_fields.at(m_index);
            return {m_map->keyOf(field), m_map->valueOf(field)};
        }
        const_iterator &operator++()
        {
            ++m_index;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++m_index;
            return before;
        }
        bool operator==(const const_iterator &other) const = default;

    private:
        friend class TextMap;
        const_iterator(const TextMap *map, qsizetype index)
            : m_map(map)
            , m_index(index)
        {
        }
        const TextMap *m_map = nullptr;
        qsizetype m_index = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, m_fields.size()}; }

    // How the reply readers make rows: one field at a time into a buffer used again for every row, and
    // the finished row copied out in one piece. A key is the number of a key of TextKeys or what ownKey()
    // gave for the row being made.
    class Builder
    {
    public:
        // Starts a row whose shared texts (appendShared) lie in buffer; the row will hold one reference to
        // it.
        void start(const QString::DataPointer &buffer)
        {
            m_fields.clear();
            m_texts.clear();
            m_storage = buffer;
        }

        quint32 ownKey(const QString &key) { return ownText | keep(m_texts, key); }

        void append(quint32 key, QString value)
        {
            m_fields.push_back({key, keep(m_texts, std::move(value)), ownText});
        }

        // A value of size units at text, which lies inside the row's buffer (the empty text may lie
        // anywhere).
        void appendShared(quint32 key, const char16_t *text, qsizetype size)
        {
            if (size == 0) {
                m_fields.push_back({key, 0, 0});
                return;
            }
            Q_ASSERT(m_storage.d && text >= m_storage.data() && size < qsizetype(ownText)
                     && text + size < m_storage.data() + m_storage.d->constAllocatedCapacity());
            m_fields.push_back({key, quint32(text - m_storage.data()), quint32(size)});
        }

        void replaceValue(qsizetype index, QString value)
        {
            replaceIn(m_fields[size_t(index)], m_texts, std::move(value));
        }

        qsizetype size() const { return qsizetype(m_fields.size()); }

        // The row made since start().
        TextMap take()
        {
            TextMap row;
            row.m_fields = QList<TextMapField>(m_fields.begin(), m_fields.end());
            row.m_texts = std::exchange(m_texts, {});
            row.m_storage = std::exchange(m_storage, {});
            m_fields.clear();
            return row;
        }

    private:
        std::vector<TextMapField> m_fields;
        QList<QString> m_texts;
        QString::DataPointer m_storage;
    };

    // Equal when both hold the same keys with the same texts in the same order, however they are kept.
    bool operator==(const TextMap &other) const
    {
        if (m_fields.size() != other.m_fields.size())
            return false;
        for (qsizetype i = 0; i < m_fields.size(); ++i) {
            const TextMapField &mine = m_fields.at(i);
            const TextMapField &theirs = other.m_fields.at(i);
            if (keyOf(mine) != other.keyOf(theirs) || viewOf(mine) != other.viewOf(theirs))
                return false;
        }
        return true;
    }

private:
    static constexpr quint32 ownText = 0x80000000u;

    // Adds text to a map's own texts; gives its index there.
    static quint32 keep(QList<QString> &texts, QString text)
    {
        texts.append(std::move(text));
        return quint32(texts.size() - 1);
    }

    quint32 ownKey(const QString &key) { return ownText | keep(m_texts, key); }

    void appendOwn(quint32 key, QString value)
    {
        m_fields.append({key, keep(m_texts, std::move(value)), ownText});
    }

    static void replaceIn(TextMapField &field, QList<QString> &texts, QString value)
    {
        if (field.size == ownText) {
            texts[field.offset] = std::move(value);
        } else {
            field.offset = keep(texts, std::move(value));
            field.size = ownText;
        }
    }

    const QString &keyOf(const TextMapField &field) const
    {
        return field.key & ownText ? m_texts.at(field.key & ~ownText) : TextKeys::text(field.key);
    }

    QStringView viewOf(const TextMapField &field) const
    {
        if (field.size == ownText)
            return m_texts.at(field.offset);
        if (field.size == 0)
            return u"";
        return QStringView(m_storage.data() + field.offset, field.size);
    }

    QString valueOf(const TextMapField &field) const
    {
        if (field.size == ownText)
            return m_texts.at(field.offset);
        if (field.size == 0)
            return QStringLiteral("");
        QString::DataPointer text(m_storage); // one more reference to the storage
        text.ptr += field.offset;
        text.size = field.size;
        return QString(std::move(text));
    }

    QList<TextMapField> m_fields;
    QList<QString> m_texts; // keys and values of the map's own
    QString::DataPointer m_storage; // holds one reference to the buffer of the shared texts
};

Q_DECLARE_TYPEINFO(TextMap, Q_RELOCATABLE_TYPE);

using Row = TextMap;
using Rows = QList<TextMap>;
using SessionMap = TextMap;
