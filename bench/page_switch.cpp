// The window's own time to open a page and to change the language: the real window, signed in as the
// level-7 partner of the local service's large world (calvora-sim --large, in a process of its own, over
// loopback), opens every page of the menu, the settings, the help and the profile N times each, and
// picks a language in the settings M times over each of four pages (home, history, requests, statement;
// English, Finnish and Portuguese in turn: the texts that differ most in length). Each action is a real click
// (or the language list's choice); it is timed from the click until the next frame is on the display (the
// window's frameSwapped), the window's thread's CPU time over the same span beside it, and the longest gap of
// the window's own (the gap less the wait for a CPU) from the click until the page has settled (the rows it
// reads included). Printed per action: the median and the slowest of each.
//
//   bench_page_switch --service <calvora-sim> [--opens N] [--languages M] [--database <file>]
// Run it under a display or xvfb-run -a -s "-screen 0 1600x1000x24".

#include "app/app.h"
#include "app/app_window.h"
#include "app/partner_shell.h"
#include "app/settings.h"
#include "app_window_driver.h"
#include "bench_loop.h"
#include "bench_timing.h"
#include "calvora_simulator.h"
#include "memory_secure_store.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"
#include "soak_probes.h"

#include <QCommandLineParser>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMap>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <functional>

namespace {

int fail(const char *why)
{
    std::fprintf(stderr, "bench_page_switch: %s\n", why);
    return 1;
}

struct Figures
{
    std::vector<double> frame; // ms from the action to the next frame shown
    std::vector<double> cpu; // ms of the window's thread's CPU over the same span
    std::vector<double> own; // ms: the longest own gap until the action settled
};

class Bench
{
public:
    explicit Bench(AppWindowDriver &ui)
        : m_ui(ui)
    {
        QQuickWindow *window = ui.window();
        QObject::connect(
            window, &QQuickWindow::beforeSynchronizing, window,
            [this] {
                const qint64 now = micros();
                if (m_syncAfter > 0 && now >= m_syncAfter && m_syncSeen == 0)
                    m_syncSeen = now;
            },
            Qt::DirectConnection);
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [this] {
                if (m_syncSeen > 0 && m_swapSeen == 0)
                    m_swapSeen = micros();
            },
            Qt::DirectConnection);
    }

    static qint64 micros()
    {
        timespec t {};
        clock_gettime(CLOCK_MONOTONIC, &t);
        return qint64(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
    }

    // Times the action: it must make the window draw a new frame.
    bool time(const QString &name, const std::function<void()> &action, int settle = 700)
    {
        StallMonitor stalls;
        stalls.start();
        BenchLoop::runFor(30);
        m_syncSeen = 0;
        m_swapSeen = 0;
        const double cpuStart = BenchTiming::threadSeconds();
        const qint64 start = micros();
        action();
        // The frame that shows the action is the first one synchronised after it returned.
        m_syncAfter = micros();
        window()->update();
        const bool shown = BenchLoop::runUntil([this] { return m_swapSeen > 0; }, 5000);
        const qint64 end = micros();
        const double cpu = BenchTiming::threadSeconds() - cpuStart;
        m_syncAfter = 0;
        BenchLoop::runFor(settle);
        stalls.stop();
        if (!shown)
            return false;
        Figures &f = m_figures[name];
        f.frame.push_back((m_swapSeen - start) / 1000.0);
        f.cpu.push_back(cpu * 1000.0);
        f.own.push_back(double(stalls.longestOwn()));
        if (!m_order.contains(name))
            m_order.append(name);
        (void)end;
        return true;
    }

    // Clicks the item's centre once it stands still (nothing is timed before the click itself).
    std::function<void()> clickOn(const QString &name)
    {
        return [this, name] {
            QQuickItem *target = m_ui.item(name);
            if (!target)
                return;
            // A wide row's centre may lie beyond the window's edge: then a point of it inside the window.
            const QRectF area = target->mapRectToScene(QRectF(0, 0, target->width(), target->height()))
                                    .intersected(QRectF(QPointF(), window()->size()));
            if (area.isEmpty())
                return;
            QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, area.center().toPoint());
        };
    }

    // Waits until the named item is on screen and still.
    bool ready(const QString &name)
    {
        if (!BenchLoop::runUntil([&] { return m_ui.shows(name); }, 15000))
            return false;
        BenchLoop::runFor(400); // the stack view's slide ends
        return true;
    }

    void escape()
    {
        for (int i = 0; i < 4 && m_ui.shell() && m_ui.shell()->depth() > 0; ++i) {
            QTest::keyClick(window(), Qt::Key_Escape);
            BenchLoop::runFor(400);
        }
    }

    void print() const
    {
        std::printf("%-22s %5s  %22s  %22s  %22s\n", "action", "runs", "to next frame med/max",
                    "thread CPU med/max", "own gap settled med/max");
        for (const QString &name : m_order) {
            const Figures &f = m_figures[name];
            auto pair = [](const std::vector<double> &v) {
                return QStringLiteral("%1 / %2 ms")
                    .arg(BenchTiming::median(v), 0, 'f', 1)
                    .arg(*std::max_element(v.begin(), v.end()), 0, 'f', 1);
            };
            std::printf("%-22s %5d  %22s  %22s  %22s\n", qPrintable(name), int(f.frame.size()),
                        qPrintable(pair(f.frame)), qPrintable(pair(f.cpu)), qPrintable(pair(f.own)));
        }
    }

