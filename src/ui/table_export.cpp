#include "ui/table_export.h"

#include "ui/saved_file.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <xlsxwriter.h>
#include <zlib.h>

namespace {

using Kind = TableColumn::Kind;

// The longest text a workbook's cell holds.
constexpr qsizetype cellCharacters = 32767;

// A value as TableCell::value writes numbers: an optional "-", digits, and a "." before further digits.
bool plainDecimal(QStringView value)
{
    if (value.startsWith(u'-'))
        value = value.mid(1);
    bool digits = false;
    bool point = false;
    for (const QChar c : value) {
        if (c >= u'0' && c <= u'9') {
            digits = true;
        } else if (c == u'.' && digits && !point) {
            point = true;
            digits = false;
        } else {
            return false;
        }
    }
    return digits;
}

// Money with at least two decimals and all it has beyond them, so that nothing of the exact value is lost
// and whole cents read as such: "-1234.5600" gives "-1234.56", "0.0050" gives "0.005", "7" gives "7.00".
QString moneyDecimals(const QString &value)
{
    const qsizetype point = value.indexOf(u'.');
    if (point < 0)
        return value + QStringLiteral(".00");
    qsizetype end = value.size();
    while (end > point + 3 && value.at(end - 1) == u'0')
        --end;
    QString out = value.left(end);
    while (out.size() < point + 3)
        out.append(u'0');
    return out;
}

// The significant digits of a plain decimal: the ones between the first and the last that are not 0.
int significantDigits(QStringView value)
{
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c >= u'1' && c <= u'9') {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return 0;
    int count = 0;
    for (qsizetype i = first; i <= last; ++i)
        count += value.at(i) != u'.';
    return count;
}

// A day as isoDate writes it (YYYY-MM-DD, four digits of year); invalid otherwise.
QDate isoDay(QStringView text)
{
    if (text.size() != 10 || text.at(4) != u'-' || text.at(7) != u'-')
        return {};
    int parts[3] = {0, 0, 0};
    int part = 0;
    for (const QChar c : text) {
        if (c == u'-') {
            ++part;
        } else if (c >= u'0' && c <= u'9') {
            parts[part] = parts[part] * 10 + (c.unicode() - u'0');
        } else {
            return {};
        }
    }
    return QDate(parts[0], parts[1], parts[2]);
}

// What a cell is written as: a number (its exact decimal), a day, or a text.
struct Written
{
    enum { Text, Number, Day } as = Text;
    QString text; // a text, or the decimal of a number with a "." point
    QDate day;
};

Written written(const TableSheet::Column &column, const TableSheet::Cell &cell)
{
    switch (column.kind) {
    case Kind::Date: {
        const QDate day = isoDay(cell.value);
        if (day.isValid())
            return {Written::Day, cell.value, day};
        break;
    }
    case Kind::Number:
        if (plainDecimal(cell.value))
            return {Written::Number, cell.value, {}};
        break;
    case Kind::Money:
        if (plainDecimal(cell.value))
            return {Written::Number, moneyDecimals(cell.value), {}};
        break;
    case Kind::Text:
        break;
    }
    return {Written::Text, cell.text, {}};
}

QString withMark(QString decimal, QChar mark)
{
    if (mark != u'.')
        decimal.replace(u'.', mark);
    return decimal;
}

void appendCsvField(QString &out, const QString &field, QChar separator)
{
    const bool quoted
        = field.contains(separator) || field.contains(u'"') || field.contains(u'\n') || field.contains(u'\r');
    if (!quoted) {
        out += field;
        return;
    }
    out += u'"';
    for (const QChar c : field) {
        if (c == u'"')
            out += u'"';
        out += c;
    }
    out += u'"';
}

// A text that a spreadsheet would take for a formula.
bool startsLikeFormula(QStringView text)
{
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    return first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t'
        || first == u'\r';
}

// ---- workbooks ----

// A character that has no place in a workbook's XML (control characters other than tab and line breaks,
// and the two non-characters U+FFFE and U+FFFF): it is written as a blank.
bool refusedInXml(char16_t c)
{
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xfffe || c == 0xffff;
}

// Appends a cell's text in UTF-8 with a closing NUL, as the library takes it: refused characters become
// blanks, a lone surrogate the replacement character, and a text longer than a cell holds is cut to its
// limit (an apostrophe put before it counts).
void appendCellText(QByteArray &out, QStringView text, bool apostrophe)
{
    const qsizetype room = cellCharacters - (apostrophe ? 1 : 0);
    if (text.size() > room)
        text.truncate(room);
    const qsizetype start = out.size();
    out.resize(start + text.size() * 3 + 2);
    char *to = out.data() + start;
    if (apostrophe)
        *to++ = '\'';
    const char16_t *from = text.utf16();
    const char16_t *const end = from + text.size();
    while (from < end) {
        char32_t c = *from++;
        if (c < 0x80) {
            *to++ = refusedInXml(char16_t(c)) ? ' ' : char(c);
            continue;
        }
        if (QChar::isHighSurrogate(c) && from < end && QChar::isLowSurrogate(*from)) {
            c = QChar::surrogateToUcs4(char16_t(c), *from++);
        } else if (QChar::isSurrogate(c)) {
            c = 0xfffd;
        } else if (refusedInXml(char16_t(c))) {
            *to++ = ' ';
            continue;
        }
        if (c < 0x800) {
            *to++ = char(0xc0 | (c >> 6));
        } else if (c < 0x10000) {
            *to++ = char(0xe0 | (c >> 12));
            *to++ = char(0x80 | ((c >> 6) & 0x3f));
        } else {
            *to++ = char(0xf0 | (c >> 18));
            *to++ = char(0x80 | ((c >> 12) & 0x3f));
            *to++ = char(0x80 | ((c >> 6) & 0x3f));
        }
        *to++ = char(0x80 | (c & 0x3f));
    }
    *to++ = '\0';
    out.resize(to - out.constData());
}

// The widest line of a text, in characters.
qsizetype widestLine(QStringView text)
{
    qsizetype widest = 0;
    qsizetype line = 0;
    for (const QChar c : text) {
        if (c == u'\n') {
            widest = std::max(widest, line);
            line = 0;
        } else {
            ++line;
        }
    }
    return std::max(widest, line);
}

// The formats of a workbook's cells.
enum Style : quint8 { Plain, Money, Integer, Day, Digits, Styles };

// A cell in the form the library writes it: a text (UTF-8 in its block's buffer), a number, a day or
// nothing; made from the table's cell once, away from the writing.
struct PreparedCell
{
    enum Kind : quint8 { Blank, Text, Number, Date } kind = Blank;
    Style style = Plain;
    qsizetype text = 0; // where the text starts in the block's buffer
    double number = 0; // a number; a day as year * 10000 + month * 100 + day
};

// Rows of prepared cells, and the widest cell of each column among them.
struct PreparedBlock
{
    qsizetype firstRow = 0;
    qsizetype rows = 0;
    QList<PreparedCell> cells; // rows * columns
    QByteArray texts;
    QList<qsizetype> widths;
};

// Prepares rows [first, first + count) of a sheet.
PreparedBlock prepareBlock(const TableSheet &sheet, qsizetype first, qsizetype count, QChar decimal)
{
    const qsizetype columns = sheet.columns.size();
    PreparedBlock block;
    block.firstRow = first;
    block.rows = count;
    block.cells.resize(count * columns);
    block.widths.fill(0, columns);
    block.texts.reserve(count * columns * 12);
    QList<TableSheet::Cell> cells;
    PreparedCell *to = block.cells.data();
    for (qsizetype row = first; row < first + count; ++row) {
        sheet.readRow(row, cells);
        for (qsizetype column = 0; column < columns; ++column, ++to) {
            const TableSheet::Column &kind = sheet.columns.at(column);
            const TableSheet::Cell &cell = cells.at(column);
            const auto text = [&](QStringView shown, bool checkFormula, Style style) {
                to->kind = PreparedCell::Text;
                to->style = style;
                to->text = block.texts.size();
                appendCellText(block.texts, shown, checkFormula && startsLikeFormula(shown));
            };
            qsizetype width = 0;
            // What is not a day or a number by its value is written as the text shown.
            const auto shownText = [&] {
                width = widestLine(cell.text);
                if (!cell.text.isEmpty())
                    text(cell.text, true, Plain);
            };
            switch (kind.kind) {
            case Kind::Date: {
                const QDate day = isoDay(cell.value);
                if (!day.isValid()) {
                    shownText();
                } else if (day.year() < 1900 || day.year() > 9999) {
                    width = 10;
                    text(cell.value, false, Plain);
                } else {
                    width = 10;
                    to->kind = PreparedCell::Date;
                    to->style = Day;
                    to->number = day.year() * 10000 + day.month() * 100 + day.day();
                }
                break;
            }
            case Kind::Number:
            case Kind::Money: {
                if (!plainDecimal(cell.value)) {
                    shownText();
                    break;
                }
                const bool money = kind.kind == Kind::Money;
                const QString decimalText = money ? moneyDecimals(cell.value) : cell.value;
                width = decimalText.size() + decimalText.size() / 3;
                if (significantDigits(decimalText) > TableExport::exactDigits) {
                    text(withMark(decimalText, decimal), false, Digits);
                    break;
                }
                // A plain decimal of at most a few dozen ASCII characters here.
                char number[64];
                const qsizetype length = std::min<qsizetype>(decimalText.size(), sizeof number);
                for (qsizetype i = 0; i < length; ++i)
                    number[i] = char(decimalText.at(i).unicode());
                std::from_chars(number, number + length, to->number);
                to->kind = PreparedCell::Number;
                to->style = money ? Money : decimalText.contains(u'.') ? Plain : Integer;
                break;
            }
            case Kind::Text:
                shownText();
                break;
            }
            block.widths[column] = std::max(block.widths.at(column), width);
        }
    }
    return block;
}

// Prepares a sheet's rows a block at a time on a thread of its own while the blocks already prepared are
// written, so that reading the table's cells and writing them share the time. At most a few blocks wait.
class BlockPipeline
{
public:
    static constexpr qsizetype blockRows = 2048;
    static constexpr qsizetype waiting = 3;

