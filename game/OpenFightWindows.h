// The fight windows: the challenge prompt and the round's action bar.
#pragma once

#include "foundation/core/WindowTypes.h"
#include "game/GameShell.h"

struct PetInfo;

// A new challenge prompt for the challenger, shown and brought to the front.
void OpenPkRequestWindow(GameShell& shell, const PetInfo& challenger, HWND parent);
// A new action bar for the round, shown and brought to the front.
void OpenPkBarWindow(GameShell& shell, HWND parent);
