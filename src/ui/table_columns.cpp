/*
 * Holds what a table shows of its columns (widths, sort order, compact rows) and turns the rows on
 * screen into clipboard text and export files. Stored choices are read asynchronously after
 * construction, and setColumns may come before or after them: the sort key is kept as text and
 * matched to a column whenever sortColumn is asked. Rows are not kept here; cellAt fetches them
 * through a callback, for fitting, copying and sheets alike. A change made through sortBy, resize
 * or setCompact takes effect in memory first and is then stored by a task nobody awaits.
 * exportFile gathers what it needs on the calling thread, hands it to a worker, and touches the
 * table again only if it still exists. The last export's folder and format are shared by the
 * tables through one static ExportPlace.
 */
#include "ui/table_columns.h"

#include "core/readers.h"
#include "platform/preferences.h"
#include "service/off_thread.h"
#include "texts/export_texts.h"
#include "texts/request_texts.h"
#include "texts/shell_texts.h"
#include "texts/table_texts.h"
#include "ui/saved_file.h"
#include "ui/table_export.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPointer>

#include <algorithm>

namespace {

// How many shown rows a fitted column measures at most: enough for any screen's view of them, and quick.
constexpr int fittedRows = 5000;
// What a cell adds to its text: its padding, and a flag with its gap.
constexpr qreal cellPadding = 16;
constexpr qreal flagWidth = 28;
// The sort arrow beside a heading, with its gap.
constexpr qreal headingArrow = 18;

// These words are both what saveOrder stores and what columns() gives as "sorted". restore
// compares against the same two words, so changing one here would make stored orders unreadable.
// None gives an empty text.
QString directionName(TableOrder::Direction direction)
{
    switch (direction) {
    case TableOrder::Direction::Ascending:
        return QStringLiteral("ascending");
    case TableOrder::Direction::Descending:
        return QStringLiteral("descending");
    case TableOrder::Direction::None:
        break;
    }
    return {};
}

// Keeps a choice in the preferences; a store that cannot keep it leaves the table as it is (the choice
// holds until the window closes).
QCoro::Task<> keep(QString key, std::optional<QString> text)
{
    // Callers do not await this task, so key and text are taken by value: the coroutine must own
    // them once the caller has returned.
    try {
        // No text means forget the choice: the key is removed rather than stored empty.
        if (text)
            co_await Preferences::instance().writeText(key, *text);
        else
            co_await Preferences::instance().remove(key);
    } catch (const std::exception &) {
    }
}

// Where and in which format the last export went, for every table of the window; read from the
// preferences by the first table.
struct ExportPlace
{
    // Null until a table begins reading or an export succeeds; either one keeps readExportPlace
    // from reading again.
    const Preferences *store = nullptr; // the store it was read from
    QString folder;
    int format = 0;
};
ExportPlace &exportPlace()
{
    // Another store (a test's) has nothing of this one's.
    static ExportPlace place;
    // Compares addresses only. The reset clears store too, so the next readExportPlace reads from
    // the current store.
    if (place.store && place.store != &Preferences::instance())
        place = ExportPlace {};
    return place;
}

QCoro::Task<> readExportPlace()
{
    ExportPlace &place = exportPlace();
    if (place.store)
        co_return;
    // Set before the first co_await, so that other tables asking while the reads are pending
    // return at once. Until the folder arrives, folderForExport falls back to the documents
    // folder.
    place.store = &Preferences::instance();
    try {
        Preferences &store = Preferences::instance();
        const std::optional<QString> folder = co_await store.readText(QStringLiteral("export/folder"));
        const std::optional<QString> format = co_await store.readText(QStringLiteral("export/format"));
        // An export of this run may have come first.
        if (place.folder.isEmpty() && folder && QFileInfo(*folder).isDir())
            place.folder = *folder;
        // Anything but "xlsx", or nothing stored, leaves the format as it is; it starts at 0,
        // which is CSV.
        if (format && *format == u"xlsx")
            place.format = 1;
    } catch (const std::exception &) {
    }
}

QString folderForExport()
{
    // The folder is checked on each call, since it may have been deleted or unmounted after it was
    // remembered.
    const QString folder = exportPlace().folder;
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    return SavedFile::documentsFolder();
}

} // namespace

