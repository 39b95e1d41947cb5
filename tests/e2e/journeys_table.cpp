// Journeys of the lists' shared table against the local service: sorting by a heading in Portuguese and
// Finnish with a filter on, the density and a column's width remembered across a restart, the tooltip of
// a cut cell, the row menu's copies, and headings and cells that follow a change of the columns in place.

#include "app/app.h"
#include "app/app_window.h"
#include "app/partner_shell.h"
#include "dashboard/partner_confirmed_history_page.h"
#include "journey_fixture.h"
#include "texts/request_texts.h"
#include "transports/transport_history_page.h"

#include <QClipboard>
#include <QCollator>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

// The table's column of this key.
int columnOf(const TableColumns *table, const QString &key)
{
    const QVariantList columns = table->columns();
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).toMap().value(QStringLiteral("key")).toString() == key)
            return i;
    }
    return -1;
}

// The cells of a row, in the columns' order.
QList<QQuickItem *> cellsOf(QQuickWindow *window, const QQuickItem *row)
{
    QList<QQuickItem *> cells;
    for (QQuickItem *cell : AppWindow::objectsOf<QQuickItem>(window, QStringLiteral("table-cell"))) {
        const QQuickItem *up = cell->parentItem();
        while (up && up != row)
            up = up->parentItem();
        if (up)
            cells.append(cell);
    }
    std::sort(cells.begin(), cells.end(),
              [](const QQuickItem *a, const QQuickItem *b) { return a->x() < b->x(); });
    return cells;
}

// The value a row is sorted by in a column of numbers or days, read here on its own terms.
double valueOf(const Row &row, const QString &key)
{
    if (key == u"loading") {
        const QString text = row.value(u"Data_Origem").trimmed();
        QDateTime moment = QDateTime::fromString(text.left(19).replace(u' ', u'T'), Qt::ISODate);
        if (!moment.isValid())
            moment = QDateTime(QDate::fromString(text.left(10), Qt::ISODate), QTime(0, 0));
        return moment.isValid() ? double(moment.toSecsSinceEpoch()) : -INFINITY;
    }
    const QString text = row.value(key == u"transport" ? u"Agenda" : u"Quantidade").trimmed();
    bool ok = false;
    const double value = QString(text).replace(u',', u'.').toDouble(&ok);
    return ok ? value : -INFINITY;
}

// The rows on screen: their positions in the service's reply, in the order shown.
QList<qsizetype> shownPositions(const TransportHistoryPage *history)
{
    QList<qsizetype> positions;
    for (int i = 0; i < history->rows()->rowCount(); ++i)
        positions.append(history->rows()->sourceIndex(i));
    return positions;
}

} // namespace

class TableJourneys : public JourneyFixture
{
    Q_OBJECT

private slots:
    void sortsByHeading_data();
    void sortsByHeading();
    void densityAndWidthRemembered();
    void cutCellShowsItsText();
    void rowMenuCopies();
    void columnChangesKeepItems();

private:
    // Opens the confirmed history (supplier side) and waits for its rows.
    static TransportHistoryPage *openHistory(AppWindowDriver &ui);
};

TransportHistoryPage *TableJourneys::openHistory(AppWindowDriver &ui)
{
    ui.shell()->open(5);
    QQuickItem *page = nullptr;
    [&] { QTRY_VERIFY((page = ui.item(QStringLiteral("partner-page-5")))); }();
    auto *screen = page ? page->findChild<PartnerConfirmedHistoryPage *>() : nullptr;
    if (!screen)
        return nullptr;
    [&] { QTRY_COMPARE_WITH_TIMEOUT(screen->history()->loadState(), Loading::Loaded, 15000); }();
    [&] { QTRY_VERIFY(ui.shows(QStringLiteral("history-row-0"))); }();
    return screen->history();
}

void TableJourneys::sortsByHeading_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("key");
    for (const char *language : {"pt-PT", "fi-FI"}) {
        for (const char *key : {"loading", "transport", "quantity", "origin", "cargo"})
            QTest::addRow("%s %s", language, key) << QString::fromLatin1(language) << QString::fromLatin1(key);
    }
}

