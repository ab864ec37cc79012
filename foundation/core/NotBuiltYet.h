// Parts of the program that a later change builds announce themselves on the log when something
// asks them for work, so a failure never looks like success.
#pragma once

#include <cstdio>

inline void LogNotBuiltYet(const char* what)
{
    std::printf("[CPP] %s: not built yet\n", what);
    std::fflush(stdout);
}
