#pragma once

#include "texts/text_table.h"

#include <QString>

// The texts of the role choice on the partner's confirmed freight history: the label, then the customer
// entry ("C") and the supplier entry ("F"). Looked up without the US and BR aliases; a code the table
// lacks reads the Portuguese texts.
class ConfirmedHistoryTexts
{
public:
    static constexpr std::size_t size = 3;
    enum Position { Label = 0, Customer = 1, Supplier = 2 };

    static std::span<const TextTable::Entry<size>> table();

    // Screens pass the session's "Lingua", or "PT" when the session has none.
    explicit ConfirmedHistoryTexts(QString language = QStringLiteral("PT"))
        : m_language(std::move(language))
    {
    }

    const QString &language() const { return m_language; }

    // The text at a position of the list; empty outside it.
    QString text(int position) const;
    QString label() const { return text(Label); }
    QString customer() const { return text(Customer); }
    QString supplier() const { return text(Supplier); }
    // The entry text of a role value: "C" the customer, "F" the supplier; empty for any other value.
    QString role(QStringView value) const;

private:
    QString m_language;
};
