#pragma once

#include <QList>
#include <QString>

#include <iterator>
#include <utility>

// An ordered map from text to text: rows cut out of replies and the session map.
// Insertion order is kept, overwriting a key keeps its position, and an absent key reads as the empty
// text. Rows hold a few dozen fields, so a flat list beats any hashing.
//
// The reply readers put a row's texts side by side in one buffer of Qt's array data (see appendShared):
// the map then holds a single reference to that buffer for all of them, and a value leaves the map as an
// ordinary QString holding its own reference. That spares two atomic operations a field, which matter
// when a reply carries a few hundred thousand fields.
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
        for (auto &e : m_entries) {
            if (e.first == key) {
                e.second = value;
                return;
            }
        }
        m_entries.append({key, value});
    }

    // Appends without looking for an existing key; the caller knows the key is new.
    void append(const QString &key, const QString &value) { m_entries.append({key, value}); }
    void append(const QString &key, QString &&value) { m_entries.emplace_back(key, std::move(value)); }

    // Makes buffer the storage of the shared texts (appendShared); the map holds one reference to it.
    // Only for a map without shared texts yet.
    void setSharedStorage(const QString::DataPointer &buffer)
    {
        Q_ASSERT(!m_storage.d || m_storage.d == buffer.d);
        m_storage = buffer;
    }

    // Appends a value of size units at text, which lies inside the shared storage; the map's reference
    // keeps it. The caller knows the key is new.
    void appendShared(const QString &key, const char16_t *text, qsizetype size)
    {
        Q_ASSERT(inStorage(text));
        m_entries.emplace_back(key, QString(QString::DataPointer(nullptr, const_cast<char16_t *>(text), size)));
    }

    // Replaces the value at a position (0 <= index < size()); the reply readers use it for repeated keys.
    void replaceValue(qsizetype index, QString value) { m_entries[index].second = std::move(value); }

    QString value(QStringView key) const
    {
        for (const auto &e : m_entries) {
            if (e.first == key)
                return out(e.second);
        }
        return {};
    }
    QString operator[](QStringView key) const { return value(key); }

    bool contains(QStringView key) const
    {
        for (const auto &e : m_entries) {
            if (e.first == key)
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
        m_entries.removeIf([key](const Entry &e) { return e.first == key; });
    }

    QStringList keys() const
    {
        QStringList out;
        out.reserve(m_entries.size());
        for (const auto &e : m_entries)
            out.append(e.first);
        return out;
    }

    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    void reserve(qsizetype n) { m_entries.reserve(n); }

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
            const Entry &e = m_map->m_entries.at(m_index);
            return {e.first, m_map->out(e.second)};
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
    const_iterator end() const { return {this, m_entries.size()}; }

    bool operator==(const TextMap &other) const { return m_entries == other.m_entries; }

private:
    bool inStorage(const char16_t *text) const
    {
        const char16_t *begin = m_storage.data();
        return m_storage.d && text >= begin && text < begin + m_storage.d->constAllocatedCapacity();
    }

    // A value as it leaves the map: a shared text gets a reference of its own to the storage.
    QString out(const QString &value) const
    {
        const QString::DataPointer &data = value.data_ptr();
        if (data.d || !inStorage(data.data()))
            return value;
        QString::DataPointer copy(m_storage); // one more reference to the storage
        copy.ptr = const_cast<char16_t *>(data.data());
        copy.size = data.size;
        return QString(std::move(copy));
    }

    QList<Entry> m_entries;
    QString::DataPointer m_storage; // holds one reference to the buffer of the shared texts
};

using Row = TextMap;
using Rows = QList<TextMap>;
using SessionMap = TextMap;