    BlockPipeline(const TableSheet &sheet, QChar decimal)
        : m_sheet(sheet)
        , m_decimal(decimal)
        , m_rows(sheet.rowCount())
    {
        if (m_rows > blockRows)
            m_thread = std::thread([this] { run(); });
    }

    ~BlockPipeline()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopped = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    BlockPipeline(const BlockPipeline &) = delete;
    BlockPipeline &operator=(const BlockPipeline &) = delete;

    // The next block in order; false when every row has been given. Throws what the preparing threw.
    bool next(PreparedBlock &block)
    {
        if (!m_thread.joinable()) {
            if (m_given >= m_rows)
                return false;
            block = prepareBlock(m_sheet, m_given, m_rows - m_given, m_decimal);
            m_given = m_rows;
            return true;
        }
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_ready.empty() || m_finished; });
        if (m_ready.empty()) {
            if (m_failure)
                std::rethrow_exception(m_failure);
            return false;
        }
        block = std::move(m_ready.front());
        m_ready.pop_front();
        lock.unlock();
        m_changed.notify_all();
        return true;
    }

private:
    void run()
    {
        try {
            for (qsizetype first = 0; first < m_rows; first += blockRows) {
                PreparedBlock block
                    = prepareBlock(m_sheet, first, std::min(blockRows, m_rows - first), m_decimal);
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [this] { return qsizetype(m_ready.size()) < waiting || m_stopped; });
                if (m_stopped)
                    break;
                m_ready.push_back(std::move(block));
                lock.unlock();
                m_changed.notify_all();
            }
        } catch (...) {
            std::lock_guard lock(m_mutex);
            m_failure = std::current_exception();
        }
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_changed.notify_all();
    }

    const TableSheet &m_sheet;
    const QChar m_decimal;
    const qsizetype m_rows;
    qsizetype m_given = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<PreparedBlock> m_ready;
    std::exception_ptr m_failure;
    bool m_stopped = false;
    bool m_finished = false;
};

