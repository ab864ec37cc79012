// The game window the IM hub asks the game windows for, for a message of the game-window kind (the
// mini-game list that starts the games belongs to the pet centre).
#pragma once

#include <windows.h>

class GameShell;
class IMDialog;
class IMMsg;

class OpenGameWindows {
public:
    explicit OpenGameWindows(GameShell& shell) : shell_(shell) {}

    // A new game window for the hub (the hub owns it); null for another kind of message.
    IMDialog* CreateGameWindow(IMMsg* message);

private:
    GameShell& shell_;
};
