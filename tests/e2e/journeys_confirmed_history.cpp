// Journeys of the partner's confirmed freight history (page 5): it opens as supplier on the completed
// freight, a role switch reads the same dates again in the other role, a freight's detail keeps the role
// and the period it was opened in, and its attachments and invoice reach the URL launcher.

#include "app/app.h"
#include "app/partner_shell.h"
#include "core/failures.h"
#include "core/readers.h"
#include "dashboard/partner_confirmed_history_page.h"
#include "journey_fixture.h"
#include "service/partner_backend.h"
#include "texts/confirmed_history_texts.h"
#include "transports/client_service.h"
#include "transports/transport_detail_page.h"
#include "transports/transport_history_page.h"

#include <QQuickItem>
#include <QPointer>
#include <QTest>

namespace {

const QString historyAction = QStringLiteral("Trans.Partner.History");

QStringList agendas(const Rows &rows)
{
    QStringList out;
    for (const Row &row : rows)
        out.append(row.value(u"Agenda"));
    return out;
}

bool accepted(const Row &file)
{
    try {
        attachmentUri(file.value(u"URL"));
        return true;
    } catch (const Failure &) {
        return false;
    }
}

} // namespace

class ConfirmedHistoryJourneys : public JourneyFixture
{
    Q_OBJECT

private slots:
    void opensAsSupplierOnCompletedFreight();
    void customerReadsTheSameDatesAgain();
    void detailKeepsTheCustomerRole();
    void freightOfAnotherPeriodOpens();

private:
    // Opens page 5 and waits for its first list.
    PartnerConfirmedHistoryPage *openPage(AppWindowDriver &ui);
    // Answers the date dialog of a date button ("history-start", "history-end") with a day and waits for
    // the list read again.
    void pickDay(AppWindowDriver &ui, TransportHistoryPage *history, const QString &button, QDate day);
    // Chooses a role entry ("C", "F") in the role choice with the mouse.
    void chooseRole(AppWindowDriver &ui, const QString &role);
    // Narrows the list to one freight by its number and opens its detail; gives the detail.
    TransportDetailPage *openFreight(AppWindowDriver &ui, TransportHistoryPage *history,
                                     const QString &agenda);
};

PartnerConfirmedHistoryPage *ConfirmedHistoryJourneys::openPage(AppWindowDriver &ui)
{
    ui.shell()->open(5);
    QQuickItem *item = nullptr;
    [&] { QTRY_VERIFY((item = ui.item(QStringLiteral("partner-page-5")))); }();
    auto *page = item ? item->findChild<PartnerConfirmedHistoryPage *>() : nullptr;
    if (!page)
        return nullptr;
    [&] { QTRY_COMPARE_WITH_TIMEOUT(page->history()->loadState(), Loading::Loaded, 15000); }();
    return page;
}

void ConfirmedHistoryJourneys::pickDay(AppWindowDriver &ui, TransportHistoryPage *history,
                                       const QString &button, QDate day)
{
    const int reads = int(m_service->parametersOf(historyAction).size());
    QVERIFY(ui.click(button));
    answerDateDialog(ui, day);
    QTRY_COMPARE(m_service->parametersOf(historyAction).size(), reads + 1);
    QTRY_COMPARE(history->loadState(), Loading::Loaded);
}

void ConfirmedHistoryJourneys::chooseRole(AppWindowDriver &ui, const QString &role)
{
    QQuickItem *choice = ui.item(QStringLiteral("history-role"));
    QVERIFY(choice);
    // On a wide window the choice stands in the filters' line, which is made again once the rows of the
    // chosen role are read: its list may go with it.
    QPointer<QObject> list = choice->property("popup").value<QObject *>();
    QVERIFY(list);
    QVERIFY(ui.click(QStringLiteral("history-role")));
    QTRY_VERIFY(list->property("opened").toBool());
    QVERIFY(ui.click(QStringLiteral("history-role-") + role));
    QTRY_VERIFY(!list || !list->property("visible").toBool());
}

TransportDetailPage *ConfirmedHistoryJourneys::openFreight(AppWindowDriver &ui, TransportHistoryPage *history,
                                                           const QString &agenda)
{
    TransportDetailPage *detail = nullptr;
    [&] {
        showAllFilters(ui);
        QVERIFY(ui.type(QStringLiteral("history-os"), agenda));
        QTRY_COMPARE(history->rows()->rowCount(), 1);
        QVERIFY(ui.click(QStringLiteral("history-view-0")));
        QTRY_COMPARE(ui.shell()->depth(), 1);
        QQuickItem *view = nullptr;
        QTRY_VERIFY((view = ui.item(QStringLiteral("transport-detail"))));
        detail = view->property("screen").value<TransportDetailPage *>();
        QVERIFY(detail);
        QTRY_VERIFY(detail->loadState() != Loading::Pending);
    }();
    return detail;
}

