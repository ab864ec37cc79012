// A small native window that plays a movie or picture of the animation player into an off-screen
// 32-bit bitmap and shows it: mouse input goes to the player, a new frame repaints the window, and
// the commands the movie raises (kMovieCommandMessage) go on to the window's owner. The bitmap is
// made at the first successful load with the client size of that moment and kept for the window's
// life.
// UI thread only.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "outside/atlwtl/CWindowImpl.h"
#include "outside/pelto/PeltoPlayer.h"
#include "ui/MemorySurface.h"

using CWinFlashTraits = ATL::CWinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0>;

class CWinFlash : public ATL::CWindowImpl<CWinFlash, ATL::CWindow, CWinFlashTraits> {
public:
    static constexpr UINT_PTR kFrameTimer = 123;
    static constexpr UINT kFrameMs = 33;

    CWinFlash() = default;
    ~CWinFlash() override;
    CWinFlash(const CWinFlash&) = delete;
    CWinFlash& operator=(const CWinFlash&) = delete;

    BEGIN_MSG_MAP(CWinFlash)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_TIMER, OnTimerMessage)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
        MESSAGE_RANGE_HANDLER(WM_MOUSEMOVE, 0x20E, OnMouseMessage)
        MESSAGE_HANDLER(WM_MOUSELEAVE, OnMouseMessage)
        MESSAGE_HANDLER(WM_MOUSEACTIVATE, OnMouseActivate)
        MESSAGE_HANDLER(kMovieCommandMessage, OnMovieCommand)
    END_MSG_MAP()

    // Plays the entry of the data archive (only the entry name tells two movies apart). False when
    // the entry is missing or the player cannot load it; what played before goes on then.
    bool LoadMovie(const char* entry, const char* archive);

    // One frame step of the timer; the paper doll composes its model over the frame.
    virtual void OnTimer();
    void OnMouse(UINT message, WPARAM wParam, LPARAM lParam);
    void OnFinalMessage(HWND window) override;

    // Owners pause drawing while they drag (the timer then draws nothing).
    void SetDrawing(bool on) { drawing_ = on; }
    bool IsDrawing() const { return drawing_; }

    PeltoPlayer* GetPlayer() const { return player_; }
    const std::string& GetMoviePath() const { return moviePath_; }
    int32_t GetMovieWidth() const { return info_.width; }
    int32_t GetMovieHeight() const { return info_.height; }
    int32_t GetFrameCount() const { return info_.frameCount; }
    int32_t GetFrameMs() const { return info_.frameMs; }
    // The player's target: bottom-up rows of 4 bytes; null before the first successful load.
    const uint8_t* GetPixels() const { return surface_.Pixels(); }
    SIZE GetBitmapSize() const { return surface_.Size(); }

protected:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnTimerMessage(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnMouseMessage(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnMovieCommand(UINT, WPARAM, LPARAM, BOOL&);
    // A popup player belongs to its owner's window: a click plays the movie without taking the
    // activation (and so without rising over the owner's other windows).
    LRESULT OnMouseActivate(UINT, WPARAM, LPARAM, BOOL&);

    // The picture the window paints (null: nothing yet).
    virtual HDC ShownDC() const { return surface_.dc(); }

    void ReleasePlayer();
    bool CanDraw() const;

    PeltoPlayer* player_ = nullptr;
    // The frame the player draws into.
    MemorySurface surface_;
    PeltoInfo info_{};
    bool drawing_ = false;
    // Whether the system tells this window when the mouse leaves it (the movie's hover ends).
    bool trackingLeave_ = false;
    std::string moviePath_;
};
