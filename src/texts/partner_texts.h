#pragma once

#include "texts/text_table.h"

#include <QString>

// Texts particular to the partner area, by key. Read without the US/BR alias: US and BR, like any code
// the table lacks, read the Portuguese texts.
class PartnerTexts
{
public:
    static constexpr std::size_t size = 12;

    explicit PartnerTexts(QString language = QStringLiteral("PT"));

    const QString &language() const { return m_language; }

    // The text of key; empty for a key the table does not list.
    QString text(QStringView key) const;
    QString operator[](QStringView key) const { return text(key); }

    static const std::array<const char16_t *, size> &keys();
    static std::span<const TextTable::Entry<size>> table();

private:
    QString m_language;
};