void ConfirmedHistoryJourneys::opensAsSupplierOnCompletedFreight()
{
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    m_service->clearLog();
    PartnerConfirmedHistoryPage *page = openPage(ui);
    QVERIFY(page);
    TransportHistoryPage *history = page->history();

    // One read as supplier for the history's own period: three months back to tomorrow, no number.
    const QList<TextMap> reads = m_service->parametersOf(historyAction);
    QCOMPARE(reads.size(), 1);
    const auto [first, last] = TransportHistoryPage::defaultPeriod(false, QDate::currentDate());
    QCOMPARE(reads.first().value(u"Tipo_Entidade"), QStringLiteral("F"));
    QCOMPARE(reads.first().value(u"Data_Inicio"), isoDate(first));
    QCOMPARE(reads.first().value(u"Data_Fim"), isoDate(last));
    QVERIFY(!reads.first().contains(u"Agenda"));

    const ConfirmedHistoryTexts texts(ui.shell()->language());
    QCOMPARE(page->role(), QStringLiteral("F"));
    QQuickItem *choice = ui.item(QStringLiteral("history-role"));
    QVERIFY(choice);
    QCOMPARE(choice->property("displayText").toString(), texts.supplier());
    QCOMPARE(choice->property("label").toString(), texts.label());

    // The completed freight is chosen: only rows in state "F" show, and there are some.
    QCOMPARE(history->statusFilter(), QStringLiteral("F"));
    const Rows &rows = history->loadedRows();
    const auto completed = std::count_if(rows.begin(), rows.end(),
                                         [](const Row &row) { return row.value(u"Estado") == u"F"; });
    QVERIFY(completed > 0);
    QVERIFY(completed < rows.size());
    QCOMPARE(history->rows()->rowCount(), int(completed));
    QTRY_VERIFY(ui.shows(QStringLiteral("history-row-0")));
}

void ConfirmedHistoryJourneys::customerReadsTheSameDatesAgain()
{
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    PartnerConfirmedHistoryPage *page = openPage(ui);
    QVERIFY(page);
    TransportHistoryPage *history = page->history();
    const QDate start = QDate::fromString(history->firstDay(), Qt::ISODate).addDays(-20);
    pickDay(ui, history, QStringLiteral("history-start"), start);
    m_service->clearLog();

    chooseRole(ui, QStringLiteral("C"));
    QTRY_COMPARE(m_service->parametersOf(historyAction).size(), 1);
    QTRY_COMPARE(history->loadState(), Loading::Loaded);
    const TextMap read = m_service->parametersOf(historyAction).first();
    QCOMPARE(read.value(u"Tipo_Entidade"), QStringLiteral("C"));
    QCOMPARE(read.value(u"Data_Inicio"), isoDate(start));
    QCOMPARE(read.value(u"Data_Fim"), history->lastDay());
    QCOMPARE(page->role(), QStringLiteral("C"));
    QCOMPARE(ui.item(QStringLiteral("history-role"))->property("displayText").toString(),
             ConfirmedHistoryTexts(ui.shell()->language()).customer());

    // The list is the service's customer freight of those dates, still narrowed to the completed.
    const Rows customer
        = Journey::wait(PartnerBackend(ui.app()->session())
                            .history(history->firstDay(), history->lastDay(), QStringLiteral("C")));
    QCOMPARE(agendas(history->loadedRows()), agendas(customer));
    QCOMPARE(history->statusFilter(), QStringLiteral("F"));

    // The role already chosen reads nothing.
    m_service->clearLog();
    chooseRole(ui, QStringLiteral("C"));
    QCOMPARE(page->role(), QStringLiteral("C"));
    QCOMPARE(history->loadState(), Loading::Loaded);
    QVERIFY(m_service->parametersOf(historyAction).isEmpty());
}

