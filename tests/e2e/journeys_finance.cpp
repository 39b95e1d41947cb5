// Journeys of the current account and the outstanding documents against the local service: the default
// period and every address, running balances that end on the service's own totals, printable copies
// from the table and its row menu, the dates check, overtaken searches, the finance right, a failed
// address list, the table's widths, the debt list sorted by a heading in Portuguese and Finnish, the
// statement that does not sort, the density remembered and the status line.

#include "app/app.h"
#include "app/app_window.h"
#include "app/partner_shell.h"
#include "core/readers.h"
#include "finance/current_account_rows.h"
#include "finance/finance_page.h"
#include "finance/finance_service.h"
#include "finance/finance_start.h"
#include "journey_fixture.h"
#include "texts/finance_table_texts.h"
#include "texts/finance_texts.h"
#include "texts/shell_texts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

#include <numeric>

class FinanceJourneys : public JourneyFixture
{
    Q_OBJECT

private slots:
    void statementForDefaultPeriodAndEachAddress();
    void debtListWithRunningColumn();
    void copyOpensPrintLink();
    void reversedDatesSendNothing();
    void newerSearchOvertakesOlder();
    void withoutRightDeniedAndNothingSent();
    void addressFailureOffersRetry();
    void gridWidths_data();
    void gridWidths();
    void debtSortsByHeading_data();
    void debtSortsByHeading();
    void statementHeadingsDoNotSort();
    void densityRemembered();
    void rowMenuPrintsAndCopies();
    void statusLineCountsLines();

private:
    static FinancePage *page(AppWindowDriver &ui);
    // The result panel shows lines: the read is done and found some.
    static bool showsLines(FinancePage *screen)
    {
        return screen->loadState() == Loading::Loaded && screen->grid()->count() > 0;
    }
    // The text of the window's notification while it is open.
    static QString snackText(AppWindowDriver &ui);
    // Signs in as the level-7 partner, opens a finance page and waits for its lines.
    FinancePage *openWithRows(AppWindowDriver &ui, int number);
    static QString partnerAction(const QString &action)
    {
        return QStringLiteral("Trans.Partner.Finance.") + action;
    }
    // The lines shown: their positions in the service's reply, in the order shown.
    static QList<qsizetype> shownPositions(const FinanceGrid *grid)
    {
        QList<qsizetype> out;
        for (int i = 0; i < grid->rowCount(); ++i)
            out.append(grid->rows().indexOf(grid->shownRow(i)));
        return out;
    }
    static int columnOf(const TableColumns *table, const QString &key)
    {
        const QVariantList columns = table->columns();
        for (int i = 0; i < columns.size(); ++i) {
            if (columns.at(i).toMap().value(QStringLiteral("key")).toString() == key)
                return i;
        }
        return -1;
    }
};

FinancePage *FinanceJourneys::page(AppWindowDriver &ui)
{
    for (QObject *o : AppWindow::objects(ui.window())) {
        if (auto *p = qobject_cast<FinancePage *>(o))
            return p;
    }
    return nullptr;
}

QString FinanceJourneys::snackText(AppWindowDriver &ui)
{
    for (QObject *o : AppWindow::objects(ui.window())) {
        if (o->objectName() == u"snack-bar" && o->property("opened").toBool())
            return o->property("text").toString();
    }
    return {};
}

FinancePage *FinanceJourneys::openWithRows(AppWindowDriver &ui, int number)
{
    signInAs(ui, LocalService::level7User());
    // A narrow window keeps the menu in its drawer.
    if (!ui.click(QStringLiteral("partner-menu-%1").arg(number)))
        ui.shell()->choose(number);
    if (!QTest::qWaitFor([&] { return page(ui) && showsLines(page(ui)); }, 15000))
        return nullptr;
    return page(ui);
}

