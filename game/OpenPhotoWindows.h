// The photo window, kept for the whole run, in the mode of the command that opens it.
#pragma once

#include "foundation/core/WindowTypes.h"
#include "game/GameShell.h"

// The photo window made anew under the parent in that mode ("shot", "shotani2" …), not shown;
// null when it could not be made.
HWND OpenPhotoWindow(GameShell& shell, const char* mode, HWND parent);
