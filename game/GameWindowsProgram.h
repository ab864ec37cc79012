// The game windows' face in the program: the windows that exist open here, each over the shell
// links it is given; a window class nobody has built yet still logs "not built yet" through the
// default it extends.
#pragma once

#include "game/GameShell.h"
#include "game/GameWindowsNotBuilt.h"

class GameWindowsProgram : public GameWindowsNotBuilt {
public:
    explicit GameWindowsProgram(GameShell& shell) : shell_(shell) {}

    // "CHtmlLogin" and "CHtmSelectPet" show themselves as they are created; `show` applies to the
    // windows that leave it to their opener.
    void OpenWindow(const char* windowClass, HWND parent, int show) override;

private:
    GameShell& shell_;
};
