// Journeys of the drafts and confirmed requests pages against the local service: a draft found,
// continued, changed and sent; a draft cancelled, or not; a sent request viewed read-only; the cards, the
// search shortcut and the reload key on a narrow window.

#include "app/app.h"
#include "app/partner_shell.h"
#include "journey_fixture.h"
#include "requests/request_defaults.h"
#include "service/partner_backend.h"
#include "transports/client_service.h"
#include "transports/customer_requests.h"

#include <QDate>
#include <QQuickItem>
#include <QTest>

class RequestsJourneys : public JourneyFixture
{
    Q_OBJECT

private slots:
    void draftFoundContinuedAndSent();
    void cancelAsksFirst();
    void sentRequestOpensReadOnly();
    void narrowCardsAndKeys();

private:
    // Saves a draft through the service as the form would; returns its request number.
    QString saveDraft(AppWindowDriver &ui, const QString &guide);
    // Opens a requests page and narrows it to the rows holding text.
    void openAndSearch(AppWindowDriver &ui, int page, const QString &text);
    int shown(AppWindowDriver &ui) const;
};

QString RequestsJourneys::saveDraft(AppWindowDriver &ui, const QString &guide)
{
    const SessionMap session = ui.app()->session();
    auto first = [&](QString type, QString country = {}, QString state = {}) {
        const Rows rows = Journey::wait(PartnerBackend::factory(session).combos(type, country, state));
        return rows.isEmpty() ? QString() : rows.first().value(u"Codigo");
    };
    const QString country = QStringLiteral("PT");
    const QString state = first(QStringLiteral("estado"), country);
    const QString town = first(QStringLiteral("cidade"), country, state);
    const QString day = isoDate(nextWorkingDay(QDate::currentDate()));
    const TextMap fields {{"Pedido_Id", partnerRequestId()},
                          {"Tipo_Carga", first(QStringLiteral("carga"))},
                          {"Quantidade", "12"},
                          {"Quantidade_Fretes", "1"},
                          {"Preco", "350"},
                          {"Data_Origem", day},
                          {"Data_Destino", day},
                          {"Guia_Transporte", guide},
                          {"Observacoes", ""},
                          {"Marcar", "0"},
                          {"Pais_Origem", country},
                          {"Estado_Origem", state},
                          {"Origem", town},
                          {"Nome_Origem", "Cais de Leixões"},
                          {"Telefone_Origem", "+351 220 000 000"},
                          {"Morada_Origem", ""},
                          {"Pais_Destino", country},
                          {"Estado_Destino", state},
                          {"Destino", town},
                          {"Nome_Destino", "Armazém Sul"},
                          {"Telefone_Destino", "+351 210 000 000"},
                          {"Morada_Destino", ""}};
    return Journey::wait(PartnerBackend::factory(session).save(fields));
}

