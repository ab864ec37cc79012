#include "ui/PageBehaviors.h"

#include <windows.h>

#include <shellapi.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/core/WebAddress.h"
#include "foundation/core/CmdDispatcher.h"
#include "foundation/core/CmdObject.h"
#include "foundation/core/Log.h"
#include "outside/htmlayout/AnsiText.h"
#include "outside/htmlayout/DomElement.h"
#include "outside/htmlayout/ElementNotify.h"
#include "outside/htmlayout/EventHandler.h"
#include "ui/MemorySurface.h"

// The engine kit's list behaviours send the same record; windows read both alike.
static_assert(sizeof(PageElementNotify) == sizeof(htmlayout::element_notify) &&
                  offsetof(PageElementNotify, id) == offsetof(htmlayout::element_notify, id) &&
                  offsetof(PageElementNotify, element) == offsetof(htmlayout::element_notify, element),
              "one page-element record");

namespace {

using htmlayout::dom::element;

PageBehaviorHost* g_host = nullptr;

// An attribute converted to the thread's ANSI code page; empty when missing.
std::string AnsiAttribute(const element& e, const char* name)
{
    return htmlayout::U16ToAnsi(htmlayout::U16(e.get_attribute(name)));
}

bool HasNonEmptyAttribute(const element& e, const char* name)
{
    const wchar_t* v = e.get_attribute(name);
    return v && v[0] != 0;
}

// The pointer, relative to the element's border box corner, is inside that box.
bool InsideBorderBox(const element& e, POINT pos)
{
    const RECT box = e.get_location(SELF_RELATIVE | BORDER_BOX);
    return pos.x >= box.left && pos.x <= box.right && pos.y >= box.top && pos.y <= box.bottom;
}

// Fills the common fields of a notification record (zero-filled by the caller) and sends it to
// the window holding the element's page.
template <class Record>
void SendRecord(Record& record, const element& e, int code, WPARAM wParam)
{
    HWND host = e.get_element_hwnd(true);
    if (!host)
        return;
    record.host = host;
    record.ctrlId = GetDlgCtrlID(host);
    record.code = code;
    if (const wchar_t* id = e.get_attribute("id"))
        lstrcpynW(record.id, id, kPageElementIdChars);
    record.element = e;
    SendMessageW(GetParent(host), kPageElementMessage, wParam, reinterpret_cast<LPARAM>(&record));
}

void SendElementRecord(const element& e, int code, WPARAM wParam)
{
    PageElementNotify record;
    std::memset(&record, 0, sizeof record);
    SendRecord(record, e, code, wParam);
}

void QueueCommand(const std::string& name, int32_t type)
{
    CmdDispatcher* dispatcher = g_host ? g_host->GetCmdDispatcher() : nullptr;
    if (!dispatcher) {
        Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault,
            "page command %s (type %d) dropped: no command dispatcher\n", name.c_str(), static_cast<int>(type));
        std::fflush(stdout);
        return;
    }
    CmdObject* cmd = nullptr;
    try {
        cmd = new CmdObject(name.c_str(), type);
    } catch (...) {
        return;  // nothing is queued for a command that cannot be made
    }
    dispatcher->PostCmd(cmd);
}

void OpenShellCommand(const std::string& target)
{
    if (!IsWebAddress(target)) {
        Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault,
            "shellcommand refused (only http and https addresses open): %s\n", target.c_str());
        std::fflush(stdout);
        return;
    }
    ShellExecuteA(nullptr, "open", target.c_str(), nullptr, nullptr, SW_SHOW);
}

// Mouse down common to "command" and "menuItem": the element keeps the mouse and becomes current.
void Press(element& e)
{
    HTMLayoutSetCapture(e);
    e.set_state(STATE_CURRENT, 0, true);
}

// Releases the mouse and clears current; whether the element was current.
bool Release(element& e)
{
    HTMLayoutReleaseCapture(e);
    const bool wasCurrent = e.get_state(STATE_CURRENT);
    if (wasCurrent)
        e.set_state(0, STATE_CURRENT, true);
    return wasCurrent;
}

// "command": a click turns into the page-element notification and the commands of its attributes.
class command : public htmlayout::behavior {
public:
    command() : behavior(HANDLE_MOUSE, "command") {}

