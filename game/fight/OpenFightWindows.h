// The fight windows: the challenge prompt and the round's action bar, over the fight host given
// (null: they answer nothing and list nothing).
#pragma once

#include "foundation/core/WindowTypes.h"
#include "game/kit/GameShell.h"

class FightHost;
struct PetInfo;

// A new challenge prompt for the challenger, shown and brought to the front.
void OpenPkRequestWindow(FightHost* fights, const PetInfo& challenger, HWND parent);
// A new action bar for the round, shown and brought to the front.
void OpenPkBarWindow(GameShell& shell, FightHost* fights, HWND parent);
