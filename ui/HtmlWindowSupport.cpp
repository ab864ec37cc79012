/*
 * Supplies the window plumbing behind the HTML windows: layered updates, cut-outs in page windows,
 * stacking, disabling popups during a modal box, and looking up page elements. A modal box runs
 * between the constructor and destructor of OwnerFamilyDisabled, and RaiseOwnerPageAfterBox then
 * posts the message that RaisePageMessage registers. The parent window and application module are
 * plain globals, null until their setters are called.
 */
#include "ui/HtmlWindowSupport.h"

#include <string>
#include <vector>

#include "foundation/core/ProgramMessages.h"
#include "foundation/sys/SysLibCache.h"
#include "outside/atlwtl/CAppModule.h"

namespace {

WTL::CAppModule* g_module = nullptr;
HWND g_parent = nullptr;

using UpdateLayeredFn = BOOL(WINAPI*)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*, DWORD);

// The first element the visit meets; the visit stops there.
BOOL CALLBACK TakeFirst(HELEMENT he, LPVOID param)
{
    *static_cast<HELEMENT*>(param) = he;
    return TRUE;
}

}  // namespace

BOOL CallUpdateLayeredWindow(HWND window, HDC destination, POINT* position, SIZE* size, HDC source, POINT* sourcePoint,
                             COLORREF colorKey, BLENDFUNCTION* blend, DWORD flags)
{
    // Looked up once; a failed lookup is remembered too, so later calls keep returning FALSE.
    static const auto update = ProcAs<UpdateLayeredFn>(GetDllProc("USER32.dll", "UpdateLayeredWindow"));
    if (!update)
        return FALSE;
    return update(window, destination, position, size, source, sourcePoint, colorKey, blend, flags);
}

namespace {

struct OwnedWindows {
    HWND owner;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectOwned(HWND window, LPARAM data)
{
    auto* owned = reinterpret_cast<OwnedWindows*>(data);
    // Only direct, visible popups of the owner count; a popup owned by one of those popups is not
    // collected.
    if (GetWindow(window, GW_OWNER) == owned->owner && IsWindowVisible(window))
        owned->found.push_back(window);
    return TRUE;
}

}  // namespace

void LeaveButtonsToSkin(HWND page, const SkinPart& background, std::initializer_list<const SkinPart*> buttons)
{
    if (!page || !background.IsComplete())
        return;
    const RECT whole{0, 0, background.width, background.height};
    HRGN region = CreateRectRgnIndirect(&whole);
    bool cut = false;
    for (const SkinPart* button : buttons) {
        // With the background at (100, 50) sized 400 x 300 and a 30 x 20 button at (480, 60), the
        // part is (380, 10)-(410, 30) and the hole is clipped to (380, 10)-(400, 30).
        if (!button || !button->IsComplete())
            continue;
        // The button's rectangle in the page window's coordinates.
        const RECT part{button->x - background.x, button->y - background.y, button->x - background.x + button->width,
                        button->y - background.y + button->height};
        RECT overlap{};
        if (!IntersectRect(&overlap, &part, &whole))
            continue;
        HRGN hole = CreateRectRgnIndirect(&overlap);
        CombineRgn(region, region, hole, RGN_DIFF);
        DeleteObject(hole);
        cut = true;
    }
    // The window owns the region once it is set.
    if (!cut || !SetWindowRgn(page, region, TRUE))
        DeleteObject(region);
}

void RaisePageOverSkin(HWND skin, HWND page, HWND title)
{
    if (!skin || !page || !IsWindowVisible(skin) || !IsWindowVisible(page))
        return;
    // The order matters: the page is raised last so that it ends above the title.
    RaiseOnDisplay(title, skin);
    RaiseOnDisplay(page, skin);
}

void SetHtmlWindowParent(HWND window)
{
    g_parent = window;
}

HWND HtmlWindowParent()
{
    return g_parent;
}

OwnerFamilyDisabled::OwnerFamilyDisabled(HWND owner)
{
    if (!owner || !IsWindow(owner))
        return;
    OwnedWindows owned{owner, {}};
    // The enumeration finishes before the call returns, so the callback can fill this local
    // struct. It covers only the owner's thread.
    EnumThreadWindows(GetWindowThreadProcessId(owner, nullptr), &CollectOwned, reinterpret_cast<LPARAM>(&owned));
    for (HWND w : owned.found) {
        // EnableWindow answers whether the window was disabled before.
        if (IsWindowEnabled(w) && !EnableWindow(w, FALSE))
            disabled_.push_back(w);
    }
}

OwnerFamilyDisabled::~OwnerFamilyDisabled()
{
    for (HWND w : disabled_) {
        // A popup may have been destroyed while the box was open.
        if (IsWindow(w))
            EnableWindow(w, TRUE);
    }
}

void RaiseOwnerPageAfterBox(HWND owner)
{
    // Posted: the activation that raises the owner is not done before the box's loop returns.
    if (owner && IsWindow(owner))
        PostMessageA(owner, RaisePageMessage(), 0, 0);
}

UINT RaisePageMessage()
{
    // The system gives the same number for the same name, so one registration serves the whole
    // run.
    static const UINT message = RegisterWindowMessageA(kRaisePageName);
    return message;
}

LPCWSTR PageMediaType()
{
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof contrast;
    if (SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
        (contrast.dwFlags & HCF_HIGHCONTRASTON))
        return L"contrast-screen";
    return L"screen";
}

int CollectElementsById(std::vector<HELEMENT>& out, HELEMENT root, const char* ids)
{
    if (!root || !ids)
        return 0;
    int count = 0;
    const std::string text(ids);
    size_t pos = 0;
    while (pos < text.size()) {
        // For "a, b" the first pass takes "a" and moves to position 2, the second finds an empty
        // piece at the blank and drops it, and the third takes "b": two ids.
        const size_t end = text.find_first_of(", \t\r\n", pos);
        const std::string id = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? text.size() : end + 1;
        if (id.empty())
            continue;
        // Page texts are in the ANSI code page; the engine compares UTF-16.
        const int n = MultiByteToWideChar(CP_ACP, 0, id.data(), static_cast<int>(id.size()), nullptr, 0);
        std::u16string wide(static_cast<size_t>(n), u'\0');
        MultiByteToWideChar(CP_ACP, 0, id.data(), static_cast<int>(id.size()), reinterpret_cast<LPWSTR>(&wide[0]), n);
        HELEMENT found = nullptr;
        HTMLayoutVisitElements(root, nullptr, "id", reinterpret_cast<LPCWSTR>(wide.c_str()), &TakeFirst, &found, 0);
        // A missing element is stored as a null handle, which keeps the results in the order of
        // the ids. The vector is appended to, not cleared, so earlier entries shift the positions.
        out.push_back(found);
        ++count;
    }
    return count;
}

void SetHtmlWindowModule(WTL::CAppModule* module)
{
    g_module = module;
}

WTL::CMessageLoop* CurrentMessageLoop()
{
    return g_module ? g_module->GetMessageLoop() : nullptr;
}
