// Journeys of the current account and the outstanding documents against the local service: the default
// period and every address, running balances that end on the service's own totals, printable copies,
// the dates check, overtaken searches, the finance right and a failed address list.

#include "app/app.h"
#include "app/app_window.h"
#include "app/partner_shell.h"
#include "core/readers.h"
#include "finance/current_account_rows.h"
#include "finance/finance_page.h"
#include "finance/finance_start.h"
#include "journey_fixture.h"
#include "texts/finance_texts.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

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
    const QVariantList columns = screen->grid()->columns();
    QCOMPARE(columns.size(), 6);
    QCOMPARE(columns.last().toMap().value(QStringLiteral("heading")).toString(), FinanceTexts().running());

    const Rows &rows = screen->grid()->rows();
    const Row &closing = rows.last();
    QCOMPARE(closing.value(u"Descricao"), FinanceTexts().balance(false));
    QCOMPARE(financialMoney(closing.value(u"Subtotal")), financialMoney(closing.value(u"Valor_Divida")));
    // The running column shows the balance in the locale's form, in the first line in view too.
    const QStringList cells = screen->grid()->index(0).data(FinanceGrid::CellsRole).toStringList();
    QCOMPARE(cells.last(), financialAmount(rows.first().value(u"Subtotal"), QStringLiteral("PT")));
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
    QCOMPARE(screen->grid()->rows().at(screen->printingRow()).value(u"Documento"), document);
    QVERIFY(ui.shows(QStringLiteral("finance-copy-progress")));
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
    QTest::addColumn<bool>("sideways"); // whether the table scrolls sideways
    QTest::newRow("statement 1280") << 7 << QSize(1280, 800) << false;
    QTest::newRow("statement 600") << 7 << QSize(600, 860) << true;
    QTest::newRow("debt 1280") << 8 << QSize(1280, 800) << false;
    QTest::newRow("debt 600") << 8 << QSize(600, 860) << true;
}

void FinanceJourneys::gridWidths()
{
    QFETCH(int, page);
    QFETCH(QSize, window);
    QFETCH(bool, sideways);
    AppWindowDriver ui(window);
    FinancePage *screen = openWithRows(ui, page);
    QVERIFY(screen);
    QQuickItem *grid = ui.item(QStringLiteral("finance-grid"));
    QVERIFY(grid);
    const qreal available = grid->width();
    QCOMPARE(screen->grid()->availableWidth(), available);
    const QList<qreal> widths = FinanceGrid::widths(page == 8, available);
    const int description = page == 8 ? 2 : 1;
    const qreal base = page == 8 ? 230 : 250;
    const QVariantList columns = screen->grid()->columns();
    QCOMPARE(columns.at(description).toMap().value(QStringLiteral("width")).toReal(), widths.at(description));
    if (sideways) {
        // Too narrow by far more than 50: the description gives up 50 and the table scrolls sideways.
        QCOMPARE(widths.at(description), base - 50);
        QVERIFY(grid->property("maxOffset").toReal() > 0);
        QVERIFY(ui.shows(QStringLiteral("finance-sideways")));
    } else {
        // Room to spare: the description takes it all, the table and the copy column fill the grid.
        QVERIFY(widths.at(description) > base);
        QCOMPARE(screen->grid()->tableWidth() + 64, available);
        QCOMPARE(grid->property("maxOffset").toReal(), 0.0);
    }
}

BALIMOR_TEST_CLASS(FinanceJourneys)
#include "journeys_finance.moc"
