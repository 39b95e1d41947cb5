// Journeys of the request form: a new request filled place by place and sent after confirming, the
// confirmation declined, the form's checks, a language change racing a district list, a save that runs
// out of time or is refused, and a sent request shown read-only.

#include "app/app.h"
#include "app/app_window.h"
#include "app/partner_shell.h"
#include "core/readers.h"
#include "journey_fixture.h"
#include "requests/partner_request_form.h"
#include "requests/request_defaults.h"
#include "service/http_transport.h"
#include "service/partner_backend.h"
#include "texts/partner_texts.h"
#include "texts/request_texts.h"

#include <QQuickItem>
#include <QTest>

namespace {

const QString saveAction = QStringLiteral("Trans.Partner.Save");
const QString combosAction = QStringLiteral("Trans.Partner.Combos");

// The index of the entry showing text in a choice's model, or -1.
int entryOf(QQuickItem *choice, const QString &text)
{
    return choice ? choice->property("model").toStringList().indexOf(text) : -1;
}

// A stored draft that passes every check (Porto -> Lisboa).
Row validRequest()
{
    return {
        {QStringLiteral("Pedido"), QStringLiteral("990001")},
        {QStringLiteral("Agenda"), QStringLiteral("0")},
        {QStringLiteral("Tipo_Carga_Codigo"), QStringLiteral("CG")},
        {QStringLiteral("Quantidade"), QStringLiteral("12,5")},
        {QStringLiteral("Quantidade_Fretes"), QStringLiteral("2")},
        {QStringLiteral("Valor_Proposto"), QStringLiteral("450")},
        {QStringLiteral("Guia_Transporte"), QStringLiteral("GT-1")},
        {QStringLiteral("Observacoes"), QStringLiteral("Cais 3")},
        {QStringLiteral("Data_Origem"), QStringLiteral("2027-03-09")},
        {QStringLiteral("Data_Destino"), QStringLiteral("2027-03-10T00:00:00")},
        {QStringLiteral("Pais_Origem"), QStringLiteral("PT")},
        {QStringLiteral("Estado_Origem"), QStringLiteral("13")},
        {QStringLiteral("Origem_Codigo"), QStringLiteral("1312")},
        {QStringLiteral("Nome_Origem"), QStringLiteral("Armazém Norte")},
        {QStringLiteral("Telefone_Origem"), QStringLiteral("+351 220 000 000")},
        {QStringLiteral("Morada_Origem"), QStringLiteral("Rua A, 1")},
        {QStringLiteral("Pais_Destino"), QStringLiteral("PT")},
        {QStringLiteral("Estado_Destino"), QStringLiteral("11")},
        {QStringLiteral("Destino_Codigo"), QStringLiteral("1106")},
        {QStringLiteral("Nome_Destino"), QStringLiteral("Loja Sul")},
        {QStringLiteral("Telefone_Destino"), QStringLiteral("+351 210 000 000")},
        {QStringLiteral("Morada_Destino"), QStringLiteral("")},
    };
}

} // namespace

class RequestJourneys : public JourneyFixture
{
    Q_OBJECT

private slots:
    void newRequestSentAfterConfirming();
    void declinedConfirmationSendsNothing();
    void checks_data();
    void checks();
    void typingPastLimitsIsRefused();
    void loadingDateDragsDelivery();
    void languageChangeKeepsDistrictsOfChosenCountry();
    void sameChoiceAgainAfterFailedRead_data();
    void sameChoiceAgainAfterFailedRead();
    void saveFailures_data();
    void saveFailures();
    void sentRequestOpensReadOnly();
    void continuedRequestWithoutNumberIsRefused();

private:
    // Signs in and opens the new request page; the form once its lists are read.
    PartnerRequestForm *openNewForm(AppWindowDriver &ui);
    // Chooses a side's country, district and town by their shown names, through the view.
    void choosePlace(AppWindowDriver &ui, const QString &prefix, const QString &country, const QString &state,
                     const QString &town);
    void fillTransport(AppWindowDriver &ui);
    QString snackText(AppWindowDriver &ui) const;
};

