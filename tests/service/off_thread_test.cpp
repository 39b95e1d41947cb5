// Work handed to a worker: its result, its failure and the thread it runs on.

#include "core/failures.h"
#include "outcome.h"
#include "service/off_thread.h"
#include "test_registry.h"

#include <QTest>
#include <QThread>

#include <atomic>

namespace {

QCoro::Task<QString> failing()
{
    co_return co_await offThread([]() -> QString { throw FormatFailure(QStringLiteral("not a reply")); });
}

} // namespace

class OffThreadTest : public QObject
{
    Q_OBJECT

private slots:
    // The work runs on another thread; its result, moved out, reaches the caller on the caller's thread.
    void resultComesBackToTheCaller()
    {
        QThread *const caller = QThread::currentThread();
        std::atomic<QThread *> ranOn {nullptr};
        const auto work = [&ranOn] {
            ranOn = QThread::currentThread();
            return std::make_unique<int>(42);
        };
        const std::unique_ptr<int> result = Support::wait([&]() -> QCoro::Task<std::unique_ptr<int>> {
            auto value = co_await offThread(work);
            if (QThread::currentThread() != caller)
                throw GeneralFailure(QStringLiteral("resumed on the worker"));
            co_return value;
        }());
        QVERIFY(result);
        QCOMPARE(*result, 42);
        QVERIFY(ranOn.load() != nullptr);
        QVERIFY(ranOn.load() != caller);
    }

    // A failure keeps its kind and its message.
    void failureKeepsItsKind()
    {
        QCOMPARE(Support::outcome(failing()), QStringLiteral("format: not a reply"));
    }
};

BALIMOR_TEST_CLASS(OffThreadTest)
#include "off_thread_test.moc"
