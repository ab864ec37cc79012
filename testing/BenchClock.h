// The clocks and the median the benchmark programs measure with (native and Winelib alike).
#pragma once

#include <time.h>

#include <algorithm>
#include <vector>

// Wall-clock time in milliseconds, from an arbitrary start.
inline double BenchWallMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// CPU time of the calling thread (user and kernel) in milliseconds.
inline double BenchThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// The middle value (the mean of the two middle ones for an even count); 0 for none.
inline double BenchMedian(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