PartnerRequestForm *RequestJourneys::openNewForm(AppWindowDriver &ui)
{
    signInAs(ui, LocalService::level7User());
    if (!ui.click(QStringLiteral("partner-menu-2")))
        return nullptr;
    PartnerRequestForm *form = nullptr;
    const bool ready = QTest::qWaitFor(
        [&] {
            QQuickItem *page = ui.item(QStringLiteral("partner-new"));
            form = page ? page->property("form").value<PartnerRequestForm *>() : nullptr;
            return form && !form->loading();
        },
        15000);
    return ready ? form : nullptr;
}

void RequestJourneys::choosePlace(AppWindowDriver &ui, const QString &prefix, const QString &country,
                                  const QString &state, const QString &town)
{
    QQuickItem *countries = ui.item(QStringLiteral("request-%1Country").arg(prefix));
    QVERIFY(countries);
    const int c = entryOf(countries, country);
    QVERIFY2(c >= 0, qPrintable(country));
    QMetaObject::invokeMethod(countries, "activated", Q_ARG(int, c));
    QQuickItem *states = ui.item(QStringLiteral("request-%1State").arg(prefix));
    QVERIFY(states);
    QTRY_VERIFY_WITH_TIMEOUT(entryOf(states, state) >= 0, 10000);
    QMetaObject::invokeMethod(states, "activated", Q_ARG(int, entryOf(states, state)));
    QQuickItem *towns = ui.item(QStringLiteral("request-%1City").arg(prefix));
    QVERIFY(towns);
    QTRY_VERIFY_WITH_TIMEOUT(entryOf(towns, town) >= 0, 10000);
    QMetaObject::invokeMethod(towns, "activated", Q_ARG(int, entryOf(towns, town)));
    QTRY_COMPARE(towns->property("currentText").toString(), town);
}

void RequestJourneys::fillTransport(AppWindowDriver &ui)
{
    QQuickItem *cargo = ui.item(QStringLiteral("request-cargo"));
    QVERIFY(cargo);
    QMetaObject::invokeMethod(cargo, "activated", Q_ARG(int, entryOf(cargo, QStringLiteral("Paletes"))));
    QVERIFY(ui.type(QStringLiteral("request-quantity"), QStringLiteral("1,5")));
    QVERIFY(ui.type(QStringLiteral("request-freights"), QStringLiteral("3")));
    QVERIFY(ui.type(QStringLiteral("request-offer"), QStringLiteral("820,40")));
    QVERIFY(ui.type(QStringLiteral("request-originName"), QStringLiteral("Armazem Norte")));
    QVERIFY(ui.type(QStringLiteral("request-originPhone"), QStringLiteral("220000000")));
    QVERIFY(ui.type(QStringLiteral("request-destinationName"), QStringLiteral("Loja Sul")));
    QVERIFY(ui.type(QStringLiteral("request-destinationPhone"), QStringLiteral("210000000")));
}

QString RequestJourneys::snackText(AppWindowDriver &ui) const
{
    for (QObject *o : AppWindow::objects(ui.window())) {
        if (o->objectName() == u"snack-bar" && o->property("opened").toBool())
            return o->property("text").toString();
    }
    return {};
}