    QQuickWindow *window() const { return m_ui.window(); }

private:
    AppWindowDriver &m_ui;
    std::atomic<qint64> m_syncAfter {0};
    std::atomic<qint64> m_syncSeen {0};
    std::atomic<qint64> m_swapSeen {0};
    QMap<QString, Figures> m_figures;
    QStringList m_order;
};

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption(
        {QStringLiteral("service"), QStringLiteral("The calvora-sim program."), QStringLiteral("path")});
    parser.addOption({QStringLiteral("database"),
                      QStringLiteral("The large world's database file (default: one made for this run)."),
                      QStringLiteral("file")});
    parser.addOption({QStringLiteral("opens"), QStringLiteral("Times each page is opened."),
                      QStringLiteral("n"), QStringLiteral("7")});
    parser.addOption({QStringLiteral("languages"), QStringLiteral("Languages picked."), QStringLiteral("m"),
                      QStringLiteral("9")});
    parser.process(app);
    const int opens = qMax(1, parser.value(QStringLiteral("opens")).toInt());
    const int languages = qMax(1, parser.value(QStringLiteral("languages")).toInt());

    // The run's own folder: its preferences, and the large world unless --database names a file.
    QTemporaryDir dir;
    const QString database = parser.isSet(QStringLiteral("database"))
        ? parser.value(QStringLiteral("database"))
        : dir.filePath(QStringLiteral("large-world.sqlite"));
    ServiceProcess service;
    if (!service.start(parser.value(QStringLiteral("service")), database, {QStringLiteral("--large")}))
        return fail("the local service did not start");
    service.pointProgramHere();

    SettingsPreferences prefs(dir.filePath(QStringLiteral("Balimor.ini")));
    Preferences::setInstance(&prefs);
    MemorySecureStore store;
    SecureStore::setInstance(&store);

    int status = 0;
    {
        AppWindowDriver ui(QSize(1280, 800));
        if (!ui.window())
            return fail("the window did not open");
        const auto account = CalvoraSimulator::demoAccounts().at(0); // the level-7 partner: every page
        (void)QTest::qWaitFor([&] { return ui.login() != nullptr; }, 20000);
        ui.type(QStringLiteral("login-user"), account.email);
        ui.key(Qt::Key_Return);
        ui.type(QStringLiteral("login-password"), account.password);
        ui.key(Qt::Key_Return);
        if (!QTest::qWaitFor([&] { return ui.shell() != nullptr; }, 60000))
            return fail("the sign-in did not end in the shell");
        Bench bench(ui);
        BenchLoop::runFor(1500);

        // The menu's pages in its order, each opened from the one before.
        const std::vector<std::pair<int, const char *>> pages = {
            {0, "home"},      {4, "agenda"},  {1, "assigned"},  {2, "request form"}, {3, "drafts"},
            {10, "requests"}, {5, "history"}, {7, "statement"}, {8, "debt"},
        };
        // A first tour, untimed: what is built once per run (fonts, the first glyphs) is built.
        for (int round = -1; round < opens; ++round) {
            for (const auto &[page, name] : pages) {
                const QString entry = QStringLiteral("partner-menu-%1").arg(page);
                if (!bench.ready(entry))
                    return fail("a menu entry did not show");
                if (round < 0) {
                    bench.clickOn(entry)();
                    BenchLoop::runFor(800);
                } else if (!bench.time(QString::fromLatin1(name), bench.clickOn(entry), 900))
                    return fail("a page did not draw");
            }
            // Pushed on top: the help, the settings (the menu's, with the profile entry), the profile from
            // the settings.
            if (!bench.ready(QStringLiteral("partner-menu-9")))
                return fail("the help entry did not show");
            bench.time(QStringLiteral("help"), bench.clickOn(QStringLiteral("partner-menu-9")));
            bench.escape();
            if (!bench.ready(QStringLiteral("partner-menu-6")))
                return fail("the settings entry did not show");
            bench.time(QStringLiteral("settings"), bench.clickOn(QStringLiteral("partner-menu-6")));
            if (!bench.ready(QStringLiteral("settings-profile-open")))
                return fail("the profile entry did not show");
            bench.time(QStringLiteral("profile"), bench.clickOn(QStringLiteral("settings-profile-open")),
                       1500);
            bench.escape();
        }

        // The language, picked in the settings (the top bar's gear) over the home page and over the pages
        // with the most rows: the page below follows the change as well.
        const QStringList cycle = {QStringLiteral("en-GB"), QStringLiteral("fi-FI"), QStringLiteral("pt-PT")};
        int picked = 0;
        for (const auto &[page, name] : std::vector<std::pair<int, const char *>> {
                 {0, "home"}, {5, "history"}, {10, "requests"}, {7, "statement"}}) {
            bench.escape();
            bench.clickOn(QStringLiteral("partner-menu-%1").arg(page))();
            BenchLoop::runFor(1200);
            if (!bench.ready(QStringLiteral("partner-settings")))
                return fail("the settings did not show");
            bench.clickOn(QStringLiteral("partner-settings"))();
            if (!bench.ready(QStringLiteral("settings-language")))
                return fail("the language list did not show");
            const QStringList tags = ui.settings()->languageTags();
            for (int i = page == 0 ? -1 : 0; i < languages; ++i) {
                const int index = int(tags.indexOf(cycle.at(picked++ % 3)));
                auto pick = [&] {
                    QQuickItem *choice = ui.item(QStringLiteral("settings-language"));
                    if (choice)
                        QMetaObject::invokeMethod(choice, "activated", Q_ARG(int, index));
                };
                if (i < 0) {
                    pick();
                    BenchLoop::runFor(800);
                    continue;
                }
                const QString before = ui.shell()->language();
                if (!bench.time(QStringLiteral("language over ") + QLatin1String(name), pick, 800))
                    return fail("a language change did not draw");
                if (ui.shell()->language() == before)
                    return fail("the language did not change");
            }
        }
        bench.print();
        bench.escape();
    }
    SecureStore::setInstance(nullptr);
    Preferences::setInstance(nullptr);
    return status;
}
