// The current account and the outstanding documents with the lines the local service holds.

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
}

} // namespace

BALIMOR_SCREENSHOT_SCENE(finance, [](Shots &shots) {
    financePage(shots, 7, QStringLiteral("finance-statement"));
    financePage(shots, 8, QStringLiteral("finance-debt"));
})
