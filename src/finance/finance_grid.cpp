#include "finance/finance_grid.h"

#include "core/readers.h"
#include "finance/current_account_rows.h"
#include "finance/finance_service.h"
#include "service/off_thread.h"
#include "texts/finance_table_texts.h"
#include "texts/finance_texts.h"

#include <QPointer>
#include <QRegularExpression>

#include <algorithm>
#include <numeric>
#include <optional>

namespace {

constexpr FinanceGrid::Column statementColumns[] = {
    {u"date", u"Data_Movimento", 112, false}, {u"description", u"Descricao", 250, false},
    {u"debit", u"Valor_Debito", 112, true},   {u"credit", u"Valor_Credito", 112, true},
    {u"balance", u"Subtotal", 112, true},
};

constexpr FinanceGrid::Column debtColumns[] = {
    {u"due", u"Data_Vencimento", 112, false},     {u"date", u"Data_Documento", 112, false},
    {u"document", u"Descricao", 230, false},      {u"amount", u"Valor_Total", 112, true},
    {u"outstanding", u"Valor_Divida", 112, true}, {u"running", u"Subtotal", 128, true},
};

// The key of the table's copy column.
constexpr auto copyKey = u"copy";

bool dateColumn(const FinanceGrid::Column &column)
{
    return QStringView(column.key) == u"due" || QStringView(column.key) == u"date";
}

const FinanceGrid::Column *columnOf(bool debt, QStringView key)
{
    for (const FinanceGrid::Column &column : FinanceGrid::columnsOf(debt)) {
        if (key == column.key)
            return &column;
    }
    return nullptr;
}

// A document of its own (not a balance line, not a line without a number): its number, else "".
QString documentNumber(const Row &row)
{
    const QString document = row.value(u"Documento").trimmed();
    return integerReading(document) > 0 ? document : QString();
}

} // namespace

FinanceGrid::FinanceGrid(QObject *parent)
    : QAbstractListModel(parent)
    , m_statementTable(new TableColumns(QStringLiteral("finance-statement"), this))
    , m_debtTable(new TableColumns(QStringLiteral("finance-debt"), this))
{
    // The statement's running balance is summed down the service's order, so its lines keep it.
    m_statementTable->setSortable(false);
    for (TableColumns *table : {m_statementTable, m_debtTable}) {
        table->setCells([this](int shownRow, const TableColumn &column) { return cellAt(shownRow, column); });
        table->setRowCount([this] { return count(); });
        // "Copy number" copies the document's number; a balance line has none.
        table->setNumberOf([this](int shownRow) {
            return shownRow >= 0 && shownRow < count() ? documentNumber(this->shownRow(shownRow)) : QString();
        });
    }
    connect(m_debtTable, &TableColumns::orderChanged, this, [this] {
        if (m_debt)
            resort();
    });
    updateColumns();
}

std::span<const FinanceGrid::Column> FinanceGrid::columnsOf(bool debt)
{
    if (debt)
        return debtColumns;
    return statementColumns;
}

QList<TableColumn> FinanceGrid::tableColumns(bool debt, const QString &language)
{
    const FinanceTexts texts(language);
    const FinanceTableTexts tableTexts(language);
    QList<TableColumn> out;
    for (const Column &c : columnsOf(debt)) {
        TableColumn column;
        column.key = QString::fromUtf16(c.key);
        const bool running = column.key == u"running";
        column.title = running ? texts.running() : texts.text(c.key);
        // The base width holds the text; the cell's padding is the gap to the next column.
        column.width = c.width + columnGap;
        column.alignRight = c.numeric;
        // The money stays in view while the dates and the description scroll sideways.
        column.pinned = c.numeric;
        // An export writes the money as numbers and the days as dates.
        column.kind = c.numeric ? TableColumn::Kind::Money
            : dateColumn(c)     ? TableColumn::Kind::Date
                                : TableColumn::Kind::Text;
        column.sort = running            ? TableColumn::Sort::None
            : c.numeric || dateColumn(c) ? TableColumn::Sort::Value
                                         : TableColumn::Sort::Text;
        column.strong = false;
        // The running balance belongs to the service's order: sorted by it, the lines would show a sum
        // that no longer runs down the list.
        if (running)
            column.note = tableTexts.text(u"runningOrder");
        if (QStringView(c.field) == u"Descricao") {
            column.stretch = true;
            column.shrink = maxShrink;
        }
        out.append(column);
    }
    out.append(TableColumn {.key = QString::fromUtf16(copyKey),
                            .title = texts.text(u"copy"),
                            .width = copyColumn,
                            .sort = TableColumn::Sort::None,
                            .action = true,
                            .pinned = true});
    return out;
}

