// Screenshots of the request form: empty, filled, and a rejected request shown read-only.

#include "app/partner_shell.h"
#include "core/readers.h"
#include "requests/partner_request_form.h"
#include "screenshots.h"
#include "service/partner_backend.h"

#include <QCoro/QCoroTask>
#include <QQuickItem>

namespace {

PartnerRequestForm *pageForm(Shots &shots)
{
    QObject *page = shots.find(QStringLiteral("partner-new"));
    return page ? page->property("form").value<PartnerRequestForm *>() : nullptr;
}

// Chooses a side's place by codes and waits for each list to arrive.
bool choosePlace(Shots &shots, PartnerRequestForm *form, PartnerRequestForm::Side side,
                 const QString &country, int state, int town)
{
    form->changeCountry(side, country);
    const auto place
        = [&] { return side == PartnerRequestForm::Origin ? form->origin() : form->destination(); };
    if (!shots.waitFor(
            [&] { return place().value(QStringLiteral("stateLabels")).toStringList().size() > state; }))
        return false;
    form->chooseState(side, state);
    if (!shots.waitFor(
            [&] { return place().value(QStringLiteral("cityLabels")).toStringList().size() > town; }))
        return false;
    form->chooseCity(side, town);
    return true;
}

} // namespace

BALIMOR_SCREENSHOT_SCENE(request_form, [](Shots &shots) {
    shots.shell->open(2);
    PartnerRequestForm *form = nullptr;
    if (!shots.waitFor([&] { return (form = pageForm(shots)) && !form->loading(); })) {
        shots.fail(QStringLiteral("request form"));
        return;
    }
    shots.settle(300);
    shots.shoot(QStringLiteral("request-empty"));

    if (!choosePlace(shots, form, PartnerRequestForm::Origin, QStringLiteral("PT"), 12, 1)
        || !choosePlace(shots, form, PartnerRequestForm::Destination, QStringLiteral("ES"), 0, 0)) {
        shots.fail(QStringLiteral("request places"));
        return;
    }
    form->chooseCargo(1);
    form->edit(QStringLiteral("quantity"), QStringLiteral("24,5"));
    form->edit(QStringLiteral("freights"), QStringLiteral("2"));
    form->edit(QStringLiteral("guide"), QStringLiteral("GT-2024/118"));
    form->edit(QStringLiteral("offer"), QStringLiteral("1250"));
    form->edit(QStringLiteral("notes"), QStringLiteral("Descarga entre as 8h e as 12h."));
    form->edit(QStringLiteral("originName"), QStringLiteral("Armazém Norte"));
    form->edit(QStringLiteral("originPhone"), QStringLiteral("+351 220 000 000"));
    form->edit(QStringLiteral("originAddress"), QStringLiteral("Rua do Porto, 12"));
    form->edit(QStringLiteral("destinationName"), QStringLiteral("Almacén Centro"));
    form->edit(QStringLiteral("destinationPhone"), QStringLiteral("+34 910 000 000"));
    shots.settle(300);
    shots.shoot(QStringLiteral("request-filled"));
    if (QObject *scroll = shots.find(QStringLiteral("request-scroll"))) {
        scroll->setProperty(
            "contentY",
            qMax(0.0, scroll->property("contentHeight").toReal() - scroll->property("height").toReal()));
        shots.settle(200);
        shots.shoot(QStringLiteral("request-filled-end"));
        scroll->setProperty("contentY", 0);
    }

    // Checks shown at their fields.
    form->edit(QStringLiteral("quantity"), QStringLiteral("1e3"));
    form->edit(QStringLiteral("originName"), QString());
    form->save(false);
    shots.settle(300);
    shots.shoot(QStringLiteral("request-checks"));
})

BALIMOR_SCREENSHOT_SCENE(request_read_only, [](Shots &shots) {
    const Rows requests = QCoro::waitFor(PartnerBackend(shots.shell->session()).requests());
    const Row *rejected = nullptr;
    for (const Row &row : requests) {
        if (flag(row.value(u"Rejeitado"))) {
            rejected = &row;
            break;
        }
    }
    if (!rejected) {
        shots.fail(QStringLiteral("a rejected request"));
        return;
    }
    PartnerRequestForm *form = PartnerRequestForm::push(shots.shell, *rejected, true, {});
    if (!shots.waitFor([&] { return shots.find(QStringLiteral("request-rejection")) && !form->loading(); })) {
        shots.fail(QStringLiteral("read-only request"));
        return;
    }
    shots.settle(400);
    shots.shoot(QStringLiteral("request-read-only"));
})
