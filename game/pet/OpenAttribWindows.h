// Opens the pet information window for the game windows' face (CreatePetInfoWindow).
#pragma once

#include <windows.h>

class GameShell;
class PaperDollHost;
class PetInfoHost;

// The window of the user's pet under the parent, not shown; null (with a log line) when it could
// not be made.
HWND OpenPetInfoWindow(GameShell& shell, PetInfoHost* tables, PaperDollHost* dolls, HWND parent, int userId);
