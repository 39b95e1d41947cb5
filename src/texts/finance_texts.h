#pragma once

#include "texts/text_table.h"

#include <QLocale>
#include <QString>

// The texts of the finance screen: the key table (with the US and BR aliases), the balance-line labels
// the service's made-up lines receive, the count line under the filters and the running-balance heading.
// The menu of the shell takes its two finance titles from here too.
class FinanceTexts
{
public:
    static constexpr std::size_t size = 23;
    static const std::array<const char16_t *, size> &keys();

    // The constant tables, for whoever needs to walk them (the completeness checks).
    static std::span<const TextTable::Entry<size>> table();
    // (previous, not previous); has BR and US keys of its own.
    static std::span<const TextTable::Entry<2>> balanceTable();
    // (statement, debt) for a count of one (and of zero in French); looked up with the aliases.
    static std::span<const TextTable::Entry<2>> singularTable();
    // (statement, debt) for any other count; has BR and US keys of its own.
    static std::span<const TextTable::Entry<2>> pluralTable();
    // The heading of the debt list's running-balance column; has BR and US keys of its own.
    static std::span<const TextTable::Entry<1>> runningTable();

    explicit FinanceTexts(QString language = QStringLiteral("PT"))
        : m_language(std::move(language))
    {
    }

    const QString &language() const { return m_language; }

    // The text of one of the listed keys (US reads GB, BR reads PT, any other unknown code PT);
    // empty for a key that is not listed.
    QString text(QStringView key) const;
    QString operator[](QStringView key) const { return text(key); }

    // The two-letter code of the language.
    QString code() const;
    // The locale of the date picker.
    QLocale locale() const;

    // The label of a balance line made up by the service: the opening one when previous, else the closing.
    QString balance(bool previous) const;
    // The count line: the number and the word for statement lines or documents, in the language's own order.
    QString recordCount(bool debt, qint64 count) const;
    // The plural word for statement lines (debt false) or documents (debt true).
    QString records(bool debt) const;
    // The heading of the running-balance column of the debt list.
    QString running() const;

private:
    QString m_language;
};
