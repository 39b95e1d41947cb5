#pragma once

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// Runs work on Qt's global thread pool and resumes the awaiting coroutine on its own thread with the
// result. What work throws is thrown again in the awaiting coroutine, with its own type and message. work
// must not touch objects that live on another thread: it takes its inputs by value and hands back a
// finished result, which the caller gives to its objects.
//
// The caller does not wait for an older worker to be cancelled: a result that is no longer wanted (a newer
// load started, the screen closed) arrives and is dropped by the caller's own check.
template<typename Work> QCoro::Task<std::invoke_result_t<Work &>> offThread(Work work)
{
    using Result = std::invoke_result_t<Work &>;
    static_assert(!std::is_void_v<Result>, "work hands back a result");
    struct Outcome
    {
        std::optional<Result> value;
        std::exception_ptr failure;
    };
    // The promise is shared so that the pool's job stays copyable.
    auto promise = std::make_shared<QPromise<std::shared_ptr<Outcome>>>();
    QFuture<std::shared_ptr<Outcome>> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, work = std::make_shared<Work>(std::move(work))] {
        auto outcome = std::make_shared<Outcome>();
        try {
            outcome->value.emplace((*work)());
        } catch (...) {
            outcome->failure = std::current_exception();
        }
        promise->addResult(std::move(outcome));
        promise->finish();
    });
    co_await future;
    const std::shared_ptr<Outcome> outcome = future.result();
    if (outcome->failure)
        std::rethrow_exception(outcome->failure);
    co_return std::move(*outcome->value);
}
