#pragma once

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <exception>
#include <optional>

// Runs the event loop until a task finishes and returns its result, rethrowing what it threw. Unlike
// QCoro::waitFor, a failure of the task reaches the test. A task that runs longer than the limit aborts the
// test program, since its coroutine could not be left behind safely.
namespace Support {

template<typename T>
T wait(QCoro::Task<T> &&task, std::chrono::milliseconds limit = std::chrono::seconds(120))
{
    QEventLoop loop;
    bool done = false;
    std::exception_ptr error;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
    auto runner = [&]() -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
                result.emplace(true);
            } else {
                result.emplace(co_await std::move(task));
            }
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto running = runner();
    if (!done) {
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &loop, [] { qFatal("A task did not finish in time"); });
        guard.start(limit);
        loop.exec();
    }
    if (error)
        std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}

} // namespace Support

// The same wait under the name the platform tests use.
template<typename T>
T waitForTask(QCoro::Task<T> task)
{
    return Support::wait(std::move(task));
}