// A sheet's name as spreadsheets take it: at most 31 characters, none of []:*?/\, no apostrophe at
// either end.
QByteArray sheetName(QString name)
{
    static const QString refused = QStringLiteral("[]:*?/\\");
    QString out;
    for (const QChar c : std::as_const(name)) {
        if (!refused.contains(c) && c.unicode() >= 0x20)
            out += c;
    }
    while (out.startsWith(u'\''))
        out.remove(0, 1);
    while (out.endsWith(u'\''))
        out.chop(1);
    out.truncate(31);
    if (out.trimmed().isEmpty())
        out = QStringLiteral("1");
    return out.toUtf8();
}

struct WorkbookCloser
{
    void operator()(lxw_workbook *workbook) const
    {
        if (workbook)
            workbook_close(workbook);
    }
};

// Whether a workbook was written whole. The library writes each part to a temporary file before it
// packs it, and does not notice when those writes fail (a full disk): the archive then holds parts cut
// short, packed as if complete. So every part is unpacked here, its size and checksum compared with the
// archive's directory, and each XML part must end with the end tag of its root element; the sheet's rows
// must end with the last row written (lastRow, counted from 1; 0 when none was).
bool wholeWorkbook(QByteArrayView bytes, quint64 lastRow)
{
    constexpr qsizetype pieceSize = 64 * 1024;
    const std::unique_ptr<char[]> pieces(new char[2 * pieceSize]);
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const quint64 size = quint64(bytes.size());
    const auto word = [&](quint64 at) {
        return quint32(data[at]) | quint32(data[at + 1]) << 8 | quint32(data[at + 2]) << 16
            | quint32(data[at + 3]) << 24;
    };
    const auto half = [&](quint64 at) { return quint32(data[at]) | quint32(data[at + 1]) << 8; };
    // The end record of the central directory, last (the library writes no comment).
    constexpr quint64 endRecord = 22;
    if (size < endRecord || word(size - endRecord) != 0x06054b50)
        return false;
    const quint64 entries = half(size - endRecord + 10);
    const quint64 directorySize = word(size - endRecord + 12);
    quint64 at = word(size - endRecord + 16);
    if (at + directorySize != size - endRecord || entries == 0)
        return false;
    for (quint64 entry = 0; entry < entries; ++entry) {
        if (at + 46 > size || word(at) != 0x02014b50)
            return false;
        const quint32 method = half(at + 10);
        const quint32 crc = word(at + 16);
        const quint64 packed = word(at + 20);
        const quint64 unpacked = word(at + 24);
        const quint64 nameLength = half(at + 28);
        const quint64 local = word(at + 42);
        if (at + 46 + nameLength > size)
            return false;
        const QByteArray name(bytes.constData() + at + 46, qsizetype(nameLength));
        at += 46 + nameLength + half(at + 30) + half(at + 32);
        if (local + 30 > size || word(local) != 0x04034b50)
            return false;
        const quint64 start = local + 30 + half(local + 26) + half(local + 28);
        if (start + packed > size)
            return false;
        // Unpacked a piece at a time into two buffers in turn: its checksum and its size are taken, its
        // first bytes kept, and its last ones are the last piece and the one before it.
        QByteArray head;
        quint32 sum = crc32(0, nullptr, 0);
        quint64 total = 0;
        const char *previous = nullptr;
        const char *last = nullptr;
        qsizetype previousLength = 0, lastLength = 0;
        const auto take = [&](const char *piece, qsizetype length) {
            if (length == 0)
                return;
            sum = crc32_z(sum, reinterpret_cast<const Bytef *>(piece), size_t(length));
            total += quint64(length);
            if (head.size() < 512)
                head.append(piece, std::min<qsizetype>(length, 512 - head.size()));
            previous = last;
            previousLength = lastLength;
            last = piece;
            lastLength = length;
        };
        if (method == 0) {
            take(bytes.constData() + start, qsizetype(packed));
        } else if (method == 8) {
            z_stream stream {};
            if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
                return false;
            stream.next_in = const_cast<Bytef *>(data + start);
            stream.avail_in = uInt(packed);
            int result = Z_OK;
            while (result == Z_OK) {
                char *piece = last == pieces.get() ? pieces.get() + pieceSize : pieces.get();
                stream.next_out = reinterpret_cast<Bytef *>(piece);
                stream.avail_out = uInt(pieceSize);
                result = inflate(&stream, Z_NO_FLUSH);
                if (result == Z_OK || result == Z_STREAM_END)
                    take(piece, pieceSize - qsizetype(stream.avail_out));
            }
            inflateEnd(&stream);
            if (result != Z_STREAM_END)
                return false;
        } else {
            return false;
        }
        QByteArray tail(previous, previous ? previousLength : 0);
        tail.append(last, last ? lastLength : 0);
        if (total != unpacked || sum != crc)
            return false;
        if (name.endsWith(".xml") || name.endsWith(".rels")) {
            // The root element: the first tag that is not the declaration.
            qsizetype open = head.indexOf('<');
            if (head.mid(open, 2) == "<?")
                open = head.indexOf('<', head.indexOf("?>", open));
            qsizetype nameEnd = open + 1;
            while (nameEnd < head.size() && !std::isspace(uchar(head.at(nameEnd))) && head.at(nameEnd) != '>'
                   && head.at(nameEnd) != '/')
                ++nameEnd;
            if (open < 0 || nameEnd <= open + 1 || nameEnd >= head.size())
                return false;
            const QByteArray root = head.mid(open + 1, nameEnd - open - 1);
            if (!tail.trimmed().endsWith("</" + root + '>'))
                return false;
        }
        // The sheet's rows go through a temporary file of their own before the sheet is put together: its
        // last row is the last one written, closed.
        if (name == "xl/worksheets/sheet1.xml" && lastRow > 0) {
            const qsizetype rowsEnd = tail.lastIndexOf("</row></sheetData>");
            const QByteArrayView opening = "<row r=\"";
            const qsizetype lastOpening = rowsEnd < 0 ? -1 : tail.lastIndexOf(opening, rowsEnd);
            // A last row longer than the bytes kept is not read back.
            if (rowsEnd < 0 || (lastOpening < 0 && quint64(tail.size()) == total))
                return false;
            if (lastOpening >= 0) {
                qsizetype at = lastOpening + opening.size();
                quint64 number = 0;
                while (at < rowsEnd && std::isdigit(uchar(tail.at(at))))
                    number = number * 10 + quint64(tail.at(at++) - '0');
                if (number != lastRow)
                    return false;
            }
        }
    }
    return true;
}

