#include "gfx/server/SceneViewerUI.h"

#include <shellapi.h>

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "foundation/core/WebAddress.h"
#include "foundation/sys/WindowStacking.h"
#include "gfx/server/VantroHost.h"
#include "vantro/document/HtmlFormSubmit.h"
#include "vantro/document/HtmlSection.h"
#include "vantro/document/HtmlWindow.h"

namespace {

const LONG kStrippedStyle = WS_BORDER | WS_DLGFRAME | WS_VSCROLL | WS_HSCROLL;
// The width a text is first laid out at: wide enough for any line.
const int kMeasureWidth = 12288;

// The texts handed from the form callback to a bubble and not yet taken. Only these are taken:
// the submit message carries an address, and any program can post a message to our windows.
std::set<char*>& PendingTexts()
{
    static std::set<char*> texts;
    return texts;
}

void StripStyle(HWND window)
{
    const LONG style = GetWindowLongA(window, GWL_STYLE) & ~kStrippedStyle;
    SetWindowLongA(window, GWL_STYLE, style);
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOZORDER);
}

}  // namespace

SceneViewerUI::SceneViewerUI()
{
    width_ = 100;
    height_ = 50;
}

SceneViewerUI::~SceneViewerUI()
{
    // The skin window goes first, while both objects are whole.
    skin_.Destroy();
    Destroy();
}

int SceneViewerUI::GetStyle(int which)
{
    return which == 0 ? static_cast<int>(WS_POPUP) : 0;
}

void SceneViewerUI::Show(bool show, bool fromVisibility)
{
    if (fromVisibility && show && done_)
        return;
    // The skin's first picture makes the display give its window a new one, which comes up on top
    // of all: that happens before the two are put in their order.
    if (show)
        skin_.PushLayeredFrame(255);
    // Shown where it was in the window list, the bubble would lie under the windows raised since:
    // first in the list before it shows, it comes onto the display on top as it is shown. It stays
    // in its band: a topmost bubble would send every page raised after it through the topmost
    // band, which a window manager takes as a change of layer and stacks anew.
    const bool coming = show && !IsVisible() && !hidden_;
    const HWND band = IsTopmost(GetHwnd()) ? HWND_TOPMOST : HWND_TOP;
    if (coming)
        Raise(band);
    skin_.Show(show, fromVisibility);
    GfxWnd::Show(show, fromVisibility);
    // A window manager puts a window it maps without the focus under the focused one (a chat
    // window the user types in): raised once more, the two come over it as the list has them.
    if (coming && IsVisible())
        Raise(band);
    if (!fromVisibility && !show)
        KillTimer(kDisplayTimer);
}

void SceneViewerUI::PutOnTop()
{
    Raise(HWND_TOPMOST);
}

void SceneViewerUI::KeepOnTop()
{
    HWND bubble = GetHwnd();
    HWND skin = skin_.GetHwnd();
    if (!bubble || !IsVisible())
        return;
    RECT mine = {}, skinRect = {};
    GetWindowRect(bubble, &mine);
    if (skin && GetWindowRect(skin, &skinRect))
        UnionRect(&mine, &mine, &skinRect);
    const bool topmost = IsTopmost(bubble);
    // A window of its band raised since (a page taken up again) covers the bubble: it comes over
    // that window again. Windows of the topmost band above a bubble that is not (menus) stay. Only
    // its own band is looked at: every window above the first topmost one is topmost too, so a
    // bubble first of its band (as a raise leaves it) costs one look a tick, whatever the hidden
    // menus, tips and other programs' windows above.
    for (HWND w = GetWindow(bubble, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV)) {
        if (w == skin)
            continue;
        if (!topmost && IsTopmost(w))
            return;
        if (!IsWindowVisible(w))
            continue;
        RECT theirs = {}, overlap = {};
        if (GetWindowRect(w, &theirs) && IntersectRect(&overlap, &mine, &theirs)) {
            Raise(topmost ? HWND_TOPMOST : HWND_TOP);
            return;
        }
    }
}

void SceneViewerUI::Raise(HWND band)
{
    HWND bubble = GetHwnd();
    if (!bubble)
        return;
    // The skin comes up first (from under the bubble, so that its move changes the order), then
    // the bubble over it; under a modal box both stay under the box on the display.
    HWND skin = skin_.GetHwnd();
    const StackBand into = band == HWND_TOPMOST ? StackBand::kTopmost : StackBand::kOwn;
    RaisePairInBand(bubble, skin, into);
}

void SceneViewerUI::SetPos(int x, int y)
{
    GfxWnd::SetPos(x, y);
    if (GetHwnd())
        MoveWindow(GetHwnd(), x_, y_, width_, height_, TRUE);
    skin_.FitAround(*this);
}

void SceneViewerUI::SetHidden(bool hidden)
{
    skin_.SetHidden(hidden);
    GfxWnd::SetHidden(hidden);
}

bool SceneViewerUI::Create(HWND parent)
{
    if (!Attach(parent, kLayeredConstant))
        return false;
    // A popup with the system menu (never shown: no caption) is handed to a window manager as
    // the program's HTML windows are, so the manager stacks the bubble among them in the program's
    // order. Left to the X server, it would stay above every managed window, a box over it too.
    LONG style = (GetWindowLongA(GetHwnd(), GWL_STYLE) & ~kStrippedStyle) | static_cast<LONG>(WS_POPUP | WS_SYSMENU);
    SetWindowLongA(GetHwnd(), GWL_STYLE, style);
    SetWindowPos(GetHwnd(), nullptr, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOZORDER);
    // The skin window, with the bubble's style and owner: a skin the bubble owned would always
    // come before it in the window list, and the display would raise the skin and never the
    // bubble, leaving the text under whatever window lies there.
    if (skin_.Create(parent))
        SetWindowLongA(skin_.GetHwnd(), GWL_STYLE, style);
    html_ = CreateWindowExA(0, kHtmlWindowClass, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, GetHwnd(), nullptr,
                            GetModuleHandleA(nullptr), this);
    if (!html_)
        return false;
    StripStyle(html_);
    SendMessageA(html_, HTMLM_SETOPTION, HTMLOPT_SUBMITCALLBACK, reinterpret_cast<LPARAM>(&BubbleFormSubmitted));
    SendMessageA(html_, HTMLM_SETOPTION, HTMLOPT_AUTOSCROLLBARS, 0);
    return true;
}

