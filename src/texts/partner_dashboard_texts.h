#pragma once

#include "texts/text_table.h"

#include <QString>

// The texts of the partner's home page. Looked up without the US and BR aliases: those codes read the
// Portuguese texts, as does any code the table lacks.
class PartnerDashboardTexts
{
public:
    static constexpr std::size_t keyCount = 18;
    static constexpr std::array<const char16_t *, keyCount> keys = {
        u"title",       u"supplier",   u"customer", u"pending",   u"completed",    u"requests",
        u"waiting",     u"registered", u"rejected", u"period",    u"allRequests",  u"updated",
        u"unavailable", u"previous",   u"unknown",  u"cancelled", u"viewSupplier", u"viewCustomer",
    };

    static std::span<const TextTable::Entry<keyCount>> table();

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
