// The mini-game list on "game.htm": one row per game of "game.txt" with its name, intro, cost and
// the pet's requirements. A click on a game's row checks the pet and opens the game window
// (CHtmlGameWin) through the IM hub; the list closes itself then. It receives the game activity's
// replies (kind 2): the start reply tells the running game window whether the game started, the
// end reply shows what the pet gained. The object is kept: its window may be made again.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "game/activity/GameInfo.h"
#include "game/kit/CpetCenterSubWnd.h"
#include "game/kit/GameShell.h"
#include "net/ProtocolDispatcher.h"
#include "ui/CWinHtmlT.h"
#include "ui/PageElementNotify.h"
#include "ui/WindowClassTable.h"

class ActivityHost;
class CHtmlGameWin;
class IMMsg;

class CHtmlGame : public CWinHtmlT<CHtmlGame>, public CpetCenterSubWnd, public ProtocolDispatcher::ProtocolHandle {
public:
    using Base = CWinHtmlT<CHtmlGame>;
    // The activity kind of a mini-game.
    static constexpr int kActivityKind = 2;
    // The keys of the message that opens a game window.
    enum OpenKey : int { kKeyGameId = 32, kKeyName = 33, kKeyMovie = 34, kKeyPage = 35, kKeyList = 36 };

    // The gains of a game's end are shown through the activity host given (null: the board's
    // "actresult" only).
    CHtmlGame(GameShell& shell, ActivityHost* activities);
    ~CHtmlGame() override;

    // Makes the window (owned by the parent) and shows it; the existing one when it is up.
    HWND Open(HWND parent);
    // The pet centre's way: the window made under the parent, not shown; opening a game closes
    // that parent too.
    HWND CreateAsChild(HWND parent) override;

    BEGIN_MSG_MAP(CHtmlGame)
        MESSAGE_HANDLER(kPageElementMessage, OnHtmlCommand)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    bool OnProtocol(int replyId, int result) override;
    // Kept: the object outlives its window.
    void OnFinalMessage(HWND window) override { Base::OnFinalMessage(window); }

    // A click on the page element with that id: the game of the row whose index the id reads as
    // (the first for an id that is no number) starts, when the pet may play.
    void OnGameClick(const std::string& elementId);

    // The list that opened a game window, by the number the opening message carries; null when
    // that list is gone.
    static CHtmlGame* FromNumber(int number);
    int Number() const { return number_; }
    // The game window records itself while it runs, and clears itself when it goes.
    void SetRunningGame(CHtmlGameWin* window) { running_ = window; }
    CHtmlGameWin* RunningGame() const { return running_; }
    const std::vector<GameInfo>& Games() const { return games_; }
    // The opening message of the game at that index of the list (filled, not yet handed over).
    void FillOpenMessage(size_t index, IMMsg& message) const;

private:
    void EditPage(std::string& text) override;
    void OnPageMade() override;
    LRESULT OnHtmlCommand(UINT, WPARAM, LPARAM, BOOL&);

    GameShell& shell_;
    ActivityHost* activities_;
    int number_;
    std::vector<GameInfo> games_;
    bool tableRead_ = false;
    std::string rowTemplate_;
    CHtmlGameWin* running_ = nullptr;
    HWND hub_ = nullptr;  // the pet centre's window the list was made under
};