bool SceneViewerUI::SetSkin(const SkinInfo& skin)
{
    return skin_.SetSkin(skin);
}

void SceneViewerUI::MeasureHtml(void*, const std::string& text, float seconds)
{
    // Each measure starts from 1, which stays where the text cannot be laid out.
    int m1 = 1, m2 = 1, m3 = 1;
    if (html_) {
        HDC dc = GetDC(html_);
        VantroHost::Measure(dc, text.c_str(), kMeasureWidth, &m1);
        VantroHost::Measure(dc, text.c_str(), m1, &m2);
        const uint32_t area = 5u * static_cast<uint32_t>(m1) * static_cast<uint32_t>(m2);
        const int width = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(area)))) + 1;
        VantroHost::Measure(dc, text.c_str(), width, &m3);
        ReleaseDC(html_, dc);
        SetSize(width, m3 + 1);
    } else {
        SetSize(static_cast<int>(std::ceil(std::sqrt(5.0f))) + 1, m3 + 1);
    }
    if (GetHwnd())
        MoveWindow(GetHwnd(), x_, y_, width_, height_, TRUE);
    skin_.FitAround(*this);
    if (html_) {
        MoveWindow(html_, 0, 0, width_, height_, FALSE);
        SendMessageA(html_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    KillTimer(kDisplayTimer);
    const UINT milliseconds =
        seconds > 0.0f ? static_cast<UINT>(seconds * 1000.0f) : static_cast<UINT>(kDefaultDisplayMilliseconds);
    SetTimer(kDisplayTimer, milliseconds);
    done_ = false;
    answer_.clear();
    if (html_) {
        SetWindowPos(html_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SendMessageA(html_, HTMLM_SETOPTION, HTMLOPT_AUTOSCROLLBARS, 0);
    }
}

void SceneViewerUI::Refresh()
{
    PushLayeredFrame(255);
    skin_.PushLayeredFrame(255);
}

void SceneViewerUI::OnPaint(WPARAM)
{
    Refresh();
}

void SceneViewerUI::OnTimer(int id)
{
    GfxWnd::OnTimer(id);
    if (id == static_cast<int>(kDisplayTimer)) {
        answer_.clear();
        done_ = true;
        KillTimer(kDisplayTimer);
    }
}

bool SceneViewerUI::IsOpenableLink(const char* href)
{
    return href != nullptr && IsWebAddress(href);
}

void SceneViewerUI::OpenLink(const char* href)
{
    ShellExecuteA(GetHwnd(), "open", href, nullptr, nullptr, SW_SHOWNORMAL);
}

void SceneViewerUI::OnNotify(const NMHDR* header)
{
    if (header->code == HTMLN_LINK) {
        // The control keeps the link to us: nothing is opened but what this bubble opens.
        auto* link = const_cast<HtmlLinkNotify*>(reinterpret_cast<const HtmlLinkNotify*>(header));
        link->openExternally = 0;
        const char* href = static_cast<const char*>(link->href);
        answer_ = href ? href : "";
        if (IsOpenableLink(answer_.c_str()))
            OpenLink(answer_.c_str());
    } else if (header->code == static_cast<UINT>(HTMLN_CLICK)) {
        answer_.clear();
    }
    done_ = true;
}

void SceneViewerUI::OnSubmitted(WPARAM wParam)
{
    char* text = reinterpret_cast<char*>(wParam);
    auto found = PendingTexts().find(text);
    if (found == PendingTexts().end())
        return;
    PendingTexts().erase(found);
    answer_ = text;
    done_ = true;
    delete[] text;
}

bool SceneViewerUI::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (msg) {
    case kBubbleSubmittedMessage: OnSubmitted(wParam); break;
    case WM_NOTIFYFORMAT:
        // The control's notices come with narrow (GBK) texts.
        *result = NFR_ANSI;
        return true;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header && html_ && header->hwndFrom == html_)
            OnNotify(header);
        break;
    }
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(GetHwnd(), &paint);
        OnPaint(reinterpret_cast<WPARAM>(paint.hdc));
        EndPaint(GetHwnd(), &paint);
        *result = 0;
        return true;
    }
    case WM_LBUTTONUP: *result = 0; return true;
    default: break;
    }
    return SceneViewerBase::OnMessage(msg, wParam, lParam, result);
}

int WINAPI SceneViewerUI::BubbleFormSubmitted(HWND control, const HtmlSubmitRecord* record, int)
{
    char* text = new char[kMaxSubmitted + 1];
    text[0] = 0;
    if (record) {
        for (uint32_t i = 0; i < record->count; ++i) {
            if (record->pairs[i].value) {
                std::strncpy(text, record->pairs[i].value, kMaxSubmitted);
                text[kMaxSubmitted] = 0;
                break;
            }
        }
    }
    PendingTexts().insert(text);
    if (!PostMessageRetry(GetParent(control), kBubbleSubmittedMessage, reinterpret_cast<WPARAM>(text), 0)) {
        PendingTexts().erase(text);
        delete[] text;
        return 0;
    }
    return 1;
}