void RequestJourneys::newRequestSentAfterConfirming()
{
    AppWindowDriver ui;
    PartnerRequestForm *form = openNewForm(ui);
    QVERIFY(form);
    const QString next = isoDate(nextWorkingDay(QDate::currentDate()));
    QCOMPARE(form->loadingDate(), next);
    QCOMPARE(form->deliveryDate(), next);
    QVERIFY(ui.text(QStringLiteral("request-loading-date")).endsWith(next));

    choosePlace(ui, QStringLiteral("origin"), QStringLiteral("Portugal"), QStringLiteral("Porto"),
                QStringLiteral("Matosinhos"));
    choosePlace(ui, QStringLiteral("destination"), QStringLiteral("Portugal"), QStringLiteral("Lisboa"),
                QStringLiteral("Sintra"));
    fillTransport(ui);

    QVERIFY(ui.click(QStringLiteral("request-send")));
    QTRY_VERIFY(ui.popupOpen(QStringLiteral("request-confirm-dialog")));
    QVERIFY(ui.click(QStringLiteral("request-confirm-yes")));
    QTRY_COMPARE_WITH_TIMEOUT(ui.shell()->page(), 10, 10000);
    QString notified; // shown as the form went away
    QTRY_VERIFY(!(notified = snackText(ui)).isEmpty());

    const QList<TextMap> saves = m_service->parametersOf(saveAction);
    QCOMPARE(saves.size(), 1);
    const TextMap &sent = saves.first();
    const QStringList order {
        "Language",        "Pedido_Id",        "Tipo_Carga",    "Quantidade",      "Quantidade_Fretes",
        "Preco",           "Data_Origem",      "Data_Destino",  "Guia_Transporte", "Observacoes",
        "Marcar",          "Pais_Origem",      "Estado_Origem", "Origem",          "Nome_Origem",
        "Telefone_Origem", "Morada_Origem",    "Pais_Destino",  "Estado_Destino",  "Destino",
        "Nome_Destino",    "Telefone_Destino", "Morada_Destino"};
    QCOMPARE(sent.keys(), order); // a new request sends no "Pedido"
    QCOMPARE(sent.value(u"Quantidade"), QStringLiteral("1.5"));
    QCOMPARE(sent.value(u"Preco"), QStringLiteral("820.40"));
    QCOMPARE(sent.value(u"Quantidade_Fretes"), QStringLiteral("3"));
    QCOMPARE(sent.value(u"Marcar"), QStringLiteral("1"));
    QCOMPARE(sent.value(u"Tipo_Carga"), QStringLiteral("PAL"));
    QCOMPARE(sent.value(u"Estado_Origem"), QStringLiteral("13"));
    QCOMPARE(sent.value(u"Origem"), QStringLiteral("1308"));
    QCOMPARE(sent.value(u"Destino"), QStringLiteral("1110"));
    QCOMPARE(sent.value(u"Data_Origem"), next);

    // The service keeps it as sent, and the notification names its number.
    const Rows requests = Journey::wait(PartnerBackend(ui.shell()->session()).requests());
    const auto stored = std::find_if(requests.begin(), requests.end(), [](const Row &r) {
        return r.value(u"Nome_Origem") == u"Armazem Norte" && r.value(u"Quantidade_Fretes") == u"3";
    });
    QVERIFY(stored != requests.end());
    QVERIFY(flag(stored->value(u"Marcado")));
    const QString number = stored->value(u"Pedido");
    QCOMPARE(notified, RequestTexts(QStringLiteral("PT")).withId(u"required", number));
}

void RequestJourneys::declinedConfirmationSendsNothing()
{
    AppWindowDriver ui;
    PartnerRequestForm *form = openNewForm(ui);
    QVERIFY(form);
    choosePlace(ui, QStringLiteral("origin"), QStringLiteral("Portugal"), QStringLiteral("Porto"),
                QStringLiteral("Porto"));
    choosePlace(ui, QStringLiteral("destination"), QStringLiteral("Espanha"), QStringLiteral("Madrid"),
                QStringLiteral("Madrid"));
    fillTransport(ui);
    QVERIFY(ui.click(QStringLiteral("request-send")));
    QTRY_VERIFY(ui.popupOpen(QStringLiteral("request-confirm-dialog")));
    QVERIFY(ui.click(QStringLiteral("request-confirm-no")));
    QTRY_VERIFY(!ui.popupOpen(QStringLiteral("request-confirm-dialog")));
    QTest::qWait(300);
    QVERIFY(m_service->parametersOf(saveAction).isEmpty());
    QVERIFY(form->buttonsEnabled());
    QVERIFY(!form->saving());
    QCOMPARE(ui.shell()->page(), 2);

    // Ctrl+S saves a draft: it asks nothing and leads to the drafts.
    QTest::keyClick(ui.window(), Qt::Key_S, Qt::ControlModifier);
    QTRY_COMPARE_WITH_TIMEOUT(ui.shell()->page(), 3, 10000);
    QCOMPARE(m_service->parametersOf(saveAction).size(), 1);
    QCOMPARE(m_service->parametersOf(saveAction).first().value(u"Marcar"), QStringLiteral("0"));
}

