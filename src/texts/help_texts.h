#pragma once

#include "texts/text_table.h"

#include <QString>

// The texts of the guided tour: its title and button labels, and the text of each of its five steps
// (a heading line, then paragraphs separated by an empty line). Both tables are looked up with the US
// and BR aliases; a code they lack reads Portuguese.
class HelpTexts
{
public:
    static constexpr std::size_t labelCount = 4;
    static constexpr std::size_t stepCount = 5;
    enum Label { Title = 0, Next = 1, Previous = 2, Finish = 3 };

    static std::span<const TextTable::Entry<labelCount>> labelTable();
    static std::span<const TextTable::Entry<stepCount>> stepTable();

    explicit HelpTexts(QString language = QStringLiteral("PT"))
        : m_language(std::move(language))
    {
    }

    const QString &language() const { return m_language; }
    // The code both tables are read with: the language's code, US read as GB and BR as PT.
    QString code() const { return TextTable::lookupCode(m_language, true); }

    QString title() const { return label(Title); }
    QString next() const { return label(Next); }
    QString previous() const { return label(Previous); }
    QString finish() const { return label(Finish); }
    // The text of a step (0 to 4); empty outside that range.
    QString body(int step) const;

private:
    QString label(Label which) const;

    QString m_language;
};
