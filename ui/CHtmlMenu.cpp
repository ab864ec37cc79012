#include "ui/CHtmlMenu.h"

#include <cctype>
#include <memory>
#include <vector>

#include "foundation/core/ProgramMessages.h"
#include "ui/PageElementNotify.h"
#include "ui/PlaceNearPoint.h"

namespace {

// The element id equals the ASCII word without regard to case.
bool SameIdNoCase(const WCHAR* id, const char* word)
{
    for (; *word; ++id, ++word) {
        if (*id == 0 || *id > 0x7F)
            return false;
        if (std::tolower(static_cast<unsigned char>(*id)) != std::tolower(static_cast<unsigned char>(*word)))
            return false;
    }
    return *id == 0;
}

}  // namespace

CHtmlMenu* CHtmlMenu::Instance()
{
    static std::unique_ptr<CHtmlMenu> menu(new CHtmlMenu);
    return menu.get();
}

void CHtmlMenu::Show(const char* page, HWND parent, HtmlMenuHost* host)
{
    host_ = host;
    const std::string name = page ? page : "";
    if (name != GetPageName() && IsOpen())
        DestroyWindow();
    SetPageName(name.c_str());
    if (!IsOpen()) {
        Create(parent, 0);
        if (!IsOpen())
            return;
        // The page window rises with the skin: the skin keeps directly under the page, and under
        // a page that is not topmost it would lose its own topmost place.
        if (pageWindow_ && pageWindow_->m_hWnd)
            ::SetWindowPos(pageWindow_->m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    ::BringWindowToTop(m_hWnd);
    ShowWindow(SW_SHOWNORMAL);
    armed_ = 1;
}

LRESULT CHtmlMenu::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    Base::OnCreate(nullptr);
    const LONG exStyle = ::GetWindowLongA(m_hWnd, GWL_EXSTYLE);
    // No taskbar button.
    if ((exStyle & WS_EX_TOOLWINDOW) == 0)
        ::SetWindowLongA(m_hWnd, GWL_EXSTYLE, exStyle | WS_EX_TOOLWINDOW);
    PlaceNearCursor(m_hWnd);
    UpdateHidePetLabel();
    return 0;
}

void CHtmlMenu::UpdateHidePetLabel()
{
    if (!pageWindow_ || !pageWindow_->m_hWnd)
        return;
    HELEMENT root = nullptr;
    if (HTMLayoutGetRootElement(pageWindow_->m_hWnd, &root) != HLDOM_OK || !root)
        return;
    std::vector<HELEMENT> found;
    CollectElementsById(found, root, "hidepet");
    if (found.empty() || !found[0])
        return;
    HtmlMenuHost* host = host_;
    const bool shown = host && host->ArePetsVisible();
    const char16_t* label = shown ? u"隐 藏 宠 物" : u"显 示 宠 物";
    HTMLayoutSetElementInnerText16(found[0], reinterpret_cast<LPCWSTR>(label), 7);
    HTMLayoutUpdateElement(found[0], TRUE);
}

bool CHtmlMenu::IsOwnWindow(HWND window) const
{
    if (!window)
        return false;
    return window == m_hWnd || (pageWindow_ && window == pageWindow_->m_hWnd) || window == TitleHandle();
}

LRESULT CHtmlMenu::OnActivate(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
{
    const HWND other = reinterpret_cast<HWND>(lParam);
    if (LOWORD(wParam) == WA_INACTIVE && armed_ && !(pageWindow_ && other == pageWindow_->m_hWnd))
        CloseMenu();
    return 0;
}

void CHtmlMenu::OnPageDeactivated(HWND other)
{
    // A click into the page activates the page window; anywhere else the menu has lost.
    if (armed_ && IsOpen() && !IsOwnWindow(other))
        CloseMenu();
}

void CHtmlMenu::CloseMenu()
{
    if (IsOpen())
        PostMessage(WM_CLOSE);
}

LRESULT CHtmlMenu::OnHtmlCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
{
    // Clicks only, the right button's included; double clicks and toggles do nothing here.
    if (wParam != 1110 || !lParam)
        return 0;
    const WCHAR* id = reinterpret_cast<const PageElementNotify*>(lParam)->id;
    HtmlMenuHost* host = host_;
    if (SameIdNoCase(id, "exit")) {
        OpenWindowSet::Instance().PostToAll(nullptr, WM_CLOSE, 0, 0);
        if (host)
            if (HWND main = host->MainWindow())
                ::PostMessageA(main, WM_APP_EXITREQUEST, 0, 0);
        return 0;
    }
    if (host) {
        if (SameIdNoCase(id, "myphotos")) {
            const std::string folder = host->PhotoFolder();
            if (!folder.empty())
                host->OpenWithShell(folder);
        } else if (SameIdNoCase(id, "mydiary") || SameIdNoCase(id, "homepage")) {
            host->OpenWithShell(host->HomePageAddress());
        } else if (SameIdNoCase(id, "bbs")) {
            host->OpenWithShell(host->ForumAddress());
        }
    }
    // Every other item already raised its own command.
    CloseMenu();
    return 0;
}
