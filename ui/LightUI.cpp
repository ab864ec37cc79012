/*
 * Implements the skinned buttons, their tool tips and the temporary caption font, taking colours
 * and glyphs from the UI server. A draw request reaches DrawItem, which picks one drawing method
 * from the item's state and the hover flag; DemoPushButton turns that into a set of colours for
 * DrawState, while SystemButton paints a piece of the caption band with a glyph on it. Tool-tip
 * text may be set before or after the window exists, because creation registers whatever text is
 * already there.
 */
#include "ui/LightUI.h"

namespace LightUI {

namespace {

typedef BOOL(WINAPI* TitleBarInfoFn)(HWND, PTITLEBARINFO);

HBRUSH SolidBrush(COLORREF color)
{
    return ::CreateSolidBrush(color);
}

void FillPolygon(HDC dc, const POINT* points, int count, COLORREF color)
{
    HBRUSH brush = SolidBrush(color);
    // The outline pen has the fill's colour, so the polygon's border pixels do not stand out.
    HPEN pen = ::CreatePen(PS_SOLID, 1, color);
    HGDIOBJ oldBrush = ::SelectObject(dc, brush);
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    ::Polygon(dc, points, count);
    ::SelectObject(dc, oldPen);
    ::SelectObject(dc, oldBrush);
    ::DeleteObject(pen);
    ::DeleteObject(brush);
}

}  // namespace

COLORREF UIColor(int index)
{
    WTLUIServer* server = WTLUIServer::Instance();
    return server != nullptr ? server->GetColor(index) : static_cast<COLORREF>(WTLUIServer::kColorOutside);
}

bool ReadTitleBarInfo(HWND window, TITLEBARINFO* info)
{
    static const TitleBarInfoFn read = reinterpret_cast<TitleBarInfoFn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("user32.dll"), "GetTitleBarInfo")));
    if (read == nullptr || info == nullptr || !::IsWindow(window))
        return false;
    *info = TITLEBARINFO();
    // The size has to be filled in after the clearing, as the system function rejects a structure
    // without it.
    info->cbSize = sizeof *info;
    return read(window, info) != FALSE;
}

PushButton::PushButton()
{
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);
}

PushButton::~PushButton()
{
    if (toolTip_.m_hWnd != nullptr && ::IsWindow(toolTip_.m_hWnd))
        toolTip_.DestroyWindow();
    // The window goes before the font: WM_SETFONT lends the font to the control without handing
    // over ownership, so it is deleted here, last.
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        DestroyWindow();
    if (font_ != nullptr)
        ::DeleteObject(font_);
}

void PushButton::OnFinalMessage(HWND)
{
    // The tool tip is a popup owned by the button, so the system has destroyed it along with the
    // button. Clearing the handle keeps later calls from using it.
    toolTip_.m_hWnd = nullptr;
}

bool PushButton::SetToolTipText(const char* text)
{
    if (text == nullptr) {
        tipText_.reset();
        if (toolTip_.m_hWnd != nullptr)
            toolTip_.Activate(FALSE);
        return true;
    }
    try {
        tipText_ = std::string(text);
    } catch (const std::bad_alloc&) {
        tipText_.reset();
        return false;
    }
    // Without a tool-tip window the text just waits; OnCreate registers it.
    if (toolTip_.m_hWnd != nullptr) {
        toolTip_.Activate(TRUE);
        RegisterTool();
    }
    return true;
}

void PushButton::RegisterTool()
{
    if (toolTip_.m_hWnd == nullptr || m_hWnd == nullptr || !tipText_)
        return;
    // The tool is identified by the button's window, so the old entry is removed before the new
    // text is added; otherwise a repeated call would register it twice.
    toolTip_.DelTool(m_hWnd);
    toolTip_.AddTool(m_hWnd, const_cast<char*>(tipText_->c_str()));
}

LRESULT PushButton::OnMouseRelay(UINT message, WPARAM wParam, LPARAM lParam, BOOL& bHandled)
{
    if (toolTip_.m_hWnd != nullptr) {
        MSG msg = {m_hWnd, message, wParam, lParam, 0, {0, 0}};
        toolTip_.RelayEvent(&msg);
    }
    // Left unhandled so that the hover tracking and the button's own handling still receive the
    // mouse message.
    bHandled = FALSE;
    return 0;
}

LRESULT PushButton::OnCreate(UINT, WPARAM, LPARAM lParam, BOOL& bHandled)
{
    toolTip_.Create(m_hWnd, nullptr, nullptr, WS_POPUP | TTS_ALWAYSTIP);
    if (tipText_) {
        toolTip_.Activate(TRUE);
        RegisterTool();
    }
    const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
    // The first region comes from the creation size; later ones follow WM_WINDOWPOSCHANGED.
    if (create != nullptr)
        ApplyRoundRegion(create->cx, create->cy);
    LOGFONTA face = {};
    // The font is made once and kept, so a button whose window is created again reuses it. If the
    // system gives none, the control keeps its default font.
    if (font_ == nullptr && ::SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof face, &face, 0))
        font_ = ::CreateFontIndirectA(&face);
    if (font_ != nullptr)
        ::SendMessageA(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    bHandled = FALSE;
    return 0;
}

