#pragma once

#include "texts/text_table.h"

#include <QString>
#include <QVariantMap>

// Texts of the lists' export to a spreadsheet file: the button and its dialog, the notifications, the
// headings of the columns an export adds, and the word each list's file is named with (plain lower-case
// ASCII, so that the name travels safely between systems). By key; US reads as GB, BR as PT, anything
// unlisted as PT.
class ExportTexts
{
public:
    static constexpr std::size_t size = 19;

    explicit ExportTexts(QString language = QStringLiteral("PT"));

    // The text of key; empty for a key the table does not list.
    QString text(QStringView key) const;
    // The texts the views read (the button, the dialog, its filters), by key.
    QVariantMap all() const;

    // The keys of the file-name words, one per list.
    static const QStringList &fileWords();

    static const std::array<const char16_t *, size> &keys();
    static std::span<const TextTable::Entry<size>> table();

private:
    QString m_language;
};
