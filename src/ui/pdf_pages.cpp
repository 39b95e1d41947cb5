#include "ui/pdf_pages.h"

#include "core/readers.h"
#include "service/off_thread.h"
#include "ui/saved_file.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <algorithm>
#include <numeric>

namespace PdfPages {

namespace {

// The writer's units: ten to a point, so that text is placed finely while sizes are thought in points.
constexpr int resolution = 720;
constexpr qreal pt = resolution / 72.0;

// The page's margins, in points.
constexpr qreal sideMargin = 40;
constexpr qreal topMargin = 38;
constexpr qreal bottomMargin = 46;

// Inside a cell, in points.
constexpr qreal cellPadX = 4;
constexpr qreal cellPadY = 3;
// Between one table and the next, in points.
constexpr qreal tableGap = 14;

const QColor ink(0x1B, 0x27, 0x33);
const QColor muted(0x52, 0x66, 0x7A);
const QColor titleInk(0x12, 0x3F, 0x66);
const QColor headingBand(0xE6, 0xEC, 0xF2);
const QColor shade(0xF3, 0xF6, 0xF9);
const QColor rule(0xC4, 0xCF, 0xDA);

QFont font(qreal points, bool bold)
{
    QFont f(QStringLiteral("Noto Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    // Placed as designed, not on the pixel grid of a screen; no ligatures, so that "fi" in "Saldo final"
    // stays two letters for a viewer's search and for copying.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

struct Fonts
{
    QFont title = font(16, true);
    QFont company = font(10.5, true);
    QFont detail = font(9.5, false);
    QFont section = font(11, true);
    QFont heading = font(8, true);
    QFont cell = font(8.5, false);
    QFont cellBold = font(8.5, true);
    QFont small = font(7.5, false);
};

// A text in lines of at most width, broken between words (or inside a word too long for a line); past
// maxLines the last line ends in an ellipsis.
QStringList wrap(QString text, const QFont &font, qreal width, QPaintDevice *device, int maxLines)
{
    text.replace(u'\n', u' ').replace(u'\t', u' ').replace(u'\r', u' ');
    const QFontMetricsF metrics(font, device);
    if (text.isEmpty() || metrics.horizontalAdvance(text) <= width)
        return {text};
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    qsizetype restAt = text.size();
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() == maxLines - 1) {
            restAt = line.textStart();
            break;
        }
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    if (restAt < text.size())
        lines.append(metrics.elidedText(text.mid(restAt).trimmed(), Qt::ElideRight, width));
    return lines;
}

// A line of a table as it is placed: its cells in lines and its height.
struct PlacedLine
{
    QList<QStringList> cells;
    qreal height = 0;
    bool bold = false;
};

struct PlacedTable
{
    const Table *table = nullptr;
    QList<qreal> widths; // of the columns, in units
    QList<QStringList> headings;
    qreal headingHeight = 0;
    QList<PlacedLine> lines;
};

class Pages
{
public:
    Pages(const Document &document, QPdfWriter &writer)
        : m_document(document)
        , m_writer(writer)
        , m_width(writer.width())
        , m_height(writer.height())
        , m_left(sideMargin * pt)
        , m_right(m_width - sideMargin * pt)
        , m_bottom(m_height - bottomMargin * pt)
    {
        place();
    }

    // Lays the pages out; with a painter, draws them as well, numbered out of total.
    int run(QPainter *painter, int total)
    {
        m_painter = painter;
        m_total = total;
        m_page = 1;
        header(true);
        bool firstTable = true;
        for (const PlacedTable &t : m_tables) {
            table(t, firstTable);
            firstTable = false;
        }
        footer();
        return m_page;
    }

private:
    qreal lineHeight(const QFont &f) const { return QFontMetricsF(f, &m_writer).height(); }
    qreal contentWidth() const { return m_right - m_left; }

    void place()
    {
        for (const Table &t : m_document.tables) {
            PlacedTable placed;
            placed.table = &t;
            qreal shares = 0;
            for (const Column &c : t.columns)
                shares += std::max<qreal>(c.share, 0);
            for (const Column &c : t.columns)
                placed.widths.append(shares > 0 ? contentWidth() * std::max<qreal>(c.share, 0) / shares
                                                : contentWidth() / qreal(t.columns.size()));
            const qreal padY = 2 * cellPadY * pt;
            if (t.headings) {
                qsizetype most = 1;
                for (qsizetype i = 0; i < t.columns.size(); ++i) {
                    placed.headings.append(
                        wrap(t.columns.at(i).heading, m_fonts.heading, inner(placed, i), &m_writer, 3));
                    most = std::max(most, placed.headings.constLast().size());
                }
                placed.headingHeight = qreal(most) * lineHeight(m_fonts.heading) + padY;
            }
            const qreal cellLine = lineHeight(m_fonts.cell);
            placed.lines.reserve(t.lines.size());
            for (const Line &line : t.lines) {
                PlacedLine p;
                p.bold = line.bold;
                qsizetype most = 1;
                const QFont &f = line.bold ? m_fonts.cellBold : m_fonts.cell;
                for (qsizetype i = 0; i < t.columns.size(); ++i) {
                    p.cells.append(wrap(line.cells.value(i), f, inner(placed, i), &m_writer, maxCellLines));
                    most = std::max(most, p.cells.constLast().size());
                }
                p.height = qreal(most) * cellLine + padY;
                placed.lines.append(std::move(p));
            }
            m_tables.append(std::move(placed));
        }
    }

    static qreal inner(const PlacedTable &t, qsizetype column)
    {
        return std::max<qreal>(t.widths.at(column) - 2 * cellPadX * pt, pt);
    }

    void text(const QRectF &rect, int flags, const QFont &f, const QColor &colour, const QString &s)
    {
        if (!m_painter || s.isEmpty())
            return;
        m_painter->setFont(f);
        m_painter->setPen(colour);
        m_painter->drawText(rect, flags, s);
    }

    void fill(const QRectF &rect, const QColor &colour)
    {
        if (m_painter)
            m_painter->fillRect(rect, colour);
    }

    void hline(qreal y, qreal width = 0.6)
    {
        if (!m_painter)
            return;
        m_painter->setPen(QPen(rule, width * pt));
        m_painter->drawLine(QPointF(m_left, y), QPointF(m_right, y));
    }

    // Lines of text from the top at y, wrapped in the width; returns the height taken.
    qreal block(qreal y, qreal width, const QFont &f, const QColor &colour, const QString &s, int flags = 0)
    {
        const QStringList lines = wrap(s, f, width, &m_writer, 4);
        const qreal h = lineHeight(f);
        for (qsizetype i = 0; i < lines.size(); ++i)
            text(QRectF(m_left, y + qreal(i) * h, width, h), Qt::AlignLeft | Qt::AlignTop | flags, f, colour,
                 lines.at(i));
        return qreal(lines.size()) * h;
    }

    void header(bool first)
    {
        const qreal top = topMargin * pt;
        const QFontMetricsF smallMetrics(m_fonts.small, &m_writer);
        const qreal madeWidth = smallMetrics.horizontalAdvance(m_document.made);
        const qreal smallHeight = lineHeight(m_fonts.small);
        text(QRectF(m_right - madeWidth - pt, top, madeWidth + pt, smallHeight),
             Qt::AlignRight | Qt::AlignTop, m_fonts.small, muted, m_document.made);
        if (first) {
            const qreal room = contentWidth() - madeWidth - 16 * pt;
            qreal y = top + block(top, room, m_fonts.title, titleInk, m_document.title) + 4 * pt;
            for (qsizetype i = 0; i < m_document.details.size(); ++i) {
                const QFont &f = i == 0 ? m_fonts.company : m_fonts.detail;
                y += block(y, contentWidth(), f, i == 0 ? ink : muted, m_document.details.at(i)) + 1.5 * pt;
            }
            m_y = y + 8 * pt;
            hline(m_y, 1.0);
            m_y += 10 * pt;
        } else {
            // A running head: the title and the company, so that a loose page still says what it is.
            QString head = m_document.title;
            if (!m_document.details.isEmpty())
                head += QStringLiteral(" · ") + m_document.details.constFirst();
            const qreal room = contentWidth() - madeWidth - 16 * pt;
            text(QRectF(m_left, top, room, smallHeight), Qt::AlignLeft | Qt::AlignTop, m_fonts.small, muted,
                 smallMetrics.elidedText(head, Qt::ElideRight, room));
            m_y = top + smallHeight + 4 * pt;
            hline(m_y);
            m_y += 8 * pt;
        }
        m_pageTop = m_y;
    }

    void footer()
    {
        const qreal h = lineHeight(m_fonts.small);
        const qreal y = m_bottom + 12 * pt;
        hline(m_bottom + 6 * pt);
        const QString number = QString::number(m_page) + QStringLiteral(" / ") + QString::number(m_total);
        const QFontMetricsF metrics(m_fonts.small, &m_writer);
        const qreal numberWidth = metrics.horizontalAdvance(number) + pt;
        text(QRectF(m_right - numberWidth, y, numberWidth, h), Qt::AlignRight | Qt::AlignTop, m_fonts.small,
             muted, number);
        const qreal room = contentWidth() - numberWidth - 16 * pt;
        text(QRectF(m_left, y, room, h), Qt::AlignLeft | Qt::AlignTop, m_fonts.small, muted,
             metrics.elidedText(m_document.footer, Qt::ElideRight, room));
    }

    void newPage()
    {
        footer();
        if (m_painter)
            m_writer.newPage();
        ++m_page;
        header(false);
    }

    void headingRow(const PlacedTable &t)
    {
        if (!t.table->headings)
            return;
        fill(QRectF(m_left, m_y, contentWidth(), t.headingHeight), headingBand);
        const qreal h = lineHeight(m_fonts.heading);
        qreal x = m_left;
        for (qsizetype i = 0; i < t.widths.size(); ++i) {
            const int align = t.table->columns.at(i).right ? Qt::AlignRight : Qt::AlignLeft;
            const QStringList &lines = t.headings.at(i);
            for (qsizetype k = 0; k < lines.size(); ++k)
                text(QRectF(x + cellPadX * pt, m_y + cellPadY * pt + qreal(k) * h, inner(t, i), h),
                     align | Qt::AlignTop, m_fonts.heading, ink, lines.at(k));
            x += t.widths.at(i);
        }
        m_y += t.headingHeight;
        hline(m_y, 0.8);
    }

    void table(const PlacedTable &t, bool first)
    {
        const qreal titleHeight = t.table->title.isEmpty() ? 0 : lineHeight(m_fonts.section) + 4 * pt;
        const qreal gap = first || m_y <= m_pageTop ? 0 : tableGap * pt;
        const qreal firstLine = t.lines.isEmpty() ? 0 : t.lines.constFirst().height;
        // The title and the heading stay with the table's first line.
        if (m_y > m_pageTop && m_y + gap + titleHeight + t.headingHeight + firstLine > m_bottom)
            newPage();
        else
            m_y += gap;
        if (titleHeight > 0) {
            text(QRectF(m_left, m_y, contentWidth(), titleHeight), Qt::AlignLeft | Qt::AlignTop,
                 m_fonts.section, titleInk, t.table->title);
            m_y += titleHeight;
        }
        headingRow(t);
        const qreal lineStep = lineHeight(m_fonts.cell);
        for (qsizetype n = 0; n < t.lines.size(); ++n) {
            const PlacedLine &line = t.lines.at(n);
            // A line that is not the first on its page and would cross the foot goes on to the next page,
            // under the heading again.
            if (m_y + line.height > m_bottom && m_y > m_pageTop + t.headingHeight) {
                newPage();
                headingRow(t);
            }
            if (t.table->shaded && n % 2 == 0)
                fill(QRectF(m_left, m_y, contentWidth(), line.height), shade);
            const QFont &f = line.bold ? m_fonts.cellBold : m_fonts.cell;
            qreal x = m_left;
            for (qsizetype i = 0; i < t.widths.size(); ++i) {
                const Column &column = t.table->columns.at(i);
                const int align = column.right ? Qt::AlignRight : Qt::AlignLeft;
                const QStringList &lines = line.cells.at(i);
                for (qsizetype k = 0; k < lines.size(); ++k)
                    text(QRectF(x + cellPadX * pt, m_y + cellPadY * pt + qreal(k) * lineStep, inner(t, i),
                                lineStep),
                         align | Qt::AlignTop, f, column.muted ? muted : ink, lines.at(k));
                x += t.widths.at(i);
            }
            m_y += line.height;
        }
        if (t.table->headings || t.table->shaded)
            hline(m_y);
    }

    const Document &m_document;
    QPdfWriter &m_writer;
    Fonts m_fonts;
    QList<PlacedTable> m_tables;
    const qreal m_width;
    const qreal m_height;
    const qreal m_left;
    const qreal m_right;
    const qreal m_bottom;
    QPainter *m_painter = nullptr;
    int m_total = 0;
    int m_page = 1;
    qreal m_y = 0;
    qreal m_pageTop = 0; // where the first table line of the current page may start
};

} // namespace

QString madeAt(const QDateTime &moment)
{
    return isoDate(moment.date()) + u' ' + moment.time().toString(QStringLiteral("HH:mm"));
}

Rendered render(const Document &document)
{
    Rendered out;
    QBuffer buffer(&out.pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(resolution);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        writer.setTitle(document.title);
        writer.setCreator(QStringLiteral("Balimor"));
        Pages pages(document, writer);
        // First the pages are counted, then drawn with "n / N" on each.
        const int total = pages.run(nullptr, 0);
        QPainter painter;
        if (!painter.begin(&writer))
            return {};
        out.pages = pages.run(&painter, total);
        painter.end();
    }
    buffer.close();
    return out;
}

QCoro::Task<bool> write(std::function<Document()> make, QString path)
{
    // Named before it is awaited: a temporary holding the document's data inside the awaited expression
    // is what GCC 12's coroutines have been seen to destroy twice.
    auto work = [make = std::move(make), path] {
        const Rendered rendered = render(make());
        return !rendered.pdf.isEmpty() && SavedFile::write(path, rendered.pdf);
    };
    try {
        co_return co_await offThread(std::move(work));
    } catch (const std::exception &) {
        // A document that could not be made (an unreadable list) writes nothing.
        co_return false;
    }
}

} // namespace PdfPages
