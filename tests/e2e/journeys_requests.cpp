// Journeys of the drafts and confirmed requests pages against the local service: a draft found,
// continued, changed and sent; a draft cancelled, or not; a sent request viewed read-only; the cards, the
// search shortcut and the reload key on a narrow window.

#include "app/app.h"
#include "app/app_window.h"
#include "app/partner_shell.h"
#include "core/readers.h"
#include "journey_fixture.h"
#include "requests/partner_request_form.h"
#include "requests/request_defaults.h"
#include "service/partner_backend.h"
#include "texts/client_texts.h"
#include "texts/request_texts.h"
#include "transports/client_service.h"
#include "transports/customer_requests.h"

#include <QClipboard>
#include <QCollator>
#include <QDate>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

const QString requestsAction = QStringLiteral("Trans.Partner.Requests");
const QString cancelAction = QStringLiteral("Trans.Partner.Cancel");
const QString saveAction = QStringLiteral("Trans.Partner.Save");

// The stored request of that number, or an empty row.
Row storedRequest(const Rows &requests, const QString &number)
{
    const auto found = std::find_if(requests.begin(), requests.end(),
                                    [&](const Row &r) { return r.value(u"Pedido") == number; });
    return found == requests.end() ? Row {} : *found;
}

// The value a request is sorted by in a column of numbers or days, read here on its own terms.
double valueOf(const Row &row, const QString &key)
{
    if (key == u"loading") {
        const QString text = row.value(u"Data_Origem").trimmed();
        QDateTime moment = QDateTime::fromString(text.left(19).replace(u' ', u'T'), Qt::ISODate);
        if (!moment.isValid())
            moment = QDateTime(QDate::fromString(text.left(10), Qt::ISODate), QTime(0, 0));
        return moment.isValid() ? double(moment.toSecsSinceEpoch()) : -INFINITY;
    }
    bool ok = false;
    const double value = row.value(u"Pedido").trimmed().toDouble(&ok);
    return ok ? value : -INFINITY;
}

} // namespace

class RequestsJourneys : public JourneyFixture
{
    Q_OBJECT

private slots:
    void draftFoundContinuedAndSent();
    void cancelAsksFirst();
    void sentRequestOpensReadOnly();
    void narrowCardsAndKeys();
    void sortsByHeading_data();
    void sortsByHeading();
    void densityAndRowMenu();
    void languageChangeShowsRowsInNewLanguage();

private:
    // Saves a draft (Porto -> Lisboa) through the service as the form does; returns its request number.
    QString saveDraft(AppWindowDriver &ui, const QString &guide);
    // Everything the service holds for the signed-in partner.
    Rows storedRequests(AppWindowDriver &ui);
    // Opens a requests page from the menu and narrows it to the rows holding text.
    void openAndSearch(AppWindowDriver &ui, int page, const QString &text);
    // The number of rows the shown requests page lists once read, else -1.
    int shown(AppWindowDriver &ui) const;
    // Every Requests and Cancel the screens sent passed the service's strict checks and was answered.
    void serviceAcceptedAll();
};

QString RequestsJourneys::saveDraft(AppWindowDriver &ui, const QString &guide)
{
    const QString day = isoDate(nextWorkingDay(QDate::currentDate()));
    const TextMap fields {{"Pedido_Id", partnerRequestId()},
                          {"Tipo_Carga", "PAL"},
                          {"Quantidade", "12"},
                          {"Quantidade_Fretes", "1"},
                          {"Preco", "350"},
                          {"Data_Origem", day},
                          {"Data_Destino", day},
                          {"Guia_Transporte", guide},
                          {"Observacoes", ""},
                          {"Marcar", "0"},
                          {"Pais_Origem", "PT"},
                          {"Estado_Origem", "13"},
                          {"Origem", "1308"},
                          {"Nome_Origem", "Cais de Leixões"},
                          {"Telefone_Origem", "+351 220 000 000"},
                          {"Morada_Origem", ""},
                          {"Pais_Destino", "PT"},
                          {"Estado_Destino", "11"},
                          {"Destino", "1110"},
                          {"Nome_Destino", "Armazém Sul"},
                          {"Telefone_Destino", "+351 210 000 000"},
                          {"Morada_Destino", ""}};
    PartnerBackend backend(ui.app()->session());
    return Journey::wait(backend.save(fields));
}

