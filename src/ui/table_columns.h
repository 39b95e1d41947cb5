#pragma once

#include "ui/table_order.h"

#include <QCoro/QCoroTask>
#include <QFont>
#include <QHash>
#include <QObject>
#include <QQmlEngine>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

// One column of a table as its screen describes it.
struct TableColumn
{
    // How the column sorts: not at all, by the language's collation of its text, or by a value (numbers,
    // dates, money) that the screen reads from its rows.
    enum class Sort { None, Text, Value };
    // What the column's values are, for an export: texts, calendar days, numbers or money.
    enum class Kind { Text, Date, Number, Money };

    QString key;
    QString title;
    qreal width = 120; // the width it starts with
    bool alignRight = false;
    Sort sort = Sort::Text;
    bool flag = false; // the cell starts with the flag of a country
    bool strong = false; // the cell's text in bold
    bool number = false; // the row's number ("copy number" copies it)
    bool action = false; // a button that opens the row: no heading, never sorted or copied
    bool stretch = false; // takes the room a wider window leaves (one column of a table)
    Kind kind = Kind::Text;
    // An export writes the flag's country code and the second line in columns of their own, with these
    // headings (empty: no column of the code; the second line joined to the text).
    QString flagTitle = {};
    QString detailTitle = {};
    // A stretching column also gives up at most this much of its width to a narrower window before the
    // table scrolls sideways.
    qreal shrink = 0;
    // Said of the heading in its tooltip and to screen readers (why it does not sort, say).
    QString note = QString();
    // Stays in view at the table's right end while the columns before it scroll sideways (the last
    // columns of a table, each pinned one after the other).
    bool pinned = false;
};

// What one cell shows: its text, a second line (comfortable rows) or tooltip (compact rows), and the
// country code of its flag.
struct TableCell
{
    QString text;
    QString detail;
    QString flag;
    // The value behind the text, as an export writes it in a column that is not of texts: the day as
    // isoDate writes it (dates), the exact number with a "." before its decimals and no grouping
    // (numbers, money: "-1234.5600"). Empty: the cell has no such value and its text is written.
    QString value = {};
};

// What a load or a sort asks for, as plain data a worker can take: the column (a copy), the direction
// and the language of the collation.
struct TableSorting
{
    std::optional<TableColumn> column; // none: the service's order
    TableOrder::Direction direction = TableOrder::Direction::None;
    QString language;
};

struct TableSheet;

// The columns of one table, their widths, its order and its density, remembered in the preferences
// under the table's name. The screen that owns the table gives the columns and the cells of its rows, and
// sorts its rows when the order changes.
class TableColumns : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screen that shows the table")
    // Each column as {key, title, width, alignRight, sortable, flag, strong, action, sorted (""/"ascending"/
    // "descending"), note, pinned, x (its left edge in the table)}.
    Q_PROPERTY(QVariantList columns READ columns NOTIFY columnsChanged)
    Q_PROPERTY(qreal tableWidth READ tableWidth NOTIFY columnsChanged)
    // The width of the pinned columns at the right end.
    Q_PROPERTY(qreal pinnedWidth READ pinnedWidth NOTIFY columnsChanged)
    // The width the view gives the table: the stretching column takes what the others leave of it.
    Q_PROPERTY(qreal availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY columnsChanged)
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY compactChanged)
    // The table's own texts (density switch, row menu, sort states, export) in the screen's language.
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY columnsChanged)
    // A file is being written.
    Q_PROPERTY(bool exporting READ exporting NOTIFY exportingChanged)
    // Whether the headings sort, and for a table whose rows keep the service's order, why not.
    Q_PROPERTY(bool sortable READ sortable NOTIFY columnsChanged)
    Q_PROPERTY(QString orderNote READ orderNote NOTIFY columnsChanged)