LRESULT PushButton::OnDoubleClick(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
{
    // A double click is two clicks.
    return SendMessage(WM_LBUTTONDOWN, wParam, lParam);
}

LRESULT PushButton::OnWindowPosChanged(UINT, WPARAM, LPARAM lParam, BOOL& bHandled)
{
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
    // With SWP_NOSIZE the size has not changed, so a plain move keeps the present region.
    if (pos != nullptr && !(pos->flags & SWP_NOSIZE))
        ApplyRoundRegion(pos->cx, pos->cy);
    bHandled = FALSE;
    return 0;
}

// The system owns a region once it is set, which is why the handle is not deleted here.
void PushButton::ApplyRoundRegion(int width, int height)
{
    ::SetWindowRgn(m_hWnd, ::CreateRoundRectRgn(0, 0, width, height, cornerSize_, cornerSize_), TRUE);
}

void PushButton::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (item == nullptr)
        return;
    const bool disabled = (item->itemState & ODS_DISABLED) != 0;
    const bool focused = (item->itemState & ODS_FOCUS) != 0;
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    const bool hot = IsHot();
    // The order decides: disabled wins over everything, and pressed is tested before hot so that a
    // button held down under the pointer still looks pressed. Focused and hot but not selected
    // ends in DrawHot; selected without focus or hover ends in DrawNormal.
    if (disabled)
        DrawDisabled(item);
    else if (focused && selected)
        DrawPressed(item);
    else if (focused && !hot)
        DrawFocused(item);
    else if (!focused && !hot)
        DrawNormal(item);
    else
        DrawHot(item);
}

// The colours are copied at construction, so the UI server has to exist by then; a button built
// earlier keeps the fallback colour, and later changes of the table do not reach it.
DemoPushButton::DemoPushButton()
    : frameNormalLight_(UIColor(47)),
      frameNormalDark_(UIColor(48)),
      frameFocusLight_(UIColor(49)),
      frameFocusDark_(UIColor(50)),
      frameHotLight_(UIColor(51)),
      frameHotDark_(UIColor(52)),
      faceNormalLight_(UIColor(53)),
      faceNormalDark_(UIColor(54)),
      faceFocusLight_(UIColor(55)),
      faceFocusDark_(UIColor(56)),
      faceHotLight_(UIColor(57)),
      faceHotDark_(UIColor(58))
{
}

void DemoPushButton::DrawDisabled(LPDRAWITEMSTRUCT item)
{
    DrawState(item, frameNormalLight_, frameNormalDark_, faceNormalLight_, faceNormalDark_, kTextGrey);
}

void DemoPushButton::DrawPressed(LPDRAWITEMSTRUCT item)
{
    // The light face colour is passed for both ends, which makes the pressed face flat instead of
    // a gradient.
    DrawState(item, frameFocusLight_, frameFocusDark_, faceFocusLight_, faceFocusLight_, kTextShadowed);
}

void DemoPushButton::DrawFocused(LPDRAWITEMSTRUCT item)
{
    DrawState(item, frameFocusLight_, frameFocusDark_, faceFocusLight_, faceFocusDark_, kTextOwn);
}

void DemoPushButton::DrawHot(LPDRAWITEMSTRUCT item)
{
    DrawState(item, frameHotLight_, frameHotDark_, faceHotLight_, faceHotDark_, kTextOwn);
}

void DemoPushButton::DrawNormal(LPDRAWITEMSTRUCT item)
{
    DrawState(item, frameNormalLight_, frameNormalDark_, faceNormalLight_, faceNormalDark_, kTextOwn);
}

void DemoPushButton::DrawState(LPDRAWITEMSTRUCT item, COLORREF frameLight, COLORREF frameDark, COLORREF faceLight,
                               COLORREF faceDark, TextLook look)
{
    HDC dc = item->hDC;
    // The saved state brings back the text colour and background mode changed below.
    const int saved = ::SaveDC(dc);
    DrawFrame(dc, frameLight, frameDark);
    DrawFace(dc, faceLight, faceDark);

    char text[256] = {};
    GetWindowText(text, sizeof text);
    RECT client;
    GetClientRect(&client);
    ::SetBkMode(dc, TRANSPARENT);
    const UINT format = DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS;
    if (look == kTextShadowed) {
        // The shadow is drawn first, two pixels right and down, then the text over it in the DC's
        // own colour, which therefore has to be put back in between.
        const COLORREF own = ::GetTextColor(dc);
        RECT shadow = client;
        ::OffsetRect(&shadow, 2, 2);
        ::SetTextColor(dc, disabledText_);
        ::DrawTextA(dc, text, -1, &shadow, format);
        ::SetTextColor(dc, own);
    } else if (look == kTextGrey) {
        ::SetTextColor(dc, disabledText_);
    }
    ::DrawTextA(dc, text, -1, &client, format);

    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    // The outline follows the window's rounded region; a window without one gets no line.
    if (::GetWindowRgn(m_hWnd, region) != ERROR) {
        HBRUSH line = SolidBrush(frameLine_);
        ::FrameRgn(dc, region, line, 1, 1);
        ::DeleteObject(line);
    }
    ::DeleteObject(region);
    ::RestoreDC(dc, saved);
}