// A click on a heading sorts up, a second down, a third gives the service's order back; with a search
// on, only the rows it finds are shown, in that order. Texts follow the language's collation and rows
// that compare equal stay in the service's order.
void TableJourneys::sortsByHeading()
{
    QFETCH(QString, language);
    QFETCH(QString, key);
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    ui.app()->changeLanguage(language);
    TransportHistoryPage *history = openHistory(ui);
    QVERIFY(history);
    const int loaded = history->rows()->rowCount();
    QVERIFY2(loaded > 10, qPrintable(QString::number(loaded)));
    // A search that keeps some of the rows (more than three, not all).
    bool narrowed = false;
    for (const char *query : {"ra", "es", "or", "ar", "ei", "a"}) {
        QVERIFY(ui.type(QStringLiteral("history-search"), QString::fromUtf8(query)));
        QTRY_COMPARE(history->searchText(), QString::fromUtf8(query));
        const int shown = history->rows()->rowCount();
        if ((narrowed = shown < loaded && shown > 3))
            break;
    }
    QVERIFY(narrowed);
    const QList<qsizetype> filtered = shownPositions(history);

    const Rows &rows = history->loadedRows();
    const QCollator collator(RequestTexts(history->language()).locale());
    const bool text = key == u"origin" || key == u"cargo";
    const QString field = key == u"origin" ? QStringLiteral("Cidade_Origem") : QStringLiteral("Tipo_Carga_Descricao");
    // <0, 0 or >0 as row a comes before, with or after row b in ascending order.
    const auto compare = [&](qsizetype a, qsizetype b) -> int {
        if (text)
            return collator.compare(rows.at(a).value(field), rows.at(b).value(field));
        const double x = valueOf(rows.at(a), key), y = valueOf(rows.at(b), key);
        return x < y ? -1 : (x > y ? 1 : 0);
    };
    const auto sortedAs = [&](int sign) {
        const QList<qsizetype> shown = shownPositions(history);
        if (QSet<qsizetype>(shown.begin(), shown.end()) != QSet<qsizetype>(filtered.begin(), filtered.end()))
            return false;
        for (qsizetype i = 1; i < shown.size(); ++i) {
            const int order = sign * compare(shown[i - 1], shown[i]);
            if (order > 0 || (order == 0 && shown[i - 1] > shown[i]))
                return false;
        }
        return true;
    };

    const QString heading = QStringLiteral("history-heading-") + key;
    QVERIFY(ui.click(heading));
    QTRY_VERIFY(sortedAs(1));
    QTRY_VERIFY(ui.item(heading)->property("sorted").toBool());
    QVERIFY(ui.click(heading));
    QTRY_VERIFY(sortedAs(-1));
    // The third click: the service's order again.
    QVERIFY(ui.click(heading));
    QTRY_COMPARE(shownPositions(history), filtered);
    QVERIFY(!ui.item(heading)->property("sorted").toBool());
}

// Compact rows and a widened column stay so after the application is closed and opened again; in compact
// rows at 1280×800 the history shows at least fifteen freights.
void TableJourneys::densityAndWidthRemembered()
{
    qreal widened = 0;
    {
        AppWindowDriver ui(QSize(1280, 800));
        signInAs(ui, LocalService::level7User());
        TransportHistoryPage *history = openHistory(ui);
        QVERIFY(history);
        QVERIFY(!history->table()->compact());
        QVERIFY(ui.click(QStringLiteral("history-density")));
        QTRY_VERIFY(history->table()->compact());
        QTRY_COMPARE(ui.item(QStringLiteral("history-row-0"))->height(), 36.0);

        // The cargo column's edge dragged 90 px to the right.
        QQuickItem *edge = ui.item(QStringLiteral("history-edge-cargo"));
        QVERIFY(edge);
        const int cargo = columnOf(history->table(), QStringLiteral("cargo"));
        const qreal before = history->table()->columns().at(cargo).toMap().value("width").toReal();
        const QPoint start = edge->mapToScene(QPointF(edge->width() / 2, edge->height() / 2)).toPoint();
        QTest::mousePress(ui.window(), Qt::LeftButton, {}, start);
        for (int dx = 10; dx <= 90; dx += 10)
            QTest::mouseMove(ui.window(), start + QPoint(dx, 0));
        QTest::mouseRelease(ui.window(), Qt::LeftButton, {}, start + QPoint(90, 0));
        widened = history->table()->columns().at(cargo).toMap().value("width").toReal();
        QCOMPARE(widened, before + 90);
    }
    AppWindowDriver ui(QSize(1280, 800));
    signInAs(ui, LocalService::level7User());
    TransportHistoryPage *history = openHistory(ui);
    QVERIFY(history);
    QVERIFY(history->table()->compact());
    const int cargo = columnOf(history->table(), QStringLiteral("cargo"));
    QCOMPARE(history->table()->columns().at(cargo).toMap().value("width").toReal(), widened);
    QVERIFY(history->rows()->rowCount() >= 15);

    // The rows whose whole height lies inside the list's view.
    QQuickItem *list = ui.item(QStringLiteral("history-list"));
    QVERIFY(list);
    QTRY_COMPARE(ui.item(QStringLiteral("history-row-0"))->height(), 36.0);
    int whole = 0;
    for (QQuickItem *row : AppWindow::objectsOf<QQuickItem>(ui.window())) {
        if (!row->objectName().startsWith(u"history-row-") || !row->isVisible())
            continue;
        const QRectF area = row->mapRectToItem(list, QRectF(0, 0, row->width(), row->height()));
        whole += area.top() >= 0 && area.bottom() <= list->height();
    }
    QVERIFY2(whole >= 15, qPrintable(QString::number(whole)));

    // A double click on the edge fits the column to its widest text: none of its cells is cut then.
    QQuickItem *edge = ui.item(QStringLiteral("history-edge-cargo"));
    QVERIFY(edge);
    QTest::mouseDClick(ui.window(), Qt::LeftButton, {},
                       edge->mapToScene(QPointF(edge->width() / 2, edge->height() / 2)).toPoint());
    QTRY_VERIFY(history->table()->columns().at(cargo).toMap().value("width").toReal() != widened);
}

