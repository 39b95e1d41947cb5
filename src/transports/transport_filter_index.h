#pragma once

#include "core/text_map.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// What the rows of a list are searched and filtered by, taken from them once per load: the text search
// over every value, the transport number and document, the status code and the loading day. The
// transport lists and the request lists search the same way through it.
class TransportFilterIndex
{
public:
    struct Query
    {
        QString search; // trimmed, lower case
        QString number; // trimmed
        QString document; // trimmed
        QString status; // "" for all
        QString day; // an isoDate, "" for none
    };

    // statusOf gives the status code a row is filtered by (its "Estado" when empty).
    void build(const Rows &rows, const std::function<QString(const Row &)> &statusOf = {});
    // The positions of the rows that pass, in their order; within: only these rows can pass.
    QList<qsizetype> filter(const Query &query, const QList<qsizetype> *within = nullptr) const;
    // A text in lower case as rows are searched: character for character.
    static QString folded(QString text);
    qsizetype size() const { return m_agenda.size(); }
    // The characters a search scans at most: every row's text.
    qsizetype textSize() const { return m_wide.isEmpty() ? m_narrow.size() : m_wide.size(); }
    // Each row's status code, in the rows' order.
    const QList<QString> &statuses() const { return m_status; }
    // The loading days of the rows, each once, in order.
    QStringList days() const;

private:
    QStringView guideAt(qsizetype row) const;
    template<typename Char, typename Passes>
    QList<qsizetype> search(const Char *text, const Char *needle, qsizetype length,
                            const QList<qsizetype> *within, const Passes &passes) const;

    // Every row's values joined with a blank, in lower case, one row after the other, each ended by a NUL
    // (which no reply text holds), so that one scan of the text searches every row. It is kept one byte a
    // character when every character is below U+0100 (m_narrow, the usual case: half the memory to hold
    // and to scan), else in UTF-16 (m_wide).
    QByteArray m_narrow;
    QString m_wide;
    QList<qsizetype> m_ends; // where each row's text ends in m_text
    QList<QString> m_agenda, m_status;
    // Every row's transport guide in lower case (as QString::toLower gives it), one after the other.
    QString m_guides;
    QList<qsizetype> m_guideEnds; // where each row's guide ends in m_guides
    QStringList m_codes; // the distinct status codes, in the order rows first have them
    QList<qint32> m_statusNumber; // each row's code as its position in m_codes
    QList<qint32> m_day; // the loading day as yyyymmdd, -1 when "Data_Origem" holds no day
};
