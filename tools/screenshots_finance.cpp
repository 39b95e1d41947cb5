// The current account and the outstanding documents with the lines the local service holds, in
// comfortable and compact lines, and the outstanding documents sorted by their amount.

#include "app/app.h"
#include "app/partner_shell.h"
#include "finance/finance_page.h"
#include "screenshots.h"

#include <QVariant>

namespace {

void financePage(Shots &shots, int page, const QString &name)
{
    shots.shell->open(page);
    const bool shown = shots.waitFor([&] {
        auto *screen = qobject_cast<FinancePage *>(shots.find(QStringLiteral("finance-page")));
        return screen && screen->loadState() == Loading::Loaded && screen->grid()->count() > 0
            && screen->addressChoices().size() > 1;
    });
    if (!shown) {
        shots.fail(name);
        return;
    }
    shots.settle(300);
    shots.shoot(name);
    auto *screen = qobject_cast<FinancePage *>(shots.find(QStringLiteral("finance-page")));
    TableColumns *table = screen->grid()->table();
    table->setCompact(true);
    shots.settle(300);
    shots.shoot(name + QStringLiteral("-compact"));
    table->setCompact(false);
    if (page == 8) {
        // Sorted down by the amount: the heading's arrow, the running balance each line keeps.
        table->sortBy(3);
        table->sortBy(3);
        shots.settle(500);
        shots.shoot(name + QStringLiteral("-sorted"));
        table->sortBy(3);
    }
    shots.settle(100);
}

} // namespace

BALIMOR_SCREENSHOT_SCENE(finance, [](Shots &shots) {
    financePage(shots, 7, QStringLiteral("finance-statement"));
    financePage(shots, 8, QStringLiteral("finance-debt"));
})
