#pragma once

#include "core/text_map.h"
#include "texts/text_table.h"

#include <QHash>
#include <QString>

// Labels of transport states. The service describes a state in its own words ("Estado_Descricao"), in
// any of the interface's languages, with or without accents; the label recognises those words and
// shows them in the user's language, or shows the service's own words when it recognises nothing.
class StatusTexts
{
public:
    static constexpr std::size_t size = 6;

    explicit StatusTexts(QString language = QStringLiteral("PT"));

    const QString &language() const { return m_language; }

    // The text of a transport state key ("confirmed", "planned", "pending", "inProgress", "completed",
    // "cancelled"); empty for any other key. US reads as GB, BR as PT, anything unlisted as PT.
    QString text(QStringView key) const;
    QString operator[](QStringView key) const { return text(key); }

    // The text to show for a transport row.
    QString label(const Row &row) const;

    // Trimmed, lower-cased, with the Portuguese accents and cedilla simplified.
    static QString normalized(QStringView text);

    // Every text of the table, normalised, to its state key; built once per process on first use.
    static const QHash<QString, QString> &translatedKeys();

    static const std::array<const char16_t *, size> &keys();
    static std::span<const TextTable::Entry<size>> table();

private:
    QString m_language;
};