    BOOL handle_mouse(HELEMENT he, MOUSE_PARAMS& p) override
    {
        element e(he);
        switch (p.cmd) {
        case MOUSE_DOWN: Press(e); return TRUE;
        case MOUSE_UP: {
            const bool wasCurrent = Release(e);
            if (!wasCurrent || !InsideBorderBox(e, p.pos))
                return TRUE;
            if (HasNonEmptyAttribute(e, "id")) {
                const int code = p.button_state == PROP_MOUSE_BUTTON ? kElementRightClick : kElementClick;
                SendElementRecord(e, code, kElementClick);
            }
            // The window's handler may have emptied or replaced the page: read on only while the
            // element is still in one.
            if (!e.get_element_hwnd(true))
                return TRUE;
            if (HasNonEmptyAttribute(e, "command"))
                QueueCommand(AnsiAttribute(e, "command"), 1);
            if (HasNonEmptyAttribute(e, "dialogcommand"))
                QueueCommand(AnsiAttribute(e, "dialogcommand"), 8);
            if (HasNonEmptyAttribute(e, "shellcommand"))
                OpenShellCommand(AnsiAttribute(e, "shellcommand"));
            if (HasNonEmptyAttribute(e, "protocolcommand"))
                QueueCommand(AnsiAttribute(e, "protocolcommand"), 2);
            if (HasNonEmptyAttribute(e, "tlk")) {
                if (g_host)
                    g_host->FireEvent(AnsiAttribute(e, "tlk").c_str());
            }
            return TRUE;
        }
        case MOUSE_DCLICK: {
            Release(e);
            if (!InsideBorderBox(e, p.pos))
                return TRUE;
            if (e.get_attribute("id"))
                SendElementRecord(e, kElementDoubleClick, kElementDoubleClick);
            return FALSE;  // the page's own handlers see the double click too
        }
        default: return FALSE;
        }
    }
};

// "menuItem": a toggle item of a page menu; every release toggles checked, a click inside sends
// MenuItemNotify.
class menuItem : public htmlayout::behavior {
public:
    menuItem() : behavior(HANDLE_MOUSE, "menuItem") {}

    BOOL handle_mouse(HELEMENT he, MOUSE_PARAMS& p) override
    {
        element e(he);
        if (p.cmd == MOUSE_DOWN) {
            Press(e);
            return TRUE;
        }
        if (p.cmd != MOUSE_UP)
            return FALSE;
        const bool wasCurrent = Release(e);
        const bool checked = !e.get_state(STATE_CHECKED);
        if (checked)
            e.set_state(STATE_CHECKED, 0, true);
        else
            e.set_state(0, STATE_CHECKED, true);
        if (wasCurrent && InsideBorderBox(e, p.pos) && HasNonEmptyAttribute(e, "id")) {
            MenuItemNotify record;
            std::memset(&record, 0, sizeof record);
            record.checked = checked;
            SendRecord(record, e, kElementDoubleClick, kElementDoubleClick);
        }
        return TRUE;
    }
};

// "checkfocus": focus changes become application events 0x110 (got) and 0x111 (lost) that travel
// up to the window's behaviour-event handler.
class checkfocus : public htmlayout::behavior {
public:
    checkfocus() : behavior(HANDLE_FOCUS, "checkfocus") {}

    BOOL handle_focus(HELEMENT, FOCUS_PARAMS& p) override
    {
        if (p.cmd & SINKING)
            return FALSE;  // once per change, as it bubbles
        const UINT code = (p.cmd & ~HANDLED) == FOCUS_LOST ? kFocusLostEvent : kFocusGotEvent;
        BOOL handled = FALSE;
        HTMLayoutSendEvent(p.target, code, p.target, 0, &handled);
        return TRUE;
    }
};

// "felbixicon": the avatar strip's cell named by "value", on every layer.
class felbix_icon : public htmlayout::behavior {
public:
    felbix_icon() : behavior(HANDLE_DRAW, "felbixicon") {}

    BOOL handle_draw(HELEMENT he, DRAW_PARAMS& p) override
    {
        const int cell = IconCellOf(AnsiAttribute(element(he), "value"));
        WTLUIServer::UICanvasHelper* canvas = g_host ? g_host->GetCanvasHelper() : nullptr;
        if (canvas)
            canvas->DrawAvatar(p.hdc, &p.area, cell, false);
        return TRUE;
    }
};

// "snap": a live picture of the pet on row 0. Ticks alternate between asking the graphics server
// for the next frame of the row and copying the frame that arrived, for all snap elements together.
class _tag_snap : public htmlayout::behavior {
public:
    _tag_snap() : behavior(HANDLE_DRAW | HANDLE_TIMER, "snap") {}

    void attached(HELEMENT he) override
    {
        // The pet's queued behaviours are stopped once per snapshot, not on every request.
        actorRemoved_ = false;
        HTMLayoutSetTimer(he, 100);
    }

    void detached(HELEMENT) override
    {
        if (observing_ && picture_)
            picture_->StopWatching();
        observing_ = false;
    }

    BOOL handle_timer(HELEMENT he) override
    {
        requestTick_ = !requestTick_;
        if (requestTick_) {
            row_ = 0;
            if (!picture_ && g_host)
                picture_ = g_host->NewRowPicture();
            if (picture_ && picture_->Watch(row_))
                observing_ = true;
            if (!actorRemoved_) {
                actorRemoved_ = true;
                if (g_host)
                    g_host->RemoveActor(0);
            }
            return TRUE;
        }
        element e(he);
        HWND window = e.get_element_hwnd(true);
        if (!picture_ || !picture_->TakeFrame(window))
            return TRUE;
        observing_ = false;
        if (window) {
            RECT box = e.get_location(VIEW_RELATIVE | CONTENT_BOX);
            InvalidateRect(window, &box, FALSE);
        }
        return TRUE;
    }

