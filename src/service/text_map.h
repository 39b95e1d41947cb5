#pragma once

#include <QList>
#include <QString>

#include <iterator>
#include <utility>

// A field of a TextMap, as the map keeps it.
struct TextMapField
{
    QString key;
    qint32 offset; // of a shared text in the map's storage, or one of the marks of TextMap
    qint32 size; // of a shared text, or the index of an own value
};
Q_DECLARE_TYPEINFO(TextMapField, Q_RELOCATABLE_TYPE);

// An ordered map from text to text: rows cut out of replies and the session map.
// Insertion order is kept, overwriting a key keeps its position, and an absent key reads as the empty
// text. Rows hold a few dozen fields, so a flat list beats any hashing.
//
// A reply of ten thousand rows carries a few hundred thousand fields, so a field is kept small: the reply
// readers put a row's texts side by side in one buffer of Qt's array data (appendShared), and a field then
// holds only the place of its text there, while the map holds a single reference to the buffer for all of
// them. Any other value is an ordinary QString of the map's own. Either way a value leaves the map as an
// ordinary QString, a shared one holding its own reference to the buffer.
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
            if (m_fields.at(i).key == key) {
                replaceValue(i, value);
                return;
            }
        }
        append(key, value);
    }

    // Appends without looking for an existing key; the caller knows the key is new.
    void append(const QString &key, QString value)
    {
        m_fields.append({key, ownValue, qint32(m_own.size())});
        m_own.append(std::move(value));
    }

    // Makes buffer the storage of the shared texts (appendShared); the map holds one reference to it.
    // Only for a map without shared texts yet.
    void setSharedStorage(const QString::DataPointer &buffer)
    {
        Q_ASSERT(!m_storage.d || m_storage.d == buffer.d);
        m_storage = buffer;
    }

    // Appends a value of size units at text, which lies inside the shared storage (the empty text may lie
    // anywhere); the map's reference keeps it. The caller knows the key is new.
    void appendShared(const QString &key, const char16_t *text, qsizetype size)
    {
        if (size == 0) {
            m_fields.append({key, emptyValue, 0});
            return;
        }
        Q_ASSERT(m_storage.d && text >= m_storage.data()
                 && text + size < m_storage.data() + m_storage.d->constAllocatedCapacity());
        m_fields.append({key, qint32(text - m_storage.data()), qint32(size)});
    }

    // Replaces the value at a position (0 <= index < size()); the reply readers use it for repeated keys.
    void replaceValue(qsizetype index, QString value)
    {
        Field &field = m_fields[index];
        if (field.offset == ownValue) {
            m_own[field.size] = std::move(value);
        } else {
            field = {field.key, ownValue, qint32(m_own.size())};
            m_own.append(std::move(value));
        }
    }

    QString value(QStringView key) const
    {
        for (const Field &field : m_fields) {
            if (field.key == key)
                return valueOf(field);
        }
        return {};
    }
    QString operator[](QStringView key) const { return value(key); }

    bool contains(QStringView key) const
    {
        for (const Field &field : m_fields) {
            if (field.key == key)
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
        for (qsizetype i = m_fields.size() - 1; i >= 0; --i) {
            const Field field = m_fields.at(i);
            if (field.key != key)
                continue;
            m_fields.removeAt(i);
            if (field.offset == ownValue) {
                m_own.removeAt(field.size);
                for (Field &later : m_fields) {
                    if (later.offset == ownValue && later.size > field.size)
                        --later.size;
                }
            }
        }
    }

    QStringList keys() const
    {
        QStringList out;
        out.reserve(m_fields.size());
        for (const Field &field : m_fields)
            out.append(field.key);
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
            const Field &field = m_map->m_fields.at(m_index);
            return {field.key, m_map->valueOf(field)};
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

    // Equal when both hold the same keys with the same texts in the same order, however they are kept.
    bool operator==(const TextMap &other) const
    {
        if (m_fields.size() != other.m_fields.size())
            return false;
        for (qsizetype i = 0; i < m_fields.size(); ++i) {
            const Field &mine = m_fields.at(i);
            const Field &theirs = other.m_fields.at(i);
            if (mine.key != theirs.key || viewOf(mine) != other.viewOf(theirs))
                return false;
        }
        return true;
    }

private:
    static constexpr qint32 ownValue = -1; // offset of a value kept in m_own (size is its index there)
    static constexpr qint32 emptyValue = -2; // offset of the empty text

    using Field = TextMapField;

    QStringView viewOf(const Field &field) const
    {
        if (field.offset == ownValue)
            return m_own.at(field.size);
        if (field.offset == emptyValue)
            return u"";
        return QStringView(m_storage.data() + field.offset, field.size);
    }

    QString valueOf(const Field &field) const
    {
        if (field.offset == ownValue)
            return m_own.at(field.size);
        if (field.offset == emptyValue)
            return QStringLiteral("");
        QString::DataPointer text(m_storage); // one more reference to the storage
        text.ptr += field.offset;
        text.size = field.size;
        return QString(std::move(text));
    }

    QList<Field> m_fields;
    QList<QString> m_own; // values that are not shared
    QString::DataPointer m_storage; // holds one reference to the buffer of the shared texts
};

Q_DECLARE_TYPEINFO(TextMap, Q_RELOCATABLE_TYPE);

using Row = TextMap;
using Rows = QList<TextMap>;
using SessionMap = TextMap;
