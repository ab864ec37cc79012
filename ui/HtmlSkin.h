// What the skinned HTML windows (the free-floating template and the modal dialog template) share:
// the skin picture in a memory DC and its push to the layered window, dragging the window by its
// skin, and the handlers that keep the page (and title) window with the skin: raised when the
// skin is taken up or shown, hidden before the skin goes.
#pragma once

#include <windows.h>

#include <cstdint>

#include "ui/HtmlWindowSupport.h"
#include "ui/MemorySurface.h"

class HtmlSkin {
public:
    HtmlSkin() = default;
    ~HtmlSkin() { Release(); }
    HtmlSkin(const HtmlSkin&) = delete;
    HtmlSkin& operator=(const HtmlSkin&) = delete;

    // Takes the bitmap (owned from now on) into a memory DC made for the window's screen; its
    // size goes to `size`.
    void Adopt(HWND window, HBITMAP bitmap, SIZE* size);
    // The memory DC and the bitmap go.
    void Release();
    HDC dc() const { return surface_.dc(); }
    // One UpdateLayeredWindow of the skin onto the window at `at` (screen coordinates).
    void Push(HWND window, const RECT& at) const;

    // Dragging by the skin: a press (cursor on the screen, the window's top-left corner at
    // `origin`) takes the mouse; each move puts the window's corner where the cursor leads it
    // (SetWindowPos with `flags` added to SWP_NOSIZE); the release lets the mouse go.
    void BeginDrag(HWND window, POINT cursor, POINT origin);
    // False when no drag is under way.
    bool DragTo(HWND window, POINT cursor, UINT flags) const;
    // False when no drag was under way.
    bool EndDrag();
    void ForgetDrag() { dragging_ = false; }
    bool Dragging() const { return dragging_; }

    // The page window (when it shows) and the title window go before a skin that is hidden.
    static void HideCompanions(const WINDOWPOS* pos, HWND page, HWND title);

private:
    MemorySurface surface_;
    bool dragging_ = false;
    int32_t dragX_ = 0;
    int32_t dragY_ = 0;
};

// The message handlers both templates map: Window is the template, which gives KeepZOrder()
// (page over title over skin), Companions(page, title) and SkinWindow().
template <class Window>
class HtmlSkinHandlers {
public:
    // The skin taken up (activated, or clicked, which a window manager answers by raising it). An
    // activation raises the skin on the display once it is done (a box over the window ends, a
    // fight's window goes): the page is raised again after that, by the message posted here.
    LRESULT OnSkinActivate(UINT uMsg, WPARAM wParam, LPARAM, BOOL& handled)
    {
        handled = FALSE;
        if (uMsg == WM_MOUSEACTIVATE || LOWORD(wParam) != WA_INACTIVE)
            static_cast<Window*>(this)->KeepZOrder();
        if (uMsg == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE)
            PostMessageA(static_cast<Window*>(this)->SkinWindow(), RaisePageMessage(), 0, 0);
        return 0;
    }

    LRESULT OnRaisePage(UINT, WPARAM, LPARAM, BOOL&)
    {
        static_cast<Window*>(this)->KeepZOrder();
        return 0;
    }

    // Every way the skin goes (a hide, the destruction) takes the page and the title first: the
    // page alone must never stay on the screen without its skin.
    LRESULT OnPosChanging(UINT, WPARAM, LPARAM lParam, BOOL& handled)
    {
        handled = FALSE;
        HWND page = nullptr, title = nullptr;
        static_cast<Window*>(this)->Companions(page, title);
        HtmlSkin::HideCompanions(reinterpret_cast<const WINDOWPOS*>(lParam), page, title);
        return 0;
    }
};
