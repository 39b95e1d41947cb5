// Scenes of the confirmed freight history (page 5): the completed freight as supplier, then as customer.

#include "app/partner_shell.h"
#include "dashboard/partner_confirmed_history_page.h"
#include "screenshots.h"

#include <QQuickItem>

BALIMOR_SCREENSHOT_SCENE(confirmed_history, [](Shots &shots) {
    shots.shell->open(5);
    const auto page = [&]() -> PartnerConfirmedHistoryPage * {
        auto *item = qobject_cast<QQuickItem *>(shots.find(QStringLiteral("partner-page-5")));
        return item ? item->findChild<PartnerConfirmedHistoryPage *>() : nullptr;
    };
    const auto loaded = [&](const QString &role) {
        return shots.waitFor([&] {
            PartnerConfirmedHistoryPage *p = page();
            return p && p->role() == role && p->history()->loadState() == Loading::Loaded
                && shots.find(QStringLiteral("history-row-0"));
        });
    };
    if (!loaded(QStringLiteral("F"))) {
        shots.fail(QStringLiteral("page 5 as supplier"));
        return;
    }
    shots.settle(300);
    shots.shoot(QStringLiteral("history-supplier"));
    page()->chooseRole(QStringLiteral("C"));
    if (!loaded(QStringLiteral("C"))) {
        shots.fail(QStringLiteral("page 5 as customer"));
        return;
    }
    shots.settle(300);
    shots.shoot(QStringLiteral("history-customer"));
})