TableColumns::TableColumns(QString name, QObject *parent)
    : QObject(parent)
    , m_name(std::move(name))
{
    // Not awaited: the table starts with its defaults, and the signals at the end of restore
    // announce the stored choices once they are read.
    restore();
}

QCoro::Task<> TableColumns::restore()
{
    // The table may be destroyed while a read is pending. Nothing after the first co_await touches
    // a member until self has been checked; prefix is built beforehand for that reason.
    QPointer<TableColumns> self(this);
    Preferences &store = Preferences::instance();
    const QString prefix = QStringLiteral("tables/") + m_name + u'/';
    const std::optional<QString> widths = co_await store.readText(prefix + QStringLiteral("widths"));
    const std::optional<QString> order = co_await store.readText(prefix + QStringLiteral("order"));
    const std::optional<bool> compact = co_await store.readBool(prefix + QStringLiteral("compact"));
    if (!self)
        co_return;
    // "key=width;key=width": a width that does not read is left out.
    for (const QString &item : widths.value_or(QString()).split(u';', Qt::SkipEmptyParts)) {
        // The last "=" separates key and width, so a key may itself contain "=", but not ";". With
        // "number=120;date=abc", number gets 120 if that is within the limits, and date keeps its
        // default because "abc" does not convert. An item with no key before the "=" is dropped
        // too.
        const qsizetype at = item.lastIndexOf(u'=');
        bool ok = false;
        const qreal width = at > 0 ? item.mid(at + 1).toDouble(&ok) : 0;
        if (ok && width >= minimumWidth && width <= maximumWidth)
            m_widths.insert(item.left(at), width);
    }
    // "key:ascending" or "key:descending".
    const QStringList sorted = order.value_or(QString()).split(u':');
    // Exactly two parts are needed, so a column key must hold no ":" for its order to be restored.
    if (sorted.size() == 2 && !sorted[0].isEmpty()
        && (sorted[1] == u"ascending" || sorted[1] == u"descending")) {
        // The key is not checked against the columns, which may not be set yet; sortColumn does
        // that when asked.
        m_sortKey = sorted[0];
        m_direction = sorted[1] == u"ascending" ? TableOrder::Direction::Ascending
                                                : TableOrder::Direction::Descending;
    }
    m_compact = compact.value_or(false);
    emit columnsChanged();
    emit compactChanged();
    // If the columns are not there yet, no order applies and nothing is emitted here. setColumns
    // then sees the sort column go from none to this key and emits the signal itself.
    if (sortColumn())
        emit orderChanged();
    // Where the last export went, after the table's own choices.
    readExportPlace();
}

void TableColumns::setColumns(QList<TableColumn> columns, const QString &language)
{
    // The key is copied because this pointer leads into m_columns, which is replaced just below.
    const TableColumn *before = sortColumn();
    const QString beforeKey = before ? before->key : QString();
    m_columns = std::move(columns);
    m_language = language;
    // A heading wraps onto two lines at its blanks: its column is never narrower than its longest word
    // (in the headings' font, with the cell's padding and room for the sort arrow).
    // (Without a window, as in a program that only sorts rows, there is no font to measure.)
    m_least.clear();
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QFont font = QGuiApplication::font();
        font.setPixelSize(13);
        font.setWeight(QFont::DemiBold);
        const QFontMetricsF metrics(font);
        for (const TableColumn &column : std::as_const(m_columns)) {
            // Without an entry in m_least, an action column is bounded by minimumWidth alone.
            if (column.action)
                continue;
            qreal widest = 0;
            for (const QString &word : column.title.split(u' ', Qt::SkipEmptyParts))
                widest = std::max(widest, metrics.horizontalAdvance(word));
            // The factor leaves 5% of slack over the measured word. A widest word of 81 gives
            // 85.05, rounded up to 86, plus 16 and 18: the column is at least 120 wide.
            m_least.insert(column.key, std::ceil(widest * 1.05) + cellPadding + headingArrow);
        }
    }
    emit columnsChanged();
    const TableColumn *after = sortColumn();
    // Only a change of the sorted key counts. New columns that still include it, such as the same
    // table in another language, do not announce a new order.
    if ((after ? after->key : QString()) != beforeKey)
        emit orderChanged();
}

