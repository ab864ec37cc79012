/*
 * Logs one error line; the text is an argument, so percent signs in it are harmless.
 */
#include "foundation/script/ScriptLog.h"

#include "foundation/core/ConsoleColor.h"
#include "foundation/core/Log.h"

#include <cstdio>

void ScriptLogError(const std::string& text)
{
    Log(LogLevel::kError, LogTag::kScript, ConsoleColor::kBrightRed, "%s\n", text.c_str());
}