QString FinanceGrid::cellText(const Row &row, const Column &column, const QString &language)
{
    const QString value = row.value(column.field);
    if (column.numeric) {
        try {
            return financialAmount(value, language);
        } catch (const MoneyFormatFailure &) {
            // A money text the service never had checked (a document's total, the closing line's debt):
            // shown as it came rather than guessed at.
            return value;
        }
    }
    if (dateColumn(column)) {
        static const QRegularExpression cut(QStringLiteral("[T ]"));
        const QString date = value.trimmed();
        const qsizetype at = date.indexOf(cut);
        return at < 0 ? date : date.left(at);
    }
    return value;
}

bool FinanceGrid::systemLine(const Row &row)
{
    return ::systemLine(row);
}

QList<qsizetype> FinanceGrid::moneyOrder(const QList<QString> &amounts, TableOrder::Direction direction)
{
    QList<qsizetype> order(amounts.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    if (direction == TableOrder::Direction::None)
        return order;
    // Exact integers of ten-thousandths: a double tells two amounts apart only up to 2^53 of them.
    std::vector<std::optional<mpz_class>> values;
    values.reserve(std::size_t(amounts.size()));
    for (const QString &text : amounts) {
        try {
            values.emplace_back(financialMoney(text));
        } catch (const MoneyFormatFailure &) {
            values.emplace_back(); // an unreadable amount comes before any amount
        }
    }
    const auto less = [&](qsizetype a, qsizetype b) {
        const auto &x = values[std::size_t(a)];
        const auto &y = values[std::size_t(b)];
        if (!x || !y)
            return !x && y;
        return cmp(*x, *y) < 0;
    };
    // Equal amounts keep the service's order in both directions.
    if (direction == TableOrder::Direction::Ascending)
        std::stable_sort(order.begin(), order.end(), less);
    else
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return less(b, a); });
    return order;
}

QList<qsizetype> FinanceGrid::orderOf(const Rows &rows, bool debt, const TableColumn *column,
                                      TableOrder::Direction direction, const QString &language)
{
    if (!column || direction == TableOrder::Direction::None || column->sort == TableColumn::Sort::None)
        return {};
    const Column *shown = columnOf(debt, column->key);
    if (!shown)
        return {};
    const QString field = QString::fromUtf16(shown->field);
    if (shown->numeric) {
        QList<QString> amounts;
        amounts.reserve(rows.size());
        for (const Row &row : rows)
            amounts.append(row.value(field));
        return moneyOrder(amounts, direction);
    }
    if (dateColumn(*shown)) {
        QList<double> days;
        days.reserve(rows.size());
        for (const Row &row : rows)
            days.append(TableOrder::dateValue(row.value(field)));
        return TableOrder::byValue(days, direction);
    }
    return TableColumns::order(
        column, direction, rows.size(), FinanceTexts(language).locale(),
        [&](qsizetype i) { return rows.at(i).value(field); }, [](qsizetype) { return 0.0; });
}

void FinanceGrid::setDebt(bool debt)
{
    if (m_debt == debt)
        return;
    beginResetModel();
    m_debt = debt;
    m_order.clear();
    endResetModel();
    updateColumns();
    if (m_debt)
        resort();
}

void FinanceGrid::setLanguage(const QString &language)
{
    if (m_language == language)
        return;
    m_language = language;
    updateColumns();
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1), {CellsRole});
    // Texts collate in the new language.
    if (m_debt && table()->sortColumn() && table()->sortColumn()->sort == TableColumn::Sort::Text)
        resort();
}

void FinanceGrid::updateColumns()
{
    m_statementTable->setColumns(tableColumns(false, m_language), m_language);
    m_statementTable->setOrderNote(FinanceTableTexts(m_language).text(u"serviceOrder"));
    m_debtTable->setColumns(tableColumns(true, m_language), m_language);
    emit columnsChanged();
}

void FinanceGrid::setExport(const std::function<TableColumns::ExportNaming()> &naming,
                            const std::function<void(QString)> &notify)
{
    for (TableColumns *table : {m_statementTable, m_debtTable}) {
        table->setExportNaming(naming);
        table->setNotify(notify);
    }
}

TableCell FinanceGrid::cellAt(int shownRow, const TableColumn &column) const
{
    if (shownRow < 0 || shownRow >= count())
        return {};
    const Column *shown = columnOf(m_debt, column.key);
    if (!shown)
        return {};
    const Row &row = this->shownRow(shownRow);
    TableCell cell {cellText(row, *shown, m_language), {}, {}};
    // The value an export writes: the exact amount (a zero the screen leaves blank stays blank, the running
    // balance shows its zero), the day.
    if (shown->numeric) {
        try {
            const mpz_class amount = financialMoney(row.value(shown->field));
            if (amount != 0 || QStringView(shown->key) == u"running")
                cell.value = runningBalanceText(amount);
        } catch (const MoneyFormatFailure &) {
            // Written as the text it came as.
        }
    } else if (dateColumn(*shown)) {
        const QDate day = serviceDay(row.value(shown->field));
        if (day.isValid())
            cell.value = isoDate(day);
    }
    // The description's second line names the document the copy and "copy number" take.
    if (QStringView(shown->field) == u"Descricao") {
        const QString number = documentNumber(row);
        if (!number.isEmpty())
            cell.detail = FinanceTexts(m_language).text(u"document") + u' ' + number;
    }
    return cell;
}

