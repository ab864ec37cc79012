// The player search window, kept for the whole run.
#pragma once

#include "foundation/core/WindowTypes.h"
#include "game/kit/GameShell.h"

// The search window made anew under the parent, not shown; null when it could not be made.
HWND OpenSearchWindow(GameShell& shell, HWND parent);
// The kept window goes, with its window; the next opening makes it anew.
void EndSearchWindow();
