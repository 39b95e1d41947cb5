#pragma once

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <atomic>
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
    // What the two threads share: the work going out, the outcome coming back. The pool and the future
    // hand it over under Qt's own locks; `stage` states the same order once more in the language's terms
    // (released by the hand that gives, acquired by the one that takes), so that a thread checker sees it
    // too when Qt itself was not built for one (the ThreadSanitizer build).
    struct Handoff
    {
        explicit Handoff(Work w)
            : work(std::move(w))
        {
        }
        std::optional<Work> work; // what it holds (a reply's body) goes on the worker, once done
        std::optional<Result> value;
        std::exception_ptr failure;
        std::atomic<int> stage {0}; // 1: work given to the pool; 2: outcome given back
    };
    auto handoff = std::make_shared<Handoff>(std::move(work));
    // The promise is shared so that the pool's job stays copyable.
    auto promise = std::make_shared<QPromise<std::shared_ptr<Handoff>>>();
    QFuture<std::shared_ptr<Handoff>> future = promise->future();
    promise->start();
    handoff->stage.store(1, std::memory_order_release);
    QThreadPool::globalInstance()->start([promise, handoff] {
        [[maybe_unused]] const int given = handoff->stage.load(std::memory_order_acquire);
        Q_ASSERT(given == 1);
        try {
            handoff->value.emplace((*handoff->work)());
        } catch (...) {
            handoff->failure = std::current_exception();
        }
        handoff->work.reset();
        handoff->stage.store(2, std::memory_order_release);
        promise->addResult(handoff);
        promise->finish();
    });
    co_await future;
    const std::shared_ptr<Handoff> outcome = future.result();
    [[maybe_unused]] const int back = outcome->stage.load(std::memory_order_acquire);
    Q_ASSERT(back == 2);
    if (outcome->failure)
        std::rethrow_exception(outcome->failure);
    co_return std::move(*outcome->value);
}
