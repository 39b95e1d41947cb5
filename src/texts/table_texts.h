#pragma once

#include "texts/text_table.h"

#include <QString>
#include <QVariantMap>

// Texts of the lists' table: its toolbar, headings and row menu, by key (US reads as GB, BR as PT,
// anything unlisted as PT).
class TableTexts
{
public:
    static constexpr std::size_t size = 10;

    explicit TableTexts(QString language = QStringLiteral("PT"));

    // The text of key; empty for a key the table does not list.
    QString text(QStringView key) const;
    // Every text by its key, as the views read them.
    QVariantMap all() const;

    static const std::array<const char16_t *, size> &keys();
    static std::span<const TextTable::Entry<size>> table();

private:
    QString m_language;
};
