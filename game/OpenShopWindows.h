// The shop window and the quick purchase panel as the program opens them: one object of each,
// kept while the shell lives, their windows made on demand with the main window as owner.
#pragma once

#include "foundation/core/WindowTypes.h"
#include "game/GameShell.h"

// The shop of a pet-centre word ("grocery", "pkshop", "toggery", "vipshop", "blackmarket",
// "hospital"): its window shown with that shop's goods. False for any other word.
bool OpenShopPage(GameShell& shell, const char* word);
// The shop window goes with the pet centre.
void CloseShopPage(GameShell& shell);
// The quick purchase panel's window (hidden; an open one is returned as it is); null when it could
// not be made.
HWND OpenLitePanel(GameShell& shell, int shopType, int itemType, HWND owner);
