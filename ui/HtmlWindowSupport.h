// What every HTML window shares: the layered push of a skin, the page's media type, elements by
// id, and the application module whose per-thread message loops the windows add their filters to.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <vector>

// The pages, titles and popups over a skin are raised through it (RaiseOnDisplay).
#include "foundation/sys/WindowStacking.h"
#include "outside/htmlayout/HtmlayoutApi.h"
#include "ui/SkinPart.h"

namespace WTL {
class CAppModule;
class CMessageLoop;
}  // namespace WTL

// The signed client coordinates of a mouse message.
inline int MouseX(LPARAM lParam)
{
    return static_cast<short>(LOWORD(lParam));
}
inline int MouseY(LPARAM lParam)
{
    return static_cast<short>(HIWORD(lParam));
}

// UpdateLayeredWindow of the system, bound by name on first use; 0 when the system has none.
BOOL CallUpdateLayeredWindow(HWND window, HDC destination, POINT* position, SIZE* size, HDC source, POINT* sourcePoint,
                             COLORREF colorKey, BLENDFUNCTION* blend, DWORD flags);

// The blend of every skin: the source's own per-pixel alpha, at full constant alpha.
inline BLENDFUNCTION SkinBlend()
{
    BLENDFUNCTION blend{};
    blend.BlendOp = AC_SRC_OVER;
    blend.SourceConstantAlpha = 255;
    blend.AlphaFormat = AC_SRC_ALPHA;
    return blend;
}

// The style of every popup of the program's windows (skin, page, title, a movie or preview over a
// page, a window over its owner's). Under a window manager Wine hands a popup to the manager when
// it is shown with the activation, has a caption or a system menu, or owns such a popup, and
// leaves the others to the X server, which keeps them above every managed window: a popup shown
// without the activation (the town's movie) covered the windows opened over it. The system menu,
// which a popup without a caption never shows, hands every popup to the manager, so a family
// stacks by its owners there; without a manager it changes nothing.
constexpr DWORD kPopupStyle = WS_POPUP | WS_SYSMENU;
// That system menu is never shown: Alt or F10 alone start no walk through it (which would take the
// next keys from the page); the windows' handler of WM_SYSCOMMAND takes SC_KEYMENU here, true.
inline bool SwallowKeyMenu(WPARAM command)
{
    return (command & 0xFFF0) == SC_KEYMENU;
}

// Skin buttons drawn where the page's rectangle lies (a close button in the corner of a page
// that draws its own title bar) would be under the page window, half hidden and out of reach: the
// page window leaves their rectangles to the skin below it. Nothing when none overlaps.
void LeaveButtonsToSkin(HWND page, const SkinPart& background, std::initializer_list<const SkinPart*> buttons);

// Puts the page window (and the title window, when there is one) above its skin window on the
// screen as well as in the window list: a window manager raises a skin it maps or that is clicked
// without telling the program, and Wine restacks a window on the display only when it becomes the
// first of all windows (RaiseOnDisplay). Nothing for windows that are not shown.
void RaisePageOverSkin(HWND skin, HWND page, HWND title = nullptr);
// For the life of a modal box over the owner, the owner's own shown popups (its page window, its
// title, a movie over it) are disabled with it: the system disables only the owner, and the page
// beside it would go on taking the keyboard and the clicks. Those it disabled are enabled again.
class OwnerFamilyDisabled {
public:
    explicit OwnerFamilyDisabled(HWND owner);
    ~OwnerFamilyDisabled();
    OwnerFamilyDisabled(const OwnerFamilyDisabled&) = delete;
    OwnerFamilyDisabled& operator=(const OwnerFamilyDisabled&) = delete;

private:
    std::vector<HWND> disabled_;
};

// After a modal box or an owned window over the owner: the owner, taken up again as that window
// goes, comes above its own page on the display; a skinned owner puts its page back on top once
// that is done.
void RaiseOwnerPageAfterBox(HWND owner);
// Every modal box of the program runs here (the HTML boxes through their DoModal): `run` shows the
// box over the owner and returns its answer, with the owner's family disabled for the box's life
// and the owner's page raised again after it.
template <class Run>
INT_PTR ModalBoxOver(HWND owner, Run&& run)
{
    INT_PTR result = 0;
    {
        OwnerFamilyDisabled family(owner);
        result = run();
    }
    RaiseOwnerPageAfterBox(owner);
    return result;
}
// The message a skin window posts to itself when it is shown, so its page is raised once the show
// (and the mapping it starts) is done.
UINT RaisePageMessage();

// "contrast-screen" while the system runs in high contrast, else "screen".
LPCWSTR PageMediaType();

// For each id of the list (commas and blanks between, empty pieces dropped) the first element
// below the root whose "id" is that text, or an empty handle; the number of ids. 0 without a root.
int CollectElementsById(std::vector<HELEMENT>& out, HELEMENT root, const char* ids);

// The owner of the windows the program opens for nobody in particular (the generic HTML window):
// the program's hidden window, installed at start-up; null before.
void SetHtmlWindowParent(HWND window);
HWND HtmlWindowParent();

// The program's application module (the shell installs it at start-up; null before).
void SetHtmlWindowModule(WTL::CAppModule* module);
// The message loop of the calling thread, looked up under the module's lock; null without one.
WTL::CMessageLoop* CurrentMessageLoop();
