// Cold start of Balimor against a floor: from starting the process to the first frame of the login screen
// on the display, side by side with bench_start_floor, a bare Qt Quick Controls window of the same size
// showing a similar form. The two run in alternation (Balimor first in one pair, the floor first in the
// next) under the same virtual display, with the same throw-away preferences and caches, so that both see
// the machine in the same state (--pairs=N, default 15). Each child prints "first-frame" once that frame is
// swapped (Balimor with BALIMOR_REPORT_FIRST_FRAME=1); it is stopped there and then, and its own accounting
// is read:
//   - wall: from starting it to that line;
//   - CPU: its user and system time (all its threads) up to that line;
//   - memory: its peak resident size (getrusage's ru_maxrss of the child).
// The figures printed at the end are the medians over the pairs and the median of the pairs' ratios of
// Balimor to the floor (targets: at most 1.2 each). Without a DISPLAY the benchmark starts an Xvfb of its own
// at 1280x800; without Xvfb it falls back to the offscreen platform and says so. Likewise without a session
// bus it starts one.
//
// Both draw with Qt Quick's software renderer unless --gl is given (or QT_QUICK_BACKEND is set): a virtual
// display has no graphics card, and Mesa's emulated one (llvmpipe) spends about 0.8 s of CPU and 90 MiB in
// either program compiling shaders and starting a thread per core, costs a desktop with a graphics card does
// not have, which would bury what the programs themselves do. With --gl the same run is made on OpenGL.

#include <QByteArray>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

int pairs = 15;
constexpr int frameTimeoutMs = 60000;

struct Sample
{
    double wallMs = 0;
    double cpuMs = 0;
    double peakMiB = 0;
};

struct Program
{
    const char *name;
    const char *path;
    std::vector<Sample> samples;
};

double nowMs()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The environment the children get: this one's, with the given variables set (and replaced).
class Environment
{
public:
    Environment()
    {
        for (char **e = environ; *e; ++e)
            m_entries.emplace_back(*e);
    }
    void set(const std::string &name, const std::string &value)
    {
        const std::string prefix = name + '=';
        std::erase_if(m_entries, [&](const std::string &e) { return e.starts_with(prefix); });
        m_entries.push_back(prefix + value);
    }
    bool has(const std::string &name) const
    {
        const std::string prefix = name + '=';
        return std::any_of(m_entries.begin(), m_entries.end(), [&](const std::string &e) {
            return e.starts_with(prefix) && e.size() > prefix.size();
        });
    }
    std::vector<char *> pointers()
    {
        std::vector<char *> out;
        for (std::string &e : m_entries)
            out.push_back(e.data());
        out.push_back(nullptr);
        return out;
    }

private:
    std::vector<std::string> m_entries;
};

// Starts path with the environment, its standard output into a pipe whose reading end is returned in
// readEnd, its standard error into errorPath (the toolkit's notes would otherwise mix with the figures).
pid_t spawn(const char *path, std::vector<char *> argv, std::vector<char *> envp, int &readEnd,
            int extraFd = -1, const char *errorPath = "/dev/null")
{
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorPath, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (extraFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, out[1], extraFd);
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, path, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (failed) {
        close(out[0]);
        return -1;
    }
    readEnd = out[0];
    return pid;
}

// Reads from fd until a line equal to `line` arrives; false on the end of the stream or after timeoutMs.
bool awaitLine(int fd, const std::string &line, int timeoutMs, std::string *firstLine = nullptr)
{
    std::string buffer;
    const double deadline = nowMs() + timeoutMs;
    for (;;) {
        std::size_t end;
        while ((end = buffer.find('\n')) != std::string::npos) {
            const std::string got = buffer.substr(0, end);
            buffer.erase(0, end + 1);
            if (firstLine) {
                *firstLine = got;
                return true;
            }
            if (got == line)
                return true;
        }
        const int left = int(deadline - nowMs());
        if (left <= 0)
            return false;
        pollfd p {fd, POLLIN, 0};
        const int ready = poll(&p, 1, left);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        char chunk[256];
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n <= 0)
            return false;
        buffer.append(chunk, std::size_t(n));
    }
}

