// The drafts and confirmed requests pages: the table on wide windows, the cards on narrow ones, and the
// question before a draft is cancelled.

#include "app/app.h"
#include "app/partner_shell.h"
#include "screenshots.h"

#include <QObject>
#include <QVariant>

namespace {

bool listShown(const Shots &shots)
{
    return shots.waitFor([&] {
        return shots.find(shots.wide ? QStringLiteral("requests-table") : QStringLiteral("requests-cards"))
            || shots.find(QStringLiteral("requests-empty"));
    });
}

} // namespace

BALIMOR_SCREENSHOT_SCENE(requests, [](Shots &shots) {
    shots.shell->open(3);
    if (!listShown(shots))
        return shots.fail(QStringLiteral("the drafts list"));
    shots.settle(300);
    shots.shoot(QStringLiteral("requests-drafts"));

    // The first draft's cancel button asks first; the question is answered no.
    QObject *list
        = shots.find(shots.wide ? QStringLiteral("requests-rows") : QStringLiteral("requests-cards"));
    QObject *first = nullptr;
    if (list) {
        for (QObject *o : list->findChildren<QObject *>()) {
            if (o->objectName().startsWith(QStringLiteral("requests-cancel-"))
                && o->property("visible").toBool()) {
                first = o;
                break;
            }
        }
    }
    if (first && shots.click(first->objectName())
        && shots.waitFor([&] { return shots.find(QStringLiteral("requests-cancel-confirm-no")); })) {
        shots.settle(300);
        shots.shoot(QStringLiteral("requests-cancel-question"));
        shots.click(QStringLiteral("requests-cancel-confirm-no"));
        shots.settle(300);
    }

    shots.shell->open(10);
    if (!listShown(shots))
        return shots.fail(QStringLiteral("the confirmed list"));
    shots.settle(300);
    shots.shoot(QStringLiteral("requests-confirmed"));
})