Rows RequestsJourneys::storedRequests(AppWindowDriver &ui)
{
    PartnerBackend backend(ui.app()->session());
    return Journey::wait(backend.requests());
}

int RequestsJourneys::shown(AppWindowDriver &ui) const
{
    QQuickItem *page = ui.item(QStringLiteral("customer-requests"));
    if (!page)
        return -1;
    auto *screen = page->property("screen").value<CustomerRequestsPage *>();
    return screen && screen->loadState() == Loading::Loaded ? screen->shownCount() : -1;
}

void RequestsJourneys::openAndSearch(AppWindowDriver &ui, int page, const QString &text)
{
    QVERIFY(ui.click(QStringLiteral("partner-menu-%1").arg(page)));
    QTRY_COMPARE(ui.shell()->page(), page);
    QTRY_VERIFY(shown(ui) > 0);
    QVERIFY(!ui.shows(QStringLiteral("requests-read-error")));
    QVERIFY(ui.type(QStringLiteral("requests-search"), text));
    QTRY_COMPARE(shown(ui), 1);
}

void RequestsJourneys::serviceAcceptedAll()
{
    QCOMPARE(m_service->refusals(), QStringList());
    for (const QString &action : {requestsAction, cancelAction}) {
        const QList<int> statuses = m_service->statusesOf(action);
        QCOMPARE(statuses.count(200), statuses.size());
    }
}

void RequestsJourneys::draftFoundContinuedAndSent()
{
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    ui.app()->changeLanguage(QStringLiteral("en-GB"));
    const QString number = saveDraft(ui, QStringLiteral("JRN-CONT-1"));
    QVERIFY(!number.isEmpty());
    const qsizetype storedBefore = storedRequests(ui).size();
    m_service->clearLog();

    openAndSearch(ui, 3, QStringLiteral("jrn-cont-1"));
    QVERIFY(ui.shows(QStringLiteral("requests-row-") + number));
    QVERIFY(ui.shows(QStringLiteral("requests-back"))); // the drafts page draws its own bar
    QVERIFY(!ui.shows(QStringLiteral("requests-os")));

    QVERIFY(ui.click(QStringLiteral("requests-continue-") + number));
    QTRY_COMPARE(ui.shell()->depth(), 1);
    QTRY_VERIFY(ui.shows(QStringLiteral("request-send")));
    QCOMPARE(ui.text(QStringLiteral("top-bar-title")), QStringLiteral("Continue #") + number);
    QCOMPARE(ui.text(QStringLiteral("request-quantity")), QStringLiteral("12"));
    QVERIFY(ui.type(QStringLiteral("request-quantity"), QStringLiteral("42")));
    // The send button lies below the fold of an 800 px window: it is scrolled to and pressed.
    QVERIFY(ui.click(QStringLiteral("request-send")));
    QTRY_VERIFY(ui.popupOpen(QStringLiteral("request-confirm-dialog")));
    QVERIFY(ui.click(QStringLiteral("request-confirm-yes")));

    // The form pops itself after the save; the drafts list reads again and the draft has left it.
    QTRY_COMPARE(ui.shell()->depth(), 0);
    QTRY_COMPARE(shown(ui), 0);
    const QList<TextMap> saves = m_service->parametersOf(saveAction);
    QCOMPARE(saves.size(), 1);
    QCOMPARE(saves.first().value(u"Pedido"), number);
    QCOMPARE(saves.first().value(u"Marcar"), QStringLiteral("1"));
    QCOMPARE(saves.first().value(u"Quantidade"), QStringLiteral("42"));
    QCOMPARE(m_service->statusesOf(saveAction), QList<int> {200});
    QCOMPARE(m_service->actions().count(requestsAction), 2); // the page, then the reload after the pop
    serviceAcceptedAll();

    // The service updated the draft in place: the same request, now sent and changed, and no second one.
    const Rows stored = storedRequests(ui);
    QCOMPARE(stored.size(), storedBefore);
    const Row sent = storedRequest(stored, number);
    QCOMPARE(sent.value(u"Guia_Transporte"), QStringLiteral("JRN-CONT-1"));
    QVERIFY(flag(sent.value(u"Marcado")));
    QCOMPARE(sent.value(u"Quantidade").toDouble(), 42.0);

    // It is now among the confirmed requests, to be viewed only.
    openAndSearch(ui, 10, QStringLiteral("jrn-cont-1"));
    QVERIFY(ui.shows(QStringLiteral("requests-view-") + number));
    QVERIFY(!ui.shows(QStringLiteral("requests-continue-") + number));
}

