// Scenes of the freight lists: the assigned freight (page 1) and the month of scheduled transports
// (page 4), and page 4 with a day chosen.

#include "app/app.h"
#include "app/partner_shell.h"
#include "screenshots.h"

#include <QObject>
#include <QVariant>

namespace {

bool loaded(const Shots &shots, const QString &page)
{
    return shots.waitFor([&] { return shots.find(page) && shots.find(QStringLiteral("history-row-0")); });
}

} // namespace

BALIMOR_SCREENSHOT_SCENE(freight, [](Shots &shots) {
    shots.shell->open(1);
    if (loaded(shots, QStringLiteral("partner-list-1"))) {
        shots.settle(300);
        shots.shoot(QStringLiteral("freight-assigned"));
    } else {
        shots.fail(QStringLiteral("page 1 rows"));
    }
    shots.shell->open(4);
    if (!loaded(shots, QStringLiteral("partner-list-4"))) {
        shots.fail(QStringLiteral("page 4 rows"));
        return;
    }
    shots.settle(300);
    shots.shoot(QStringLiteral("freight-month"));
})