void check(lxw_error error, const char *what)
{
    if (error != LXW_NO_ERROR)
        throw ExportFailure(
            QStringLiteral("%1: %2").arg(QLatin1StringView(what), QLatin1StringView(lxw_strerror(error))));
}

// Writes the workbook; gives the last row that holds a cell, counted from 1 (0 when none does).
quint64 writeWorkbook(const TableSheet &sheet, const QString &path, QChar decimal)
{
    const qsizetype rows = sheet.rowCount();
    const qsizetype columns = sheet.columns.size();
    if (rows + 1 > LXW_ROW_MAX || columns > LXW_COL_MAX)
        throw ExportFailure(QStringLiteral("more rows or columns than a sheet holds"));

    // Rows go straight to the file as they are written, strings in their cells.
    lxw_workbook_options options {};
    options.constant_memory = LXW_TRUE;
    const QByteArray file = QFile::encodeName(path);
    std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(workbook_new_opt(file.constData(), &options));
    if (!workbook)
        throw ExportFailure(QStringLiteral("the workbook could not be made"));
    lxw_worksheet *worksheet = workbook_add_worksheet(workbook.get(), sheetName(sheet.name).constData());
    if (!worksheet)
        throw ExportFailure(QStringLiteral("the sheet could not be made"));

    lxw_format *heading = workbook_add_format(workbook.get());
    format_set_bold(heading);
    lxw_format *styles[Styles] = {};
    styles[Day] = workbook_add_format(workbook.get());
    format_set_num_format(styles[Day], "yyyy-mm-dd");
    styles[Money] = workbook_add_format(workbook.get());
    format_set_num_format(styles[Money], "#,##0.00");
    styles[Integer] = workbook_add_format(workbook.get());
    format_set_num_format(styles[Integer], "0");
    // Digits kept as a text (more than a number cell holds exactly) stand where numbers stand.
    styles[Digits] = workbook_add_format(workbook.get());
    format_set_align(styles[Digits], LXW_ALIGN_RIGHT);

    QByteArray title;
    for (qsizetype column = 0; column < columns; ++column) {
        const QString &text = sheet.columns.at(column).title;
        title.clear();
        appendCellText(title, text, startsLikeFormula(text));
        check(worksheet_write_string(worksheet, 0, lxw_col_t(column), title.constData(), heading), "heading");
    }
    quint64 lastRow = columns > 0 ? 1 : 0;
    worksheet_freeze_panes(worksheet, 1, 0);
    if (columns > 0)
        check(worksheet_autofilter(worksheet, 0, 0, lxw_row_t(rows), lxw_col_t(columns - 1)), "filter");

    // Each column as wide as its widest cell, the heading's bold a little wider, within bounds.
    QList<qsizetype> widths;
    for (const TableSheet::Column &column : sheet.columns)
        widths.append(qsizetype(column.title.size() * 1.15 + 1));
    BlockPipeline pipeline(sheet, decimal);
    PreparedBlock block;
    while (pipeline.next(block)) {
        for (qsizetype column = 0; column < columns; ++column)
            widths[column] = std::max(widths.at(column), block.widths.at(column));
        const PreparedCell *cell = block.cells.constData();
        for (qsizetype row = 0; row < block.rows; ++row) {
            const auto r = lxw_row_t(block.firstRow + row + 1);
            for (qsizetype column = 0; column < columns; ++column, ++cell) {
                const auto c = lxw_col_t(column);
                lxw_format *format = styles[cell->style];
                if (cell->kind == PreparedCell::Blank)
                    continue;
                lastRow = r + 1;
                lxw_error error = LXW_NO_ERROR;
                switch (cell->kind) {
                case PreparedCell::Blank:
                    break;
                case PreparedCell::Text:
                    error = worksheet_write_string(worksheet, r, c, block.texts.constData() + cell->text,
                                                   format);
                    break;
                case PreparedCell::Number:
                    error = worksheet_write_number(worksheet, r, c, cell->number, format);
                    break;
                case PreparedCell::Date: {
                    const auto ymd = int(cell->number);
                    lxw_datetime moment {ymd / 10000, ymd / 100 % 100, ymd % 100, 0, 0, 0};
                    error = worksheet_write_datetime(worksheet, r, c, &moment, format);
                    break;
                }
                }
                check(error, "cell");
            }
        }
    }
    // The columns are laid out when the workbook is closed: their widths may follow the rows.
    for (qsizetype column = 0; column < columns; ++column)
        check(worksheet_set_column(worksheet, lxw_col_t(column), lxw_col_t(column),
                                   double(std::clamp<qsizetype>(widths.at(column), 6, 60) + 2), nullptr),
              "column");
    check(workbook_close(workbook.release()), "workbook");
    return lastRow;
}

} // namespace