void RequestsJourneys::cancelAsksFirst()
{
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    ui.app()->changeLanguage(QStringLiteral("en-GB"));
    const QString number = saveDraft(ui, QStringLiteral("JRN-CANCEL-1"));
    QVERIFY(!number.isEmpty());
    openAndSearch(ui, 3, QStringLiteral("JRN-CANCEL-1"));
    m_service->clearLog();

    // Answering no sends nothing and keeps the draft.
    QVERIFY(ui.click(QStringLiteral("requests-cancel-") + number));
    QTRY_VERIFY(ui.popupOpen(QStringLiteral("requests-cancel-confirm-dialog")));
    QCOMPARE(ui.text(QStringLiteral("requests-cancel-confirm-no")), QStringLiteral("Back"));
    QVERIFY(ui.click(QStringLiteral("requests-cancel-confirm-no")));
    QTRY_VERIFY(!ui.popupOpen(QStringLiteral("requests-cancel-confirm-dialog")));
    QTest::qWait(200);
    QCOMPARE(m_service->actions(), QStringList());
    QCOMPARE(shown(ui), 1);

    // Escape answers no as well.
    QVERIFY(ui.click(QStringLiteral("requests-cancel-") + number));
    QTRY_VERIFY(ui.popupOpen(QStringLiteral("requests-cancel-confirm-dialog")));
    ui.key(Qt::Key_Escape);
    QTRY_VERIFY(!ui.popupOpen(QStringLiteral("requests-cancel-confirm-dialog")));
    QTest::qWait(200);
    QCOMPARE(m_service->actions(), QStringList());
    QCOMPARE(ui.shell()->page(), 3); // Escape closed the question, not the page

    // Confirming sends Cancel with the request number only; the list reads again without the draft.
    QVERIFY(ui.click(QStringLiteral("requests-cancel-") + number));
    QTRY_VERIFY(ui.popupOpen(QStringLiteral("requests-cancel-confirm-dialog")));
    QVERIFY(ui.click(QStringLiteral("requests-cancel-confirm-yes")));
    QTRY_COMPARE(m_service->actions(), (QStringList {cancelAction, requestsAction}));
    QTRY_COMPARE(shown(ui), 0);
    // The partner's other drafts are still there, hidden by the search: the list says so.
    QCOMPARE(ui.text(QStringLiteral("requests-empty")), QStringLiteral("No results for this search."));
    const QList<TextMap> cancels = m_service->parametersOf(cancelAction);
    QCOMPARE(cancels.size(), 1);
    QCOMPARE(cancels.first().keys(), (QStringList {"Language", "Pedido"}));
    QCOMPARE(cancels.first().value(u"Pedido"), number);
    serviceAcceptedAll();

    // Gone from the service and from the whole drafts list.
    QVERIFY(storedRequest(storedRequests(ui), number).isEmpty());
    QVERIFY(ui.type(QStringLiteral("requests-search"), QString()));
    QTRY_VERIFY(shown(ui) > 0);
    QVERIFY(!ui.shows(QStringLiteral("requests-row-") + number));
}

