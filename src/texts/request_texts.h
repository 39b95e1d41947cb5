#pragma once

#include "texts/text_table.h"

#include <QLocale>
#include <QString>

// Texts of the request form and of the shared request, history and detail screens, by key (US reads as
// GB, BR as PT, anything unlisted as PT). Also the home of a language's code and locale.
class RequestTexts
{
public:
    static constexpr std::size_t size = 44;

    explicit RequestTexts(QString language = QStringLiteral("PT"));

    const QString &language() const { return m_language; }

    // The two-letter code of the language text.
    QString code() const;
    // The locale of the code: en-US for US, pt-BR for BR, a listed language's own, else pt-PT.
    QLocale locale() const;

    // The text of key; empty for a key the table does not list.
    QString text(QStringView key) const;
    QString operator[](QStringView key) const { return text(key); }

    // The text of key with every "{id}" replaced by id.
    QString withId(QStringView key, QStringView id) const;

    static const std::array<const char16_t *, size> &keys();
    static std::span<const TextTable::Entry<size>> table();

private:
    QString m_language;
};
