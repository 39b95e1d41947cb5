#pragma once

#include "texts/text_table.h"

#include <QString>

// The texts of the profile screen. Some keys are also the codes of the service's profile failures
// ("readOnly", "conflict", "invalid", "shared", "pending", "saveError") and the address field names
// ("Morada1" ...). Looked up without the US and BR aliases; a code the table lacks reads Portuguese.
class EntityProfileTexts
{
public:
    static constexpr std::size_t keyCount = 26;
    static constexpr std::array<const char16_t *, keyCount> keys = {
        u"title",      u"explain",       u"pending",
        u"sent",       u"send",          u"loadError",
        u"saveError",  u"readOnly",      u"shared",
        u"empty",      u"invalid",       u"conflict",
        u"address",    u"contact",       u"name",
        u"Morada1",    u"Numero",        u"Morada2",
        u"Localidade", u"Codigo_Postal", u"Descricao_Postal",
        u"phone",      u"mobile",        u"email",
        u"extension",  u"noChanges",
    };

    static std::span<const TextTable::Entry<keyCount>> table();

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
