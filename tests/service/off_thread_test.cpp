// Work handed to a worker: its result, its failure and the thread it runs on.

#include "core/failures.h"
#include "outcome.h"
#include "service/off_thread.h"
#include "test_registry.h"

#include <QTest>
#include <QThread>

#include <atomic>
#include <vector>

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

    // Work split in parts: every part runs once, also from a worker of the pool itself (which a scan of
    // a long list is), and a part's failure comes back only after every part ran.
    void everyPartRunsOnce_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("failing"); // the part that throws, -1 for none
        QTest::newRow("none") << 0 << -1;
        QTest::newRow("one") << 1 << -1;
        QTest::newRow("many") << 5000 << -1;
        QTest::newRow("many, one fails") << 5000 << 1234;
    }
    void everyPartRunsOnce()
    {
        QFETCH(int, count);
        QFETCH(int, failing);
        const auto run = [count, failing] {
            std::vector<std::atomic<int>> runs(std::size_t(std::max(count, 1)));
            QString failure;
            try {
                inParts(count, [&](qsizetype i) {
                    runs[std::size_t(i)].fetch_add(1);
                    if (i == failing)
                        throw FormatFailure(QStringLiteral("part"));
                });
            } catch (const FormatFailure &) {
                failure = QStringLiteral("failed");
            }
            int once = 0;
            for (int i = 0; i < count; ++i)
                once += runs[std::size_t(i)].load() == 1 ? 1 : 0;
            return std::pair {once, failure};
        };
        const auto expected = std::pair {count, failing >= 0 ? QStringLiteral("failed") : QString()};
        QCOMPARE(run(), expected);
        const auto fromWorker = Support::wait(
            [&]() -> QCoro::Task<std::pair<int, QString>> { co_return co_await offThread(run); }());
        QCOMPARE(fromWorker, expected);
    }
};

BALIMOR_TEST_CLASS(OffThreadTest)
#include "off_thread_test.moc"
