// The wish pool of the pet centre: shows five of the own pet's attributes over the pool's clip and
// resets all of the pet's attribute points with one request (reply 384) once the user confirms.
// After a reset it plays the second clip and closes itself 150 ms before that clip ends; after a
// refusal it shows the server's reason and the confirm button works again. The object lives as
// long as the pet centre; each window shows the attributes of its moment.
#pragma once

#include <windows.h>

#include <cstdint>

#include "game/kit/CWinFlash.h"
#include "game/kit/CpetCenterSubWnd.h"
#include "game/kit/GameShell.h"
#include "net/ProtocolDispatcher.h"
#include "outside/htmlayout/DomElement.h"
#include "ui/CWinHtmlT.h"
#include "ui/PageElementNotify.h"

class WindowTimers;

class CHtmWishPool : public CWinHtmlT<CHtmWishPool>,
                     public CpetCenterSubWnd,
                     public ProtocolDispatcher::ProtocolHandle {
public:
    using Base = CWinHtmlT<CHtmWishPool>;
    static constexpr UINT_PTR kCloseTimer = 100;
    // The window closes this long before the second clip's end.
    static constexpr int32_t kCloseLeadMs = 150;
    // Without a clip to time it by, the window closes after this long.
    static constexpr UINT kCloseWithoutClipMs = 1000;
    static constexpr const char* kPoolClip = "flash/swf/wishpool1.swf";
    static constexpr const char* kResetClip = "flash/swf/wishpool2.swf";

    // The timed close goes through the timers given.
    CHtmWishPool(GameShell& shell, WindowTimers& timers);
    ~CHtmWishPool() override;

    HWND CreateAsChild(HWND parent) override;

    BEGIN_MSG_MAP(CHtmWishPool)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(kPageElementMessage, OnHtmlCommand)
        MESSAGE_HANDLER(WM_TIMER, OnTimer)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    bool OnProtocol(int replyId, int result) override;
    // Kept: the object lives as long as the pet centre.
    void OnFinalMessage(HWND window) override;

    // A click on "OK": the yes/no box, then the reset request.
    void OnConfirm();

    // The time from the start of a clip of that many frames to the window's close.
    static UINT CloseDelayMs(int32_t frameCount, int32_t frameMs);

    const CWinFlash& Movie() const { return movie_; }
    HELEMENT ConfirmButton() const { return confirm_; }

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnHtmlCommand(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnTimer(UINT, WPARAM, LPARAM, BOOL&);
    HWND Page() const;
    void ShowAttributes(HWND page);
    void EnableConfirm(bool enabled);

    GameShell& shell_;
    WindowTimers& timers_;
    CWinFlash movie_;
    htmlayout::dom::element confirm_;
};
