#pragma once

#include "texts/request_texts.h"
#include "texts/text_table.h"

#include <QString>

// Texts of the partner's menus and of the request, history and detail screens, by key (US reads as GB,
// BR as PT, anything unlisted as PT).
class ClientTexts
{
public:
    static constexpr std::size_t size = 54;

    explicit ClientTexts(QString language = QStringLiteral("PT"));

    const QString &language() const { return m_language; }

    // The text of key; empty for a key the table does not list.
    QString text(QStringView key) const;
    QString operator[](QStringView key) const { return text(key); }

    // The request texts of the same language.
    RequestTexts request() const { return RequestTexts(m_language); }

    static const std::array<const char16_t *, size> &keys();
    static std::span<const TextTable::Entry<size>> table();

private:
    QString m_language;
};
