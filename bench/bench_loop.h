#pragma once

// The window's event loop for the benchmarks that time the real window: run as the application's own loop
// runs it. QTest's waits sleep up to 10 ms between their passes of the loop, which a monitor of the
// window's gaps would count as gaps of the window's own.

#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace BenchLoop {

// Runs the loop until done() holds (asked every checkEvery ms) or timeout ms have passed; returns done().
inline bool runUntil(const std::function<bool()> &done, int timeout, int checkEvery = 5)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer check;
    check.setInterval(checkEvery);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    check.start();
    loop.exec();
    return done();
}

inline void runFor(int ms)
{
    (void)runUntil([] { return false; }, ms);
}

} // namespace BenchLoop