void RequestJourneys::checks_data()
{
    const RequestTexts pt(QStringLiteral("PT"));
    const QString choose = pt.text(u"choose");
    const QString positive = pt.text(u"positive");
    QTest::addColumn<QString>("field"); // the request's field changed
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("key"); // the form's field that reports it ("" : every check passes)
    QTest::addColumn<QString>("message");

    QTest::newRow("cargo empty") << "Tipo_Carga_Codigo"
                                 << ""
                                 << "cargo" << choose;
    QTest::newRow("cargo not offered") << "Tipo_Carga_Codigo"
                                       << "ZZZ"
                                       << "cargo" << choose;
    QTest::newRow("quantity empty") << "Quantidade"
                                    << "  "
                                    << "quantity" << choose;
    QTest::newRow("quantity 0") << "Quantidade"
                                << "0"
                                << "quantity" << positive;
    QTest::newRow("quantity -2") << "Quantidade"
                                 << "-2"
                                 << "quantity" << positive;
    QTest::newRow("quantity 1.234,5") << "Quantidade"
                                      << "1.234,5"
                                      << "quantity" << positive;
    QTest::newRow("quantity 1e3") << "Quantidade"
                                  << "1e3"
                                  << "quantity" << positive;
    QTest::newRow("quantity +5") << "Quantidade"
                                 << "+5"
                                 << "quantity" << positive;
    QTest::newRow("quantity .5") << "Quantidade"
                                 << ".5"
                                 << "quantity" << positive;
    QTest::newRow("quantity 5.") << "Quantidade"
                                 << "5."
                                 << "quantity" << positive;
    QTest::newRow("quantity past limit") << "Quantidade"
                                         << "123456789012345"
                                         << "quantity" << pt.text(u"quantity") + QStringLiteral(": ≤ 14");
    QTest::newRow("quantity 1,5") << "Quantidade"
                                  << "1,5"
                                  << ""
                                  << "";
    QTest::newRow("freights 0") << "Quantidade_Fretes"
                                << "0"
                                << "freights" << positive;
    QTest::newRow("freights 99") << "Quantidade_Fretes"
                                 << "99"
                                 << ""
                                 << "";
    QTest::newRow("freights 100") << "Quantidade_Fretes"
                                  << "100"
                                  << "freights" << pt.text(u"freights") + QStringLiteral(": 1–99");
    QTest::newRow("freights letter") << "Quantidade_Fretes"
                                     << "x"
                                     << "freights" << pt.text(u"integer");
    QTest::newRow("offer empty") << "Valor_Proposto"
                                 << ""
                                 << "offer" << choose;
    QTest::newRow("offer text") << "Valor_Proposto"
                                << "abc"
                                << "offer" << positive;
    QTest::newRow("guide empty") << "Guia_Transporte"
                                 << ""
                                 << ""
                                 << "";
    QTest::newRow("guide past limit")
        << "Guia_Transporte" << QString(26, u'G') << "guide" << pt.text(u"guide") + QStringLiteral(": ≤ 25");
    QTest::newRow("origin name empty") << "Nome_Origem"
                                       << ""
                                       << "originName" << choose;
    QTest::newRow("origin name past limit")
        << "Nome_Origem" << QString(51, u'n') << "originName" << pt.text(u"name") + QStringLiteral(": ≤ 50");
    QTest::newRow("origin phone empty") << "Telefone_Origem"
                                        << ""
                                        << "originPhone" << choose;
    QTest::newRow("destination name empty") << "Nome_Destino"
                                            << ""
                                            << "destinationName" << choose;
    QTest::newRow("destination phone empty") << "Telefone_Destino"
                                             << ""
                                             << "destinationPhone" << choose;
    QTest::newRow("origin country empty") << "Pais_Origem"
                                          << ""
                                          << "originCountry" << choose;
    QTest::newRow("origin district empty") << "Estado_Origem"
                                           << ""
                                           << "originState" << choose;
    QTest::newRow("destination district not offered") << "Estado_Destino"
                                                      << "99"
                                                      << "destinationState" << choose;
    QTest::newRow("destination town empty") << "Destino_Codigo"
                                            << ""
                                            << "destinationCity" << choose;
    QTest::newRow("delivery before loading") << "Data_Destino"
                                             << "2027-03-08"
                                             << "dateError" << pt.text(u"dateError");
}

