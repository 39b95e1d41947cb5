#pragma once

#include <QList>
#include <QString>

#include <utility>

// An ordered map from text to text: rows cut out of replies and the session map.
// Insertion order is kept, overwriting a key keeps its position, and an absent key reads as the empty
// text. Rows hold a few dozen fields, so a flat list beats any hashing.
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

    // Replaces the value at a position (0 <= index < size()); the reply readers use it for repeated keys.
    void replaceValue(qsizetype index, QString value) { m_entries[index].second = std::move(value); }

    QString value(QStringView key) const
    {
        for (const auto &e : m_entries) {
            if (e.first == key)
                return e.second;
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
    const QList<Entry> &entries() const { return m_entries; }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

    bool operator==(const TextMap &other) const = default;

private:
    QList<Entry> m_entries;
};

using Row = TextMap;
using Rows = QList<TextMap>;
using SessionMap = TextMap;