void FinanceJourneys::statementForDefaultPeriodAndEachAddress()
{
    AppWindowDriver ui;
    FinancePage *screen = openWithRows(ui, 7);
    QVERIFY(screen);
    QVERIFY(ui.shows(QStringLiteral("partner-finance-7")));
    const QDate today = QDate::currentDate();
    QCOMPARE(m_service->parameters(partnerAction(QStringLiteral("Statement")), QStringLiteral("Data_Inicio")),
             QStringList {isoDate(financeStart(today, false))});
    QCOMPARE(m_service->parameters(partnerAction(QStringLiteral("Statement")), QStringLiteral("Data_Fim")),
             QStringList {isoDate(today)});
    QCOMPARE(ui.text(QStringLiteral("finance-start")), isoDate(financeStart(today, false)));
    QTRY_VERIFY(screen->addressChoices().size() > 1);
    QVERIFY(ui.shows(QStringLiteral("finance-address-%")));

    auto checkLines = [&] {
        const Rows &rows = screen->grid()->rows();
        QVERIFY(rows.size() >= 2);
        // The service closes the statement with its own balance; the running balance must end on it.
        const Row &closing = rows.last();
        QCOMPARE(closing.value(u"Documento"), QStringLiteral("0"));
        QCOMPARE(financialMoney(closing.value(u"Subtotal")), financialMoney(closing.value(u"Valor_Total")));
        QCOMPARE(ui.text(QStringLiteral("finance-count")),
                 QStringLiteral("EUR · ")
                     + FinanceTexts().recordCount(false, FinancePage::countedRows(rows)));
    };
    checkLines();
    if (QTest::currentTestFailed())
        return;

    const int addresses = int(screen->addressChoices().size()) - 1;
    QStringList codes;
    for (int i = 1; i <= addresses; ++i) {
        QQuickItem *selector = ui.item(QStringLiteral("finance-address-") + screen->selectedAddress());
        QVERIFY(selector);
        QMetaObject::invokeMethod(selector, "activated", Q_ARG(int, i));
        QVERIFY(screen->selectedAddress() != u"%");
        codes.append(screen->selectedAddress());
        QTRY_VERIFY(ui.shows(QStringLiteral("finance-address-") + codes.last()));
        QVERIFY(ui.click(QStringLiteral("finance-search")));
        QTRY_VERIFY(showsLines(screen));
        checkLines();
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(m_service->parameters(partnerAction(QStringLiteral("Statement")), QStringLiteral("Morada")),
             QStringList {QStringLiteral("%")} + codes);
}

void FinanceJourneys::debtListWithRunningColumn()
{
    AppWindowDriver ui;
    FinancePage *screen = openWithRows(ui, 8);
    QVERIFY(screen);
    QVERIFY(ui.shows(QStringLiteral("partner-finance-8")));
    QCOMPARE(m_service->parameters(partnerAction(QStringLiteral("Debt")), QStringLiteral("Data_Inicio")),
             QStringList {isoDate(financeStart(QDate::currentDate(), true))});
    const QVariantList columns = screen->grid()->table()->columns();
    QCOMPARE(columns.size(), 7); // and the copy column
    QCOMPARE(columns.at(5).toMap().value(QStringLiteral("title")).toString(), FinanceTexts().running());
    QVERIFY(columns.last().toMap().value(QStringLiteral("action")).toBool());

    const Rows &rows = screen->grid()->rows();
    const Row &closing = rows.last();
    QCOMPARE(closing.value(u"Descricao"), FinanceTexts().balance(false));
    QCOMPARE(financialMoney(closing.value(u"Subtotal")), financialMoney(closing.value(u"Valor_Divida")));
    // The running column shows the balance in the locale's form, in the first line in view too.
    const QVariantList cells = screen->grid()->index(0).data(FinanceGrid::CellsRole).toList();
    QCOMPARE(cells.at(5).toMap().value(QStringLiteral("text")).toString(),
             financialAmount(rows.first().value(u"Subtotal"), QStringLiteral("PT")));
    QVERIFY(ui.text(QStringLiteral("finance-count")).startsWith(QStringLiteral("EUR · ")));
}

void FinanceJourneys::copyOpensPrintLink()
{
    AppWindowDriver ui;
    FinancePage *screen = openWithRows(ui, 7);
    QVERIFY(screen);
    QList<QQuickItem *> buttons;
    QTRY_VERIFY(!(buttons =
                      [&] {
                          QList<QQuickItem *> out;
                          for (QObject *o : AppWindow::objects(ui.window())) {
                              auto *item = qobject_cast<QQuickItem *>(o);
                              if (item && item->isVisible() && o->objectName().startsWith(u"finance-copy-")
                                  && o->objectName() != u"finance-copy-progress")
                                  out.append(item);
                          }
                          return out;
                      }())
                     .isEmpty());
    QVERIFY(buttons.size() >= 2);
    const QString document = buttons.first()->objectName().mid(13);

    m_service->misbehave(partnerAction(QStringLiteral("Print")), 1500);
    ui.click(buttons.first());
    QTRY_VERIFY(screen->printingRow() >= 0);
    QCOMPARE(screen->grid()->shownRow(screen->printingRow()).value(u"Documento"), document);
    // One progress indicator, in the row of the line pressed.
    QList<QQuickItem *> progress;
    for (QQuickItem *item :
         AppWindow::objectsOf<QQuickItem>(ui.window(), QStringLiteral("finance-copy-progress"))) {
        if (item->isVisible())
            progress.append(item);
    }
    QCOMPARE(progress.size(), 1);
    QQuickItem *rowOf = progress.first();
    while (rowOf && !rowOf->objectName().startsWith(u"finance-row-"))
        rowOf = rowOf->parentItem();
    QVERIFY(rowOf);
    QCOMPARE(rowOf->objectName(), QStringLiteral("finance-row-%1").arg(screen->printingRow()));
    for (QQuickItem *other : buttons.mid(1))
        QVERIFY(!other->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(m_launcher.opened.size(), 1, 10000);
    const QUrl link = m_launcher.opened.first();
    QCOMPARE(link.scheme(), QStringLiteral("https"));
    QVERIFY(link.query().contains(QStringLiteral("d=") + document));
    QCOMPARE(m_service->parameters(partnerAction(QStringLiteral("Print")), QStringLiteral("Documento")),
             QStringList {document});
    QTRY_COMPARE(screen->printingRow(), -1);
    QVERIFY(buttons.at(1)->isEnabled());

    // A launcher that takes nothing: the error text in the window's notification, the screen unchanged.
    m_launcher.accept = false;
    ui.click(buttons.at(1));
    QTRY_COMPARE(screen->printingRow(), -1);
    QTRY_COMPARE(snackText(ui), FinanceTexts().text(u"error"));
    QVERIFY(showsLines(screen));
}

void FinanceJourneys::reversedDatesSendNothing()
{
    AppWindowDriver ui;
    FinancePage *screen = openWithRows(ui, 7);
    QVERIFY(screen);

    screen->setDate(QStringLiteral("start"), QStringLiteral("2024-05-02"));
    screen->setDate(QStringLiteral("end"), QStringLiteral("2024-05-01"));
    QCOMPARE(ui.text(QStringLiteral("finance-end")), QStringLiteral("2024-05-01"));
    m_service->clearLog();
    QVERIFY(ui.click(QStringLiteral("finance-search")));
    QTRY_COMPARE(ui.text(QStringLiteral("finance-error")),
                 QStringLiteral("Indique um intervalo de datas válido."));
    QVERIFY(ui.shows(QStringLiteral("finance-retry")));
    QVERIFY(ui.click(QStringLiteral("finance-retry")));
    QTest::qWait(300);
    QVERIFY(m_service->actions().isEmpty());

    // Equal dates are a period of one day.
    screen->setDate(QStringLiteral("start"), QStringLiteral("2024-05-01"));
    QVERIFY(ui.click(QStringLiteral("finance-search")));
    QTRY_COMPARE(m_service->actions(), QStringList {partnerAction(QStringLiteral("Statement"))});

    // The calendar button opens the picker (not while loading); Escape leaves the date as it was.
    QTRY_VERIFY(!screen->loading());
    const QString start = screen->startDate();
    QVERIFY(ui.click(QStringLiteral("finance-start-pick")));
    QTRY_VERIFY(ui.popupOpen(QStringLiteral("finance-date-dialog")));
    ui.key(Qt::Key_Escape);
    QTRY_VERIFY(!ui.popupOpen(QStringLiteral("finance-date-dialog")));
    QCOMPARE(screen->startDate(), start);
}

void FinanceJourneys::newerSearchOvertakesOlder()
{
    AppWindowDriver ui;
    FinancePage *screen = openWithRows(ui, 7);
    QVERIFY(screen);
    // The older search is slow and fails; had it landed, the screen would show the error.
    m_service->misbehave(partnerAction(QStringLiteral("Statement")), 1500, 500);
    screen->load();
    QTRY_COMPARE(m_service->actions().count(partnerAction(QStringLiteral("Statement"))), 2);
    screen->setDate(QStringLiteral("start"), isoDate(QDate::currentDate().addYears(-1)));
    screen->load();
    QTRY_COMPARE(m_service->actions().count(partnerAction(QStringLiteral("Statement"))), 3);
    QTRY_VERIFY(showsLines(screen));
    QTest::qWait(2000); // the older reply arrives meanwhile
    QVERIFY(showsLines(screen));
    QVERIFY(screen->error().isEmpty());
    QCOMPARE(screen->grid()->rows().first().value(u"Data_Movimento").left(10),
             isoDate(QDate::currentDate().addYears(-1)));
}

void FinanceJourneys::withoutRightDeniedAndNothingSent()
{
    AppWindowDriver ui;
    signInAs(ui, LocalService::level5User());
    QVERIFY(!ui.shell()->financeAllowed());
    QVERIFY(!ui.shows(QStringLiteral("partner-menu-7")));
    m_service->clearLog();
    ui.shell()->open(7); // the shell keeps such a partner on the home page
    QCOMPARE(ui.shell()->page(), 0);

    // The screen itself, shown with that session, refuses on its own.
    QQmlEngine *engine = qmlEngine(ui.shell());
    QVERIFY(engine);
    QQmlComponent component(engine, PartnerShell::viewUrl(QStringLiteral("finance/FinanceView.qml")));
    std::unique_ptr<QObject> made(component.createWithInitialProperties(
        {{QStringLiteral("shell"), QVariant::fromValue(ui.shell())}, {QStringLiteral("debt"), false}}));
    QVERIFY2(made, qPrintable(component.errorString()));
    auto *view = qobject_cast<QQuickItem *>(made.get());
    view->setParentItem(ui.window()->contentItem());
    view->setSize(ui.window()->size());
    view->setZ(100);
    QTRY_COMPARE(ui.text(QStringLiteral("finance-denied")),
                 QStringLiteral("Esta opção está disponível apenas para clientes de nível 7."));
    QVERIFY(!ui.shows(QStringLiteral("finance-search")));
    QTest::qWait(300);
    QVERIFY(m_service->actions().isEmpty());
}

void FinanceJourneys::addressFailureOffersRetry()
{
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    m_service->misbehave(partnerAction(QStringLiteral("Addresses")), 0, 500);
    QVERIFY(ui.click(QStringLiteral("partner-menu-7")));
    QTRY_VERIFY(ui.shows(QStringLiteral("finance-address-retry")));
    QCOMPARE(ui.text(QStringLiteral("finance-address-retry")), QStringLiteral("Morada · Tentar novamente"));
    FinancePage *screen = page(ui);
    QCOMPARE(screen->addressChoices().size(), 1);
    QTRY_VERIFY(showsLines(screen)); // the search does not depend on the addresses
    QVERIFY(ui.click(QStringLiteral("finance-address-retry")));
    QTRY_VERIFY(!ui.shows(QStringLiteral("finance-address-retry")));
    QVERIFY(screen->addressChoices().size() > 1);
}

void FinanceJourneys::gridWidths_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QString>("layout"); // "fits", "shrinks" (by less than 50), "sideways" or "cards"
    QTest::newRow("statement 1280") << 7 << QSize(1280, 800) << "fits";
    QTest::newRow("statement 800") << 7 << QSize(800, 800) << "shrinks";
    QTest::newRow("statement 600") << 7 << QSize(600, 860) << "cards";
    QTest::newRow("debt 1280") << 8 << QSize(1280, 800) << "fits";
    QTest::newRow("debt 800") << 8 << QSize(800, 800) << "sideways";
    QTest::newRow("debt 600") << 8 << QSize(600, 860) << "cards";
}

// The description column takes the room to spare, gives up what is missing up to 50, and then the table
// scrolls sideways with its money in view; below 700 px the lines are cards that show every amount.
void FinanceJourneys::gridWidths()
{
    QFETCH(int, page);
    QFETCH(QSize, window);
    QFETCH(QString, layout);
    AppWindowDriver ui(window);
    FinancePage *screen = openWithRows(ui, page);
    QVERIFY(screen);
    QQuickItem *table = ui.item(QStringLiteral("finance-table"));
    QVERIFY(table);
    QCOMPARE(table->property("wide").toBool(), layout != u"cards");
    if (layout == u"cards") {
        // The first document's card holds its amounts beside their headings.
        int document = -1;
        for (int i = 0; i < screen->grid()->count() && document < 0; ++i) {
            if (financeDocumentCanPrint(screen->grid()->shownRow(i)))
                document = i;
        }
        QVERIFY(document >= 0);
        const Row &line = screen->grid()->shownRow(document);
        const QString amount
            = financialAmount(line.value(page == 8 ? u"Valor_Divida" : u"Subtotal"), QStringLiteral("PT"));
        QVERIFY(!amount.isEmpty());
        QQuickItem *list = ui.item(QStringLiteral("finance-list"));
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, document), Q_ARG(int, 0));
        QTRY_VERIFY(ui.item(QStringLiteral("finance-row-%1").arg(document)));
        QQuickItem *card = ui.item(QStringLiteral("finance-row-%1").arg(document));
        QVERIFY(card->inherits("QQuickPane"));
        // The heading and the amount side by side.
        const QString heading = FinanceTexts().text(page == 8 ? u"outstanding" : u"balance");
        bool shown = false;
        QList<QQuickItem *> pending {card};
        while (!pending.isEmpty() && !shown) {
            QQuickItem *item = pending.takeLast();
            const QList<QQuickItem *> children = item->childItems();
            shown = item->isVisible() && children.size() == 2
                && children.at(0)->property("text").toString() == heading
                && children.at(1)->property("text").toString() == amount;
            pending.append(children);
        }
        QVERIFY2(shown, qPrintable(heading + u' ' + amount));
        QVERIFY(ui.shows(QStringLiteral("finance-copy-") + line.value(u"Documento")));
        return;
    }
    TableColumns *columns = screen->grid()->table();
    QQuickItem *list = ui.item(QStringLiteral("finance-list"));
    QVERIFY(list);
    const qreal available = list->width();
    QCOMPARE(columns->availableWidth(), available);
    const int description = page == 8 ? 2 : 1;
    const qreal base = (page == 8 ? 230 : 250) + FinanceGrid::columnGap;
    const qreal width = columns->columns().at(description).toMap().value(QStringLiteral("width")).toReal();
    const qreal contentWidth = list->property("contentWidth").toReal();
    if (layout == u"fits") {
        // Room to spare: the description takes it all, the table fills the list.
        QVERIFY(width > base);
        QCOMPARE(columns->tableWidth(), available);
        QCOMPARE(contentWidth, available);
    } else if (layout == u"shrinks") {
        // A little short: the description gives up what is missing and the table still fits.
        QVERIFY2(width < base && width > base - 50, qPrintable(QString::number(width)));
        QCOMPARE(columns->tableWidth(), available);
    } else {
        // Too narrow by more than 50: the description gives up 50 and the table scrolls sideways, its
        // money and copy buttons in view all the way.
        QCOMPARE(width, base - 50);
        QVERIFY(columns->tableWidth() > available);
        for (const qreal offset : {0.0, contentWidth - available}) {
            list->setProperty("contentX", offset);
            QQuickItem *heading = ui.item(QStringLiteral("finance-heading-running"));
            QVERIFY(heading);
            QTRY_VERIFY([&] {
                const QRectF rect
                    = heading->mapRectToItem(list, QRectF(0, 0, heading->width(), heading->height()));
                return rect.left() >= 0 && rect.right() <= available + 0.5;
            }());
        }
    }
}

