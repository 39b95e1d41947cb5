#pragma once

#include "texts/text_table.h"

#include <QString>

// The texts of the partner's home page. Looked up without the US and BR aliases: those codes read the
// Portuguese texts, as does any code the table lacks.
class PartnerDashboardTexts
{
public:
    static constexpr std::size_t size = 18;
    static const std::array<const char16_t *, size> &keys();

    static std::span<const TextTable::Entry<size>> table();

    explicit PartnerDashboardTexts(QString language = QStringLiteral("PT"))
        : m_language(std::move(language))
    {
    }

    const QString &language() const { return m_language; }

    // The text of one of the listed keys; empty for a key that is not listed.
    QString text(QStringView key) const;
    QString operator[](QStringView key) const { return text(key); }

private:
    QString m_language;
};