void RequestsJourneys::sentRequestOpensReadOnly()
{
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    QVERIFY(ui.click(QStringLiteral("partner-menu-10")));
    QTRY_VERIFY(shown(ui) > 0);
    QVERIFY(ui.shows(QStringLiteral("requests-table")));
    // On a wide window the number and document fields wait behind "More filters".
    QVERIFY(!ui.shows(QStringLiteral("requests-os")));
    QVERIFY(ui.click(QStringLiteral("requests-more-filters")));
    QTRY_VERIFY(ui.shows(QStringLiteral("requests-os")));
    QVERIFY(ui.shows(QStringLiteral("requests-guide")));
    QVERIFY(ui.shows(QStringLiteral("requests-refresh"))); // under the shell's bar: refresh in the buttons
    QVERIFY(!ui.shows(QStringLiteral("requests-back")));

    auto *screen
        = ui.item(QStringLiteral("customer-requests"))->property("screen").value<CustomerRequestsPage *>();
    const Row first = screen->shownRows().first();
    const QString number = first.value(u"Pedido");
    QVERIFY(!isDraft(first));
    m_service->clearLog();
    QVERIFY(ui.click(QStringLiteral("requests-view-") + number));
    QTRY_COMPARE(ui.shell()->depth(), 1);
    QTRY_COMPARE(ui.text(QStringLiteral("top-bar-title")), QStringLiteral("#") + number);
    QTRY_VERIFY(ui.shows(QStringLiteral("request-transport-panel")));
    QVERIFY(!ui.shows(QStringLiteral("request-send")));
    QVERIFY(!ui.shows(QStringLiteral("request-draft")));
    QQuickItem *formView = ui.item(QStringLiteral("request-form-view"));
    QVERIFY(formView);
    auto *form = formView->property("form").value<PartnerRequestForm *>();
    QVERIFY(form && form->readOnly());

    // Leaving a viewed request does not read the list again, and nothing was saved.
    ui.key(Qt::Key_Escape);
    QTRY_COMPARE(ui.shell()->depth(), 0);
    QTest::qWait(200);
    QCOMPARE(m_service->actions().count(requestsAction), 0);
    QVERIFY(m_service->parametersOf(saveAction).isEmpty());
}

void RequestsJourneys::narrowCardsAndKeys()
{
    AppWindowDriver ui(QSize(600, 860));
    signInAs(ui, LocalService::level7User());
    ui.shell()->open(3);
    QTRY_VERIFY(shown(ui) > 0);
    QVERIFY(ui.shows(QStringLiteral("requests-cards")));
    QVERIFY(!ui.shows(QStringLiteral("requests-table")));
    // The cards stand one under the other, each as high as its lines (number, places, cargo, date).
    QList<QQuickItem *> cards;
    QTRY_VERIFY([&] {
        cards.clear();
        for (QQuickItem *item : AppWindow::objectsOf<QQuickItem>(ui.window())) {
            if (item->objectName().startsWith(u"requests-row-") && item->isVisible())
                cards.append(item);
        }
        return cards.size() >= 2;
    }());
    std::sort(cards.begin(), cards.end(), [](QQuickItem *a, QQuickItem *b) { return a->y() < b->y(); });
    QVERIFY2(cards.first()->height() > 100, qPrintable(QString::number(cards.first()->height())));
    QVERIFY(cards.at(1)->y() >= cards.first()->y() + cards.first()->height());

    // Ctrl+F puts the cursor into the search field; F5 reads the list again.
    QTest::keyClick(ui.window(), Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(ui.item(QStringLiteral("requests-search"))->hasActiveFocus());
    m_service->clearLog();
    ui.key(Qt::Key_F5);
    QTRY_COMPARE(m_service->actions(), QStringList {requestsAction});
    QTRY_VERIFY(shown(ui) > 0);
    serviceAcceptedAll();

    // Wide again: the table.
    ui.resize(QSize(1280, 800));
    QTRY_VERIFY(ui.shows(QStringLiteral("requests-table")));
}

void RequestsJourneys::sortsByHeading_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("key");
    for (const char *language : {"pt-PT", "fi-FI"}) {
        for (const char *key : {"loading", "request", "origin"})
            QTest::addRow("%s %s", language, key)
                << QString::fromLatin1(language) << QString::fromLatin1(key);
    }
}

