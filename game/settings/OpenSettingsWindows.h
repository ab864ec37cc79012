// The settings window, kept for the whole run.
#pragma once

#include "foundation/core/WindowTypes.h"
#include "game/kit/GameShell.h"

// The settings window made anew under the parent, not shown; null when it could not be made.
HWND OpenSettingsWindow(GameShell& shell, HWND parent);
// The kept window goes, with its window; the next opening makes it anew.
void EndSettingsWindow();
