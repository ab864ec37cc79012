// The clock of the game windows' benchmarks: the performance counter in milliseconds.
#pragma once

#include <windows.h>

inline double BenchNowMs()
{
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}
