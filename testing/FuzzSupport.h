// What the fuzz targets share: a check that stops the run where an invariant breaks (libFuzzer
// keeps the input), and silencing the program's own log lines, which go to standard output while
// libFuzzer reports on standard error.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace felbix_fuzz {

inline void Check(bool condition)
{
    if (!condition)
        std::abort();
}

inline void QuietStdout()
{
    if (!std::freopen("/dev/null", "w", stdout))
        std::abort();
}

}  // namespace felbix_fuzz