void FinanceJourneys::debtSortsByHeading_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("key");
    for (const char *language : {"pt-PT", "fi-FI"}) {
        for (const char *key : {"amount", "outstanding", "due"})
            QTest::addRow("%s %s", language, key)
                << QString::fromLatin1(language) << QString::fromLatin1(key);
    }
}

// A click on a heading of the outstanding documents sorts up, a second down, a third gives the service's
// order back: money by its exact value, dates by their day; lines that compare equal keep the service's
// order. Every line keeps the running balance the service's order gave it, and the running balance's own
// heading does not sort.
void FinanceJourneys::debtSortsByHeading()
{
    QFETCH(QString, language);
    QFETCH(QString, key);
    AppWindowDriver ui(QSize(1280, 800));
    signInAs(ui, LocalService::level7User());
    ui.app()->changeLanguage(language);
    if (!ui.click(QStringLiteral("partner-menu-8")))
        ui.shell()->choose(8);
    FinancePage *screen = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((screen = page(ui)) && showsLines(screen)
                                 && screen->languageCode() == language.right(2).toUpper(),
                             15000);
    FinanceGrid *grid = screen->grid();
    const Rows rows = grid->rows();
    QVERIFY2(rows.size() > 5, qPrintable(QString::number(rows.size())));
    QList<qsizetype> service(rows.size());
    std::iota(service.begin(), service.end(), qsizetype(0));
    QCOMPARE(shownPositions(grid), service);

    // The value a line is sorted by, read here on its own terms: none (an empty date) comes first.
    const QString field = key == u"amount" ? QStringLiteral("Valor_Total")
        : key == u"outstanding"            ? QStringLiteral("Valor_Divida")
                                           : QStringLiteral("Data_Vencimento");
    const auto compare = [&](qsizetype a, qsizetype b) -> int {
        const QString x = rows.at(a).value(field), y = rows.at(b).value(field);
        if (key == u"due") {
            const QDate dx = QDate::fromString(x.left(10), Qt::ISODate),
                        dy = QDate::fromString(y.left(10), Qt::ISODate);
            if (!dx.isValid() || !dy.isValid())
                return int(dx.isValid()) - int(dy.isValid());
            return dx < dy ? -1 : (dx > dy ? 1 : 0);
        }
        const int c = cmp(financialMoney(x), financialMoney(y));
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    };
    int ties = 0;
    for (qsizetype a = 0; a < rows.size(); ++a) {
        for (qsizetype b = a + 1; b < rows.size(); ++b)
            ties += compare(a, b) == 0;
    }
    // The balance lines share an empty due date and a zero amount, so that the service's order among
    // equals is put to the test (the outstanding amounts of the local service all differ).
    if (key != u"outstanding")
        QVERIFY(ties > 0);
    const auto sortedAs = [&](int sign) {
        const QList<qsizetype> shown = shownPositions(grid);
        if (shown.size() != rows.size())
            return false;
        for (qsizetype i = 1; i < shown.size(); ++i) {
            const int order = sign * compare(shown[i - 1], shown[i]);
            if (order > 0 || (order == 0 && shown[i - 1] > shown[i]))
                return false;
        }
        return true;
    };
    const int running = columnOf(grid->table(), QStringLiteral("running"));
    const auto balancesKept = [&] {
        for (int i = 0; i < grid->rowCount(); ++i) {
            const QString shown = grid->index(i)
                                      .data(FinanceGrid::CellsRole)
                                      .toList()
                                      .at(running)
                                      .toMap()
                                      .value(QStringLiteral("text"))
                                      .toString();
            if (shown != financialAmount(rows.at(shownPositions(grid).at(i)).value(u"Subtotal"), language))
                return false;
        }
        return true;
    };

    const QString heading = QStringLiteral("finance-heading-") + key;
    QVERIFY(ui.click(heading));
    QTRY_VERIFY(sortedAs(1));
    QTRY_VERIFY(ui.item(heading)->property("sorted").toBool());
    QVERIFY(balancesKept());
    QVERIFY(ui.click(heading));
    QTRY_VERIFY(sortedAs(-1));
    QVERIFY(balancesKept());
    QVERIFY(ui.click(heading));
    QTRY_COMPARE(shownPositions(grid), service);
    QVERIFY(!ui.item(heading)->property("sorted").toBool());

    // The running balance's heading does not sort, and says why to screen readers.
    QVERIFY(ui.click(QStringLiteral("finance-heading-running")));
    QTest::qWait(200);
    QCOMPARE(shownPositions(grid), service);
    QCOMPARE(grid->table()->columns().at(running).toMap().value(QStringLiteral("note")).toString(),
             FinanceTableTexts(language).text(u"runningOrder"));
}