void RequestJourneys::checks()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, key);
    QFETCH(QString, message);
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    Row request = validRequest();
    request.insert(field, value);
    PartnerRequestForm form(request, false);
    form.setShell(ui.shell());
    QTRY_VERIFY_WITH_TIMEOUT(!form.loading(), 10000);
    QVERIFY(!form.optionsMissing());
    QTRY_VERIFY(!form.readOnly());

    if (key.isEmpty()) {
        QCOMPARE(form.validate(), QVariantMap());
        QVERIFY(form.message().isEmpty());
        return;
    }
    form.save(false);
    QTest::qWait(200);
    if (key == u"dateError") {
        QCOMPARE(form.message(), message);
        QCOMPARE(form.errors(), QVariantMap());
    } else {
        QCOMPARE(form.errors().value(key).toString(), message);
        QVERIFY(form.message().isEmpty());
    }
    // Nothing was sent, and the form stays editable.
    QVERIFY(m_service->parametersOf(saveAction).isEmpty());
    QVERIFY(form.buttonsEnabled());
}

void RequestJourneys::typingPastLimitsIsRefused()
{
    AppWindowDriver ui;
    PartnerRequestForm *form = openNewForm(ui);
    QVERIFY(form);
    QVERIFY(ui.type(QStringLiteral("request-freights"), QStringLiteral("100")));
    QCOMPARE(ui.text(QStringLiteral("request-freights")), QStringLiteral("10"));
    QVERIFY(ui.type(QStringLiteral("request-freights"), QStringLiteral("4x")));
    QCOMPARE(ui.text(QStringLiteral("request-freights")), QStringLiteral("4"));
    QCOMPARE(form->fields().value(QStringLiteral("freights")).toString(), QStringLiteral("4"));
    // Enter moves on to the next field.
    QVERIFY(ui.type(QStringLiteral("request-quantity"), QStringLiteral("2")));
    ui.key(Qt::Key_Return);
    QTRY_VERIFY(ui.item(QStringLiteral("request-freights"))->hasActiveFocus());
    const QString longName(60, u'a');
    QVERIFY(ui.type(QStringLiteral("request-originName"), longName));
    QCOMPARE(ui.text(QStringLiteral("request-originName")), longName.left(50));
    QCOMPARE(form->fields().value(QStringLiteral("originName")).toString(), longName.left(50));
    // A stored text past its limit may be shortened.
    QCOMPARE(form->edit(QStringLiteral("guide"), QString(20, u'g')), QString(20, u'g'));
}

void RequestJourneys::loadingDateDragsDelivery()
{
    AppWindowDriver ui;
    PartnerRequestForm *form = openNewForm(ui);
    QVERIFY(form);
    QVERIFY(ui.click(QStringLiteral("request-loading-date")));
    QTRY_VERIFY(ui.popupOpen(QStringLiteral("request-date-dialog")));
    ui.key(Qt::Key_Escape);
    QTRY_VERIFY(!ui.popupOpen(QStringLiteral("request-date-dialog")));
    form->pickDate(true, QStringLiteral("2030-06-14"));
    QCOMPARE(form->loadingDate(), QStringLiteral("2030-06-14"));
    QCOMPARE(form->deliveryDate(), QStringLiteral("2030-06-14"));
    form->pickDate(false, QStringLiteral("2030-06-12")); // accepted here, refused by saving
    QCOMPARE(form->deliveryDate(), QStringLiteral("2030-06-12"));
    form->pickDate(true, QStringLiteral("2030-06-10"));
    QCOMPARE(form->deliveryDate(), QStringLiteral("2030-06-12"));
    form->pickDate(true, QStringLiteral("2100-01-02")); // beyond the picker's bounds
    QCOMPARE(form->loadingDate(), QStringLiteral("2030-06-10"));
}