void ConfirmedHistoryJourneys::detailKeepsTheCustomerRole()
{
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    PartnerConfirmedHistoryPage *page = openPage(ui);
    QVERIFY(page);
    TransportHistoryPage *history = page->history();
    m_service->clearLog();
    chooseRole(ui, QStringLiteral("C"));
    QTRY_COMPARE(m_service->parametersOf(historyAction).size(), 1);
    QTRY_COMPARE(history->loadState(), Loading::Loaded);

    // A completed customer freight of the list with an invoice and an attachment the file server serves.
    const SessionMap session = ui.app()->session();
    QString agenda;
    QList<Row> files;
    for (const Row &row : history->loadedRows()) {
        if (row.value(u"Estado") != u"F")
            continue;
        const auto documents
            = Journey::wait(PartnerBackend(session).documents(row.value(u"Agenda"), QStringLiteral("C")));
        if (integerReading(documents.first) > 0
            && std::any_of(documents.second.begin(), documents.second.end(), accepted)) {
            agenda = row.value(u"Agenda");
            files = documents.second;
            break;
        }
    }
    QVERIFY2(!agenda.isEmpty(), "the local service has an invoiced customer freight with attachments");

    m_service->clearLog();
    TransportDetailPage *detail = openFreight(ui, history, agenda);
    QVERIFY(detail);
    QCOMPARE(detail->loadState(), Loading::Loaded);

    // The list goes back to supplier under the open detail; the detail reads again as customer.
    page->chooseRole(QStringLiteral("F"));
    QTRY_COMPARE(history->loadState(), Loading::Loaded);
    QCOMPARE(m_service->parametersOf(historyAction).last().value(u"Tipo_Entidade"), QStringLiteral("F"));
    m_service->clearLog();
    detail->reload();
    QTRY_COMPARE(detail->loadState(), Loading::Loaded);
    QCOMPARE(m_service->actions(), QStringList({historyAction, QStringLiteral("Trans.Partner.Documents")}));
    const TextMap read = m_service->parametersOf(historyAction).first();
    QCOMPARE(read.value(u"Tipo_Entidade"), QStringLiteral("C"));
    QCOMPARE(read.value(u"Agenda"), agenda);
    QCOMPARE(read.value(u"Data_Inicio"), history->firstDay());
    QCOMPARE(read.value(u"Data_Fim"), history->lastDay());
    QCOMPARE(
        m_service->parameters(QStringLiteral("Trans.Partner.Documents"), QStringLiteral("Tipo_Entidade")),
        QStringList {QStringLiteral("C")});

    // Attachments, then the invoice, through the launcher.
    QTRY_VERIFY(ui.shows(QStringLiteral("transport-files-shortcut")));
    QVERIFY(ui.click(QStringLiteral("transport-files-shortcut")));
    QTRY_VERIFY(ui.popupOpen(QStringLiteral("transport-files-sheet")));
    const int good = int(std::find_if(files.begin(), files.end(), accepted) - files.begin());
    QVERIFY(ui.click(QStringLiteral("transport-file-%1").arg(good)));
    QTRY_COMPARE(m_launcher.opened.size(), 1);
    QCOMPARE(m_launcher.opened.constFirst(), attachmentUri(files.at(good).value(u"URL")));
    QTRY_VERIFY(!detail->busy());
    QVERIFY(ui.click(QStringLiteral("transport-files-close")));
    QObject *sheet = ui.window()->findChild<QObject *>(QStringLiteral("transport-files-sheet"));
    QVERIFY(sheet);
    QTRY_VERIFY(!sheet->property("visible").toBool());

    QVERIFY(ui.click(QStringLiteral("transport-invoice-shortcut")));
    QTRY_COMPARE(m_launcher.opened.size(), 2);
    QCOMPARE(m_service->parametersOf(QStringLiteral("Trans.Partner.Invoice")).size(), 1);
    const TextMap invoice = m_service->parametersOf(QStringLiteral("Trans.Partner.Invoice")).first();
    QCOMPARE(invoice.value(u"Tipo_Entidade"), QStringLiteral("C"));
    QCOMPARE(invoice.value(u"Agenda"), agenda);
    QCOMPARE(m_launcher.opened.at(1).scheme(), QStringLiteral("https"));
    QCOMPARE(page->role(), QStringLiteral("F"));
}

void ConfirmedHistoryJourneys::freightOfAnotherPeriodOpens()
{
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    PartnerConfirmedHistoryPage *page = openPage(ui);
    QVERIFY(page);
    TransportHistoryPage *history = page->history();

    // A completed supplier freight loaded well before the list's own period.
    const QDate today = QDate::currentDate();
    const Rows older = Journey::wait(
        PartnerBackend(ui.app()->session())
            .history(isoDate(today.addYears(-1)), isoDate(today.addMonths(-5)), QStringLiteral("F")));
    const auto found = std::find_if(older.begin(), older.end(), [](const Row &row) {
        return row.value(u"Estado") == u"F" && !row.value(u"Agenda").isEmpty();
    });
    QVERIFY2(found != older.end(), "the local service has completed freight five months back");
    const QString agenda = found->value(u"Agenda");
    const QDate loaded = QDate::fromString(found->value(u"Data_Origem").left(10), Qt::ISODate);
    QVERIFY(loaded.isValid());

    pickDay(ui, history, QStringLiteral("history-start"), loaded.addDays(-3));
    pickDay(ui, history, QStringLiteral("history-end"), loaded.addDays(3));
    m_service->clearLog();
    TransportDetailPage *detail = openFreight(ui, history, agenda);
    QVERIFY(detail);
    QCOMPARE(detail->loadState(), Loading::Loaded);
    QVERIFY(!ui.shows(QStringLiteral("transport-read-error")));
    QCOMPARE(detail->row().value(u"Agenda"), agenda);
    QTRY_COMPARE(ui.text(QStringLiteral("transport-summary-0-value")), agenda);

    const TextMap read = m_service->parametersOf(historyAction).first();
    QCOMPARE(read.value(u"Data_Inicio"), isoDate(loaded.addDays(-3)));
    QCOMPARE(read.value(u"Data_Fim"), isoDate(loaded.addDays(3)));
    QCOMPARE(read.value(u"Tipo_Entidade"), QStringLiteral("F"));
    QCOMPARE(read.value(u"Agenda"), agenda);

    // Escape closes the detail; the list stays as it was.
    ui.key(Qt::Key_Escape);
    QTRY_COMPARE(ui.shell()->depth(), 0);
    QCOMPARE(history->firstDay(), isoDate(loaded.addDays(-3)));
}

BALIMOR_TEST_CLASS(ConfirmedHistoryJourneys)
#include "journeys_confirmed_history.moc"