// The statement keeps the service's order: a click on any heading leaves the lines as they are, and the
// table says why, on screen and in the headings' tooltip.
void FinanceJourneys::statementHeadingsDoNotSort()
{
    AppWindowDriver ui(QSize(1280, 800));
    FinancePage *screen = openWithRows(ui, 7);
    QVERIFY(screen);
    FinanceGrid *grid = screen->grid();
    const QList<qsizetype> service = shownPositions(grid);
    const QString note = FinanceTableTexts().text(u"serviceOrder");
    QVERIFY(ui.shows(QStringLiteral("finance-order-note")));
    QCOMPARE(ui.text(QStringLiteral("finance-order-note")), note);
    for (const char *key : {"date", "description", "debit", "credit", "balance"}) {
        const QString heading = QStringLiteral("finance-heading-") + QString::fromLatin1(key);
        QVERIFY(ui.click(heading));
        QTest::qWait(100);
        QCOMPARE(shownPositions(grid), service);
        QVERIFY(!ui.item(heading)->property("sorted").toBool());
    }
    // Pointed at, a heading tells the order in its tooltip.
    QQuickItem *heading = ui.item(QStringLiteral("finance-heading-balance"));
    const QPoint inside = heading->mapToScene(QPointF(heading->width() / 2, heading->height() / 2)).toPoint();
    QTest::mouseMove(ui.window(), inside - QPoint(2, 0));
    QTest::mouseMove(ui.window(), inside);
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (QObject *tip : AppWindow::objectsOf<QObject>(ui.window(), QStringLiteral("heading-tip"))) {
                if (tip->property("opened").toBool() && tip->property("text").toString() == note)
                    return true;
            }
            return false;
        }(),
        5000);
}

