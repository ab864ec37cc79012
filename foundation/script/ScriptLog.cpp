#include "foundation/script/ScriptLog.h"

#include "foundation/core/ConsoleColor.h"

#include <cstdio>

void ScriptLogError(const std::string& text)
{
    ConsoleColor color(ConsoleColor::kBrightRed);
    std::printf("[SCRIPT] %s\n", text.c_str());
    std::fflush(stdout);
}