// A cell too narrow for its text shows the whole text in a tooltip when pointed at.
void TableJourneys::cutCellShowsItsText()
{
    AppWindowDriver ui(QSize(1280, 800));
    signInAs(ui, LocalService::level7User());
    TransportHistoryPage *history = openHistory(ui);
    QVERIFY(history);
    TableColumns *table = history->table();
    const int origin = columnOf(table, QStringLiteral("origin"));
    table->resize(origin, TableColumns::minimumWidth);
    const QString town = history->rows()->index(0).data(TransportRowModel::OriginCityRole).toString();
    QVERIFY(!town.isEmpty());

    // The first row's origin cell: the second cell of the row's cells.
    QQuickItem *row = ui.item(QStringLiteral("history-row-0"));
    QVERIFY(row);
    qreal x = 0;
    const QVariantList columns = table->columns();
    for (int i = 0; i < origin; ++i)
        x += columns.at(i).toMap().value("width").toReal();
    const QPoint inside = row->mapToScene(QPointF(x + 20 - ui.item(QStringLiteral("history-list"))->property("contentX").toReal(),
                                                  row->height() / 2))
                              .toPoint();
    QTest::mouseMove(ui.window(), inside - QPoint(1, 0));
    QTest::mouseMove(ui.window(), inside);
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (QObject *candidate : AppWindow::objectsOf<QObject>(ui.window(), QStringLiteral("cell-tip"))) {
                if (candidate->property("opened").toBool())
                    return candidate->property("text").toString().startsWith(town);
            }
            return false;
        }(),
        5000);
}

// The row menu (right click, or the Menu key on the focused list) copies the row's number and the whole
// row, tab-separated in the headings' order, and opens the row.
void TableJourneys::rowMenuCopies()
{
    AppWindowDriver ui(QSize(1280, 800));
    signInAs(ui, LocalService::level7User());
    TransportHistoryPage *history = openHistory(ui);
    QVERIFY(history);
    const QString agenda = history->rows()->index(0).data(TransportRowModel::AgendaRole).toString();
    QVERIFY(!agenda.isEmpty());

    QQuickItem *row = ui.item(QStringLiteral("history-row-0"));
    const QPoint point = row->mapToScene(QPointF(60, row->height() / 2)).toPoint();
    QTest::mouseClick(ui.window(), Qt::RightButton, {}, point);
    QTRY_VERIFY(ui.popupOpen(QStringLiteral("history-menu")));
    QVERIFY(ui.click(QStringLiteral("table-menu-copy-number")));
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), agenda);
    // Closed and gone (its closing transition ended).
    QTRY_VERIFY(!AppWindow::objectsOf<QObject>(ui.window(), QStringLiteral("history-menu"))
                     .constFirst()
                     ->property("visible")
                     .toBool());

    QTest::mouseClick(ui.window(), Qt::RightButton, {}, point);
    QTRY_VERIFY(ui.popupOpen(QStringLiteral("history-menu")));
    QVERIFY(ui.click(QStringLiteral("table-menu-copy-row")));
    QTRY_VERIFY(QGuiApplication::clipboard()->text() != agenda);
    const QStringList fields = QGuiApplication::clipboard()->text().split(u'\t');
    const TableColumns *table = history->table();
    QCOMPARE(fields.size(), table->columns().size() - 1); // the button column is not copied
    QVERIFY2(fields.first().startsWith(u'#' + agenda), qPrintable(fields.first()));
    QCOMPARE(fields.at(columnOf(table, QStringLiteral("loading"))),
             history->rows()->index(0).data(TransportRowModel::OriginDateRole).toString());

    // Shift+F10 (as the Menu key) on the focused list opens the menu of its current row; "open" opens
    // the freight.
    QQuickItem *list = ui.item(QStringLiteral("history-list"));
    list->forceActiveFocus();
    QTRY_VERIFY(list->hasActiveFocus());
    QTest::keyClick(ui.window(), Qt::Key_F10, Qt::ShiftModifier);
    QTRY_VERIFY(ui.popupOpen(QStringLiteral("history-menu")));
    QVERIFY(ui.click(QStringLiteral("table-menu-open")));
    QTRY_VERIFY(ui.shows(QStringLiteral("transport-detail")));
}