void RequestJourneys::languageChangeKeepsDistrictsOfChosenCountry()
{
    AppWindowDriver ui;
    PartnerRequestForm *form = openNewForm(ui);
    QVERIFY(form);
    form->changeCountry(PartnerRequestForm::Origin, QStringLiteral("PT"));
    QTRY_VERIFY(
        form->origin().value(QStringLiteral("stateLabels")).toStringList().contains(QStringLiteral("Porto")));
    m_service->clearLog();

    // The new language reads the lists again; the districts of Portugal are held back while the partner
    // turns to Spain.
    m_service->delayReplies(combosAction, 1500, 2, 1);
    ui.app()->changeLanguage(QStringLiteral("en-GB"));
    QTRY_VERIFY_WITH_TIMEOUT(m_service->parametersOf(combosAction).size() == 3, 5000);
    QCOMPARE(m_service->parametersOf(combosAction).at(2).value(u"Pais"), QStringLiteral("PT"));
    form->changeCountry(PartnerRequestForm::Origin, QStringLiteral("ES"));
    QTRY_VERIFY(form->origin()
                    .value(QStringLiteral("stateLabels"))
                    .toStringList()
                    .contains(QStringLiteral("Madrid")));
    QTest::qWait(1800); // the late districts of Portugal arrive and are dropped
    const QStringList states = form->origin().value(QStringLiteral("stateLabels")).toStringList();
    QVERIFY(states.contains(QStringLiteral("Madrid")));
    QVERIFY(!states.contains(QStringLiteral("Porto")));
    QCOMPARE(form->origin().value(QStringLiteral("countryCode")).toString(), QStringLiteral("ES"));
    QVERIFY(!form->loading());
    QVERIFY(form->countryLabels().contains(QStringLiteral("Spain")));
}

// The districts (or towns) of a choice fail to arrive; choosing the same country (or district) again asks
// for them again, and they arrive.
void RequestJourneys::sameChoiceAgainAfterFailedRead_data()
{
    QTest::addColumn<bool>("district");
    QTest::newRow("country") << false;
    QTest::newRow("district") << true;
}

void RequestJourneys::sameChoiceAgainAfterFailedRead()
{
    QFETCH(bool, district);
    AppWindowDriver ui;
    PartnerRequestForm *form = openNewForm(ui);
    QVERIFY(form);
    QQuickItem *countries = ui.item(QStringLiteral("request-originCountry"));
    QVERIFY(countries);
    const int portugal = entryOf(countries, QStringLiteral("Portugal"));
    QVERIFY(portugal >= 0);
    const auto labels
        = [&](const char *list) { return form->origin().value(QString::fromLatin1(list)).toStringList(); };
    if (district) {
        form->chooseCountry(PartnerRequestForm::Origin, portugal);
        QTRY_VERIFY(labels("stateLabels").contains(QStringLiteral("Porto")));
    }
    const auto choose = [&] {
        if (district)
            form->chooseState(PartnerRequestForm::Origin,
                              labels("stateLabels").indexOf(QStringLiteral("Porto")));
        else
            form->chooseCountry(PartnerRequestForm::Origin, portugal);
    };
    const char *list = district ? "cityLabels" : "stateLabels";
    m_service->clearLog();
    m_service->refuseNext(combosAction);
    choose();
    QTRY_COMPARE(form->message(), RequestTexts(QStringLiteral("PT")).text(u"readError"));
    QVERIFY(labels(list).isEmpty());
    QCOMPARE(m_service->parametersOf(combosAction).size(), 1);

    choose();
    QTRY_VERIFY(!labels(list).isEmpty());
    QCOMPARE(m_service->parametersOf(combosAction).size(), 2);
    QCOMPARE(m_service->parametersOf(combosAction).at(1), m_service->parametersOf(combosAction).at(0));
    // Once they are in hand, the same choice again asks for nothing.
    choose();
    QTest::qWait(300);
    QCOMPARE(m_service->parametersOf(combosAction).size(), 2);
}

void RequestJourneys::saveFailures_data()
{
    QTest::addColumn<bool>("timeout");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("listsFail"); // the lists read again in the new language fail as well
    QTest::newRow("timeout") << true << "timeout" << false;
    QTest::newRow("refused") << false << "error" << false;
    QTest::newRow("refused, lists fail") << false << "error" << true;
}