// On the confirmed requests, a click on a heading sorts up, a second down, a third gives the service's
// order back; a search stays on and only the rows it finds are shown. Days and numbers by value, towns in
// the language's collation, rows that compare equal in the service's order.
void RequestsJourneys::sortsByHeading()
{
    QFETCH(QString, language);
    QFETCH(QString, key);
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    ui.app()->changeLanguage(language);
    QVERIFY(ui.click(QStringLiteral("partner-menu-10")));
    QTRY_VERIFY(shown(ui) > 0);
    auto *screen
        = ui.item(QStringLiteral("customer-requests"))->property("screen").value<CustomerRequestsPage *>();
    QVERIFY(screen);
    const int loaded = screen->shownCount();
    QVERIFY2(loaded > 5, qPrintable(QString::number(loaded)));
    // A search that keeps some of the requests (more than three, not all).
    bool narrowed = false;
    for (const char *query : {"ra", "es", "or", "ar", "ei", "a"}) {
        QVERIFY(ui.type(QStringLiteral("requests-search"), QString::fromUtf8(query)));
        QTRY_COMPARE(screen->search(), QString::fromUtf8(query));
        const int count = screen->shownCount();
        if ((narrowed = count < loaded && count > 3))
            break;
    }
    QVERIFY(narrowed);
    const QList<qsizetype> filtered = screen->shownPositions();

    const Rows &rows = screen->loadedRows();
    const QCollator collator(RequestTexts(screen->language()).locale());
    const bool text = key == u"origin";
    // <0, 0 or >0 as row a comes before, with or after row b in ascending order.
    const auto compare = [&](qsizetype a, qsizetype b) -> int {
        if (text)
            return collator.compare(rows.at(a).value(u"Nome_Origem"), rows.at(b).value(u"Nome_Origem"));
        const double x = valueOf(rows.at(a), key), y = valueOf(rows.at(b), key);
        return x < y ? -1 : (x > y ? 1 : 0);
    };
    const auto sortedAs = [&](int sign) {
        const QList<qsizetype> now = screen->shownPositions();
        if (QSet<qsizetype>(now.begin(), now.end()) != QSet<qsizetype>(filtered.begin(), filtered.end()))
            return false;
        for (qsizetype i = 1; i < now.size(); ++i) {
            const int order = sign * compare(now[i - 1], now[i]);
            if (order > 0 || (order == 0 && now[i - 1] > now[i]))
                return false;
        }
        return true;
    };

    const QString heading = QStringLiteral("requests-heading-") + key;
    QVERIFY(ui.click(heading));
    QTRY_VERIFY(sortedAs(1));
    QTRY_VERIFY(ui.item(heading)->property("sorted").toBool());
    // The table's first row is the first request in that order, named by its number.
    const QString first = rows.at(screen->shownPositions().first()).value(u"Pedido");
    QTRY_VERIFY(ui.shows(QStringLiteral("requests-row-") + first));
    QVERIFY(ui.click(heading));
    QTRY_VERIFY(sortedAs(-1));
    // The third click: the service's order again.
    QVERIFY(ui.click(heading));
    QTRY_COMPARE(screen->shownPositions(), filtered);
    QVERIFY(!ui.item(heading)->property("sorted").toBool());
}