qreal TableColumns::leastWidth(const TableColumn &column) const
{
    // value() gives 0 for a column that was not measured, which leaves minimumWidth as the bound.
    return std::max(minimumWidth, m_least.value(column.key, 0));
}

qreal TableColumns::widthOf(const TableColumn &column) const
{
    // A width the partner chose wins over the column's own. The lower bound is applied on reading,
    // not on storing, so a stored width gives way to a longer heading without being lost.
    const qreal width = std::max(m_widths.value(column.key, column.width), leastWidth(column));
    if (!column.stretch)
        return width;
    // Other columns count at their unstretched width, even those that stretch themselves, which
    // keeps this from recursing. The column is told apart by address, so it must be an element of
    // m_columns and not a copy, or it would count itself among the others.
    qreal others = 0;
    for (const TableColumn &other : m_columns) {
        if (&other != &column)
            others += std::max(m_widths.value(other.key, other.width), leastWidth(other));
    }
    // It takes what the others leave, or gives up what is missing, up to its shrink.
    const qreal least = std::max(width - std::max(column.shrink, qreal(0)), leastWidth(column));
    // Take a width of 250, a shrink of 50, a least width of 100, and others adding up to 700. With
    // 1000 available the column gets 300. With 850 only 150 would be left, so it stops at 200 and
    // the table becomes 50 wider than the room it has.
    return std::max(least, std::floor(m_available - others));
}

void TableColumns::setAvailableWidth(qreal width)
{
    // An infinite or NaN width would carry over into the stretched columns and into every x after
    // them.
    if (!std::isfinite(width) || width == m_available)
        return;
    m_available = width;
    emit columnsChanged();
}

QVariantList TableColumns::columns() const
{
    const TableColumn *sorted = sortColumn();
    QVariantList list;
    // Running left edge: a column's x is the sum of the widths before it, so the last x plus its
    // width equals tableWidth().
    qreal x = 0;
    for (const TableColumn &column : m_columns) {
        const qreal width = widthOf(column);
        const qreal left = x;
        x += width;
        // "sorted" is filled for one column at most, found by comparing addresses with
        // sortColumn(). The order note stands in for a missing column note only while the table
        // cannot be sorted.
        list.append(QVariantMap {
            {QStringLiteral("key"), column.key},
            {QStringLiteral("title"), column.title},
            {QStringLiteral("width"), width},
            {QStringLiteral("alignRight"), column.alignRight},
            {QStringLiteral("sortable"),
             m_sortable && !column.action && column.sort != TableColumn::Sort::None},
            {QStringLiteral("flag"), column.flag},
            {QStringLiteral("strong"), column.strong},
            {QStringLiteral("action"), column.action},
            {QStringLiteral("sorted"), sorted == &column ? directionName(m_direction) : QString()},
            {QStringLiteral("note"), column.note.isEmpty() && !m_sortable ? m_orderNote : column.note},
            {QStringLiteral("pinned"), column.pinned},
            {QStringLiteral("x"), left},
        });
    }
    return list;
}

qreal TableColumns::tableWidth() const
{
    qreal width = 0;
    for (const TableColumn &column : m_columns)
        width += widthOf(column);
    return width;
}

qreal TableColumns::pinnedWidth() const
{
    qreal width = 0;
    for (const TableColumn &column : m_columns) {
        if (column.pinned)
            width += widthOf(column);
    }
    return width;
}

void TableColumns::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    emit compactChanged();
    // Stored here and not in restore, which sets m_compact directly, so reading a choice does not
    // write it back.
    keep(QStringLiteral("tables/") + m_name + QStringLiteral("/compact"),
         compact ? QStringLiteral("true") : QStringLiteral("false"));
}

void TableColumns::setOrderNote(const QString &note)
{
    if (note == m_orderNote)
        return;
    m_orderNote = note;
    // The note reaches the view as part of columns(), so it needs this signal.
    emit columnsChanged();
}

