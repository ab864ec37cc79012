/*
 * Loads a table of colours from an ini file and paints native controls with it. The constructor
 * registers the object as the live instance and fills the table through LoadColors; the drawing
 * code then fetches colours by index through GetColor. Icons are passed on to the installed canvas
 * helper, which the server does not own.
 */
#include "ui/WTLUIServer.h"

#include "foundation/sys/SysUtil.h"

namespace {

// The server built last, or null once that one is gone; the pointer owns nothing.
WTLUIServer* gInstance = nullptr;

// The position in kColorKeys is the index GetColor takes, and the drawing code passes 1, 4, 5, 14
// and 15 as plain numbers, so inserting or moving an entry changes what they draw. A null section
// marks an entry that is not in the file.
struct ColorKey {
    const char* section;
    const char* key;
};

// Section and key of every entry, in table order (GBK, as every narrow literal here). Entry 8 is
// the system's button face; 60 to 63 read the caption keys of 10 to 13 once more.
const ColorKey kColorKeys[WTLUIServer::kColorCount] = {
    {"common", "背景"},
    {"common", "文本"},
    {"common", "控件边框"},
    {"common", "控件面板"},
    {"common", "编辑小"},
    {"common", "编辑"},
    {"common", "边框"},
    {"common", "边框高"},
    {nullptr, nullptr},
    {"common", "面板边框"},
    {"标题颜色", "活动亮色"},
    {"标题颜色", "非活动亮色"},
    {"标题颜色", "活动暗色"},
    {"标题颜色", "非活动暗色"},
    {"common", "按钮亮"},
    {"common", "按钮暗"},
    {"主面板颜色", "GRA_DARK"},
    {"主面板颜色", "GRA_LIGHT"},
    {"主面板颜色", "DIALOGBORDER"},
    {"主面板颜色", "DIALOGBK"},
    {"主面板颜色", "SBTHUMBBORDER"},
    {"主面板颜色", "SBTHUMBDARK"},
    {"主面板颜色", "SBTHUMBLIGHT"},
    {"主面板颜色", "分隔亮线"},
    {"主面板颜色", "分隔暗线"},
    {"主面板颜色", "饥饿"},
    {"主面板颜色", "体力"},
    {"主面板颜色", "清洁"},
    {"主面板颜色", "进度"},
    {"主面板颜色", "健康"},
    {"联系人列表", "底色"},
    {"联系人列表", "文件夹亮"},
    {"联系人列表", "文件夹暗"},
    {"联系人列表", "文字颜色"},
    {"联系人列表", "选中区域边框"},
    {"联系人列表", "选中区域"},
    {"联系人列表", "选中区域边框2"},
    {"联系人列表", "选中区域2"},
    {"联系人列表", "选中区域边框3"},
    {"联系人列表", "选中区域3"},
    {"联系人列表", "选中文字颜色"},
    {"联系人列表", "选中文字颜色2"},
    {"聊天窗口", "底色"},
    {"聊天窗口", "文字颜色"},
    {"聊天窗口", "自己名称颜色"},
    {"聊天窗口", "联系人名称颜色"},
    {"聊天窗口", "系统提示颜色"},
    {"标题边框色", "一般亮色"},
    {"标题边框色", "一般暗色"},
    {"标题边框色", "焦点亮色"},
    {"标题边框色", "焦点暗色"},
    {"标题边框色", "热亮色"},
    {"标题边框色", "热暗色"},
    {"标题背景色", "一般亮色"},
    {"标题背景色", "一般暗色"},
    {"标题背景色", "焦点亮色"},
    {"标题背景色", "焦点暗色"},
    {"标题背景色", "热亮色"},
    {"标题背景色", "热暗色"},
    {"common", "title"},
    {"标题颜色", "活动亮色"},
    {"标题颜色", "活动暗色"},
    {"标题颜色", "非活动亮色"},
    {"标题颜色", "非活动暗色"},
    {"滚动条颜色", "暗色"},
    {"滚动条颜色", "亮色"},
    {"滚动条颜色", "灰色"},
    {"滚动条颜色", "边框"},
    {"滚动条颜色", "垂直亮"},
    {"滚动条颜色", "垂直暗"},
    {"滚动条颜色", "选择"},
    {"滚动条颜色", "选择向上"},
    {"滚动条颜色", "未选"},
    {"滚动条颜色", "未选底色"},
    {"菜单", "左边"},
    {"菜单", "背景"},
    {"菜单", "文字"},
    {"菜单", "高亮"},
};

void FrameColor(HDC dc, const RECT& rect, COLORREF color)
{
    HBRUSH brush = ::CreateSolidBrush(color);
    ::FrameRect(dc, &rect, brush);
    ::DeleteObject(brush);
}

void Line(HDC dc, int x0, int y0, int x1, int y1, COLORREF color)
{
    HPEN pen = ::CreatePen(PS_SOLID, 1, color);
    // The old pen goes back before DeleteObject, since GDI does not delete a pen still selected
    // into a device context.
    HGDIOBJ old = ::SelectObject(dc, pen);
    ::MoveToEx(dc, x0, y0, nullptr);
    ::LineTo(dc, x1, y1);
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
}

}  // namespace

