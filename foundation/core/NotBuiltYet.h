// Parts of the program that a later change builds announce themselves on the log when something
// asks them for work, so a failure never looks like success.
#pragma once

#include "foundation/core/Log.h"

inline void LogNotBuiltYet(const char* what)
{
    Log(LogLevel::kInfo, LogTag::kCpp, ConsoleColor::kDefault, "%s: not built yet\n", what);
}
