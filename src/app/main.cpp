#include "app/app_window.h"
#include "app/window_placement.h"
#include "platform/app_version.h"
#include "platform/heap_policy.h"
#include "platform/preferences.h"

#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <cstring>

Q_IMPORT_QML_PLUGIN(BalimorPlugin)

namespace {

const char usage[] = "Usage: balimor [--help | --version]\n"
                     "The desktop client of Calvora's freight partners.\n"
                     "\n"
                     "  -h, --help     show this help and exit\n"
                     "  -v, --version  show the version and build number and exit\n"
                     "\n"
                     "The toolkit's own options (such as -platform) are accepted too. The BALIMOR_*\n"
                     "environment variables described in the README change the defaults of a deployment\n"
                     "(the service's addresses, the maker's links).\n";

// The options QGuiApplication takes for itself (with one or two dashes), and whether a value follows.
struct ToolkitOption
{
    const char *name;
    bool takesValue;
};
constexpr ToolkitOption toolkitOptions[] = {
    {"platform", true},        {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},        {"qwindowtitle", true},  {"session", true},
    {"display", true},         {"geometry", true},           {"reverse", false},
};

// The toolkit option an argument names, or nullptr; "-qmljsdebugger=..." carries its value.
const ToolkitOption *toolkitOption(const char *arg)
{
    if (arg[0] != '-')
        return nullptr;
    const char *name = arg[1] == '-' ? arg + 2 : arg + 1;
    if (std::strncmp(name, "qmljsdebugger=", 14) == 0) {
        static constexpr ToolkitOption debugger {"qmljsdebugger", false};
        return &debugger;
    }
    for (const ToolkitOption &option : toolkitOptions) {
        if (std::strcmp(name, option.name) == 0)
            return &option;
    }
    return nullptr;
}

// --help and --version are answered, and anything else than the toolkit's own options refused, before
// anything of the interface starts, so they work without a display (the toolkit stops the program when it
// finds none). Returns the exit code when the program is done, -1 when the window is to open.
int answerCommandLine(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            std::fputs(usage, stdout);
            return 0;
        }
        if (std::strcmp(arg, "--version") == 0 || std::strcmp(arg, "-v") == 0) {
            const AppVersion &version = AppVersion::instance();
            std::printf("Balimor %s (build %s)\n", qPrintable(version.version()),
                        qPrintable(version.buildNumber()));
            return 0;
        }
    }
    for (int i = 1; i < argc; ++i) {
        const ToolkitOption *option = toolkitOption(argv[i]);
        if (!option) {
            std::fprintf(stderr, "balimor: unknown argument '%s' (see balimor --help)\n", argv[i]);
            return 2;
        }
        if (option->takesValue && ++i >= argc) {
            std::fprintf(stderr, "balimor: '%s' needs a value (see balimor --help)\n", argv[i - 1]);
            return 2;
        }
    }
    return -1;
}

} // namespace

// Two aids for developers, set through the environment (the command line only answers --help and
// --version): BALIMOR_SCREENSHOT=<file.png> saves the window once the first screen has settled and
// quits; BALIMOR_REPORT_FIRST_FRAME=1 prints "first-frame" when the first frame is on screen and quits
// (the cold-start benchmark waits for that line).
int main(int argc, char *argv[])
{
    if (const int done = answerCommandLine(argc, argv); done >= 0)
        return done;

    HeapPolicy::apply();
    QGuiApplication app(argc, argv);
    // What is left once the toolkit took its own options is not for this program (the list above may lack
    // an option of a platform plugin that the toolkit took).
    if (const QStringList rest = QCoreApplication::arguments().mid(1); !rest.isEmpty()) {
        std::fprintf(stderr, "balimor: unknown argument '%s' (see balimor --help)\n",
                     qPrintable(rest.constFirst()));
        return 2;
    }
    AppWindow::prepare();
    QQmlApplicationEngine engine;
    QQuickWindow *window = AppWindow::load(engine);
    if (!window)
        return 1;
    WindowPlacement::restore(window).then([window = QPointer(window)](bool maximized) {
        if (!window)
            return;
        WindowPlacement::keep(window);
        WindowPlacement::show(window, maximized);
    });

    if (qEnvironmentVariableIntValue("BALIMOR_REPORT_FIRST_FRAME") == 1) {
        QObject::connect(
            window, &QQuickWindow::frameSwapped, &app,
            [] {
                std::fputs("first-frame\n", stdout);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            },
            Qt::SingleShotConnection);
    }
    const QString screenshot = qEnvironmentVariable("BALIMOR_SCREENSHOT");
    if (!screenshot.isEmpty()) {
        QObject::connect(
            window, &QQuickWindow::frameSwapped, &app,
            [window, screenshot] {
                QTimer::singleShot(1500, window, [window, screenshot] {
                    const bool saved = window->grabWindow().save(screenshot);
                    QCoreApplication::exit(saved ? 0 : 2);
                });
            },
            Qt::SingleShotConnection);
    }
    const int code = app.exec();
    // What was written as the window closed (its placement) reaches the file before the program ends.
    Preferences::instance().finish();
    return code;
}