WTLUIServer::WTLUIServer() : WTLUIServer(DefaultColorFile()) {}

WTLUIServer::WTLUIServer(const std::string& colorFile)
{
    gInstance = this;
    canvas_ = nullptr;
    LoadColors(colorFile);
}

WTLUIServer::~WTLUIServer()
{
    // Only the registered server clears the pointer, so an older one destroyed after a newer was
    // built leaves the newer in place.
    if (gInstance == this)
        gInstance = nullptr;
}

WTLUIServer* WTLUIServer::Instance()
{
    return gInstance;
}

std::string WTLUIServer::DefaultColorFile()
{
    // The parts are joined without a separator, so GetExeDir has to supply the trailing backslash.
    return GetExeDir() + "data\\colorconfig.ini";
}

void WTLUIServer::LoadColors(const std::string& colorFile)
{
    for (int i = 0; i < kColorCount; ++i) {
        const ColorKey& entry = kColorKeys[i];
        if (entry.section == nullptr)
            continue;
        // A missing key or file gives 0, black. The low byte is red, so 255 is pure red; the mask
        // clears the top byte, which is zero in a 0x00BBGGRR colour.
        const UINT value = ::GetPrivateProfileIntA(entry.section, entry.key, 0, colorFile.c_str());
        colors_[i] = value & 0xFFFFFFu;
    }
    colors_[kColorButtonFace] = ::GetSysColor(COLOR_BTNFACE);
}

COLORREF WTLUIServer::GetColor(int index)
{
    // Negative indexes are outside the table as much as those above it.
    if (index < 0 || index >= kColorCount)
        return kColorOutside;
    // Read afresh so that a change of the system colours shows at the next request; the value from
    // LoadColors is overwritten.
    if (index == kColorButtonFace)
        colors_[index] = ::GetSysColor(COLOR_BTNFACE);
    return colors_[index];
}

void WTLUIServer::DrawIcon(HDC dc, const RECT* destination, int cell, bool grey)
{
    if (canvas_ != nullptr)
        canvas_->DrawIcon(dc, destination, cell, grey);
}

