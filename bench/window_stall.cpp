// The window while a big partner's history loads: the real window, signed in as the level-7 partner of the
// local service's huge world (calvora-sim --huge, in a process of its own, over loopback), opens the
// history, widens its period to about 100,000 freights as carrier, shows them and searches them. Printed:
// the longest gap of the window's event loop (a 1 ms timer's lateness) from the widening to the search's
// rows on screen (target: at most 16 ms), the rows and reply bytes, and the peak resident memory the load
// added, divided by the reply's bytes (target: at most 3).
//
//   bench_window_stall --service <calvora-sim> [--database <file>]
// The database file keeps the huge world between runs (seeding it takes a minute or two); without one, a
// file in the build folder is used.

#include "app/pages.h"
#include "app/partner_shell.h"
#include "app_window_driver.h"
#include "bench_loop.h"
#include "calvora_simulator.h"
#include "memory_secure_store.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"
#include "soak_probes.h"
#include "transports/transport_history_page.h"

#include <QCommandLineParser>
#include <QDate>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <functional>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

int fail(const char *why)
{
    std::fprintf(stderr, "bench_window_stall: %s\n", why);
    return 1;
}


} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption(
        {QStringLiteral("service"), QStringLiteral("The calvora-sim program."), QStringLiteral("path")});
    parser.addOption({QStringLiteral("database"), QStringLiteral("The huge world's database file."),
                      QStringLiteral("file"), QStringLiteral("huge-world.sqlite")});
    parser.process(app);

    ServiceProcess service;
    if (!service.start(parser.value(QStringLiteral("service")), parser.value(QStringLiteral("database")),
                       {QStringLiteral("--huge")}))
        return fail("the local service did not start");
    service.pointProgramHere();

    QTemporaryDir dir;
    SettingsPreferences prefs(dir.filePath(QStringLiteral("Balimor.ini")));
    Preferences::setInstance(&prefs);
    MemorySecureStore store;
    SecureStore::setInstance(&store);
    qint64 replyBytes = 0;
    QObject::connect(&service, &ServiceProcess::largeReplyServed, [&](qint64 bytes) { replyBytes += bytes; });

    int status = 0;
    {
        AppWindowDriver ui(QSize(1280, 800));
        if (!ui.window())
            return fail("the window did not open");
        const auto account = CalvoraSimulator::demoAccounts().at(0); // the level-7 partner
        (void)QTest::qWaitFor([&] { return ui.login() != nullptr; }, 20000);
        ui.type(QStringLiteral("login-user"), account.email);
        ui.key(Qt::Key_Return);
        ui.type(QStringLiteral("login-password"), account.password);
        ui.key(Qt::Key_Return);
        if (!QTest::qWaitFor([&] { return ui.shell() != nullptr; }, 60000))
            return fail("the sign-in did not end in the shell");
        ui.shell()->choose(int(Page::ConfirmedHistory));
        TransportHistoryPage *history = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                QObject *view = ui.item(QStringLiteral("transport-history"));
                history = view ? view->property("screen").value<TransportHistoryPage *>() : nullptr;
                return history && history->loadState() == Loading::Loaded;
            },
            120000);
        if (!history)
            return fail("the history did not open");

        // About 100,000 freights as carrier: the huge world spreads 155,000 over ten years.
        const QString first = QDate::currentDate().addDays(-2750).toString(Qt::ISODate);
        QTest::qWait(500);
        replyBytes = 0;
        const qint64 before = residentBytes();
        resetPeakResident();
        // The render thread's side of a frame: while it synchronises with the scene the window's thread waits
        // for it; the longest synchronisation and the longest rendering of a frame (render thread clocks).
        struct RenderTimes
        {
            std::atomic<qint64> syncStart {0}, renderStart {0}, renderEnd {0}, longestSync {0},
                longestRender {0}, longestSwap {0};
            static qint64 now()
            {
                timespec t {};
                clock_gettime(CLOCK_MONOTONIC, &t);
                return qint64(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
            }
            static void keep(std::atomic<qint64> &longest, qint64 value)
            {
                qint64 seen = longest.load();
                while (value > seen && !longest.compare_exchange_weak(seen, value)) { }
            }
        } render;
        QQuickWindow *const window = ui.window();
        QObject::connect(
            window, &QQuickWindow::beforeSynchronizing, window,
            [&] { render.syncStart = RenderTimes::now(); }, Qt::DirectConnection);
        QObject::connect(
            window, &QQuickWindow::afterSynchronizing, window,
            [&] { RenderTimes::keep(render.longestSync, RenderTimes::now() - render.syncStart); },
            Qt::DirectConnection);
        QObject::connect(
            window, &QQuickWindow::beforeRendering, window, [&] { render.renderStart = RenderTimes::now(); },
            Qt::DirectConnection);
        QObject::connect(
            window, &QQuickWindow::afterRendering, window,
            [&] {
                render.renderEnd = RenderTimes::now();
                RenderTimes::keep(render.longestRender, render.renderEnd - render.renderStart);
            },
            Qt::DirectConnection);
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [&] {
                if (render.renderEnd > 0)
                    RenderTimes::keep(render.longestSwap, RenderTimes::now() - render.renderEnd);
            },
            Qt::DirectConnection);
        // Resident memory through the load, read every 2 ms: when the peak comes, and the course of it.
        std::atomic<bool> sampling {true};
        std::vector<std::pair<qint64, qint64>> course; // (ms since the start, bytes) every 250 ms
        qint64 peakSeen = 0, peakSeenAt = 0;
        std::thread sampler([&] {
            const long page = sysconf(_SC_PAGESIZE);
            const qint64 start = RenderTimes::now();
            qint64 nextKept = 0;
            while (sampling) {
                FILE *statm = std::fopen("/proc/self/statm", "r");
                long size = 0, resident = 0;
                if (statm && std::fscanf(statm, "%ld %ld", &size, &resident) == 2) {
                    const qint64 at = (RenderTimes::now() - start) / 1000;
                    const qint64 bytes = qint64(resident) * page;
                    if (bytes > peakSeen) {
                        peakSeen = bytes;
                        peakSeenAt = at;
                    }
                    if (at >= nextKept) {
                        course.emplace_back(at, bytes);
                        nextKept = at + 250;
                    }
                }
                if (statm)
                    std::fclose(statm);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        StallMonitor stalls;
        stalls.start();
        history->pick(true, first);
        const bool loaded = BenchLoop::runUntil(
            [&] { return history->loadState() == Loading::Loaded && history->rows()->rowCount() > 0; },
            600000);
        QElapsedTimer now;
        now.start();
        const qint64 loadedAt = now.msecsSinceReference() - stalls.startedAt();
        const int rows = history->rows()->rowCount();
        BenchLoop::runFor(300);
        const qint64 stallLoad = stalls.longest();
        history->setSearchText(QStringLiteral("l"));
        BenchLoop::runFor(300);
        history->setSearchText(QStringLiteral("li"));
        BenchLoop::runFor(300);
        stalls.stop();
        sampling = false;
        sampler.join();
        const qint64 peak = peakResidentBytes() - before;
        if (!loaded)
            return fail("the wide period did not load");

        std::printf("window stall: %d rows, reply %.1f MB\n", rows, replyBytes / 1e6);
        std::printf("window stall: longest gap %lld ms while loading and showing, %lld ms with the search "
                    "(target at most 16 ms): %s\n",
                    stallLoad, stalls.longest(), stalls.longest() <= 16 ? "met" : "NOT met");
        std::printf(
            "window stall: the gaps count from %lld ms of the monotonic clock; the rows showed at %lld ms, "
            "the search began 300 ms later\n",
            stalls.startedAt(), loadedAt);
        std::printf(
            "window stall: the render thread's longest synchronisation %.1f ms, longest rendering of a "
            "frame %.1f ms, longest presentation of a frame to the display %.1f ms\n",
            render.longestSync / 1000.0, render.longestRender / 1000.0, render.longestSwap / 1000.0);
        std::printf(
            "window stall: the resident memory peaked %.1f MB above the start at %lld ms; its course (ms: "
            "MB above the start):",
            (peakSeen - before) / 1e6, peakSeenAt);
        for (const auto &[at, bytes] : course)
            std::printf(" %lld:%.0f", at, (bytes - before) / 1e6);
        std::printf("\n");
        // Where the longest gaps went: the window's thread running, waiting for a CPU, or neither.
        for (const Stall &stall : stalls.worst())
            std::printf("window stall: gap of %lld ms at %lld ms: running %lld, waiting for a CPU %lld, "
                        "blocked %lld, the process's CPU %lld\n",
                        stall.wall, stall.at, stall.running, stall.waiting, stall.blocked(), stall.process);
        const double ratio = replyBytes > 0 ? double(peak) / double(replyBytes) : 0;
        std::printf("window stall: peak memory added %.1f MB, %.2f times the reply (target at most 3): %s\n",
                    peak / 1e6, ratio, ratio <= 3 ? "met" : "NOT met");
        status = rows >= 90000 ? 0 : 1;
    }
    SecureStore::setInstance(nullptr);
    Preferences::setInstance(nullptr);
    return status;
}
