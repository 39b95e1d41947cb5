// The current account and the outstanding documents with the lines the local service holds.

#include "app/app.h"
#include "app/partner_shell.h"
#include "screenshots.h"

#include <QVariant>

namespace {

void financePage(Shots &shots, int page, const QString &name)
{
    shots.shell->open(page);
    const bool shown = shots.waitFor([&] {
        QObject *screen = shots.find(QStringLiteral("finance-page"));
        return screen && screen->property("panel").toString() == u"rows"
            && screen->property("addressChoices").toStringList().size() > 1;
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
