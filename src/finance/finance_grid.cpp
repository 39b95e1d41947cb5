#include "finance/finance_grid.h"

#include "finance/current_account_rows.h"
#include "finance/finance_service.h"
#include "texts/finance_texts.h"

#include <QRegularExpression>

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

bool dateColumn(const FinanceGrid::Column &column)
{
    return QStringView(column.key) == u"due" || QStringView(column.key) == u"date";
}

} // namespace

FinanceGrid::FinanceGrid(QObject *parent)
    : QAbstractListModel(parent)
{
}

std::span<const FinanceGrid::Column> FinanceGrid::columnsOf(bool debt)
{
    if (debt)
        return debtColumns;
    return statementColumns;
}

QList<qreal> FinanceGrid::widths(bool debt, qreal available)
{
    const auto columns = columnsOf(debt);
    qreal base = 0;
    for (const Column &c : columns)
        base += c.width;
    const qreal gaps = qreal(columns.size() - 1) * columnGap + 2 * sideMargin;
    // The shortfall, at most what the description column may give up; any spare width goes to it.
    const qreal shortfall = std::clamp(base + gaps + copyReserve - available, qreal(0), maxShrink);
    const qreal spare = std::max(qreal(0), available - gaps - copyReserve - base + shortfall);
    const qreal change = spare - shortfall;
    QList<qreal> out;
    out.reserve(qsizetype(columns.size()));
    for (const Column &c : columns)
        out.append(QStringView(c.field) == u"Descricao" ? c.width + change : c.width);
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

void FinanceGrid::setDebt(bool debt)
{
    if (m_debt == debt)
        return;
    beginResetModel();
    m_debt = debt;
    endResetModel();
    emit columnsChanged();
}

void FinanceGrid::setLanguage(const QString &language)
{
    if (m_language == language)
        return;
    m_language = language;
    emit columnsChanged();
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1), {CellsRole});
}

void FinanceGrid::setAvailableWidth(qreal width)
{
    if (qFuzzyCompare(m_available + 1, width + 1))
        return;
    m_available = width;
    emit columnsChanged();
}

QVariantList FinanceGrid::columns() const
{
    const FinanceTexts texts(m_language);
    const auto columns = columnsOf(m_debt);
    const QList<qreal> sizes = widths(m_debt, m_available);
    QVariantList out;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const Column &c = columns[i];
        const QString heading = QStringView(c.key) == u"running" ? texts.running() : texts.text(c.key);
        out.append(QVariantMap {{QStringLiteral("heading"), heading},
                                {QStringLiteral("width"), sizes.at(qsizetype(i))},
                                {QStringLiteral("numeric"), c.numeric}});
    }
    return out;
}

qreal FinanceGrid::tableWidth() const
{
    const QList<qreal> sizes = widths(m_debt, m_available);
    qreal sum = qreal(sizes.size() - 1) * columnGap + 2 * sideMargin;
    for (qreal w : sizes)
        sum += w;
    return sum;
}

qreal FinanceGrid::moneyWidth() const
{
    qreal sum = sideMargin;
    for (const Column &c : columnsOf(m_debt)) {
        if (c.numeric)
            sum += c.width + columnGap;
    }
    return sum;
}

QString FinanceGrid::copyText() const
{
    return FinanceTexts(m_language).text(u"copy");
}

void FinanceGrid::setPrintingRow(int row)
{
    const bool printing = row >= 0 && row < m_rows.size();
    if (printing == m_printing && row == m_printingRow)
        return;
    m_printing = printing;
    m_printingLine = printing ? m_rows.at(row) : Row();
    m_printingRow = printing ? row : -1;
    emit printingChanged();
}

void FinanceGrid::setRows(Rows rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    const int before = m_printingRow;
    m_printingRow = m_printing ? int(m_rows.indexOf(m_printingLine)) : -1;
    endResetModel();
    emit countChanged();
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
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case CellsRole: {
        QStringList cells;
        for (const Column &c : columnsOf(m_debt))
            cells.append(cellText(row, c, m_language));
        return cells;
    }
    case SystemRole:
        return systemLine(row);
    case ShadedRole:
        return index.row() % 2 == 0;
    case CanPrintRole:
        return financeDocumentCanPrint(row);
    case DocumentRole:
        return row.value(u"Documento");
    }
    return {};
}

QHash<int, QByteArray> FinanceGrid::roleNames() const
{
    return {{CellsRole, "cells"},
            {SystemRole, "system"},
            {ShadedRole, "shaded"},
            {CanPrintRole, "canPrint"},
            {DocumentRole, "document"}};
}

void FinanceGrid::print(int row)
{
    if (row >= 0 && row < m_rows.size())
        emit printRequested(row);
}
