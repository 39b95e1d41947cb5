#pragma once

#include "texts/text_table.h"

#include <QString>

// The footer's texts: the link text of the maker's data-protection and privacy page and the language
// path of that page. Both are looked up by the language code as it is (they have US and BR keys of their
// own); a code without a link text reads Portuguese, one without a path takes "pt-pt".
class FooterTexts
{
public:
    static std::span<const TextTable::Entry<1>> privacyTable();
    static std::span<const TextTable::Entry<1>> pathTable();

    explicit FooterTexts(QString language = QStringLiteral("PT"))
        : m_language(std::move(language))
    {
    }

    const QString &language() const { return m_language; }

    // The privacy link text.
    QString privacy() const;
    // The language path of the privacy page ("pt-pt", "en-uk" ...).
    QString path() const;
    // The privacy page: the base address, one "/", the language path and "/".
    QString privacyPage(QStringView base) const;

private:
    QString m_language;
};
