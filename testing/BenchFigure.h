// One line per figure of a benchmark, in the form scripts/bench collects into its summary:
//   figure: <what> = <value> <unit>; anchor: <anchor> = <value> <unit>; ratio <value/anchor>
// The anchor is measured in the same run (a floor such as a bare window, or a peer program doing
// the same work), so the ratio stays meaningful on a loaded or slower machine.
#pragma once

#include <cstdio>

inline void PrintFigure(const char* what, double value, const char* unit, const char* anchor, double anchorValue,
                        const char* anchorUnit = nullptr)
{
    const char* au = anchorUnit != nullptr ? anchorUnit : unit;
    if (anchorValue > 0) {
        std::printf("figure: %s = %.3f %s; anchor: %s = %.3f %s; ratio %.2f\n", what, value, unit, anchor, anchorValue,
                    au, value / anchorValue);
    } else {
        std::printf("figure: %s = %.3f %s; anchor: %s = %.3f %s; ratio -\n", what, value, unit, anchor, anchorValue,
                    au);
    }
    std::fflush(stdout);
}
