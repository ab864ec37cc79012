/*
 * Answers each request with a log line and a null handle.
 */
#include "game/OpenSearchWindows.h"

#include "foundation/core/NotBuiltYet.h"

HWND OpenSearchWindow(GameShell&, HWND)
{
    LogNotBuiltYet("CHtmlSearch (game windows)");
    return nullptr;
}
