// The drafts and confirmed requests pages: the table on wide windows, the cards on narrow ones, and the
// question before a draft is cancelled.

#include "app/app.h"
#include "app/app_window.h"
#include "app/partner_shell.h"
#include "screenshots.h"

#include <QQuickItem>
#include <QRegularExpression>

namespace {

bool listShown(const Shots &shots)
{
    return shots.waitFor([&] {
        return shots.find(shots.wide ? QStringLiteral("requests-table") : QStringLiteral("requests-cards"))
            || shots.find(QStringLiteral("requests-empty"));
    });
}

// The name of the first shown row's cancel button ("requests-cancel-<number>"), or empty. The rows are
// items of their list, not its QObject children, so the window's items are searched.
QString firstCancelButton(const Shots &shots)
{
    static const QRegularExpression rowButton(QStringLiteral("^requests-cancel-\\d+$"));
    for (QObject *o : AppWindow::objects(shots.window)) {
        const auto *item = qobject_cast<QQuickItem *>(o);
        if (item && item->isVisible() && rowButton.match(o->objectName()).hasMatch())
            return o->objectName();
    }
    return {};
}

} // namespace

BALIMOR_SCREENSHOT_SCENE(requests, [](Shots &shots) {
    shots.shell->open(3);
    if (!listShown(shots))
        return shots.fail(QStringLiteral("the drafts list"));
    shots.settle(300);
    shots.shoot(QStringLiteral("requests-drafts"));

    // The first draft's cancel button asks first; the question is answered no.
    const QString cancel = firstCancelButton(shots);
    if (cancel.isEmpty() || !shots.click(cancel)
        || !shots.waitFor([&] { return shots.find(QStringLiteral("requests-cancel-confirm-no")); }))
        return shots.fail(QStringLiteral("the cancel question"));
    shots.settle(300);
    shots.shoot(QStringLiteral("requests-cancel-question"));
    shots.click(QStringLiteral("requests-cancel-confirm-no"));
    shots.settle(300);

    shots.shell->open(10);
    if (!listShown(shots))
        return shots.fail(QStringLiteral("the confirmed list"));
    shots.settle(300);
    shots.shoot(QStringLiteral("requests-confirmed"));
})