QVariantMap TableColumns::texts() const
{
    QVariantMap texts = TableTexts(m_language).all();
    const ExportTexts exports(m_language);
    const QVariantMap exportTexts = exports.all();
    // An export text replaces a table text that has the same key.
    for (auto it = exportTexts.cbegin(); it != exportTexts.cend(); ++it)
        texts.insert(it.key(), it.value());
    texts.insert(QStringLiteral("exportTip"),
                 ShellTexts(m_language).withShortcut(exports.text(u"export"), u"Ctrl+E"));
    // A label followed by the pattern in brackets is the form in which Qt's file dialogs take a
    // name filter.
    texts.insert(QStringLiteral("csvFilter"), exports.text(u"csv") + QStringLiteral(" (*.csv)"));
    texts.insert(QStringLiteral("xlsxFilter"), exports.text(u"xlsx") + QStringLiteral(" (*.xlsx)"));
    return texts;
}

// The one place that decides whether an order applies. The pointer leads into m_columns and
// dangles once setColumns replaces the list. A key without a matching column gives null but stays
// in m_sortKey, so the order returns when such a column does.
const TableColumn *TableColumns::sortColumn() const
{
    if (!m_sortable || m_sortKey.isEmpty() || m_direction == TableOrder::Direction::None)
        return nullptr;
    for (const TableColumn &column : m_columns) {
        if (column.key == m_sortKey && !column.action && column.sort != TableColumn::Sort::None)
            return &column;
    }
    return nullptr;
}

TableSorting TableColumns::sorting() const
{
    // The column is copied, so the result stays valid when the columns are replaced. Without a
    // sort column that field keeps its default.
    TableSorting sorting;
    if (const TableColumn *column = sortColumn())
        sorting.column = *column;
    sorting.direction = direction();
    sorting.language = m_language;
    return sorting;
}

QList<qsizetype> TableColumns::order(const TableColumn *column, TableOrder::Direction direction,
                                     qsizetype count, const QLocale &locale,
                                     const std::function<QString(qsizetype)> &text,
                                     const std::function<double(qsizetype)> &value)
{
    // An empty list is the answer when there is nothing to sort by; the callbacks are then not
    // called.
    if (!column || direction == TableOrder::Direction::None || column->sort == TableColumn::Sort::None)
        return {};
    // The keys are gathered first, one callback call per row, so comparing during the sort does
    // not fetch a row again.
    if (column->sort == TableColumn::Sort::Value) {
        QList<double> values;
        values.reserve(count);
        for (qsizetype i = 0; i < count; ++i)
            values.append(value(i));
        return TableOrder::byValue(values, direction);
    }
    QList<QString> texts;
    texts.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        texts.append(text(i));
    return TableOrder::byText(texts, QCollator(locale), direction);
}

void TableColumns::sortBy(int column)
{
    if (!m_sortable || column < 0 || column >= m_columns.size())
        return;
    const TableColumn &chosen = m_columns[column];
    if (chosen.action || chosen.sort == TableColumn::Sort::None)
        return;
    using enum TableOrder::Direction;
    // Repeated calls on one column go ascending, descending, unsorted, then ascending again. The
    // last step works because unsorting clears the key: sortColumn() is then null and differs from
    // the chosen column. Choosing another column starts at ascending.
    if (sortColumn() != &chosen)
        m_direction = Ascending;
    else
        m_direction = m_direction == Ascending ? Descending : None;
    // The direction must be settled first. An empty key also makes saveOrder remove the stored
    // order instead of writing one.
    m_sortKey = m_direction == None ? QString() : chosen.key;
    saveOrder();
    emit columnsChanged();
    emit orderChanged();
}

void TableColumns::resize(int column, qreal width)
{
    if (column < 0 || column >= m_columns.size() || !std::isfinite(width))
        return;
    width = std::clamp(std::round(width), leastWidth(m_columns[column]), maximumWidth);
    // Compared with the width on show, which for a stretching column may differ from the stored
    // one. Asking for the width already shown stores and announces nothing.
    if (width == widthOf(m_columns[column]))
        return;
    m_widths.insert(m_columns[column].key, width);
    saveWidths();
    emit columnsChanged();
}