// One start of a program to its first frame; nothing when it showed none, and then why in `why`.
std::optional<Sample> startOnce(const char *path, Environment &env, const std::string &errorPath,
                                std::string &why)
{
    int fd = -1;
    const double start = nowMs();
    const pid_t pid = spawn(path, {const_cast<char *>(path)}, env.pointers(), fd, -1, errorPath.c_str());
    if (pid < 0) {
        why = std::string("could not start ") + path;
        return std::nullopt;
    }
    const bool seen = awaitLine(fd, "first-frame", frameTimeoutMs);
    const double wall = nowMs() - start;
    // Stopped at once: what it would spend on quitting is no part of its start.
    kill(pid, SIGKILL);
    close(fd);
    int status = 0;
    rusage usage {};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) { }
    if (!seen) {
        char text[160];
        if (WIFSIGNALED(status) && WTERMSIG(status) != SIGKILL)
            std::snprintf(text, sizeof text, "showed no first frame: stopped by signal %d after %.0f ms",
                          WTERMSIG(status), wall);
        else if (WIFEXITED(status))
            std::snprintf(text, sizeof text, "showed no first frame: exited with %d after %.0f ms",
                          WEXITSTATUS(status), wall);
        else
            std::snprintf(text, sizeof text, "showed no first frame in %.0f ms", wall);
        why = text;
        // The program's last words.
        if (FILE *log = std::fopen(errorPath.c_str(), "r")) {
            char line[512];
            std::string last;
            while (std::fgets(line, sizeof line, log))
                last = line;
            std::fclose(log);
            if (!last.empty())
                why += " (" + last.substr(0, last.find('\n')) + ")";
        }
        return std::nullopt;
    }
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) * 1e-3; };
    return Sample {wall, ms(usage.ru_utime) + ms(usage.ru_stime), double(usage.ru_maxrss) / 1024.0};
}

// An Xvfb of the benchmark's own, at the window's size; stopped when this goes.
// A helper process of the benchmark's own, ended (and waited for) when it goes.
class Helper
{
public:
    ~Helper() { stop(); }

protected:
    void stop()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }
    pid_t m_pid = -1;
};

class VirtualDisplay : public Helper
{
public:
    bool start()
    {
        const char *xvfb = "/usr/bin/Xvfb";
        if (access(xvfb, X_OK) != 0)
            return false;
        int fd = -1;
        // -displayfd: the server picks a free display number and writes it to the descriptor.
        m_pid = spawn(xvfb,
                      {const_cast<char *>("Xvfb"), const_cast<char *>("-displayfd"), const_cast<char *>("3"),
                       const_cast<char *>("-screen"), const_cast<char *>("0"),
                       const_cast<char *>("1280x800x24"), const_cast<char *>("-nolisten"),
                       const_cast<char *>("tcp")},
                      Environment().pointers(), fd, 3);
        if (m_pid < 0)
            return false;
        std::string number;
        const bool read = awaitLine(fd, {}, 10000, &number);
        close(fd);
        if (!read || number.empty()) {
            stop();
            return false;
        }
        m_display = ':' + number;
        return true;
    }
    const std::string &display() const { return m_display; }

private:
    std::string m_display;
};

// A D-Bus session bus of the benchmark's own, as a desktop session has: without one the toolkit starts one
// through dbus-launch in every child, a cost of the machine rather than of the program.
class SessionBus : public Helper
{
public:
    bool start()
    {
        const char *daemon = "/usr/bin/dbus-daemon";
        if (access(daemon, X_OK) != 0)
            return false;
        int fd = -1;
        m_pid = spawn(daemon,
                      {const_cast<char *>("dbus-daemon"), const_cast<char *>("--session"),
                       const_cast<char *>("--nofork"), const_cast<char *>("--print-address=1")},
                      Environment().pointers(), fd);
        if (m_pid < 0)
            return false;
        const bool read = awaitLine(fd, {}, 10000, &m_address);
        close(fd);
        if (!read || m_address.empty()) {
            stop();
            return false;
        }
        return true;
    }
    const std::string &address() const { return m_address; }

private:
    std::string m_address;
};

Program balimor {"balimor", BALIMOR_APP_PATH, {}};
Program floorProgram {"floor", BALIMOR_FLOOR_PATH, {}};
VirtualDisplay virtualDisplay;
SessionBus sessionBus;
bool failed = false;
bool openGl = false;

// The median of the pairs' ratios: the two starts of a pair run one after the other and see the machine
// alike, while a shared machine's speed drifts from one pair to the next.
double pairRatio(double Sample::*field)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < balimor.samples.size() && i < floorProgram.samples.size(); ++i)
        ratios.push_back(balimor.samples[i].*field / (floorProgram.samples[i].*field));
    return median(ratios);
}