    BOOL handle_draw(HELEMENT, DRAW_PARAMS& p) override
    {
        if (picture_)
            picture_->Draw(p.hdc);
        return TRUE;
    }

private:
    // Made on the first request, kept for the process like the behaviour itself.
    std::unique_ptr<RowPictureHost> picture_;
    int row_ = 0;
    bool requestTick_ = true;  // so the first tick after start is a copy tick
    bool actorRemoved_ = false;
    bool observing_ = false;
};

// "showtext": the "showtext" attribute centred over the content layer, under the element's own
// content.
class showtext : public htmlayout::behavior {
public:
    showtext() : behavior(HANDLE_DRAW, "showtext") {}

    BOOL handle_draw(HELEMENT he, DRAW_PARAMS& p) override
    {
        if (p.cmd != DRAW_CONTENT)
            return FALSE;
        const wchar_t* text = element(he).get_attribute("showtext");
        if (!text)
            return FALSE;
        // DrawText places the text itself: with TA_CENTER on the context it would centre the text
        // on the box's left edge, half of it outside. DT_CENTER centres it in the box.
        const UINT align = GetTextAlign(p.hdc);
        SetTextAlign(p.hdc, TA_LEFT | TA_TOP);
        RECT area = p.area;
        DrawTextW(p.hdc, text, -1, &area, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX | DT_PATH_ELLIPSIS);
        SetTextAlign(p.hdc, align);
        return FALSE;
    }
};

// "vercode": the verification code of "vcode" on a speckled white picture.
class _tag_vericode : public htmlayout::behavior {
public:
    _tag_vericode() : behavior(HANDLE_DRAW, "vercode") {}

    BOOL handle_draw(HELEMENT he, DRAW_PARAMS& p) override
    {
        if (p.cmd != DRAW_CONTENT)
            return FALSE;
        const wchar_t* code = element(he).get_attribute("vcode");
        DrawVerificationCode(p.hdc, p.area, code ? code : L"");
        return TRUE;
    }
};

command g_command;
menuItem g_menuItem;
checkfocus g_checkfocus;
felbix_icon g_felbixIcon;
_tag_snap g_snap;
showtext g_showtext;
_tag_vericode g_vercode;

}  // namespace

int VerificationNoisePosition(int randomValue, int extent)
{
    if (extent <= 0 || randomValue < 0)
        return 0;
    // Scaled by the library's real maximum; +1 keeps the largest value inside the picture.
    const double scaled = static_cast<double>(randomValue) / (static_cast<double>(RAND_MAX) + 1.0) * extent;
    const int v = static_cast<int>(scaled);
    return v < extent ? v : extent - 1;
}

int IconCellOf(const std::string& value)
{
    return std::atoi(value.c_str());
}

void DrawVerificationCode(HDC target, const RECT& area, const wchar_t* code)
{
    const int w = area.right - area.left;
    const int h = area.bottom - area.top;
    if (w <= 0 || h <= 0 || !target)
        return;
    MemorySurface surface;
    if (!surface.MakeCompatible(target, w, h))
        return;
    HDC memory = surface.dc();
    RECT all{0, 0, w, h};
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HFONT font = nullptr;
    HGDIOBJ oldFont = nullptr;
    if (code && code[0]) {
        font = CreateFontA(14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Verdana");
        static const COLORREF kNoise[3] = {RGB(230, 130, 130), RGB(216, 161, 227), RGB(146, 184, 229)};
        for (int i = 0; i < w * h; ++i) {
            const int x = VerificationNoisePosition(std::rand(), w);
            const int y = VerificationNoisePosition(std::rand(), h);
            SetPixel(memory, x, y, kNoise[std::rand() % 3]);
        }
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(182, 130, 230));
        HGDIOBJ oldPen = SelectObject(memory, pen);
        MoveToEx(memory, 0, 0, nullptr);
        LineTo(memory, w - 1, 0);
        LineTo(memory, w - 1, h - 1);
        LineTo(memory, 0, h - 1);
        LineTo(memory, 0, 0);
        SelectObject(memory, oldPen);
        DeleteObject(pen);
        if (font)
            oldFont = SelectObject(memory, font);
        SetTextColor(memory, RGB(37, 84, 218));
        SetBkMode(memory, TRANSPARENT);
        DrawTextW(memory, code, -1, &all, DT_SINGLELINE | DT_CENTER);
        if (oldFont)
            SelectObject(memory, oldFont);
    }
    BitBlt(target, area.left, area.top, w, h, memory, 0, 0, SRCCOPY);
    if (font)
        DeleteObject(font);
}

void RegisterPageBehaviors()
{
    // The handlers link themselves during static initialisation; calling this keeps this file's
    // objects in every program that shows pages.
}

void SetPageBehaviorHost(PageBehaviorHost* host)
{
    g_host = host;
}

PageBehaviorHost* GetPageBehaviorHost()
{
    return g_host;
}
