// Opens the new-pet windows the protocol commands name: "CHtmlRegPet" (the species window) and
// "CHtmlRetPet2" (the colour window), and the colour window in change-colour mode. The game
// windows' face calls it from OpenWindow; it answers false for any other class.
#pragma once

#include <windows.h>

class GameShell;
struct GameHosts;

// True when the class is one of the new-pet windows (made or not: a failure is logged).
bool OpenPetWindow(GameShell& shell, const GameHosts& hosts, const char* windowClass, HWND parent, int show);
// The colour window for the selected pet ("chgcolor").
void OpenChangeColorWindow(GameShell& shell, const GameHosts& hosts, HWND parent);