// Compact lines stay so after the application is closed and opened again.
void FinanceJourneys::densityRemembered()
{
    {
        AppWindowDriver ui(QSize(1280, 800));
        FinancePage *screen = openWithRows(ui, 8);
        QVERIFY(screen);
        QVERIFY(!screen->grid()->table()->compact());
        QTRY_COMPARE(ui.item(QStringLiteral("finance-row-0"))->height(), 54.0);
        QVERIFY(ui.click(QStringLiteral("finance-density")));
        QTRY_VERIFY(screen->grid()->table()->compact());
        QTRY_COMPARE(ui.item(QStringLiteral("finance-row-0"))->height(), 36.0);
    }
    AppWindowDriver ui(QSize(1280, 800));
    FinancePage *screen = openWithRows(ui, 8);
    QVERIFY(screen);
    QTRY_VERIFY(screen->grid()->table()->compact());
    QTRY_COMPARE(ui.item(QStringLiteral("finance-row-0"))->height(), 36.0);
    // In compact lines the copy button still prints.
    int document = -1;
    for (int i = 0; i < screen->grid()->count() && document < 0; ++i) {
        if (financeDocumentCanPrint(screen->grid()->shownRow(i)))
            document = i;
    }
    QVERIFY(document >= 0);
    QVERIFY(
        ui.click(QStringLiteral("finance-copy-") + screen->grid()->shownRow(document).value(u"Documento")));
    QTRY_COMPARE_WITH_TIMEOUT(m_launcher.opened.size(), 1, 10000);
    // Back to comfortable lines for the journeys after this one.
    QVERIFY(ui.click(QStringLiteral("finance-density")));
    QTRY_VERIFY(!screen->grid()->table()->compact());
}

