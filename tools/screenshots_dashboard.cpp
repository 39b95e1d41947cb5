// The home page: loaded; with the requests read failing after a good read; with the request boxes
// stacked on a narrow page; and the supplier's freight list it opens.

#include "app/partner_shell.h"
#include "dashboard/partner_dashboard.h"
#include "screenshots.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace {

PartnerDashboard *loadedDashboard(Shots &shots)
{
    PartnerDashboard *dashboard = nullptr;
    shots.waitFor([&] {
        dashboard = qobject_cast<PartnerDashboard *>(shots.find(QStringLiteral("partner-dashboard")));
        return dashboard && !dashboard->busy() && dashboard->requestsSection().time;
    });
    return dashboard && !dashboard->busy() ? dashboard : nullptr;
}

// Scrolls the page to its end, where the requests are.
void scrollToEnd(Shots &shots)
{
    if (QObject *flick = shots.find(QStringLiteral("dashboard-scroll"))) {
        const qreal end = flick->property("contentHeight").toReal() - flick->property("height").toReal();
        flick->setProperty("contentY", qMax(0.0, end));
    }
    shots.settle(200);
}

} // namespace

BALIMOR_SCREENSHOT_SCENE(dashboard, [](Shots &shots) {
    shots.shell->open(0);
    PartnerDashboard *dashboard = loadedDashboard(shots);
    if (!dashboard)
        return shots.fail(QStringLiteral("dashboard"));
    shots.settle(300);
    shots.shoot(QStringLiteral("dashboard"));

    if (!shots.wide) {
        // Narrower than the requests' one-line width: one box per line.
        const QSize size = shots.window->size();
        shots.window->resize(420, size.height());
        shots.settle(400);
        scrollToEnd(shots);
        shots.shoot(QStringLiteral("dashboard-stacked"));
        shots.window->resize(size);
        shots.settle(400);
    }

    // The requests cannot be read again: their last figures stay, with the warning.
    if (!shots.misbehave(R"({"rules":[{"action":"Trans.Partner.Requests","status":500,"times":1}]})"))
        return shots.fail(QStringLiteral("dashboard-failed"));
    dashboard->refresh();
    if (!shots.waitFor([&] { return !dashboard->busy(); }))
        return shots.fail(QStringLiteral("dashboard-failed"));
    scrollToEnd(shots);
    shots.shoot(QStringLiteral("dashboard-failed"));

    dashboard->history(QStringLiteral("F"));
    if (!shots.waitFor([&] { return shots.find(QStringLiteral("history-row-0")); }))
        return shots.fail(QStringLiteral("dashboard-supplier"));
    shots.settle(400);
    shots.shoot(QStringLiteral("dashboard-supplier"));
})
