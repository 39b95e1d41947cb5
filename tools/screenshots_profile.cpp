// The company profile opened from the settings: editable, with a request pending, and read-only.

#include "app/app.h"
#include "app/partner_shell.h"
#include "profile/entity_profile_page.h"
#include "profile/entity_profile_service.h"
#include "screenshots.h"
#include "service/partner_backend.h"

#include <QQuickItem>

namespace {

EntityProfilePage *openProfile(Shots &shots)
{
    shots.shell->choose(6);
    if (!shots.waitFor([&] { return shots.find(QStringLiteral("settings-profile-open")); })
        || !shots.click(QStringLiteral("settings-profile-open")))
        return nullptr;
    EntityProfilePage *page = nullptr;
    shots.waitFor([&] {
        QObject *view = shots.find(QStringLiteral("profile-view"));
        page = view ? view->findChild<EntityProfilePage *>() : nullptr;
        return page && page->loaded() && !page->busy();
    });
    shots.settle(400);
    return page;
}

} // namespace

BALIMOR_SCREENSHOT_SCENE(profile, [](Shots &shots) {
    EntityProfilePage *page = openProfile(shots);
    if (!page)
        return shots.fail(QStringLiteral("profile"));
    shots.shoot(QStringLiteral("profile-editable"));

    // A change sent: the pending line, and no send button.
    QString key;
    for (const EntityProfilePage::Panel &panel : page->panelList()) {
        if (!panel.shared && panel.titleKey == u"address") {
            key = panel.inputs.at(1).key;
            break;
        }
    }
    // The local service accepts the next change request without keeping it, so that every language starts
    // from the same editable profile.
    if (key.isEmpty()
        || !shots.misbehave(R"({"rules":[{"action":"Trans.Profile.Save","error":"0","times":1}]})"))
        return shots.fail(QStringLiteral("profile-pending"));
    page->setInput(key, QStringLiteral("12-A"));
    page->send();
    if (!shots.waitFor([&] { return page->pending() && !page->busy(); }))
        return shots.fail(QStringLiteral("profile-pending"));
    shots.settle(300);
    shots.shoot(QStringLiteral("profile-pending"));
})

// A partner whose profile may only be read (the level-5 partner of the local service, named by
// scripts/screenshots).
BALIMOR_SCREENSHOT_SCENE(profileReadOnly, [](Shots &shots) {
    const QString user = qEnvironmentVariable("BALIMOR_SHOTS_READ_ONLY_USER");
    const QString password = qEnvironmentVariable("BALIMOR_SHOTS_READ_ONLY_PASSWORD");
    if (user.isEmpty())
        return;
    SessionMap readOnly;
    try {
        readOnly = QCoro::waitFor(PartnerBackend::login(user, password, QStringLiteral("PT")));
    } catch (const std::exception &) {
        return shots.fail(QStringLiteral("profile-read-only"));
    }
    const EntityProfileService::Factory original = EntityProfileService::factory;
    EntityProfileService::factory = [readOnly](const SessionMap &session) {
        return std::make_unique<EntityProfileService>(
            readOnly.with(QStringLiteral("Lingua"), session.value(u"Lingua")));
    };
    EntityProfilePage *page = openProfile(shots);
    EntityProfileService::factory = original;
    if (!page)
        return shots.fail(QStringLiteral("profile-read-only"));
    shots.shoot(QStringLiteral("profile-read-only"));
})
