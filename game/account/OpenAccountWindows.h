// Opens the account windows the protocol commands name: "CHtmlGetPasswd" (password recovery),
// "CHtmlRegAccount" (registration) and "CHtmlDetail" (the profile form). The game windows' face
// calls it first from OpenWindow; it answers false for any other class.
#pragma once

#include <windows.h>

class GameShell;

// True when the class is one of the account windows (made or not: a failure is logged).
bool OpenAccountWindow(GameShell& shell, const char* windowClass, HWND parent, int show);
