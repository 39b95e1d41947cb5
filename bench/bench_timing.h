#pragma once

// Timing helpers of the benchmarks that print a ratio of their own: CPU time of the calling thread, the
// monotonic clock, and the median of a run's figures.

#include <algorithm>
#include <ctime>
#include <vector>

namespace BenchTiming {

inline double threadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

inline double wallSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace BenchTiming