public:
    using CellOf = std::function<TableCell(int shownRow, const TableColumn &column)>;
    // The shown rows' cells as a worker reads them for an export: copies of what the cells are made of
    // (the rows, their order, the language) in a function that does not touch the screen, and how many
    // rows there are.
    struct ExportCells
    {
        int rows = 0;
        CellOf cellOf;
    };
    // What an export names its file and its sheet after: the list's word (one of ExportTexts::fileWords),
    // its period as the file name shows it ("2026-09-16-2026-12-17", one day, or empty for the day of the
    // export) and the list's title.
    struct ExportNaming
    {
        QString word;
        QString period;
        QString title;
    };

    // name: the table's name in the preferences ("history", "requests" ...).
    explicit TableColumns(QString name, QObject *parent = nullptr);

    // The columns in their order and the language of their texts; widths and the order the user chose
    // are kept by key.
    void setColumns(QList<TableColumn> columns, const QString &language);
    // How a shown row's cells read.
    void setCells(CellOf cellOf) { m_cellOf = std::move(cellOf); }
    // How many rows are shown (fitting a column measures them).
    void setRowCount(std::function<int()> rowCount) { m_rowCount = std::move(rowCount); }
    // A table whose rows keep the service's order (a running balance): its headings do not sort.
    void setSortable(bool sortable) { m_sortable = sortable; }
    // How a worker reads the shown rows' cells when an export starts (without it the cells are read on the
    // window's thread).
    void setExportCells(std::function<ExportCells()> cells) { m_exportCells = std::move(cells); }
    // What the export's file and sheet are named after, when it starts.
    void setExportNaming(std::function<ExportNaming()> naming) { m_naming = std::move(naming); }
    // How the window's notification is given (the end of an export says how it went).
    void setNotify(std::function<void(QString)> notify) { m_notify = std::move(notify); }
    bool sortable() const { return m_sortable; }
    // What the headings of a table that does not sort say of its order.
    void setOrderNote(const QString &note);
    QString orderNote() const { return m_orderNote; }
    // How a shown row's number reads when no column shows it ("copy number" copies it; "" for none).
    void setNumberOf(std::function<QString(int shownRow)> numberOf) { m_numberOf = std::move(numberOf); }

    QVariantList columns() const;
    qreal tableWidth() const;
    qreal pinnedWidth() const;
    qreal availableWidth() const { return m_available; }
    void setAvailableWidth(qreal width);
    bool compact() const { return m_compact; }
    void setCompact(bool compact);
    QVariantMap texts() const;

    // The column the rows are sorted by (nullptr for the service's order) and the direction.
    const TableColumn *sortColumn() const;
    TableOrder::Direction direction() const
    {
        return m_sortKey.isEmpty() ? TableOrder::Direction::None : m_direction;
    }
    // The order now asked for, in the columns' language.
    TableSorting sorting() const;
    // The positions of count rows in a column's order: its texts collated in the locale, or its values
    // (numbers and days) by value; empty for the service's order. A worker may run it.
    static QList<qsizetype> order(const TableColumn *column, TableOrder::Direction direction, qsizetype count,
                                  const QLocale &locale, const std::function<QString(qsizetype)> &text,
                                  const std::function<double(qsizetype)> &value);

    // A shown row's cells in the columns' order, as the view reads them ({text, detail, flag}).
    QVariantList cells(int shownRow) const;
    // The row as text: its cells in the headings' order, separated by tabs.
    QString rowText(int shownRow) const;
    // The row's number, "" when the table has no number column.
    Q_INVOKABLE QString numberText(int shownRow) const;

    // A click or Enter on a heading: ascending, then descending, then the service's order again.
    Q_INVOKABLE void sortBy(int column);
    // A heading's edge dragged to this width (kept within bounds).
    Q_INVOKABLE void resize(int column, qreal width);
    // A double click on a heading's edge: the column as wide as its widest text in this font among the
    // shown rows and its heading.
    Q_INVOKABLE void fit(int column, const QFont &font);
    // The row menu's copies, to the clipboard.
    Q_INVOKABLE void copyNumber(int shownRow) const;
    Q_INVOKABLE void copyRow(int shownRow) const;

    // The shown rows in the columns' order as an export writes them: no action column; a column's flag
    // and second line in columns of their own where the column names them.
    TableSheet sheet() const;
    // The same of any columns and cells; a worker may run it.
    static TableSheet sheetOf(const QList<TableColumn> &columns, int rows, const CellOf &cellOf,
                              QString name);
    bool exporting() const { return m_exporting; }
    // The file the save dialog proposes for a format (0 CSV, 1 workbook): the list's word and period in
    // the language, in the folder last exported to (the documents folder at first).
    Q_INVOKABLE QUrl proposedFile(int format) const;
    // The folder of proposedFile.
    Q_INVOKABLE QUrl exportFolder() const;
    // The format chosen last (0 CSV, 1 workbook).
    Q_INVOKABLE int exportFormat() const;
    // Writes the shown rows to a file, given as a local path or a file URL: a workbook when it ends in
    // .xlsx, a CSV file when it ends in .csv, else the format given (0 CSV, 1 workbook) with its suffix
    // added. The window's notification says how it went.
    Q_INVOKABLE void exportTo(const QString &file, int format = -1);
    // The save dialog's answer: a file URL.
    Q_INVOKABLE void exportToUrl(const QUrl &file, int format) { exportTo(file.toString(), format); }
    // The same, done when the file is written or has failed; true when written.
    QCoro::Task<bool> exportFile(QString file, int format = -1);

    static constexpr qreal minimumWidth = 48;
    static constexpr qreal maximumWidth = 800;

signals:
    void columnsChanged();
    void orderChanged();
    void compactChanged();
    void exportingChanged();
    // An export has ended: written (ok) or not, to this path.
    void exported(bool ok, const QString &path);

private:
    QCoro::Task<> restore();
    void saveWidths();
    void saveOrder();
    qreal widthOf(const TableColumn &column) const;
    // The narrowest the column may be: its heading's longest word.
    qreal leastWidth(const TableColumn &column) const;
    TableCell cellAt(int shownRow, const TableColumn &column) const;

    QString m_name;
    QString m_language;
    QList<TableColumn> m_columns;
    QHash<QString, qreal> m_widths; // chosen by the user, by key
    QHash<QString, qreal> m_least; // the narrowest each column may be, by key
    QString m_sortKey;
    TableOrder::Direction m_direction = TableOrder::Direction::None;
    qreal m_available = 0;
    bool m_compact = false;
    bool m_sortable = true;
    QString m_orderNote;
    std::function<QString(int)> m_numberOf;
    CellOf m_cellOf;
    std::function<int()> m_rowCount;
    std::function<ExportNaming()> m_naming;
    std::function<ExportCells()> m_exportCells;
    std::function<void(QString)> m_notify;
    bool m_exporting = false;
};