QString FinanceGrid::copyText() const
{
    return FinanceTexts(m_language).text(u"copy");
}

int FinanceGrid::shownOf(qsizetype source) const
{
    if (source < 0 || source >= m_rows.size())
        return -1;
    if (m_order.isEmpty())
        return int(source);
    return int(m_order.indexOf(source));
}

void FinanceGrid::setPrintingRow(int row)
{
    const bool printing = row >= 0 && row < m_rows.size();
    if (printing == m_printing && row == m_printingRow)
        return;
    m_printing = printing;
    m_printingSource = printing ? sourceOf(row) : -1;
    m_printingLine = printing ? m_rows.at(m_printingSource) : Row();
    m_printingRow = printing ? row : -1;
    emit printingChanged();
}

void FinanceGrid::setReadAt(const QDateTime &at)
{
    if (at == m_readAt)
        return;
    m_readAt = at;
    emit readAtChanged();
}

QCoro::Task<> FinanceGrid::show(Rows rows)
{
    const quint64 generation = ++m_rowsGeneration;
    const quint64 sortGeneration = m_sortGeneration;
    QList<qsizetype> order;
    if (m_debt && table()->sortColumn()) {
        QPointer<FinanceGrid> self(this);
        auto work = [rows, sorting = table()->sorting()] {
            return orderOf(rows, true, sorting.column ? &*sorting.column : nullptr, sorting.direction,
                           sorting.language);
        };
        order = co_await offThread(std::move(work));
        if (!self || generation != m_rowsGeneration)
            co_return;
    }
    setRows(std::move(rows), std::move(order));
    // The order was changed while the lines were sorted: sort them as now asked.
    if (sortGeneration != m_sortGeneration)
        resort();
}

void FinanceGrid::setRows(Rows rows, QList<qsizetype> order)
{
    ++m_rowsGeneration;
    beginResetModel();
    m_rows = std::move(rows);
    m_order = order.size() == m_rows.size() ? std::move(order) : QList<qsizetype>();
    const int before = m_printingRow;
    m_printingSource = m_printing ? m_rows.indexOf(m_printingLine) : -1;
    m_printingRow = shownOf(m_printingSource);
    endResetModel();
    emit countChanged();
    if (m_printingRow != before)
        emit printingChanged();
}

QCoro::Task<> FinanceGrid::resort()
{
    const quint64 generation = ++m_sortGeneration;
    const quint64 rowsGeneration = m_rowsGeneration;
    if (!m_debt || !table()->sortColumn()) {
        applyOrder({});
        co_return;
    }
    QPointer<FinanceGrid> self(this);
    auto work = [rows = m_rows, sorting = table()->sorting()] {
        return orderOf(rows, true, sorting.column ? &*sorting.column : nullptr, sorting.direction,
                       sorting.language);
    };
    QList<qsizetype> order = co_await offThread(std::move(work));
    // A newer sort or newer lines win.
    if (!self || generation != m_sortGeneration || rowsGeneration != m_rowsGeneration)
        co_return;
    applyOrder(std::move(order));
}

void FinanceGrid::applyOrder(QList<qsizetype> order)
{
    if (order.size() != m_rows.size())
        order.clear();
    if (order == m_order)
        return;
    const int before = m_printingRow;
    beginResetModel();
    m_order = std::move(order);
    m_printingRow = shownOf(m_printingSource);
    endResetModel();
    if (m_printingRow != before)
        emit printingChanged();
}

int FinanceGrid::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant FinanceGrid::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = shownRow(index.row());
    switch (role) {
    case CellsRole:
        return table()->cells(index.row());
    case SystemRole:
    case StrongRole:
        return systemLine(row);
    case ShadedRole:
        return index.row() % 2 == 0;
    case CanPrintRole:
    case CanOpenRole:
        return financeDocumentCanPrint(row);
    case DocumentRole:
        return row.value(u"Documento");
    }
    return {};
}

QHash<int, QByteArray> FinanceGrid::roleNames() const
{
    return {{CellsRole, "cells"},       {SystemRole, "system"},     {ShadedRole, "shaded"},
            {CanPrintRole, "canPrint"}, {DocumentRole, "document"}, {CanOpenRole, "canOpen"},
            {StrongRole, "strong"}};
}

void FinanceGrid::print(int row)
{
    if (row >= 0 && row < m_rows.size())
        emit printRequested(row);
}
