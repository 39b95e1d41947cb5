// Cold start of Balimor: from starting the process to the first frame of the login screen on the
// display. Runs the real program (BALIMOR_REPORT_FIRST_FRAME makes it print "first-frame" once that
// frame is swapped, then quit) with throw-away preferences. Run it under a virtual display:
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bench/bench_cold_start
// Without a display it falls back to the offscreen platform and says so.

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

void coldStartToLoginFrame(benchmark::State &state)
{
    QTemporaryDir scratch;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("BALIMOR_REPORT_FIRST_FRAME"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), scratch.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), scratch.filePath(QStringLiteral("cache")));
    if (!env.contains(QStringLiteral("DISPLAY")) && !env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        QElapsedTimer clock;
        clock.start();
        process.start(QStringLiteral(BALIMOR_APP_PATH), {});
        bool seen = false;
        while (!seen && process.waitForReadyRead(30000)) {
            while (process.canReadLine()) {
                if (process.readLine().trimmed() == "first-frame") {
                    seen = true;
                    break;
                }
            }
        }
        const double seconds = clock.nsecsElapsed() / 1e9;
        if (!seen) {
            state.SkipWithError("the program showed no first frame");
            process.kill();
            process.waitForFinished();
            break;
        }
        state.SetIterationTime(seconds);
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished();
        }
    }
}

} // namespace

BENCHMARK(coldStartToLoginFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        std::fputs("no display: measuring on the offscreen platform; run under xvfb-run for a real one\n",
                   stderr);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