void TableColumns::fit(int column, const QFont &font)
{
    if (column < 0 || column >= m_columns.size() || m_columns[column].action)
        return;
    // The reference stays valid to the end, as nothing here replaces m_columns; resize changes
    // only m_widths.
    const TableColumn &fitted = m_columns[column];
    QFont bold = font;
    bold.setWeight(QFont::DemiBold);
    // The heading also holds the sort arrow.
    qreal widest = QFontMetricsF(bold).horizontalAdvance(fitted.title) + 24;
    const QFontMetricsF metrics(fitted.strong ? bold : font);
    const QFontMetricsF detail(font);
    // With no row callback the heading alone decides the width.
    const int rows = std::min(m_rowCount ? m_rowCount() : 0, fittedRows);
    for (int row = 0; row < rows; ++row) {
        const TableCell cell = cellAt(row, fitted);
        widest
            = std::max(widest, metrics.horizontalAdvance(cell.text) + (cell.flag.isEmpty() ? 0 : flagWidth));
        // Second lines are measured in the regular font even in a strong column, and do not count
        // while rows are compact.
        if (!m_compact)
            widest = std::max(widest, detail.horizontalAdvance(cell.detail));
    }
    // The extra 1 makes up for rounding in resize: a widest text of 130.4 needs 146.4 with its
    // padding, and 147.4 rounds to 147, where 146.4 would round to 146 and cut it. Going through
    // resize also applies the limits and stores the width.
    resize(column, widest + cellPadding + 1);
}

TableCell TableColumns::cellAt(int shownRow, const TableColumn &column) const
{
    // The callback is never asked about an action column, and a table without a callback gives
    // empty cells. The row number is passed on unchecked.
    return m_cellOf && !column.action ? m_cellOf(shownRow, column) : TableCell {};
}

QVariantList TableColumns::cells(int shownRow) const
{
    QVariantList list;
    list.reserve(m_columns.size());
    for (const TableColumn &column : m_columns) {
        // Action columns get an empty entry instead of being skipped, so that positions match
        // those in columns().
        const TableCell cell = cellAt(shownRow, column);
        list.append(QVariantMap {
            {QStringLiteral("text"), cell.text},
            {QStringLiteral("detail"), cell.detail},
            {QStringLiteral("flag"), cell.flag},
        });
    }
    return list;
}

QString TableColumns::rowText(int shownRow) const
{
    QStringList fields;
    for (const TableColumn &column : m_columns) {
        if (column.action)
            continue;
        const TableCell cell = cellAt(shownRow, column);
        // One field per column: a second line joins the first, and tabs or line breaks inside a text
        // become blanks, so that the fields stay apart where the text is pasted.
        QString field = cell.text;
        // "Fatura" with the detail "paga" becomes "Fatura · paga"; a detail without a main text
        // stands alone, with no separator.
        if (!cell.detail.isEmpty())
            field += (field.isEmpty() ? QString() : QStringLiteral(" · ")) + cell.detail;
        field.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
        fields.append(field);
    }
    return fields.join(u'\t');
}

QString TableColumns::numberText(int shownRow) const
{
    // A callback for the number takes precedence, and its text is returned as it comes. Otherwise
    // the first column marked as number is used, and a table with neither gives an empty text.
    if (m_numberOf)
        return m_numberOf(shownRow);
    for (const TableColumn &column : m_columns) {
        if (column.number) {
            QString number = cellAt(shownRow, column).text;
            // The number as the service knows it, without the "#" it is shown with.
            if (number.startsWith(u'#'))
                number.remove(0, 1);
            return number;
        }
    }
    return {};
}

void TableColumns::copyNumber(int shownRow) const
{
    // The clipboard belongs to the GUI application; in a program without one, copying does
    // nothing.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::clipboard()->setText(numberText(shownRow));
}

void TableColumns::copyRow(int shownRow) const
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::clipboard()->setText(rowText(shownRow));
}

