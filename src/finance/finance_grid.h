#pragma once

#include "core/text_map.h"

#include <QAbstractListModel>
#include <QQmlEngine>
#include <QVariantList>

#include <span>

// The table of the finance screen: the columns of the statement or of the outstanding documents, the
// text of every cell, the weight and shading of every line, and which lines offer a printable copy.
// Cell texts are made when a line comes into view, so a long statement costs nothing until it is shown.
class FinanceGrid : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool debt READ debt WRITE setDebt NOTIFY columnsChanged)
    // The language of the texts (as the session holds it).
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY columnsChanged)
    // The width the grid is given; the description column takes or gives up the difference.
    Q_PROPERTY(qreal availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY columnsChanged)
    // {heading, width, numeric} per column, left to right.
    Q_PROPERTY(QVariantList columns READ columns NOTIFY columnsChanged)
    // The table's width: the columns, the gaps between them and the margins at both sides.
    Q_PROPERTY(qreal tableWidth READ tableWidth NOTIFY columnsChanged)
    // The money columns at the table's right end with their gaps and the right margin: they stay in place
    // while the columns before them scroll sideways.
    Q_PROPERTY(qreal moneyWidth READ moneyWidth NOTIFY columnsChanged)
    Q_PROPERTY(QString copyText READ copyText NOTIFY columnsChanged)
    // Whether a copy is being fetched (every copy button waits meanwhile), and the position of its line
    // among the lines shown (-1: none, or the line is not among them after a new search).
    Q_PROPERTY(bool printing READ printing NOTIFY printingChanged)
    Q_PROPERTY(int printingRow READ printingRow NOTIFY printingChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { CellsRole = Qt::UserRole + 1, SystemRole, ShadedRole, CanPrintRole, DocumentRole };

    struct Column
    {
        const char16_t *key; // the heading's text key
        const char16_t *field; // the row field shown
        qreal width; // base width in logical pixels
        bool numeric; // right-aligned money
    };

    static constexpr qreal headingHeight = 44;
    static constexpr qreal rowHeight = 56;
    static constexpr qreal columnGap = 12;
    static constexpr qreal sideMargin = 8;
    // The copy column and its margin, beside the table.
    static constexpr qreal copyColumn = 48;
    static constexpr qreal copyReserve = 64;
    // The description column gives up at most this much before the table scrolls sideways.
    static constexpr qreal maxShrink = 50;

    explicit FinanceGrid(QObject *parent = nullptr);

    static std::span<const Column> columnsOf(bool debt);
    // The width of each column when the grid has this much room.
    static QList<qreal> widths(bool debt, qreal available);
    // The text one cell shows.
    static QString cellText(const Row &row, const Column &column, const QString &language);
    // A line made up by the service (the balance lines), shown in bold.
    static bool systemLine(const Row &row);

    bool debt() const { return m_debt; }
    void setDebt(bool debt);
    QString language() const { return m_language; }
    void setLanguage(const QString &language);
    qreal availableWidth() const { return m_available; }
    void setAvailableWidth(qreal width);
    QVariantList columns() const;
    qreal tableWidth() const;
    qreal moneyWidth() const;
    QString copyText() const;
    bool printing() const { return m_printing; }
    int printingRow() const { return m_printingRow; }
    // Marks the line at row as the one whose copy is fetched; -1 ends the fetch. The mark stays with the
    // line, not the position, when the lines are replaced meanwhile.
    void setPrintingRow(int row);
    int count() const { return int(m_rows.size()); }

    const Rows &rows() const { return m_rows; }
    void setRows(Rows rows);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The copy button of a line was pressed.
    Q_INVOKABLE void print(int row);

signals:
    void columnsChanged();
    void printingChanged();
    void countChanged();
    void printRequested(int row);

private:
    bool m_debt = false;
    QString m_language = QStringLiteral("PT");
    qreal m_available = 0;
    bool m_printing = false;
    Row m_printingLine;
    int m_printingRow = -1;
    Rows m_rows;
};
