#pragma once

// Scenes of the screenshot tool. A scene runs in the signed-in partner shell (level-7 partner of the local
// service), once per language and window size, and shoots what it shows. Each screen area registers its
// scenes in a file of its own:
//
//   BALIMOR_SCREENSHOT_SCENE(help, [](Shots &shots) {
//       shots.shell->choose(9);
//       if (shots.waitFor([&] { return shots.find("help-view"); }))
//           shots.shoot("help");
//   })
//
// After a scene the tool pops every pushed screen and goes back to page 0.

#include <QObject>
#include <QString>

#include <functional>

class App;
class PartnerShell;
class QQuickWindow;

struct Shots
{
    QQuickWindow *window = nullptr;
    App *app = nullptr;
    PartnerShell *shell = nullptr;
    QString language; // "pt-PT", "en-GB", "fi-FI"
    bool wide = true;
    std::function<bool(const QString &name)> shootAs; // saves <name>-<language>-<wide|narrow>.png
    QString folder; // where the pictures go
    // Set by fail(): the scene's later pictures would show something else than their names say, so none
    // is saved.
    mutable bool failed = false;

    bool shoot(const QString &name) const { return !failed && shootAs(name); }
    // The newest visible object of that name, or nullptr.
    QObject *find(const QString &name) const;
    bool waitFor(const std::function<bool()> &condition, int ms = 15000) const;
    void settle(int ms) const;
    // Presses the item of that name (a button's clicked); a missing one fails the scene.
    bool click(const QString &name) const;
    // Calls a method of an object; a missing object or method fails the scene.
    bool call(QObject *object, const char *method, QGenericArgument a0 = QGenericArgument(),
              QGenericArgument a1 = QGenericArgument()) const;
    // Replaces the local service's scripted misbehaviour with this scenario (JSON, as its README
    // describes); false when the service refused it.
    bool misbehave(const QByteArray &scenario) const;
    // Counts a failure of the run and ends the scene's pictures.
    void fail(const QString &what) const;
};

namespace Screenshots {
using Scene = std::function<void(Shots &)>;
bool registerScene(const char *name, Scene scene);
} // namespace Screenshots

#define BALIMOR_SCREENSHOT_SCENE(name, ...)                                                                  \
    static const bool balimorScene_##name = Screenshots::registerScene(#name, __VA_ARGS__);