void WTLUIServer::GradientV(HDC dc, const RECT& rect, COLORREF top, COLORREF bottom)
{
    TRIVERTEX vertices[2] = {};
    vertices[0].x = rect.left;
    vertices[0].y = rect.top;
    // TRIVERTEX channels have 16 bits, so the 8-bit value moves to the high byte: 0x80 becomes
    // 0x8000.
    vertices[0].Red = static_cast<COLOR16>(GetRValue(top) << 8);
    vertices[0].Green = static_cast<COLOR16>(GetGValue(top) << 8);
    vertices[0].Blue = static_cast<COLOR16>(GetBValue(top) << 8);
    vertices[1].x = rect.right;
    vertices[1].y = rect.bottom;
    vertices[1].Red = static_cast<COLOR16>(GetRValue(bottom) << 8);
    vertices[1].Green = static_cast<COLOR16>(GetGValue(bottom) << 8);
    vertices[1].Blue = static_cast<COLOR16>(GetBValue(bottom) << 8);
    GRADIENT_RECT mesh = {0, 1};
    ::GradientFill(dc, vertices, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
}

void WTLUIServer::DrawButton(const DRAWITEMSTRUCT* item)
{
    if (item == nullptr)
        return;
    HDC dc = item->hDC;
    const bool pressed = (item->itemState & ODS_SELECTED) != 0;
    const bool disabled = (item->itemState & ODS_DISABLED) != 0;
    const bool focused = (item->itemState & ODS_FOCUS) != 0;
    RECT rect = item->rcItem;
    GradientV(dc, rect, GetColor(14), GetColor(15));

    ::SetBkMode(dc, TRANSPARENT);
    FrameColor(dc, rect, GetColor(focused ? 4 : 5));
    ::InflateRect(&rect, -1, -1);
    // A pressed button gets a second frame inside the first, and rect shrinks again so that the
    // bevel below lies inside both.
    if (pressed) {
        FrameColor(dc, rect, ::GetSysColor(COLOR_BTNSHADOW));
        ::InflateRect(&rect, -1, -1);
    }
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    // right and bottom lie just outside the rectangle, hence the - 1, and LineTo leaves out its
    // end point. In a 10 by 10 rect at (0,0) the top line paints x 0 to 8 and the right line
    // starts at (9,0), so the top right corner is shadow.
    Line(dc, rect.left, rect.top, rect.right - 1, rect.top, light);
    Line(dc, rect.left, rect.top, rect.left, rect.bottom - 1, light);
    Line(dc, rect.left, rect.bottom - 1, rect.right, rect.bottom - 1, shadow);
    Line(dc, rect.right - 1, rect.top, rect.right - 1, rect.bottom - 1, shadow);

    // The text is centred in the full item rectangle, not in the shrunken one.
    RECT textRect = item->rcItem;
    if (pressed)
        ::OffsetRect(&textRect, 1, 1);
    // Room for 62 bytes and the terminating zero; a longer caption is cut.
    char text[63] = {};
    ::GetWindowTextA(item->hwndItem, text, sizeof text);
    HFONT font = reinterpret_cast<HFONT>(::SendMessageA(item->hwndItem, WM_GETFONT, 0, 0));
    // When the control reports no font, the text uses the one already selected and nothing is put
    // back at the end.
    HGDIOBJ oldFont = font != nullptr ? ::SelectObject(dc, font) : nullptr;
    const UINT format = DT_SINGLELINE | DT_CENTER | DT_VCENTER;
    ::SetTextColor(dc, GetColor(1));
    ::DrawTextA(dc, text, -1, &textRect, format);
    if (disabled) {
        // Engraved: a light copy one pixel down and right, the shadow at the place itself.
        RECT moved = textRect;
        ::OffsetRect(&moved, 1, 1);
        ::SetTextColor(dc, light);
        ::DrawTextA(dc, text, -1, &moved, format);
        ::SetTextColor(dc, shadow);
        ::DrawTextA(dc, text, -1, &textRect, format);
    }
    if (oldFont != nullptr)
        ::SelectObject(dc, oldFont);
}

void WTLUIServer::DrawEditBorder(HWND window, bool highlight)
{
    if (!::IsWindow(window))
        return;
    const LONG style = ::GetWindowLongA(window, GWL_STYLE);
    const LONG exStyle = ::GetWindowLongA(window, GWL_EXSTYLE);
    // In client coordinates: a 100 by 20 client area with 2-pixel edges grows to (-2,-2) to
    // (102,22).
    RECT rect;
    ::GetClientRect(window, &rect);
    const int edgeX = ::GetSystemMetrics(SM_CXEDGE);
    const int edgeY = ::GetSystemMetrics(SM_CYEDGE);
    ::InflateRect(&rect, edgeX, edgeY);
    // Scroll bars lie outside the client area, so their size is added on the side where they
    // stand; a 17-pixel bar on the right takes right from 102 to 119.
    if (style & WS_VSCROLL) {
        const int width = ::GetSystemMetrics(SM_CXVSCROLL);
        if (exStyle & WS_EX_LEFTSCROLLBAR)
            rect.left -= width;
        else
            rect.right += width;
    }
    if (style & WS_HSCROLL)
        rect.bottom += ::GetSystemMetrics(SM_CYHSCROLL);
    const COLORREF color = GetColor(highlight ? 4 : 5);
    HDC dc = ::GetDC(window);
    FrameColor(dc, rect, color);
    ::InflateRect(&rect, -2, -2);
    FrameColor(dc, rect, color);
    ::ReleaseDC(window, dc);
}