// The row menu of a document opens its copy and copies its number and the whole line; a balance line
// offers no copy to open and no number.
void FinanceJourneys::rowMenuPrintsAndCopies()
{
    AppWindowDriver ui(QSize(1280, 800));
    FinancePage *screen = openWithRows(ui, 7);
    QVERIFY(screen);
    FinanceGrid *grid = screen->grid();
    int document = -1;
    for (int i = 0; i < grid->count() && document < 0; ++i) {
        if (financeDocumentCanPrint(grid->shownRow(i)))
            document = i;
    }
    QVERIFY(document > 0);
    const QString number = grid->shownRow(document).value(u"Documento");
    QTRY_VERIFY(ui.item(QStringLiteral("finance-row-%1").arg(document)));
    const auto openMenu = [&](int row) {
        QQuickItem *item = ui.item(QStringLiteral("finance-row-%1").arg(row));
        QTest::mouseClick(ui.window(), Qt::RightButton, {},
                          item->mapToScene(QPointF(60, item->height() / 2)).toPoint());
        return QTest::qWaitFor([&] { return ui.popupOpen(QStringLiteral("finance-menu")); });
    };
    const auto closed = [&] {
        return QTest::qWaitFor([&] {
            return !AppWindow::objectsOf<QObject>(ui.window(), QStringLiteral("finance-menu"))
                        .constFirst()
                        ->property("visible")
                        .toBool();
        });
    };

    // The opening balance: nothing to open, no number.
    QVERIFY(!financeDocumentCanPrint(grid->shownRow(0)));
    QVERIFY(openMenu(0));
    QCOMPARE(ui.text(QStringLiteral("table-menu-open")), FinanceTexts().text(u"copy"));
    QVERIFY(!ui.item(QStringLiteral("table-menu-open"))->isEnabled());
    QVERIFY(!ui.item(QStringLiteral("table-menu-copy-number"))->isEnabled());
    ui.key(Qt::Key_Escape);
    QVERIFY(closed());

    QVERIFY(openMenu(document));
    QVERIFY(ui.click(QStringLiteral("table-menu-copy-number")));
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), number);
    QVERIFY(closed());
    QVERIFY(openMenu(document));
    QVERIFY(ui.click(QStringLiteral("table-menu-copy-row")));
    QTRY_VERIFY(QGuiApplication::clipboard()->text() != number);
    const QStringList fields = QGuiApplication::clipboard()->text().split(u'\t');
    QCOMPARE(fields.size(), 5); // the copy column is not copied
    QCOMPARE(fields.first(), grid->shownRow(document).value(u"Data_Movimento").left(10));
    QVERIFY(closed());
    QVERIFY(openMenu(document));
    QVERIFY(ui.click(QStringLiteral("table-menu-open")));
    QTRY_COMPARE_WITH_TIMEOUT(m_launcher.opened.size(), 1, 10000);
    QCOMPARE(m_service->parameters(partnerAction(QStringLiteral("Print")), QStringLiteral("Documento")),
             QStringList {number});
}

