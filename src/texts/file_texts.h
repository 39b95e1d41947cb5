#pragma once

#include "texts/text_table.h"

#include <QString>
#include <QVariantMap>

#include <initializer_list>
#include <utility>

// Texts of the files the partner takes out of Balimor: the printable PDF pages of the finance screen and
// of a freight's detail, and the attachments saved from the detail. By key (US reads as GB, BR as PT,
// anything unlisted as PT); "{date}", "{start}", "{end}" and "{name}" are filled in by the caller.
class FileTexts
{
public:
    static constexpr std::size_t size = 14;

    explicit FileTexts(QString language = QStringLiteral("PT"));

    // The text of key; empty for a key the table does not list.
    QString text(QStringView key) const;
    // The text of key with its placeholders filled in ({"name", value}, ...); a value is put in as it is,
    // never read for placeholders itself.
    QString filled(QStringView key, std::initializer_list<std::pair<QStringView, QString>> values) const;
    // Every text by its key, as the views read them.
    QVariantMap all() const;

    static const std::array<const char16_t *, size> &keys();
    static std::span<const TextTable::Entry<size>> table();

private:
    QString m_language;
};
