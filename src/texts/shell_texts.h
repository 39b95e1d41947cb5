#pragma once

#include "texts/text_table.h"

#include <QString>

// The texts of the window's desktop frame: the status line under the pages, the new sign-in offered when
// the service has ended the session, and the list of keyboard shortcuts. Looked up with the US and BR
// aliases; a code the table lacks reads Portuguese.
class ShellTexts
{
public:
    static constexpr std::size_t size = 18;
    static const std::array<const char16_t *, size> &keys();

    static std::span<const TextTable::Entry<size>> table();

    explicit ShellTexts(QString language = QStringLiteral("PT"))
        : m_language(std::move(language))
    {
    }

    const QString &language() const { return m_language; }

    // The text of one of the listed keys; empty for a key that is not listed.
    QString text(QStringView key) const;
    QString operator[](QStringView key) const { return text(key); }

    // A key combination as this language's keyboards name it ("Ctrl+F", "Strg+F").
    QString keys(QStringView sequence) const;
    // A tooltip that names its shortcut: "Atualizar (F5)".
    QString withShortcut(const QString &text, QStringView sequence) const;

private:
    QString m_language;
};