void coldStartAgainstFloor(benchmark::State &state)
{
    QTemporaryDir scratch;
    Environment env;
    env.set("BALIMOR_REPORT_FIRST_FRAME", "1");
    env.set("XDG_CONFIG_HOME", scratch.filePath(QStringLiteral("config")).toStdString());
    env.set("XDG_CACHE_HOME", scratch.filePath(QStringLiteral("cache")).toStdString());
    if (!sessionBus.address().empty())
        env.set("DBUS_SESSION_BUS_ADDRESS", sessionBus.address());
    if (!openGl && !env.has("QT_QUICK_BACKEND"))
        env.set("QT_QUICK_BACKEND", "software");
    if (!virtualDisplay.display().empty())
        env.set("DISPLAY", virtualDisplay.display());
    else if (!env.has("DISPLAY") && !env.has("QT_QPA_PLATFORM"))
        env.set("QT_QPA_PLATFORM", "offscreen");

    // One start of each first, not counted: the files both read come into the page cache.
    std::string why;
    const std::string errorPath = scratch.filePath(QStringLiteral("stderr.txt")).toStdString();
    for (Program *p : {&balimor, &floorProgram}) {
        if (!startOnce(p->path, env, errorPath, why)) {
            state.SkipWithError((std::string(p->name) + ": " + why).c_str());
            failed = true;
            return;
        }
    }
    int pair = 0;
    for (auto _ : state) {
        Program *first = pair % 2 ? &floorProgram : &balimor;
        Program *second = first == &balimor ? &floorProgram : &balimor;
        double balimorWall = 0;
        for (Program *p : {first, second}) {
            const auto sample = startOnce(p->path, env, errorPath, why);
            if (!sample) {
                state.SkipWithError((std::string(p->name) + ": " + why).c_str());
                failed = true;
                return;
            }
            p->samples.push_back(*sample);
            if (p == &balimor)
                balimorWall = sample->wallMs;
        }
        state.SetIterationTime(balimorWall / 1e3);
        ++pair;
    }
    const auto figure = [](const Program &p, double Sample::*field) {
        std::vector<double> values;
        for (const Sample &s : p.samples)
            values.push_back(s.*field);
        return median(values);
    };
    for (auto [name, field] : {std::pair {"wall", &Sample::wallMs}, std::pair {"cpu", &Sample::cpuMs},
                               std::pair {"peak_mib", &Sample::peakMiB}}) {
        const double b = figure(balimor, field);
        const double f = figure(floorProgram, field);
        state.counters[std::string("balimor_") + name] = b;
        state.counters[std::string("floor_") + name] = f;
        state.counters[std::string(name) + "_ratio"] = pairRatio(field);
    }
}

void printSummary()
{
    if (balimor.samples.empty() || floorProgram.samples.empty())
        return;
    const auto column = [](const Program &p, double Sample::*field) {
        std::vector<double> values;
        for (const Sample &s : p.samples)
            values.push_back(s.*field);
        return values;
    };
    std::printf("\nCold start to the first frame (%s), medians of %zu alternating pairs (the ratio is the "
                "median of the pairs' ratios):\n",
                openGl ? "OpenGL" : "software renderer", balimor.samples.size());
    std::printf("  %-22s %10s %10s %8s %8s\n", "", "Balimor", "floor", "ratio", "target");
    bool met = true;
    for (auto [label, field] :
         {std::pair {"wall time (ms)", &Sample::wallMs}, std::pair {"CPU time (ms)", &Sample::cpuMs},
          std::pair {"peak memory (MiB)", &Sample::peakMiB}}) {
        const auto b = column(balimor, field);
        const auto f = column(floorProgram, field);
        const double ratio = pairRatio(field);
        met = met && ratio <= 1.2;
        std::printf("  %-22s %10.1f %10.1f %8.2f %8s  (Balimor %.1f-%.1f, floor %.1f-%.1f)\n", label,
                    median(b), median(f), ratio, "1.20", *std::min_element(b.begin(), b.end()),
                    *std::max_element(b.begin(), b.end()), *std::min_element(f.begin(), f.end()),
                    *std::max_element(f.begin(), f.end()));
    }
    std::printf("  %s\n", met ? "every ratio within its target" : "a ratio is past its target");
}

} // namespace

int main(int argc, char **argv)
{
    // --gl, --pairs=N, --app=PATH and --floor=PATH (another build of either, to set two builds side by
    // side) are this program's own; the rest is Google Benchmark's.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gl") == 0)
            openGl = true;
        else if (std::strncmp(argv[i], "--pairs=", 8) == 0 && std::atoi(argv[i] + 8) > 0)
            pairs = std::atoi(argv[i] + 8);
        else if (std::strncmp(argv[i], "--app=", 6) == 0)
            balimor.path = argv[i] + 6;
        else if (std::strncmp(argv[i], "--floor=", 8) == 0)
            floorProgram.path = argv[i] + 8;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    benchmark::RegisterBenchmark("coldStartAgainstFloor", coldStartAgainstFloor)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(pairs);
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        if (!virtualDisplay.start())
            std::fputs("no display and no Xvfb: measuring on the offscreen platform\n", stderr);
    }
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") && !sessionBus.start())
        std::fputs("no session bus and no dbus-daemon: each program starts one of its own\n", stderr);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    return failed ? 1 : 0;
}
