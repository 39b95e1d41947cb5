#pragma once

#include "core/text_map.h"
#include "ui/table_columns.h"

#include <QAbstractListModel>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QQmlEngine>
#include <QVariantMap>

#include <span>

// The table of the finance screen: the columns of the statement or of the outstanding documents in the
// shared table, the text of every cell, the weight and shading of every line, which lines offer a
// printable copy, and the order of the lines. The statement keeps the service's order (its running
// balance is summed in that order); the outstanding documents sort by a heading, every line keeping the
// running balance the service's order gave it. Cell texts are made when a line comes into view, so a long
// statement costs nothing until it is shown.
class FinanceGrid : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the finance screen")
    Q_PROPERTY(bool debt READ debt WRITE setDebt NOTIFY columnsChanged)
    // The language of the texts (as the session holds it).
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY columnsChanged)
    // The shared table's columns, order and density: one for the statement, one for the debt list.
    Q_PROPERTY(TableColumns *table READ table NOTIFY columnsChanged)
    Q_PROPERTY(QString copyText READ copyText NOTIFY columnsChanged)
    // Whether a copy is being fetched (every copy button waits meanwhile), and the position of its line
    // among the lines shown (-1: none, or the line is not among them after a new search).
    Q_PROPERTY(bool printing READ printing NOTIFY printingChanged)
    Q_PROPERTY(int printingRow READ printingRow NOTIFY printingChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // For the window's status line: the lines shown of those read (the same: nothing filters them), and
    // when the last read succeeded.
    Q_PROPERTY(int shownCount READ count NOTIFY countChanged)
    Q_PROPERTY(int loadedCount READ count NOTIFY countChanged)
    Q_PROPERTY(QDateTime readAt READ readAt NOTIFY readAtChanged)

public:
    enum Role {
        CellsRole = Qt::UserRole + 1, // the cells in the table's columns ({text, detail, flag} each)
        SystemRole, // a balance line made up by the service
        ShadedRole,
        CanPrintRole,
        DocumentRole,
        CanOpenRole, // the table's "open": the printable copy
        StrongRole, // the line in bold (the balance lines)
    };

    struct Column
    {
        const char16_t *key; // the heading's text key
        const char16_t *field; // the row field shown
        qreal width; // base width in logical pixels
        bool numeric; // right-aligned money
    };

    // What a column adds to its base width: the gap between columns, which the table's cells hold as
    // their padding.
    static constexpr qreal columnGap = 12;
    // The copy column beside the money.
    static constexpr qreal copyColumn = 52;
    // The description column gives up at most this much before the table scrolls sideways.
    static constexpr qreal maxShrink = 50;

    explicit FinanceGrid(QObject *parent = nullptr);

    static std::span<const Column> columnsOf(bool debt);
    // The shared table's columns of the statement or the debt list in a language.
    static QList<TableColumn> tableColumns(bool debt, const QString &language);
    // The text one cell shows.
    static QString cellText(const Row &row, const Column &column, const QString &language);
    // A line made up by the service (the balance lines), shown in bold.
    static bool systemLine(const Row &row);
    // The positions of the rows in the order of a column (empty for the service's order): dates by their
    // value, money by its exact value (an unreadable amount first), texts in the language's collation;
    // equal values keep the service's order.
    static QList<qsizetype> orderOf(const Rows &rows, bool debt, const TableColumn *column,
                                    TableOrder::Direction direction, const QString &language);
    // The same for money texts alone.
    static QList<qsizetype> moneyOrder(const QList<QString> &amounts, TableOrder::Direction direction);

    bool debt() const { return m_debt; }
    void setDebt(bool debt);
    QString language() const { return m_language; }
    void setLanguage(const QString &language);
    TableColumns *table() const { return m_debt ? m_debtTable : m_statementTable; }
    // What an export of either table is named after, and the window's notification.
    void setExport(const std::function<TableColumns::ExportNaming()> &naming,
                   const std::function<void(QString)> &notify);
    QString copyText() const;
    bool printing() const { return m_printing; }
    int printingRow() const { return m_printingRow; }
    // Marks the line shown at row as the one whose copy is fetched; -1 ends the fetch. The mark stays
    // with the line, not the position, when the lines are sorted or replaced meanwhile.
    void setPrintingRow(int row);
    int count() const { return int(m_rows.size()); }
    QDateTime readAt() const { return m_readAt; }
    void setReadAt(const QDateTime &at);

    // The lines as the service gave them (with their running balance).
    const Rows &rows() const { return m_rows; }
    // The line shown at a position.
    const Row &shownRow(int row) const { return m_rows.at(sourceOf(row)); }
    // New lines, shown in the order the table asks for (sorted on a worker first when a heading sorts).
    QCoro::Task<> show(Rows rows);
    // New lines already in the order given (positions in rows; empty for the service's order).
    void setRows(Rows rows, QList<qsizetype> order = {});

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The copy button of a line was pressed (its position among the lines shown).
    Q_INVOKABLE void print(int row);

signals:
    void columnsChanged();
    void printingChanged();
    void countChanged();
    void readAtChanged();
    void printRequested(int row);

private:
    qsizetype sourceOf(int row) const { return m_order.isEmpty() ? row : m_order.at(row); }
    int shownOf(qsizetype source) const;
    QCoro::Task<> resort();
    void applyOrder(QList<qsizetype> order);
    void updateColumns();
    TableCell cellAt(int shownRow, const TableColumn &column) const;

    bool m_debt = false;
    QString m_language = QStringLiteral("PT");
    TableColumns *m_statementTable;
    TableColumns *m_debtTable;
    bool m_printing = false;
    Row m_printingLine;
    qsizetype m_printingSource = -1; // the printing line's place in m_rows
    int m_printingRow = -1;
    Rows m_rows;
    QList<qsizetype> m_order; // positions in m_rows in the table's order; empty for the service's
    QDateTime m_readAt;
    quint64 m_rowsGeneration = 0;
    quint64 m_sortGeneration = 0;
};