void RequestJourneys::saveFailures()
{
    QFETCH(bool, timeout);
    QFETCH(QString, key);
    QFETCH(bool, listsFail);
    const QString message = RequestTexts(QStringLiteral("PT")).text(key);
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    auto *form = new PartnerRequestForm(validRequest(), false);
    // A draft the service does not hold is still sent: the service's answer is what fails.
    form->setShell(ui.shell());
    QTRY_VERIFY_WITH_TIMEOUT(!form->loading(), 10000);
    QCOMPARE(form->validate(), QVariantMap());
    const auto limit = HttpTransport::defaultLimit();
    if (timeout) {
        HttpTransport::setDefaultLimit(std::chrono::milliseconds(400));
        m_service->delayReplies(saveAction, 1500);
    } else {
        m_service->refuseNext(saveAction);
    }
    form->save(false);
    QTRY_VERIFY_WITH_TIMEOUT(form->failed(), 5000);
    HttpTransport::setDefaultLimit(limit);
    QCOMPARE(form->message(), message);
    QVERIFY(!form->buttonsEnabled());
    QVERIFY(!form->saving());
    QTest::qWait(timeout ? 1500 : 100);
    form->save(false); // a failed form sends no second Save
    QTest::qWait(200);
    QCOMPARE(m_service->parametersOf(saveAction).size(), 1);
    QCOMPARE(form->message(), message);

    // A new language tells the same message in it, with the buttons as they were.
    if (listsFail)
        m_service->refuseNext(combosAction);
    m_service->clearLog();
    ui.app()->changeLanguage(QStringLiteral("en-GB"));
    QTRY_VERIFY_WITH_TIMEOUT(!m_service->parametersOf(combosAction).isEmpty() && !form->loading(), 10000);
    QTest::qWait(300);
    QCOMPARE(form->message(), RequestTexts(QStringLiteral("GB")).text(key));
    QVERIFY(form->failed());
    QVERIFY(!form->buttonsEnabled());
    delete form;
}

void RequestJourneys::sentRequestOpensReadOnly()
{
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    const Rows requests = Journey::wait(PartnerBackend(ui.shell()->session()).requests());
    const auto rejected = std::find_if(requests.begin(), requests.end(),
                                       [](const Row &r) { return flag(r.value(u"Rejeitado")); });
    QVERIFY(rejected != requests.end());
    PartnerRequestForm *form = PartnerRequestForm::push(ui.shell(), *rejected, true, {});
    QTRY_VERIFY(ui.shows(QStringLiteral("request-form-view")));
    QTRY_VERIFY_WITH_TIMEOUT(!form->loading(), 10000);
    QVERIFY(form->readOnly());
    QCOMPARE(form->title(), QStringLiteral("#") + rejected->value(u"Pedido"));
    const QString rejection
        = (rejected->value(u"Motivo_Rejeicao") + u' ' + rejected->value(u"Observacao_Rejeicao")).trimmed();
    QVERIFY(!rejection.isEmpty());
    QTRY_COMPARE(ui.text(QStringLiteral("request-rejection")), rejection);
    QVERIFY(!ui.shows(QStringLiteral("request-send")));
    QVERIFY(!ui.shows(QStringLiteral("request-draft")));
    QVERIFY(ui.shows(QStringLiteral("request-origin-country-title")));
    QVERIFY(!ui.item(QStringLiteral("request-loading-date"))->isEnabled());
    form->save(true);
    QTest::qWait(200);
    QVERIFY(m_service->parametersOf(saveAction).isEmpty());
    QVERIFY(ui.click(QStringLiteral("request-back")));
    QTRY_COMPARE(ui.shell()->depth(), 0);
}

void RequestJourneys::continuedRequestWithoutNumberIsRefused()
{
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    Row request = validRequest();
    request.insert(QStringLiteral("Pedido"), QStringLiteral(" "));
    PartnerRequestForm form(request, false);
    form.setShell(ui.shell());
    QTRY_VERIFY_WITH_TIMEOUT(!form.loading(), 10000);
    QCOMPARE(form.validate(), QVariantMap());
    form.save(true); // refused before anything is asked or sent: it would make a second request
    QVERIFY(form.failed());
    QVERIFY(!form.confirmation()->asking());
    QCOMPARE(form.message(), RequestTexts(QStringLiteral("PT")).text(u"error"));
    QTest::qWait(200);
    QVERIFY(m_service->parametersOf(saveAction).isEmpty());
}

BALIMOR_TEST_CLASS(RequestJourneys)
#include "journeys_request.moc"
