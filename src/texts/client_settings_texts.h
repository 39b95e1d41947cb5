#pragma once

#include "texts/text_table.h"

#include <QString>

// Texts of the settings screen, by position (US reads as GB, BR as PT, anything unlisted as PT).
class ClientSettingsTexts
{
public:
    static constexpr std::size_t size = 8;

    explicit ClientSettingsTexts(QString language = QStringLiteral("PT"));

    const QString &language() const { return m_language; }

    // The text at index (0..7); empty outside that range.
    QString text(int index) const;
    QString operator[](int index) const { return text(index); }

    static std::span<const TextTable::Entry<size>> table();

private:
    QString m_language;
};
