// The mini-game window: an IM dialog (kind 2) the hub opens for the game list's message. Its page
// holds the game's movie in the Flash window; the movie drives the game activity with its
// commands ("startgame", "lastscore", "levelup", "quitgame"), and the server knows the game by the
// CRC-32 of the movie file. Only the movie ends a started round on the server ("lastscore", or
// "quitgame" while started); any other close of the window sends no end request. The hub deletes
// the object; when the window is still up then, the window handles its close first, so no message
// reaches a deleted object.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/kit/GameShell.h"
#include "gfx/flash/CFlashWnd.h"
#include "im/IMDialog.h"
#include "outside/flash/FlashControlRegistration.h"
#include "ui/CWinHtmlT.h"
#include "ui/GameLogic.h"
#include "ui/WindowClassTable.h"

class CHtmlGame;

class CHtmlGameWin : public CWinHtmlT<CHtmlGameWin>,
                     public IMDialog,
                     public GameLogic,
                     public FlashCommandHost,
                     public FlashHost {
public:
    using Base = CWinHtmlT<CHtmlGameWin>;

    explicit CHtmlGameWin(GameShell& shell);
    ~CHtmlGameWin() override;

    BEGIN_MSG_MAP(CHtmlGameWin)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    // IMDialog: the message of its kind and peer is taken (and freed), others refused.
    bool TakeMessage(IMMsg* message) override;
    void Activate(IMMsg* message) override;
    void OnClose() override;
    void OnPeerState(int) override {}

    bool OnGameCommand(const std::string& command, const std::vector<std::string>& arguments) override;
    void OnFlashCommand(const std::string& command, const std::vector<std::string>& args) override
    {
        OnGameCommand(command, args);
    }
    bool BehaviorServerRuns() override { return shell_.BehaviorServerRuns(); }

    // The skin's close button only tells the user to leave from inside the game.
    void OnCloseButton() override;
    void OnFinalMessage(HWND window) override;

    // The CRC-32 of the movie file, read anew each time: the game's id on the server.
    uint32_t GameCrc() const;
    bool IsStarted() const { return started != 0; }
    void SetStarted(bool on) { started = on ? 1 : 0; }
    int GameId() const { return gameId_; }
    const std::string& GameName() const { return name_; }
    const std::string& MoviePath() const { return moviePath_; }
    CFlashWnd* Flash() const { return flash_.get(); }
    // The window of the movie that the right button never reaches; null when there is none.
    HWND FlashChild() const { return flashChild_; }

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    // A started game's activity ends on the server (score 0).
    void EndStartedActivity();
    void ReleaseFlash();
    static BOOL CALLBACK FindFirstChild(HWND window, LPARAM found);
    static LRESULT CALLBACK FlashChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    GameShell& shell_;
    std::string name_;
    std::string moviePath_;
    int gameId_ = 0;
    int listNumber_ = 0;
    std::unique_ptr<CFlashWnd> flash_;
    std::unique_ptr<FlashControlRegistration> flashClass_;
    HWND flashChild_ = nullptr;
    WNDPROC flashChildProc_ = nullptr;
    uint8_t started = 0;
    bool hubClosed_ = false;
};