// The window's status line counts the lines shown and read and tells when they were read.
void FinanceJourneys::statusLineCountsLines()
{
    AppWindowDriver ui(QSize(1280, 800));
    FinancePage *screen = openWithRows(ui, 7);
    QVERIFY(screen);
    const int lines = screen->grid()->count();
    const auto rowsText = [](int n) {
        const QString count = QLocale(QStringLiteral("pt_PT")).toString(n);
        return ShellTexts()
            .text(u"rows")
            .replace(QStringLiteral("{shown}"), count)
            .replace(QStringLiteral("{loaded}"), count);
    };
    QTRY_VERIFY(ui.shows(QStringLiteral("status-rows")));
    QTRY_COMPARE(ui.text(QStringLiteral("status-rows")), rowsText(lines));
    QVERIFY(ui.shows(QStringLiteral("status-read")));
    // A shorter period: the line follows.
    screen->setDate(QStringLiteral("start"), isoDate(QDate::currentDate().addDays(-20)));
    QVERIFY(ui.click(QStringLiteral("finance-search")));
    QTRY_VERIFY(showsLines(screen) && screen->grid()->count() < lines);
    QTRY_COMPARE(ui.text(QStringLiteral("status-rows")), rowsText(screen->grid()->count()));
}

BALIMOR_TEST_CLASS(FinanceJourneys)
#include "journeys_finance.moc"