void TableColumns::saveWidths()
{
    QStringList items;
    for (auto it = m_widths.cbegin(); it != m_widths.cend(); ++it)
        items.append(it.key() + u'=' + QString::number(it.value()));
    // Sorted so that the same widths always give the same text, whatever order the container
    // yields. Widths of columns not in the present list are written as well, so they are not lost.
    items.sort();
    keep(QStringLiteral("tables/") + m_name + QStringLiteral("/widths"), items.join(u';'));
}

void TableColumns::saveOrder()
{
    const QString key = QStringLiteral("tables/") + m_name + QStringLiteral("/order");
    keep(key,
         m_sortKey.isEmpty() ? std::nullopt : std::optional(m_sortKey + u':' + directionName(m_direction)));
}

TableSheet TableColumns::sheet() const
{
    // The reader made here calls back into this table, so the sheet must be read while the table
    // exists. exportFile therefore materializes it before handing it to a worker.
    return sheetOf(
        m_columns, m_rowCount ? m_rowCount() : 0,
        [this](int row, const TableColumn &column) { return cellAt(row, column); },
        m_naming ? m_naming().title : QString());
}

TableSheet TableColumns::sheetOf(const QList<TableColumn> &columns, int rows, const CellOf &cellOf,
                                 QString name)
{
    TableSheet out;
    out.name = std::move(name);
    enum class Part { Flag, Main, Detail };
    struct Source
    {
        qsizetype column;
        Part part;
    };
    // Runs in step with out.columns: sources[i] says which table column, and which part of its
    // cell, fills export column i. Both must be appended to together.
    QList<Source> sources;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const TableColumn &column = columns.at(i);
        if (column.action)
            continue;
        // A column with titles for its flag and its detail becomes three export columns, in the
        // order flag, main, detail. Without a flag title the flag is left out of the export.
        if (column.flag && !column.flagTitle.isEmpty()) {
            out.columns.append({column.flagTitle, TableColumn::Kind::Text});
            sources.append({i, Part::Flag});
        }
        out.columns.append({column.title, column.kind});
        sources.append({i, Part::Main});
        if (!column.detailTitle.isEmpty()) {
            out.columns.append({column.detailTitle, TableColumn::Kind::Text});
            sources.append({i, Part::Detail});
        }
    }
    // Without cells the sheet keeps its name and headings but gets no reader.
    if (!cellOf)
        return out;
    out.readerRows = rows;
    // Each column's cell is read once per row, then split among the export's columns.
    out.reader = [columns, sources, cellOf](qsizetype row, QList<TableSheet::Cell> &cells) {
        cells.resize(sources.size());
        // The parts of one column stand next to each other in sources, so remembering the last
        // column read is enough to fetch its cell once. Both locals start afresh with each row.
        qsizetype read = -1;
        TableCell cell;
        for (qsizetype i = 0; i < sources.size(); ++i) {
            const Source &source = sources.at(i);
            const TableColumn &column = columns.at(source.column);
            if (source.column != read) {
                cell = cellOf(int(row), column);
                read = source.column;
            }
            TableSheet::Cell &out = cells[i];
            // Only a main cell exported with its own text carries cell.value; flags, details and
            // joined texts go out with an empty value.
            switch (source.part) {
            case Part::Flag:
                out = {cell.flag, QString()};
                break;
            case Part::Detail:
                out = {cell.detail, QString()};
                break;
            case Part::Main:
                // A second line without a column of its own joins the text, as a copied row has it.
                if (column.detailTitle.isEmpty() && !cell.detail.isEmpty())
                    out = {cell.text.isEmpty() ? cell.detail
                                               : cell.text + QStringLiteral(" · ") + cell.detail,
                           QString()};
                else
                    out = {cell.text, cell.value};
                break;
            }
        }
    };
    return out;
}