// The drafts' density switch makes the rows compact and their buttons smaller; the row menu copies the
// request's number.
void RequestsJourneys::densityAndRowMenu()
{
    AppWindowDriver ui(QSize(1280, 800));
    signInAs(ui, LocalService::level7User());
    ui.shell()->open(3);
    QTRY_VERIFY(shown(ui) > 0);
    auto *screen
        = ui.item(QStringLiteral("customer-requests"))->property("screen").value<CustomerRequestsPage *>();
    const QString number = screen->shownRows().first().value(u"Pedido");
    QTRY_VERIFY(ui.shows(QStringLiteral("requests-row-") + number));
    QQuickItem *row = ui.item(QStringLiteral("requests-row-") + number);
    const bool compact = screen->table()->compact();
    QVERIFY(ui.click(QStringLiteral("requests-density")));
    QTRY_COMPARE(screen->table()->compact(), !compact);
    row = ui.item(QStringLiteral("requests-row-") + number);
    QTRY_COMPARE(row->height(), compact ? 54.0 : 36.0);
    QQuickItem *cancel = ui.item(QStringLiteral("requests-cancel-") + number);
    QVERIFY(cancel && ui.shows(QStringLiteral("requests-cancel-") + number));
    QCOMPARE(cancel->height(), compact ? 44.0 : 34.0);
    QVERIFY(cancel->height() <= row->height());

    // The right button on the row: its menu copies the request's number, without the "#".
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(ui.window(), Qt::RightButton, {},
                      row->mapToScene(QPointF(40, row->height() / 2)).toPoint());
    QTRY_VERIFY(ui.popupOpen(QStringLiteral("requests-menu")));
    QVERIFY(ui.click(QStringLiteral("table-menu-copy-number")));
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), number);
    QCOMPARE(ui.shell()->depth(), 0); // the right button did not continue the draft
}

BALIMOR_TEST_CLASS(RequestsJourneys)
#include "journeys_requests.moc"

// A change of language on a list that shows rows: the rows are read again and every status and heading is
// in the new language, never the old one (no row of the old language stays once the list is shown again).
void RequestsJourneys::languageChangeShowsRowsInNewLanguage()
{
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    ui.app()->changeLanguage(QStringLiteral("pt-PT"));
    QVERIFY(ui.click(QStringLiteral("partner-menu-10")));
    QTRY_VERIFY(shown(ui) > 0);
    auto *screen
        = ui.item(QStringLiteral("customer-requests"))->property("screen").value<CustomerRequestsPage *>();
    QVERIFY(screen);
    const int loaded = screen->shownCount();
    const ClientTexts portuguese(screen->language());
    m_service->clearLog();

    ui.app()->changeLanguage(QStringLiteral("en-GB"));
    QTRY_COMPARE(screen->loadState(), Loading::Loaded);
    QTRY_COMPARE(screen->shownCount(), loaded);
    QCOMPARE(m_service->actions().count(requestsAction), 1); // read again in the new language
    const ClientTexts english(screen->language());
    QVERIFY(english.text(u"status") != portuguese.text(u"status"));
    CustomerRequestRows *rows = screen->rows();
    const int statusRole = rows->roleNames().key("status");
    const int keyRole = rows->roleNames().key("statusKey");
    for (int i = 0; i < rows->rowCount(); ++i) {
        const QModelIndex at = rows->index(i);
        const QString key = at.data(keyRole).toString();
        if (!key.isEmpty())
            QCOMPARE(at.data(statusRole).toString(), english.text(key));
    }
    const QVariantList columns = screen->table()->property("columns").toList();
    bool statusHeading = false;
    for (const QVariant &column : columns) {
        if (column.toMap().value(QStringLiteral("key")) == QStringLiteral("status")) {
            QCOMPARE(column.toMap().value(QStringLiteral("title")).toString(), english.text(u"status"));
            statusHeading = true;
        }
    }
    QVERIFY(statusHeading);
    serviceAcceptedAll();
}
