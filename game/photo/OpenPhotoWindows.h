// The photo window, kept for the whole run, in the mode of the command that opens it.
#pragma once

#include "foundation/core/WindowTypes.h"
#include "game/kit/GameShell.h"

class CHtmlShot;
struct GameHosts;

// The photo window made anew under the parent in that mode ("shot", "shotani2" …), not shown;
// null when it could not be made. The first call makes the window's object over the photo host, the
// package source and the paper dolls' source of the hosts (null: none), which lists the backgrounds
// the own pet owns then.
HWND OpenPhotoWindow(GameShell& shell, const GameHosts& hosts, const char* mode, HWND parent);
// The kept object; null before the first photo command.
CHtmlShot* KeptPhotoWindow();
// Destroys the kept object and its window: the next photo command makes a new one.
void ForgetPhotoWindow();