QUrl TableColumns::proposedFile(int format) const
{
    const ExportNaming naming = m_naming ? m_naming() : ExportNaming {};
    // The screen's word comes in the table's language; if there is none, the table's name stands
    // in, so the file name says which list it holds.
    QString word = naming.word.isEmpty() ? QString() : ExportTexts(m_language).text(naming.word);
    if (word.isEmpty())
        word = m_name;
    const QString period = naming.period.isEmpty() ? isoDate(QDate::currentDate()) : naming.period;
    const QString suffix
        = TableExport::suffixOf(format == 1 ? TableExport::Format::Xlsx : TableExport::Format::Csv);
    // fileName turns the parts into a slug: "Conta corrente" and "2026-09-16" with the suffix
    // "csv" give "conta-corrente-2026-09-16.csv", in the last export's folder if it still exists.
    return QUrl::fromLocalFile(QDir(folderForExport()).filePath(SavedFile::fileName({word, period}, suffix)));
}

QUrl TableColumns::exportFolder() const
{
    return QUrl::fromLocalFile(folderForExport());
}

int TableColumns::exportFormat() const
{
    return exportPlace().format;
}

void TableColumns::exportTo(const QString &file, int format)
{
    // The task is not awaited; the outcome reaches the caller through the notification and the
    // exported signal.
    exportFile(file, format);
}

QCoro::Task<bool> TableColumns::exportFile(QString file, int format)
{
    QString path = SavedFile::localPath(file);
    // One export at a time per table. A refusal here returns false without a notification or an
    // exported signal.
    if (path.isEmpty() || m_exporting)
        co_return false;
    TableExport::Format chosen = format == 1 ? TableExport::Format::Xlsx : TableExport::Format::Csv;
    // A known ending in the chosen name wins over the format asked for. Any other ending counts as
    // part of the name: "lista.2026" with format 1 becomes "lista.2026.xlsx".
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"xlsx" || suffix == u"csv")
        chosen = TableExport::formatOf(path);
    else
        path += u'.' + TableExport::suffixOf(chosen);

    QPointer<TableColumns> self(this);
    // Set before the first suspension, so a second call during the export meets the check above.
    m_exporting = true;
    emit exportingChanged();
    // Copied so that the file's locale and the closing message keep the language the export began
    // in.
    const QString language = m_language;
    // The rows are taken as they are shown now; their cells are read and the file is written on a worker,
    // so that a large list or a slow disk does not stop the window.
    ExportCells cells;
    if (m_exportCells)
        cells = m_exportCells();
    TableSheet taken;
    // Without cells made for reading on a worker, the rows are read here, on the table's own
    // thread, because the reader of sheet() goes through this object.
    if (!cells.cellOf)
        taken = sheet().materialized();
    // The worker gets copies or moved values and no pointer to the table, which may be destroyed
    // while the file is being written. The title is also asked for here, before the work leaves
    // this thread.
    auto work = [taken = std::move(taken), cells = std::move(cells), columns = m_columns,
                 name = m_naming ? m_naming().title : QString(), chosen, path,
                 locale = RequestTexts(language).locale()]() mutable {
        try {
            const TableSheet sheet = cells.cellOf
                ? sheetOf(columns, cells.rows, cells.cellOf, std::move(name))
                : std::move(taken);
            TableExport::write(sheet, chosen, path, locale);
            return true;
        } catch (const ExportFailure &) {
            return false;
        }
    };
    const bool written = co_await offThread(std::move(work));
    // The file may well have been written, but with the table gone there is nobody to notify, and
    // the folder is not remembered.
    if (!self)
        co_return written;
    // Cleared before the signals and the notification, so that whoever reacts to them can start
    // another export.
    m_exporting = false;
    emit exportingChanged();
    const ExportTexts texts(language);
    const QString name = QFileInfo(path).fileName();
    if (m_notify)
        m_notify(texts.text(written ? u"done" : u"failed").arg(name));
    if (written) {
        ExportPlace &place = exportPlace();
        // Marks the place as read, so that a table created later does not load the older stored
        // choice over this one.
        place.store = &Preferences::instance();
        place.folder = QFileInfo(path).absolutePath();
        // Remembers the format actually written, which the file's ending may have decided, not the
        // one asked for.
        place.format = chosen == TableExport::Format::Xlsx ? 1 : 0;
        keep(QStringLiteral("export/folder"), place.folder);
        keep(QStringLiteral("export/format"), TableExport::suffixOf(chosen));
    }
    emit exported(written, path);
    co_return written;
}
