#pragma once

#include "texts/languages.h"
#include "texts/text_table.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <utility>

// A text table seen as plain data, so one check serves every table: index lists and key lists alike,
// and tables with a shape of their own (pairs, extra BR/US entries) built by hand.
struct TextTableInfo
{
    QString name;
    QStringList positions; // the keys, or the index of each position for index lists
    QList<std::pair<QString, QStringList>> entries; // language code and its texts, in table order
};
Q_DECLARE_METATYPE(TextTableInfo)

namespace TextTableCheck {

template<std::size_t N>
TextTableInfo describe(const QString &name, std::span<const TextTable::Entry<N>> table)
{
    TextTableInfo info {name, {}, {}};
    for (std::size_t i = 0; i < N; ++i)
        info.positions.append(QString::number(i));
    for (const auto &e : table) {
        QStringList texts;
        for (const auto *t : e.texts)
            texts.append(t ? QString::fromUtf16(t) : QString());
        info.entries.append({QString::fromUtf16(e.code), texts});
    }
    return info;
}

template<std::size_t N>
TextTableInfo describe(const QString &name, std::span<const TextTable::Entry<N>> table,
                       const std::array<const char16_t *, N> &keys)
{
    TextTableInfo info = describe(name, table);
    info.positions.clear();
    for (const auto *k : keys)
        info.positions.append(QString::fromUtf16(k));
    return info;
}

// The placeholders ("{id}", "{shown}", ...) of a text, sorted.
QStringList placeholders(const QString &text);

// What is wrong with a table, one line per fault; empty when every code of `codes` has exactly one
// entry, every entry (listed or extra) has one non-empty text per position, no key is listed twice,
// and every text has the same placeholders as the PT text at its position.
QStringList problems(const TextTableInfo &info, const QStringList &codes = Languages::codes());

} // namespace TextTableCheck