void DemoPushButton::DrawFrame(HDC dc, COLORREF light, COLORREF dark)
{
    RECT r;
    GetClientRect(&r);
    const int c = cornerSize_;
    // For a 60 x 24 client and a corner of 3, the top edge runs (0, 3), (3, 0), (57, 0), (60, 3)
    // and the bottom edge (0, 20), (3, 23), (57, 23), (60, 20). The two gradients fill the sides
    // between them.
    const POINT top[] = {{r.left, r.top + c}, {r.left + c, r.top}, {r.right - c, r.top}, {r.right, r.top + c}};
    FillPolygon(dc, top, 4, light);
    const POINT bottom[] = {{r.left, r.bottom - c - 1},
                            {r.left + c, r.bottom - 1},
                            {r.right - c, r.bottom - 1},
                            {r.right, r.bottom - c - 1}};
    FillPolygon(dc, bottom, 4, dark);
    WTLUIServer::GradientV(dc, RECT{r.left, r.top + c, r.left + c, r.bottom - c}, light, dark);
    WTLUIServer::GradientV(dc, RECT{r.right - c - 1, r.top + c, r.right - 1, r.bottom - c}, light, dark);
}

void DemoPushButton::DrawFace(HDC dc, COLORREF light, COLORREF dark)
{
    RECT r;
    GetClientRect(&r);
    ::InflateRect(&r, -faceInset_, -faceInset_);
    // For that 60 x 24 client and an inset of 3, the rectangle (3, 3)-(57, 21) shrinks to (3,
    // 3)-(56, 20).
    r.right -= 1;
    r.bottom -= 1;
    WTLUIServer::GradientV(dc, r, light, dark);
}

void SystemButton::Draw(LPDRAWITEMSTRUCT item, bool pressed, bool grey)
{
    HDC dc = item->hDC;
    RECT client;
    GetClientRect(&client);
    // The caption of the dialog this title bar stands in for.
    HWND titleBar = ::GetParent(m_hWnd);
    // Two steps up: the button's parent is the title bar, and the parent of that popup is its
    // owner dialog.
    HWND owner = titleBar != nullptr ? ::GetParent(titleBar) : nullptr;
    TITLEBARINFO info = {};
    int captionHeight = client.bottom - client.top;
    if (owner != nullptr && ReadTitleBarInfo(owner, &info))
        captionHeight = info.rcTitleBar.bottom - info.rcTitleBar.top;
    RECT back = client;
    // The gradient is laid out for the full caption height, so the button shows the matching slice
    // of the band. With a caption of 30 and a button of 24, grow is 3, the band runs from -3 to 27
    // and the glyph from 0 to 24. Without caption data the button's own height is used and grow is
    // 0.
    const int grow = (captionHeight - (client.bottom - client.top)) / 2;
    back.top -= grow;
    back.bottom = back.top + captionHeight;
    WTLUIServer::GradientV(dc, back, UIColor(12), UIColor(10));

    RECT glyph = client;
    glyph.top = back.top + (captionHeight - 24) / 2;
    glyph.bottom = glyph.top + 24;
    if (pressed)
        ::OffsetRect(&glyph, 1, 1);
    // A kind without a cell, such as help, keeps -1 and shows only the gradient.
    int cell = -1;
    switch (GetKind()) {
    case kClose: cell = kCellClose; break;
    case kMaximize: cell = kCellMaximize; break;
    case kMinimize: cell = kCellMinimize; break;
    default: break;
    }
    WTLUIServer* server = WTLUIServer::Instance();
    if (cell >= 0 && server != nullptr)
        server->DrawIcon(dc, &glyph, cell, grey);
}

CaptionFont::CaptionFont(HDC dc, bool bold) : dc_(dc)
{
    HGDIOBJ current = ::GetCurrentObject(dc, OBJ_FONT);
    LOGFONTA face = {};
    if (current == nullptr || ::GetObjectA(current, sizeof face, &face) == 0)
        return;
    // Nothing is made when the weight already fits; made_ then stays null and the destructor
    // leaves the DC alone. Only a weight of exactly FW_BOLD counts as bold.
    if ((face.lfWeight == FW_BOLD) == bold)
        return;
    face.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    made_ = ::CreateFontIndirectA(&face);
    if (made_ != nullptr)
        previous_ = ::SelectObject(dc, made_);
}

// The DC must still be valid here. The earlier font is selected back before the deletion, since a
// font should not be deleted while a DC has it selected.
CaptionFont::~CaptionFont()
{
    if (made_ == nullptr)
        return;
    ::SelectObject(dc_, previous_);
    ::DeleteObject(made_);
}

}  // namespace LightUI