int RequestsJourneys::shown(AppWindowDriver &ui) const
{
    QQuickItem *page = ui.item(QStringLiteral("customer-requests"));
    if (!page)
        return -1;
    auto *screen = page->property("screen").value<CustomerRequestsPage *>();
    return screen && screen->loadState() == u"ready" ? screen->shownCount() : -1;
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

void RequestsJourneys::draftFoundContinuedAndSent()
{
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    ui.app()->changeLanguage(QStringLiteral("en-GB"));
    const QString number = saveDraft(ui, QStringLiteral("JRN-CONT-1"));
    QVERIFY(!number.isEmpty());

    openAndSearch(ui, 3, QStringLiteral("jrn-cont-1"));
    QVERIFY(ui.shows(QStringLiteral("requests-row-") + number));
    QVERIFY(ui.shows(QStringLiteral("requests-back"))); // the drafts page draws its own bar
    QVERIFY(!ui.shows(QStringLiteral("requests-os")));

    m_service->clearLog();
    QVERIFY(ui.click(QStringLiteral("requests-continue-") + number));
    QTRY_VERIFY(ui.shows(QStringLiteral("request-send")));
    QCOMPARE(ui.shell()->depth(), 1);
    QTRY_COMPARE(ui.text(QStringLiteral("top-bar-title")), QStringLiteral("Continue #") + number);
    QVERIFY(ui.type(QStringLiteral("request-quantity"), QStringLiteral("42")));
    QVERIFY(ui.click(QStringLiteral("request-send")));
    QTRY_VERIFY(ui.popupOpen(QStringLiteral("request-confirm-dialog")));
    QVERIFY(ui.click(QStringLiteral("request-confirm-yes")));

    // The form pops itself after the save; the drafts list reads again and the draft has left it.
    QTRY_COMPARE(ui.shell()->depth(), 0);
    QTRY_COMPARE(shown(ui), 0);
    const QList<TextMap> saves = m_service->parametersOf(QStringLiteral("Trans.Partner.Save"));
    QCOMPARE(saves.size(), 1);
    QCOMPARE(saves.first().value(u"Pedido"), number);
    QCOMPARE(saves.first().value(u"Marcar"), QStringLiteral("1"));
    QCOMPARE(saves.first().value(u"Quantidade"), QStringLiteral("42"));
    QCOMPARE(m_service->actions().count(QStringLiteral("Trans.Partner.Requests")), 1);

    // The same request is now among the confirmed ones, as requested.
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
    openAndSearch(ui, 3, QStringLiteral("JRN-CANCEL-1"));
    m_service->clearLog();

    // Answering no sends nothing and keeps the draft.
    QVERIFY(ui.click(QStringLiteral("requests-cancel-") + number));
    QTRY_VERIFY(ui.popupOpen(QStringLiteral("requests-cancel-confirm-dialog")));
    QCOMPARE(ui.text(QStringLiteral("requests-cancel-confirm-no")), QStringLiteral("Back"));
    QVERIFY(ui.click(QStringLiteral("requests-cancel-confirm-no")));
    QTRY_VERIFY(!ui.popupOpen(QStringLiteral("requests-cancel-confirm-dialog")));
    QTest::qWait(200);
    QVERIFY(m_service->actions().isEmpty());
    QCOMPARE(shown(ui), 1);

    // Escape answers no as well.
    QVERIFY(ui.click(QStringLiteral("requests-cancel-") + number));
    QTRY_VERIFY(ui.popupOpen(QStringLiteral("requests-cancel-confirm-dialog")));
    ui.key(Qt::Key_Escape);
    QTRY_VERIFY(!ui.popupOpen(QStringLiteral("requests-cancel-confirm-dialog")));
    QTest::qWait(200);
    QVERIFY(m_service->actions().isEmpty());

    // Confirming sends Cancel with the request number only; the list reads again without the draft.
    QVERIFY(ui.click(QStringLiteral("requests-cancel-") + number));
    QTRY_VERIFY(ui.popupOpen(QStringLiteral("requests-cancel-confirm-dialog")));
    QVERIFY(ui.click(QStringLiteral("requests-cancel-confirm-yes")));
    QTRY_COMPARE(shown(ui), 0);
    QVERIFY(ui.shows(QStringLiteral("requests-empty")));
    QCOMPARE(ui.text(QStringLiteral("requests-empty")), QStringLiteral("No data"));
    const QList<TextMap> cancels = m_service->parametersOf(QStringLiteral("Trans.Partner.Cancel"));
    QCOMPARE(cancels.size(), 1);
    QCOMPARE(cancels.first().keys(), (QStringList {"Language", "Pedido"}));
    QCOMPARE(cancels.first().value(u"Pedido"), number);
    QCOMPARE(m_service->actions(), (QStringList {"Trans.Partner.Cancel", "Trans.Partner.Requests"}));
    ui.type(QStringLiteral("requests-search"), QString());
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
    QVERIFY(ui.shows(QStringLiteral("requests-os")));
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

    // Leaving a viewed request does not read the list again.
    ui.key(Qt::Key_Escape);
    QTRY_COMPARE(ui.shell()->depth(), 0);
    QTest::qWait(200);
    QCOMPARE(m_service->actions().count(QStringLiteral("Trans.Partner.Requests")), 0);
}

void RequestsJourneys::narrowCardsAndKeys()
{
    AppWindowDriver ui(QSize(600, 860));
    signInAs(ui, LocalService::level7User());
    ui.shell()->open(3);
    QTRY_VERIFY(shown(ui) > 0);
    QVERIFY(ui.shows(QStringLiteral("requests-cards")));
    QVERIFY(!ui.shows(QStringLiteral("requests-table")));

    // Ctrl+F puts the cursor into the search field; F5 reads the list again.
    QTest::keyClick(ui.window(), Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(ui.item(QStringLiteral("requests-search"))->hasActiveFocus());
    m_service->clearLog();
    ui.key(Qt::Key_F5);
    QTRY_COMPARE(m_service->actions(), QStringList {"Trans.Partner.Requests"});
    QTRY_VERIFY(shown(ui) > 0);

    // Wide again: the table.
    ui.resize(QSize(1280, 800));
    QTRY_VERIFY(ui.shows(QStringLiteral("requests-table")));
}

BALIMOR_TEST_CLASS(RequestsJourneys)
#include "journeys_requests.moc"
