#include "spreadsheet_read.h"

#include <QHash>
#include <QRegularExpression>
#include <QtGui/private/qzipreader_p.h>

#include <pugixml.hpp>

namespace SpreadsheetRead {

QList<QStringList> csv(const QByteArray &utf8, QChar separator, bool *ok, QString *problem)
{
    const QString text = QString::fromUtf8(utf8);
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false; // inside a quoted field
    bool wasQuoted = false; // the field began with a quote
    bool fieldStarted = false;
    QString fault;
    for (qsizetype i = 0; i < text.size() && fault.isEmpty(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == u'"') {
            if (fieldStarted)
                fault = QStringLiteral("a quote inside an unquoted field at %1").arg(i);
            quoted = wasQuoted = fieldStarted = true;
        } else if (c == separator) {
            record.append(field);
            field.clear();
            wasQuoted = fieldStarted = false;
        } else if (c == u'\r') {
            if (i + 1 >= text.size() || text.at(i + 1) != u'\n') {
                fault = QStringLiteral("a carriage return without a line feed at %1").arg(i);
                break;
            }
            ++i;
            record.append(field);
            records.append(record);
            record.clear();
            field.clear();
            wasQuoted = fieldStarted = false;
        } else if (c == u'\n') {
            fault = QStringLiteral("a line feed without a carriage return at %1").arg(i);
        } else {
            if (wasQuoted)
                fault = QStringLiteral("text after a closing quote at %1").arg(i);
            field += c;
            fieldStarted = true;
        }
    }
    if (quoted && fault.isEmpty())
        fault = QStringLiteral("an unterminated quote");
    if (fault.isEmpty() && (fieldStarted || !record.isEmpty())) {
        // The last record without its line end.
        record.append(field);
        records.append(record);
    }
    if (ok)
        *ok = fault.isEmpty();
    if (problem)
        *problem = fault;
    return records;
}

namespace {

// The built-in number formats a writer refers to by number only.
QString builtinFormat(int id)
{
    static const QHash<int, QString> formats {
        {0, QStringLiteral("General")}, {1, QStringLiteral("0")},        {2, QStringLiteral("0.00")},
        {3, QStringLiteral("#,##0")},   {4, QStringLiteral("#,##0.00")}, {14, QStringLiteral("mm-dd-yy")},
        {49, QStringLiteral("@")},
    };
    return formats.value(id, QStringLiteral("builtin %1").arg(id));
}

struct Style
{
    QString format;
    bool bold = false;
    bool alignRight = false;
};

bool parse(pugi::xml_document &document, const QByteArray &bytes)
{
    return !bytes.isEmpty() && document.load_buffer(bytes.constData(), std::size_t(bytes.size()));
}

// A string of the sheet, its characters escaped as _xHHHH_ (a carriage return, other control characters)
// read back.
QString textOf(const pugi::xml_node &node)
{
    static const QRegularExpression escaped(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString text = QString::fromUtf8(node.text().get());
    QString out;
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = escaped.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += QStringView(text).mid(from, match.capturedStart() - from);
        out += QChar(char16_t(match.capturedView(1).toUShort(nullptr, 16)));
        from = match.capturedEnd();
    }
    out += QStringView(text).mid(from);
    return out;
}

// The text of a string item: its own <t>, or the <t> of each of its runs.
QString stringItem(const pugi::xml_node &item)
{
    if (const pugi::xml_node t = item.child("t"))
        return textOf(t);
    QString out;
    for (const pugi::xml_node run : item.children("r"))
        out += textOf(run.child("t"));
    return out;
}

// "AB12" gives column 27 (from 0).
int columnOf(const QString &reference)
{
    int column = 0;
    for (const QChar c : reference) {
        if (!c.isLetter())
            break;
        column = column * 26 + (c.toUpper().unicode() - u'A' + 1);
    }
    return column - 1;
}

} // namespace

Workbook workbook(const QString &path)
{
    Workbook out;
    QZipReader zip(path);
    if (!zip.isReadable() || zip.status() != QZipReader::NoError) {
        out.problem = QStringLiteral("not a zip file");
        return out;
    }
    for (const QZipReader::FileInfo &info : zip.fileInfoList())
        out.parts.append(info.filePath);

    pugi::xml_document workbookXml, sheet, strings, styles;
    if (!parse(workbookXml, zip.fileData(QStringLiteral("xl/workbook.xml")))
        || !parse(sheet, zip.fileData(QStringLiteral("xl/worksheets/sheet1.xml")))
        || !parse(styles, zip.fileData(QStringLiteral("xl/styles.xml")))) {
        out.problem = QStringLiteral("a part is missing or not XML");
        return out;
    }
    out.sheetName = QString::fromUtf8(
        workbookXml.child("workbook").child("sheets").child("sheet").attribute("name").value());

    QStringList shared;
    if (parse(strings, zip.fileData(QStringLiteral("xl/sharedStrings.xml")))) {
        for (const pugi::xml_node item : strings.child("sst").children("si"))
            shared.append(stringItem(item));
    }

    const pugi::xml_node styleSheet = styles.child("styleSheet");
    QHash<int, QString> formats;
    for (const pugi::xml_node format : styleSheet.child("numFmts").children("numFmt"))
        formats.insert(format.attribute("numFmtId").as_int(),
                       QString::fromUtf8(format.attribute("formatCode").value()));
    QList<bool> boldFonts;
    for (const pugi::xml_node font : styleSheet.child("fonts").children("font"))
        boldFonts.append(bool(font.child("b")));
    QList<Style> cellStyles;
    for (const pugi::xml_node xf : styleSheet.child("cellXfs").children("xf")) {
        const int id = xf.attribute("numFmtId").as_int();
        Style style;
        style.format = formats.contains(id) ? formats.value(id) : builtinFormat(id);
        style.bold = boldFonts.value(xf.attribute("fontId").as_int(), false);
        style.alignRight
            = QString::fromUtf8(xf.child("alignment").attribute("horizontal").value()) == u"right";
        cellStyles.append(style);
    }

    const pugi::xml_node worksheet = sheet.child("worksheet");
    const pugi::xml_node pane = worksheet.child("sheetViews").child("sheetView").child("pane");
    out.headingFrozen = QString::fromUtf8(pane.attribute("state").value()) == u"frozen"
        && pane.attribute("ySplit").as_int() == 1 && !pane.attribute("xSplit");
    out.autoFilter = bool(worksheet.child("autoFilter"));
    for (const pugi::xml_node col : worksheet.child("cols").children("col")) {
        for (int c = col.attribute("min").as_int(); c <= col.attribute("max").as_int(); ++c) {
            while (out.widths.size() < c)
                out.widths.append(0);
            out.widths[c - 1] = col.attribute("width").as_double();
        }
    }

    int longest = 0;
    for (const pugi::xml_node row : worksheet.child("sheetData").children("row")) {
        const int r = row.attribute("r").as_int() - 1;
        while (out.rows.size() <= r)
            out.rows.append(QList<Cell>());
        QList<Cell> &cells = out.rows[r];
        for (const pugi::xml_node c : row.children("c")) {
            const int column = columnOf(QString::fromUtf8(c.attribute("r").value()));
            while (cells.size() <= column)
                cells.append(Cell());
            Cell &cell = cells[column];
            const QString type = QString::fromUtf8(c.attribute("t").value());
            const Style style
                = cellStyles.value(c.attribute("s").as_int(), Style {QStringLiteral("General")});
            cell.format = style.format;
            cell.bold = style.bold;
            cell.alignRight = style.alignRight;
            if (type == u"s") {
                cell.type = Cell::Text;
                cell.text = shared.value(textOf(c.child("v")).toInt());
            } else if (type == u"inlineStr") {
                cell.type = Cell::Text;
                cell.text = stringItem(c.child("is"));
            } else if (type == u"str") {
                cell.type = Cell::Text;
                cell.text = textOf(c.child("v"));
            } else if (c.child("f")) {
                cell.type = Cell::Text;
                cell.text = QStringLiteral("FORMULA:") + textOf(c.child("f"));
            } else if (c.child("v")) {
                cell.type = Cell::Number;
                cell.text = textOf(c.child("v"));
            }
        }
        longest = std::max(longest, int(cells.size()));
    }
    for (QList<Cell> &cells : out.rows) {
        while (cells.size() < longest)
            cells.append(Cell());
    }
    out.ok = true;
    return out;
}

} // namespace SpreadsheetRead
