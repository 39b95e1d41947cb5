#pragma once

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QFuture>
#include <QPromise>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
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
namespace OffThreadDetail {

// Every hand-over between the window's thread and a worker passes through this counter: the hand that gives
// adds to it after writing (release), the hand that takes reads it before reading (acquire). Qt's pool and
// futures already order the two under their own locks; the counter states that order once more in the
// language's own terms, so that a thread checker sees it too when Qt itself was not built for one (the
// ThreadSanitizer build). It costs an atomic operation or two per call.
inline std::atomic<unsigned> handovers {0};

inline void give()
{
    handovers.fetch_add(1, std::memory_order_acq_rel);
}

inline void take()
{
    handovers.load(std::memory_order_acquire);
}

} // namespace OffThreadDetail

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
    std::function<void()> job = [promise, work = std::make_shared<Work>(std::move(work))]() mutable {
        OffThreadDetail::take();
        auto outcome = std::make_shared<Outcome>();
        try {
            outcome->value.emplace((*work)());
        } catch (...) {
            outcome->failure = std::current_exception();
        }
        work.reset(); // what it holds (a reply's body) goes here, on the worker
        promise->addResult(std::move(outcome));
        OffThreadDetail::give();
        promise->finish();
    };
    OffThreadDetail::give();
    QThreadPool::globalInstance()->start(std::move(job));
    co_await future;
    OffThreadDetail::take();
    const std::shared_ptr<Outcome> outcome = future.result();
    if (outcome->failure)
        std::rethrow_exception(outcome->failure);
    co_return std::move(*outcome->value);
}

// Frees what it is given on Qt's global thread pool, without waiting: a hundred thousand rows take longer
// than a frame to free. held must no longer be shared with the caller's objects.
template<typename Held> void releaseOffThread(Held held)
{
    std::function<void()> job = [box = std::make_shared<Held>(std::move(held))]() mutable {
        OffThreadDetail::take();
        box.reset();
    };
    OffThreadDetail::give();
    QThreadPool::globalInstance()->start(std::move(job));
}

// Runs part(0) ... part(count - 1) on the calling thread and on whichever threads of Qt's global pool are
// idle (all but two processors' worth), and returns once every part has run: a long scan done by a worker
// takes a fraction of its time. Each part is claimed by one thread; a pool thread that starts after all were
// claimed does nothing, and none is queued behind other work, so the calling thread may itself be a pool
// thread. What a part throws is thrown here once every part has run.
template<typename Part> void inParts(qsizetype count, const Part &part)
{
    if (count <= 0)
        return;
    struct Shared
    {
        const Part *part = nullptr;
        qsizetype count = 0;
        std::atomic<qsizetype> next {0};
        std::atomic<qsizetype> done {0};
        std::mutex lock;
        std::condition_variable finished;
        std::exception_ptr failure;
    };
    auto shared = std::make_shared<Shared>();
    shared->part = &part;
    shared->count = count;
    const auto run = [](Shared &s) {
        for (qsizetype i; (i = s.next.fetch_add(1, std::memory_order_relaxed)) < s.count;) {
            try {
                (*s.part)(i);
            } catch (...) {
                const std::lock_guard hold(s.lock);
                if (!s.failure)
                    s.failure = std::current_exception();
            }
            if (s.done.fetch_add(1, std::memory_order_acq_rel) + 1 == s.count) {
                const std::lock_guard hold(s.lock);
                s.finished.notify_all();
            }
        }
    };
    // One processor is left to the window's thread, which draws meanwhile.
    QThreadPool *const pool = QThreadPool::globalInstance();
    const qsizetype helpers = std::min<qsizetype>(
        count - 1, std::max(0, std::min(pool->maxThreadCount(), QThread::idealThreadCount()) - 2));
    for (qsizetype i = 0; i < helpers; ++i) {
        // Made before the hand-over is stated: what the job holds is written here.
        std::function<void()> job = [shared, run] {
            OffThreadDetail::take();
            run(*shared);
        };
        OffThreadDetail::give();
        if (!pool->tryStart(std::move(job)))
            break;
    }
    run(*shared);
    std::unique_lock hold(shared->lock);
    shared->finished.wait(hold, [&] { return shared->done.load(std::memory_order_acquire) == count; });
    if (shared->failure)
        std::rethrow_exception(shared->failure);
}