BALIMOR_TEST_CLASS(TableJourneys)
// A column widened, a wider window, a sort and a change of language change the columns, not the rows: the
// headings and the cells in view stay the items they were and take the new widths and titles (making them
// all again held the window for a second on a change of language).
void TableJourneys::columnChangesKeepItems()
{
    AppWindowDriver ui(QSize(1280, 800));
    signInAs(ui, LocalService::level7User());
    TransportHistoryPage *history = openHistory(ui);
    QVERIFY(history);
    TableColumns *table = history->table();
    const int cargo = columnOf(table, QStringLiteral("cargo"));
    const int origin = columnOf(table, QStringLiteral("origin"));
    QVERIFY(cargo >= 0 && origin >= 0);
    const auto widthOf
        = [&](int column) { return table->columns().at(column).toMap().value("width").toReal(); };
    const auto titleOf
        = [&](int column) { return table->columns().at(column).toMap().value("title").toString(); };

    QQuickItem *row = ui.item(QStringLiteral("history-row-0"));
    QVERIFY(row);
    const QList<QQuickItem *> found = cellsOf(ui.window(), row);
    QCOMPARE(found.size(), table->columns().size());
    const QList<QPointer<QQuickItem>> cells(found.begin(), found.end());
    const QPointer<QQuickItem> heading = ui.item(QStringLiteral("history-heading-cargo"));
    QVERIFY(heading);
    const auto allThere = [&] {
        return heading
            && std::all_of(cells.begin(), cells.end(), [](const auto &cell) { return !cell.isNull(); });
    };

    table->resize(cargo, widthOf(cargo) + 60);
    QTRY_COMPARE(cells.at(cargo) ? cells.at(cargo)->width() : -1.0, widthOf(cargo));
    QCOMPARE(heading->width(), widthOf(cargo));
    QVERIFY(allThere());

    // The column that stretches takes what a wider window gives.
    const qreal tableWidth = table->tableWidth();
    ui.resize(QSize(1500, 800));
    QTRY_VERIFY(table->tableWidth() > tableWidth);
    QVERIFY(allThere());
    const auto laidOut = [&] {
        qreal x = 0;
        for (int i = 0; i < cells.size(); ++i) {
            if (cells.at(i)->x() != x || cells.at(i)->width() != widthOf(i))
                return false;
            x += widthOf(i);
        }
        return true;
    };
    QTRY_VERIFY(laidOut());

    // A sort changes the headings' marks; the headings stay.
    table->sortBy(origin);
    QTRY_VERIFY(ui.item(QStringLiteral("history-heading-origin"))->property("sorted").toBool());
    QVERIFY(heading);

    const QString portuguese = titleOf(cargo);
    ui.app()->changeLanguage(QStringLiteral("fi-FI"));
    QTRY_VERIFY(titleOf(cargo) != portuguese);
    QVERIFY(heading);
    QTRY_COMPARE(heading->property("column").toMap().value("title").toString(), titleOf(cargo));
    QCOMPARE(heading->width(), widthOf(cargo));
    QTRY_COMPARE_WITH_TIMEOUT(history->loadState(), Loading::Loaded, 15000);
}

#include "journeys_table.moc"
