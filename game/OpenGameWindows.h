// The mini-game windows as the game windows' face opens them: the game list for the pet-centre
// page "game" (kept for the program's run, made on first use) and the game window the IM hub asks
// for a message of the game-window kind.
#pragma once

#include <windows.h>

#include <memory>

class CHtmlGame;
class GameShell;
class IMDialog;
class IMMsg;

class OpenGameWindows {
public:
    explicit OpenGameWindows(GameShell& shell);
    ~OpenGameWindows();

    // True when the word is the game list's ("game"), which is then open.
    bool OpenPage(const char* word);
    // A new game window for the hub (the hub owns it); null for another kind of message.
    IMDialog* CreateGameWindow(IMMsg* message);
    CHtmlGame* List() const { return list_.get(); }

private:
    GameShell& shell_;
    std::unique_ptr<CHtmlGame> list_;
};
