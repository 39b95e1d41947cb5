#pragma once

#include "texts/text_table.h"

#include <QString>

// Texts of the finance screen's table beyond the screen's own table: what its headings say of the order
// of the lines, whose running balance follows the service's order (US reads as GB, BR as PT, anything
// unlisted as PT).
class FinanceTableTexts
{
public:
    static constexpr std::size_t size = 2;

    explicit FinanceTableTexts(QString language = QStringLiteral("PT"));

    // The text of key; empty for a key the table does not list.
    QString text(QStringView key) const;

    static const std::array<const char16_t *, size> &keys();
    static std::span<const TextTable::Entry<size>> table();

private:
    QString m_language;
};
