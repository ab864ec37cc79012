/*
 * Loads a movie entry into a new player, which draws into a bitmap that is then copied to the
 * window. A successful load starts the timer; a timer step or a mouse message that changes
 * something only invalidates the window, and OnPaint then does the copy. OnFinalMessage gives up
 * the player, the bitmap and the path together, so that the object can serve another window.
 */
#include "game/kit/CWinFlash.h"

#include <memory>

#include "foundation/data/ResourceMgr.h"
#include "outside/pelto/PeltoLibrary.h"

CWinFlash::~CWinFlash()
{
    // The player holds the address of the bitmap's pixels from SetTarget, so it goes before the
    // bitmap.
    ReleasePlayer();
    surface_.Release();
}

LRESULT CWinFlash::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    player_ = nullptr;
    drawing_ = true;
    return 0;
}

bool CWinFlash::LoadMovie(const char* entry, const char* archive)
{
    if (!entry || !archive || !m_hWnd)
        return false;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const SIZE made = surface_.Size();
    // The movie already shown, at an unchanged client size, only gets its timer set again and
    // keeps its place.
    if (moviePath_ == entry && surface_.dc() && made.cx == client.right && made.cy == client.bottom) {
        ::SetTimer(m_hWnd, kFrameTimer, kFrameMs, nullptr);
        return true;
    }
    int size = 0;
    std::unique_ptr<unsigned char[]> bytes(ReadArchiveEntry(archive, entry, &size));
    if (!bytes || size <= 0)
        return false;
    PeltoPlayer* player = PeltoCreatePlayer();
    if (!player)
        return false;
    const bool loaded = player->Load(bytes.get(), static_cast<uint32_t>(size));
    bytes.reset();
    if (!loaded) {
        player->Release();
        return false;
    }
    // The old player goes only now that the new one has loaded; after a failure above it plays on
    // with its own info_ and path.
    ReleasePlayer();
    player_ = player;
    player_->GetInfo(&info_);

    if (!surface_.dc()) {
        HDC windowDC = ::GetDC(m_hWnd);
        surface_.MakeDib(windowDC, client.right, client.bottom);
        ::ReleaseDC(m_hWnd, windowDC);
    }
    // The player draws into the bitmap of the first load, whatever the client size is now.
    if (uint8_t* pixels = surface_.Pixels()) {
        // The length handed over is width times height times 4 bytes: 200 by 150 gives 120000.
        const SIZE size = surface_.Size();
        player_->SetTarget(size.cx, size.cy, 32, pixels, static_cast<uint32_t>(size.cx) * size.cy * 4);
    }
    player_->SetWindow(m_hWnd);
    // A still picture draws no later frame: the new one must show now, not at the next repaint.
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    ::SetTimer(m_hWnd, kFrameTimer, kFrameMs, nullptr);
    moviePath_ = entry;
    return true;
}

bool CWinFlash::CanDraw() const
{
    // IsWindowVisible also fails when a parent is hidden; the movie then stands still while the
    // timer runs on.
    return m_hWnd && ::IsWindow(m_hWnd) && ::IsWindowVisible(m_hWnd) && drawing_;
}

void CWinFlash::OnTimer()
{
    if (CanDraw() && player_ && player_->Advance())
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

LRESULT CWinFlash::OnTimerMessage(UINT, WPARAM, LPARAM, BOOL&)
{
    OnTimer();
    return 0;
}

LRESULT CWinFlash::OnPaint(UINT, WPARAM, LPARAM, BOOL&)
{
    PAINTSTRUCT paint{};
    // Called even with nothing to show: it validates the window, or WM_PAINT would keep coming.
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    if (HDC shown = ShownDC()) {
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        BitBlt(dc, 0, 0, client.right, client.bottom, shown, 0, 0, SRCCOPY);
    }
    ::EndPaint(m_hWnd, &paint);
    return 0;
}

void CWinFlash::OnMouse(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!player_)
        return;
    const int32_t before = player_->GetState();
    player_->MouseEvent(message, wParam, lParam);
    // The repaint does not wait for the timer and is asked for even while drawing is paused.
    if (player_->GetState() != before)
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

LRESULT CWinFlash::OnMouseMessage(UINT message, WPARAM wParam, LPARAM lParam, BOOL&)
{
    if (message == WM_MOUSELEAVE) {
        trackingLeave_ = false;
    } else if (message == WM_MOUSEMOVE && !trackingLeave_) {
        TRACKMOUSEEVENT track{};
        track.cbSize = sizeof track;
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = m_hWnd;
        // Windows drops the request once WM_MOUSELEAVE is sent, so the flag falls there and the
        // next move asks again, as it does after a failed call.
        trackingLeave_ = ::TrackMouseEvent(&track) != FALSE;
    }
    OnMouse(message, wParam, lParam);
    return 0;
}

LRESULT CWinFlash::OnMouseActivate(UINT, WPARAM, LPARAM, BOOL& handled)
{
    if ((::GetWindowLongA(m_hWnd, GWL_STYLE) & WS_POPUP) == 0) {
        handled = FALSE;
        return 0;
    }
    // The click still reaches the movie; MA_NOACTIVATEANDEAT would swallow it.
    return MA_NOACTIVATE;
}

LRESULT CWinFlash::OnMovieCommand(UINT message, WPARAM wParam, LPARAM lParam, BOOL&)
{
    // A child window has no owner: its movie's commands go nowhere.
    if (HWND owner = ::GetWindow(m_hWnd, GW_OWNER))
        ::SendMessageA(owner, message, wParam, lParam);
    return 0;
}

void CWinFlash::OnFinalMessage(HWND)
{
    trackingLeave_ = false;
    ReleasePlayer();
    surface_.Release();
    // With the path empty, the next window loads the same entry afresh instead of taking the early
    // return in LoadMovie.
    moviePath_.clear();
}

void CWinFlash::ReleasePlayer()
{
    if (player_) {
        player_->Release();
        // Cleared so that the destructor can call this again after OnFinalMessage.
        player_ = nullptr;
    }
}
