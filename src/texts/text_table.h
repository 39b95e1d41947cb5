#pragma once

#include "core/language_code.h"

#include <QString>
#include <QStringView>

#include <array>
#include <span>

// The one lookup rule of the text tables. A table is constant data: a list of languages, each with its
// texts (by position or, in key tables, parallel to one constant list of keys). To fetch a text for a
// language text L: reduce L to its code; with the alias step, US reads as GB and BR as PT; a code the
// table lacks reads as PT.
namespace TextTable {

// The code after the alias step (US -> GB, BR -> PT) when alias is true.
inline QString lookupCode(QStringView language, bool alias)
{
    QString code = languageCode(language);
    if (alias) {
        if (code == u"US")
            code = QStringLiteral("GB");
        else if (code == u"BR")
            code = QStringLiteral("PT");
    }
    return code;
}

// One language's texts in a table: the code and its list of texts.
template<std::size_t N>
struct Entry
{
    const char16_t *code;
    std::array<const char16_t *, N> texts;
};

// Whether every text of every entry is present and not empty; tables assert it at compile time, so a
// language that lists too few texts does not build.
template<std::size_t N, std::size_t M>
constexpr bool complete(const std::array<Entry<N>, M> &table)
{
    for (const auto &e : table) {
        if (e.code == nullptr || e.code[0] == u'\0')
            return false;
        for (const auto *t : e.texts) {
            if (t == nullptr || t[0] == u'\0')
                return false;
        }
    }
    return true;
}

// The entry for code, or nullptr when the table has none.
template<std::size_t N>
const Entry<N> *find(std::span<const Entry<N>> table, QStringView code)
{
    for (const auto &e : table) {
        if (code == QStringView(e.code))
            return &e;
    }
    return nullptr;
}

// The entry a language text selects: its code's, else PT's.
template<std::size_t N>
const Entry<N> &select(std::span<const Entry<N>> table, QStringView language, bool alias)
{
    if (const auto *e = find(table, lookupCode(language, alias)))
        return *e;
    return *find(table, u"PT");
}

// The text at index of the entry a language text selects; empty when index is out of range.
template<std::size_t N>
QString textAt(std::span<const Entry<N>> table, QStringView language, bool alias, std::size_t index)
{
    if (index >= N)
        return {};
    return QString::fromUtf16(select(table, language, alias).texts[index]);
}

// Position of key in a key list; -1 when it is not one of the listed keys.
template<std::size_t N>
int keyIndex(const std::array<const char16_t *, N> &keys, QStringView key)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (key == QStringView(keys[i]))
            return int(i);
    }
    return -1;
}

// The text of key in the entry a language text selects; empty when key is not one of keys.
template<std::size_t N>
QString keyedText(std::span<const Entry<N>> table, const std::array<const char16_t *, N> &keys,
                  QStringView language, bool alias, QStringView key)
{
    const int index = keyIndex(keys, key);
    return index < 0 ? QString() : textAt(table, language, alias, std::size_t(index));
}

} // namespace TextTable
