// How often a benchmark program measures: its full count, or its smoke count when FELBIX_BENCH_SMOKE
// is set (scripts/bench --smoke, which checks that every program still runs its whole way and
// prints its figure lines; the values of such a run mean nothing).
#pragma once

#include <cstdlib>
#include <cstring>

inline bool BenchSmoke()
{
    const char* v = std::getenv("FELBIX_BENCH_SMOKE");
    return v != nullptr && *v != '\0' && std::strcmp(v, "0") != 0;
}

inline int BenchRounds(int full, int smoke = 1)
{
    return BenchSmoke() ? smoke : full;
}
