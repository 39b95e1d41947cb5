#pragma once

#include "texts/text_table.h"

#include <QString>

// The texts of the profile screen. Some keys are also the codes of the service's profile failures
// ("readOnly", "conflict", "invalid", "shared", "pending", "saveError") and the address field names
// ("Morada1" ...). Looked up without the US and BR aliases; a code the table lacks reads Portuguese.
class EntityProfileTexts
{
public:
    static constexpr std::size_t size = 26;
    static const std::array<const char16_t *, size> &keys();

    static std::span<const TextTable::Entry<size>> table();

    // Screens pass the session's "Lingua", or "PT" when the session has none.
    explicit EntityProfileTexts(QString language = QStringLiteral("PT"))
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
