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

// The list on screen once more in compact rows, then back to comfortable ones.
void shootCompact(Shots &shots, const QString &name)
{
    QObject *view = shots.find(QStringLiteral("transport-history"));
    auto *screen = view ? view->property("screen").value<QObject *>() : nullptr;
    auto *table = screen ? screen->property("table").value<QObject *>() : nullptr;
    if (!table) {
        shots.fail(name + QStringLiteral(": no table"));
        return;
    }
    table->setProperty("compact", true);
    shots.settle(300);
    shots.shoot(name);
    table->setProperty("compact", false);
    shots.settle(100);
}

} // namespace

BALIMOR_SCREENSHOT_SCENE(freight, [](Shots &shots) {
    shots.shell->open(1);
    if (loaded(shots, QStringLiteral("partner-list-1"))) {
        shots.settle(300);
        shots.shoot(QStringLiteral("freight-assigned"));
        shootCompact(shots, QStringLiteral("freight-assigned-compact"));
        // A search that hides every row: the list says so, with the way back.
        QObject *view = shots.find(QStringLiteral("transport-history"));
        auto *screen = view ? view->property("screen").value<QObject *>() : nullptr;
        if (screen && screen->setProperty("searchText", QStringLiteral("no such freight"))
            && shots.waitFor([&] { return screen->property("filtersHideRows").toBool(); })) {
            shots.settle(300);
            shots.shoot(QStringLiteral("freight-filtered-empty"));
            QMetaObject::invokeMethod(screen, "clear");
        } else {
            shots.fail(QStringLiteral("page 1 search hiding every row"));
        }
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
    shootCompact(shots, QStringLiteral("freight-month-compact"));
})
