// Scenes of the shell's shared pieces: the help tour, the footer at the end of the settings, the choice
// control open, and the date and date-range dialogs.

#include "app/app.h"
#include "app/partner_shell.h"
#include "screenshots.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// Makes a control of the module on the window's overlay, for a scene that opens it.
QObject *makeOnWindow(Shots &shots, const QByteArray &qml)
{
    QQmlEngine *engine = qmlEngine(shots.shell);
    if (!engine)
        return nullptr;
    QQmlComponent component(engine);
    component.setData("import QtQuick\nimport Balimor\n" + qml, QUrl());
    QObject *made = component.create();
    if (auto *item = qobject_cast<QQuickItem *>(made))
        item->setParentItem(shots.window->contentItem());
    else if (made)
        made->setProperty("parent", QVariant::fromValue(shots.window->contentItem())); // a popup
    if (made)
        made->setParent(shots.window);
    return made;
}

} // namespace

BALIMOR_SCREENSHOT_SCENE(help, [](Shots &shots) {
    shots.shell->choose(9);
    if (!shots.waitFor([&] { return shots.find(QStringLiteral("help-view")); }))
        return shots.fail(QStringLiteral("help"));
    shots.shoot(QStringLiteral("help-0"));
    QObject *page = shots.find(QStringLiteral("help-page"));
    if (shots.call(page, "jump", Q_ARG(int, 3)))
        shots.shoot(QStringLiteral("help-3"));
    if (shots.call(page, "jump", Q_ARG(int, 4)))
        shots.shoot(QStringLiteral("help-4"));
    // The choice control's list, open.
    QObject *choice = shots.find(QStringLiteral("help-section"));
    QObject *list = choice ? choice->property("popup").value<QObject *>() : nullptr;
    if (!shots.call(list, "open"))
        return;
    if (!shots.waitFor([&] { return list->property("opened").toBool(); }))
        return shots.fail(QStringLiteral("choice-open"));
    shots.shoot(QStringLiteral("choice-open"));
})

BALIMOR_SCREENSHOT_SCENE(settings_footer, [](Shots &shots) {
    shots.shell->choose(6);
    if (!shots.waitFor([&] { return shots.find(QStringLiteral("app-footer")); }))
        return shots.fail(QStringLiteral("footer"));
    // Scroll the settings to their end, where the footer is.
    auto *footer = qobject_cast<QQuickItem *>(shots.find(QStringLiteral("app-footer")));
    for (QQuickItem *p = footer; p; p = p->parentItem()) {
        if (p->inherits("QQuickFlickable")) {
            const qreal end = p->property("contentHeight").toReal() - p->height();
            p->setProperty("contentY", qMax<qreal>(0, end));
            break;
        }
    }
    shots.shoot(QStringLiteral("settings-footer"));
})

BALIMOR_SCREENSHOT_SCENE(date_dialogs, [](Shots &shots) {
    const QByteArray language = shots.language.right(2).toUtf8();
    const QByteArray locale = shots.language.toUtf8().replace('-', '_');
    QObject *dialog
        = makeOnWindow(shots, "DateDialog { language: '" + language + "'; localeName: '" + locale + "' }");
    if (!dialog)
        return shots.fail(QStringLiteral("date dialog"));
    if (shots.call(dialog, "openOn", Q_ARG(QVariant, QStringLiteral("2024-05-31"))))
        shots.shoot(QStringLiteral("date-dialog"));
    shots.call(dialog, "close");
    QObject *range = makeOnWindow(
        shots, "DateRangeDialog { language: '" + language + "'; localeName: '" + locale + "' }");
    if (!range)
        return shots.fail(QStringLiteral("date-range dialog"));
    if (shots.call(range, "openOn", Q_ARG(QVariant, QStringLiteral("2024-02-05")),
                   Q_ARG(QVariant, QStringLiteral("2024-02-19"))))
        shots.shoot(QStringLiteral("date-range-dialog"));
    shots.call(range, "close");
    shots.settle(300);
    dialog->deleteLater();
    range->deleteLater();
})