qsizetype TableSheet::rowCount() const
{
    if (reader)
        return readerRows;
    return columns.isEmpty() ? 0 : cells.size() / columns.size();
}

void TableSheet::readRow(qsizetype row, QList<Cell> &out) const
{
    if (reader) {
        reader(row, out);
        out.resize(columns.size());
        return;
    }
    out.resize(columns.size());
    for (qsizetype column = 0; column < columns.size(); ++column)
        out[column] = cells.at(row * columns.size() + column);
}

TableSheet::Cell TableSheet::at(qsizetype row, qsizetype column) const
{
    QList<Cell> one;
    readRow(row, one);
    return one.at(column);
}

TableSheet TableSheet::materialized() const
{
    TableSheet out;
    out.name = name;
    out.columns = columns;
    const qsizetype rows = rowCount();
    out.cells.reserve(rows * columns.size());
    QList<Cell> one;
    for (qsizetype row = 0; row < rows; ++row) {
        readRow(row, one);
        out.cells += one;
    }
    return out;
}

namespace TableExport {

Marks marksOf(const QLocale &locale)
{
    const QString point = locale.decimalPoint();
    if (point == u",")
        return {u';', u','};
    return {u',', u'.'};
}

Format formatOf(const QString &path)
{
    return path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive) ? Format::Xlsx : Format::Csv;
}

QString suffixOf(Format format)
{
    return format == Format::Xlsx ? QStringLiteral("xlsx") : QStringLiteral("csv");
}

QString inert(const QString &text)
{
    return startsLikeFormula(text) ? u'\'' + text : text;
}

QByteArray csv(const TableSheet &sheet, const QLocale &locale)
{
    const Marks marks = marksOf(locale);
    const qsizetype rows = sheet.rowCount();
    const qsizetype columns = sheet.columns.size();
    // The byte-order mark tells spreadsheet programs that the file is UTF-8. Each record is made as a
    // text and added in UTF-8.
    QByteArray out = QByteArrayLiteral("\xEF\xBB\xBF");
    out.reserve((rows + 1) * columns * 10);
    QString line;
    QList<TableSheet::Cell> cells;
    for (qsizetype column = 0; column < columns; ++column) {
        if (column > 0)
            line += marks.separator;
        appendCsvField(line, inert(sheet.columns.at(column).title), marks.separator);
    }
    line += QStringLiteral("\r\n");
    out += line.toUtf8();
    for (qsizetype row = 0; row < rows; ++row) {
        line.clear();
        sheet.readRow(row, cells);
        for (qsizetype column = 0; column < columns; ++column) {
            if (column > 0)
                line += marks.separator;
            const Written cell = written(sheet.columns.at(column), cells.at(column));
            switch (cell.as) {
            case Written::Day:
                line += cell.text;
                break;
            case Written::Number:
                appendCsvField(line, withMark(cell.text, marks.decimal), marks.separator);
                break;
            case Written::Text:
                appendCsvField(line, inert(cell.text), marks.separator);
                break;
            }
        }
        line += QStringLiteral("\r\n");
        out += QStringView(line).toUtf8();
    }
    return out;
}

void write(const TableSheet &sheet, Format format, const QString &path, const QLocale &locale)
{
    // Through a temporary file renamed over the target once complete: a failure leaves the target as it was.
    if (format == Format::Csv) {
        if (!SavedFile::write(path, csv(sheet, locale)))
            throw ExportFailure(QStringLiteral("the file could not be written"));
        return;
    }
    // The library writes to a file of its own naming; it is made among the temporary files, checked, and
    // its bytes are then saved like a CSV's.
    QTemporaryFile scratch(QDir::tempPath() + QStringLiteral("/balimor-export-XXXXXX.xlsx"));
    if (!scratch.open())
        throw ExportFailure(QStringLiteral("no temporary file: ") + scratch.errorString());
    scratch.close();
    const quint64 lastRow = writeWorkbook(sheet, scratch.fileName(), marksOf(locale).decimal);
    QFile made(scratch.fileName());
    if (!made.open(QIODevice::ReadOnly))
        throw ExportFailure(QStringLiteral("the workbook cannot be read: ") + made.errorString());
    // Checked and saved from the file's pages, without a copy.
    const qint64 size = made.size();
    const uchar *mapped = size > 0 ? made.map(0, size) : nullptr;
    if (!mapped)
        throw ExportFailure(QStringLiteral("the workbook cannot be read: ") + made.errorString());
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), size);
    if (!wholeWorkbook(bytes, lastRow))
        throw ExportFailure(QStringLiteral("the workbook was not written whole"));
    if (!SavedFile::write(path, bytes))
        throw ExportFailure(QStringLiteral("the file could not be written"));
}

} // namespace TableExport
