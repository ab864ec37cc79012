// The form controls' windows: creation, moving, focus, the form binding and the pictures drawn
// in place of the windows on a device-independent context.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "vantro/document/HtmlDocument.h"
#include "vantro/document/HtmlFormSubmit.h"
#include "vantro/document/HtmlSelectElement.h"
#include "vantro/paint/HtmlDC.h"
#include "vantro/paint/HtmlPictureLoader.h"
#include "vantro/document/HtmlChildWindows.h"
#include "vantro/document/HtmlControlElement.h"
#include "vantro/document/HtmlFormControls.h"

namespace {

// Creates a child window of the document's window, or returns null when the document has none. It
// starts with zero size at the origin and gets its real place when the layout sets the box's
// rectangle, so a control is not seen at a wrong spot first. For a child window the menu argument
// carries the control identifier.
HWND CreateChild(HtmlDocument* document, DWORD exStyle, const char* windowClass, const char* caption, DWORD style,
                 int controlId)
{
    HWND parent = document ? document->GetWindow() : nullptr;
    if (!parent)
        return nullptr;
    return CreateWindowExA(exStyle, windowClass, caption, style, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)), HtmlLibraryModule(), nullptr);
}

// Lets callers send without testing for a window; with none the result is 0.
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return window ? SendMessageA(window, message, wParam, lParam) : 0;
}

// The font of the box selected into the context for a picture of the control, black text.
void SelectBoxFont(HtmlDC& dc, const HtmlFontRecord& font)
{
    dc.SelectFont(GetFontMetrics(dc, font));
    SetTextColor(dc.hdc, RGB(0, 0, 0));
    // The remembered colour is kept in step with the context, or a text box drawn later would
    // wrongly skip setting its own.
    dc.currentTextColor = 0;
}

void BlackFrame(HtmlDC& dc, const RECT& r)
{
    HPEN pen = GetPen(dc, 0);
    HGDIOBJ oldPen = SelectObject(dc.hdc, pen);
    // Rectangle fills with the selected brush; the hollow one leaves the page's background visible
    // inside the frame.
    HGDIOBJ oldBrush = SelectObject(dc.hdc, GetStockObject(NULL_BRUSH));
    Rectangle(dc.hdc, r.left, r.top, r.right, r.bottom);
    SelectObject(dc.hdc, oldBrush);
    SelectObject(dc.hdc, oldPen);
}

// Texts one line height apart from the top of the rectangle, clipped to it.
void ClippedLines(HtmlDC& dc, const RECT& clip, const std::vector<const HtmlString*>& lines)
{
    // Without a selected font the step is 0, and all lines land on the first one's place.
    const int lineHeight = dc.font ? dc.font->lineHeight : 0;
    dc.UseFont();
    int y = clip.top;
    for (const HtmlString* line : lines) {
        ExtTextOutA(dc.hdc, clip.left, y, ETO_CLIPPED, &clip, line->Text(), line->Length(), nullptr);
        y += lineHeight;
    }
}

int ScaledScrollBar(HtmlDC& dc)
{
    // The system reports screen pixels: 17 of them at 96 dpi become 53 on a 300 dpi device.
    return MulDiv(GetSystemMetrics(SM_CXVSCROLL), dc.deviceDpiX, dc.screenDpiX);
}

}  // namespace

int HtmlScrollBarWidth()
{
    return GetSystemMetrics(SM_CXVSCROLL);
}

HtmlWindowBox::~HtmlWindowBox()
{
    // The form is left before the window goes, so it can no longer reach this box. A window that
    // the system already destroyed has been forgotten by then and is not destroyed a second time.
    if (form_)
        form_->RemoveBinding(this);
    if (window)
        DestroyWindow(window);
}

void HtmlWindowBox::SendFont(HtmlMeasureDC& dc)
{
    // The painter's font is the one Measure has just selected, so the window shows the same font
    // the box was measured in. FALSE asks for no immediate redraw.
    HtmlDC* painter = dc.Painter();
    if (window && painter && painter->font)
        SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(painter->font->hfont), FALSE);
}

void HtmlWindowBox::AfterCreate(bool disabled)
{
    // Creation may have failed; the box then goes on without a window.
    if (!window)
        return;
    SubclassFormControl(window, document, this);
    if (disabled)
        EnableWindow(window, FALSE);
}

void HtmlWindowBox::SetRect(const RECT& r)
{
    // The base class stores the rectangle first, because WindowRect derives the window's place
    // from it; in the other order the window would lag one move behind.
    HtmlSection::SetRect(r);
    if (window) {
        const RECT w = WindowRect();
        SetWindowPos(window, nullptr, w.left, w.top, w.right - w.left, w.bottom - w.top, SWP_NOZORDER);
    }
}

void HtmlWindowBox::SetFocused(bool on)
{
    InvalidateSelf();
    // Only gaining the focus is passed to the system; losing it just redraws the box.
    if (on && window)
        ::SetFocus(window);
}

bool HtmlWindowBox::HasFocus()
{
    return window && GetFocus() == window;
}

void HtmlWindowBox::Invalidate()
{
    InvalidateSelf();
    // The whole client area is marked for redrawing, without erasing its background first.
    if (window)
        InvalidateRect(window, nullptr, FALSE);
}

HtmlButtonSection::HtmlButtonSection(HtmlDocument* doc, HtmlInputElement* input, const HtmlFontRecord& record,
                                     bool createWindow)
    : HtmlWindowBox(doc, HtmlSectionKind::Button, record), element(input), initialState(input->checked)
{
    if (createWindow) {
        DWORD style = WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON;
        const char* caption = nullptr;
        // An automatic check box toggles itself when clicked. The plain radio style does not, so
        // OnCommand sets and clears the marks of a group.
        if (element->type == HtmlInputType::Checkbox)
            style = WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX;
        else if (element->type == HtmlInputType::Radio)
            style = WS_CHILD | WS_VISIBLE | BS_RADIOBUTTON;
        else
            caption = element->value.Text();
        window = CreateChild(document, 0, "BUTTON", caption, style, ControlIdOf(element->controlId));
        AfterCreate(element->disabled);
        // The class has several bases, so the pointer's value depends on the type it is cast to.
        // The property holds a command sink and must be read back as exactly that type.
        if (window)
            SetBoxProperty(window, static_cast<HtmlCommandSink*>(this));
    }
    // Comes after the creation so that the window, too, receives the initial state.
    Reset();
}

HtmlButtonSection::~HtmlButtonSection()
{
    // The property goes while the window still exists; the base destructor destroys the window
    // afterwards, when this part of the object is already gone and must not receive messages.
    if (window)
        RemoveBoxProperty(window);
}

void HtmlButtonSection::SetFocused(bool on)
{
    // Draw asks the system who has the focus to decide on the dotted frame, so the focus moves
    // before the redraw is requested.
    if (on && window)
        ::SetFocus(window);
    InvalidateSelf();
}

bool HtmlButtonSection::IsTabStop()
{
    // A radio button with a window is a stop only while it is checked, so Tab does not halt at
    // each unchecked member of a group.
    if (element->type != HtmlInputType::Radio || !window)
        return true;
    return SendMessageA(window, BM_GETCHECK, 0, 0) != 0;
}

void HtmlButtonSection::Reset()
{
    element->checked = initialState;
    Send(window, BM_SETCHECK, initialState ? BST_CHECKED : BST_UNCHECKED, 0);
}

void HtmlButtonSection::Store()
{
    // Without a window the element keeps the state it has.
    if (window)
        element->checked = SendMessageA(window, BM_GETCHECK, 0, 0) != 0;
}

void HtmlButtonSection::UncheckIfGroup(const char* name, bool check)
{
    // Only the window's mark changes; the element's flag follows at the next Store.
    if (name && !element->name.IsEmpty() && element->name.CompareNoCase(name) == 0)
        Send(window, BM_SETCHECK, check ? BST_CHECKED : BST_UNCHECKED, 0);
}

intptr_t HtmlButtonSection::OnCommand(uint32_t message, uintptr_t wParam, intptr_t)
{
    if (message == WM_COMMAND) {
        // The high word of the parameter holds the notification code; anything but a click is
        // ignored.
        if (HIWORD(wParam) != BN_CLICKED)
            return 0;
        HtmlForm* own = element->form;
        switch (element->type) {
        // The group is cleared first and this button checked after it, since clearing also reaches
        // the clicked button. In the other order a named button would end up unchecked. Without a
        // name nothing matches, and the button only checks itself.
        case HtmlInputType::Radio:
            if (own)
                own->UncheckGroup(element->name.Text());
            Send(window, BM_SETCHECK, BST_CHECKED, 0);
            break;
        case HtmlInputType::Submit:
            // The host may destroy the document from its callback: nothing of this box is used
            // after the call.
            if (own && document)
                SubmitForm(*document, *own, element->value.Text());
            break;
        case HtmlInputType::Reset:
            if (own)
                own->ResetAll();
            break;
        default: break;
        }
        return 0;
    }
    // The range spans the control-colour messages from edit to static. Check boxes and radio
    // buttons answer with a hollow brush, so the page shows behind them; push buttons return 0.
    if (message >= WM_CTLCOLOREDIT && message <= WM_CTLCOLORSTATIC && IsCheckBox())
        return reinterpret_cast<intptr_t>(GetStockObject(NULL_BRUSH));
    return 0;
}

void HtmlButtonSection::Draw(HtmlDC& dc)
{
    // On the screen the child window paints itself, and the box adds only the focus frame and the
    // base drawing. On a device-independent context there is no window, so a picture is made from
    // the element's state.
    if (!dc.independent) {
        if (window && GetFocus() == window)
            FrameDotted(dc, rect);
        HtmlItemSection::Draw(dc);
        return;
    }
    SelectBoxFont(dc, font);
    // A copy, because DrawFrameControl takes a rectangle it may write to.
    RECT r = rect;
    if (element->type == HtmlInputType::Checkbox || element->type == HtmlInputType::Radio) {
        UINT state = element->type == HtmlInputType::Checkbox ? DFCS_BUTTONCHECK : DFCS_BUTTONRADIO;
        if (element->checked)
            state |= DFCS_CHECKED;
        DrawFrameControl(dc.hdc, &r, DFC_BUTTON, state);
        return;
    }
    DrawFrameControl(dc.hdc, &r, DFC_BUTTON, DFCS_BUTTONPUSH);
    SetTextColor(dc.hdc, GetSysColor(COLOR_WINDOWTEXT));
    dc.currentTextColor = GetSysColor(COLOR_WINDOWTEXT);
    dc.UseFont();
    // The offsets 6 and 4 are half of the 12 and 8 pixels that Measure adds, which centres the
    // caption.
    ExtTextOutA(dc.hdc, r.left + 6, r.top + 4, 0, nullptr, element->value.Text(), element->value.Length(), nullptr);
}

HtmlEditSection::HtmlEditSection(HtmlDocument* doc, HtmlInputElement* input, const HtmlFontRecord& record,
                                 bool createWindow)
    : HtmlWindowBox(doc, HtmlSectionKind::Edit, record), element(input)
{
    if (!createWindow)
        return;
    DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL;
    // The style is replaced, not extended: without automatic horizontal scrolling a multi-line
    // edit wraps its lines at the window's width.
    if (element->type == HtmlInputType::TextArea)
        style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | ES_WANTRETURN | ES_AUTOVSCROLL | ES_MULTILINE;
    else if (element->type == HtmlInputType::Password)
        style |= ES_PASSWORD;
    if (element->readOnly)
        style |= ES_READONLY;
    window =
        CreateChild(document, WS_EX_STATICEDGE, "EDIT", element->value.Text(), style, ControlIdOf(element->controlId));
    AfterCreate(element->disabled);
    if (!window)
        return;
    // Zero means no limit was given, and the control keeps its own default.
    if (element->maxLength > 0)
        SendMessageA(window, EM_LIMITTEXT, static_cast<WPARAM>(element->maxLength), 0);
    // Each flag names the margin to set, and the zero carries its width, so both margins are
    // removed.
    SendMessageA(window, EM_SETMARGINS, EC_LEFTMARGIN, 0);
    SendMessageA(window, EM_SETMARGINS, EC_RIGHTMARGIN, 0);
}

void HtmlEditSection::Reset()
{
    if (window)
        SetWindowTextA(window, element->value.Text());
}

void HtmlEditSection::Store()
{
    if (!window)
        return;
    const int length = GetWindowTextLengthA(window);
    // An emptied field and a failed query both store an empty value.
    if (length <= 0) {
        element->value.Assign("");
        return;
    }
    // One byte more holds the terminator: a length of 5 needs 6 bytes. The reported length can
    // exceed the text, so the count actually copied is what gets stored.
    std::vector<char> text(static_cast<size_t>(length) + 1);
    const int got = GetWindowTextA(window, text.data(), length + 1);
    element->value.AssignBytes(text.data(), static_cast<uint32_t>(std::max(got, 0)));
}

void HtmlEditSection::Draw(HtmlDC& dc)
{
    if (!dc.independent)
        return;
    SelectBoxFont(dc, font);
    BlackFrame(dc, rect);
    HtmlString shown;
    if (element->type == HtmlInputType::Password) {
        // One star per character: a lead byte and its trail byte make one.
        const char* p = element->value.Text();
        for (uint32_t i = 0; i < element->value.Length(); ++i) {
            const unsigned char ch = static_cast<unsigned char>(p[i]);
            // The bytes 41 B0 A1 give two stars: 41 stands alone, B0 takes A1 with it. The length
            // test lets a lead byte at the very end count as one character without stepping past
            // the text.
            if (ch >= 0x81 && ch <= 0xFE && i + 1 < element->value.Length())
                ++i;
            shown.AppendChar('*');
        }
    } else {
        shown.Assign(element->value);
    }
    ClippedLines(dc, rect, {&shown});
}

HtmlComboSection::HtmlComboSection(HtmlDocument* doc, HtmlSelectElement* select, const HtmlFontRecord& record,
                                   bool createWindow)
    : HtmlWindowBox(doc, HtmlSectionKind::Combo, record), element(select)
{
    if (!createWindow)
        return;
    window = CreateChild(
        document, WS_EX_STATICEDGE, "COMBOBOX", nullptr,
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | CBS_DISABLENOSCROLL | CBS_NOINTEGRALHEIGHT | CBS_DROPDOWNLIST,
        ControlIdOf(element->controlId));
    AfterCreate(element->disabled);
    if (!window)
        return;
    for (size_t i = 0; i < element->options.size(); ++i) {
        const HtmlOption& option = *element->options[i];
        // The list has no sorting style, so the window's index equals the option's index; Store
        // and Reset depend on that.
        SendMessageA(window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(option.text.Text()));
        if (option.selected)
            SendMessageA(window, CB_SETCURSEL, i, 0);
    }
    // With no option marked, the first one is shown. On an empty list this call fails and changes
    // nothing.
    if (SendMessageA(window, CB_GETCURSEL, 0, 0) == CB_ERR)
        SendMessageA(window, CB_SETCURSEL, 0, 0);
}

void HtmlComboSection::Reset()
{
    for (size_t i = 0; i < element->options.size(); ++i) {
        if (element->options[i]->selected) {
            Send(window, CB_SETCURSEL, i, 0);
            return;
        }
    }
}

void HtmlComboSection::Store()
{
    if (!window)
        return;
    // All marks are cleared first, because at most one option can be chosen. When nothing is
    // chosen the window returns a negative index, and all options stay unmarked.
    for (auto& option : element->options)
        option->selected = false;
    const LRESULT chosen = SendMessageA(window, CB_GETCURSEL, 0, 0);
    if (chosen >= 0 && static_cast<size_t>(chosen) < element->options.size())
        element->options[static_cast<size_t>(chosen)]->selected = true;
}

void HtmlComboSection::Draw(HtmlDC& dc)
{
    if (!dc.independent)
        return;
    SelectBoxFont(dc, font);
    BlackFrame(dc, rect);
    const int bar = ScaledScrollBar(dc);
    // The arrow button is a square at the top right, as wide as a scaled scroll bar; the text is
    // clipped to the area left of it.
    RECT button = {rect.right - bar, rect.top, rect.right, rect.top + bar};
    DrawFrameControl(dc.hdc, &button, DFC_SCROLL, DFCS_SCROLLCOMBOBOX);
    std::vector<const HtmlString*> lines;
    for (const auto& option : element->options) {
        if (option->selected)
            lines.push_back(&option->text);
    }
    const RECT rest = {rect.left, rect.top, rect.right - bar, rect.bottom};
    // Each selected text at the top-left corner.
    for (const HtmlString* line : lines)
        ClippedLines(dc, rest, {line});
}

HtmlListBoxSection::HtmlListBoxSection(HtmlDocument* doc, HtmlSelectElement* select, const HtmlFontRecord& record,
                                       bool createWindow)
    : HtmlWindowBox(doc, HtmlSectionKind::ListBox, record), element(select)
{
    if (!createWindow)
        return;
    // The style has no sorting, so list positions match the options' positions. The identifier is
    // 0, not the element's own.
    window = CreateChild(document, WS_EX_STATICEDGE, "LISTBOX", nullptr,
                         WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | LBS_MULTIPLESEL, 0);
    AfterCreate(element->disabled);
    if (!window)
        return;
    for (size_t i = 0; i < element->options.size(); ++i) {
        const HtmlOption& option = *element->options[i];
        SendMessageA(window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(option.text.Text()));
        // Here the state is the first parameter and the index the second, unlike in the combo box
        // message.
        if (option.selected)
            SendMessageA(window, LB_SETSEL, TRUE, static_cast<LPARAM>(i));
    }
}

void HtmlListBoxSection::Reset()
{
    // Each option is sent, unselected ones too, so selections the user added are taken back.
    for (size_t i = 0; i < element->options.size(); ++i)
        Send(window, LB_SETSEL, element->options[i]->selected ? TRUE : FALSE, static_cast<LPARAM>(i));
}

void HtmlListBoxSection::Store()
{
    if (!window)
        return;
    // The result is positive for a selected entry, 0 for an unselected one and negative on an
    // error, so an error counts as not selected.
    for (size_t i = 0; i < element->options.size(); ++i)
        element->options[i]->selected = SendMessageA(window, LB_GETSEL, i, 0) > 0;
}

void HtmlListBoxSection::Draw(HtmlDC& dc)
{
    if (!dc.independent)
        return;
    SelectBoxFont(dc, font);
    BlackFrame(dc, rect);
    const int bar = ScaledScrollBar(dc);
    // The picture of the scroll bar is just two arrow squares, one at each end of the right edge.
    RECT up = {rect.right - bar, rect.top, rect.right, rect.top + bar};
    RECT down = {rect.right - bar, rect.bottom - bar, rect.right, rect.bottom};
    DrawFrameControl(dc.hdc, &up, DFC_SCROLL, DFCS_SCROLLUP);
    DrawFrameControl(dc.hdc, &down, DFC_SCROLL, DFCS_SCROLLDOWN);
    std::vector<const HtmlString*> lines;
    // All options are listed from the top, whether selected or not; those beyond the bottom edge
    // are clipped away.
    for (const auto& option : element->options)
        lines.push_back(&option->text);
    ClippedLines(dc, RECT{rect.left, rect.top, rect.right - bar, rect.bottom}, lines);
}

long HtmlDialogBaseUnits()
{
    return GetDialogBaseUnits();
}

HtmlControlSection::HtmlControlSection(HtmlDocument* doc, const HtmlFontRecord& record, const char* windowClass,
                                       uint32_t style, uint32_t exStyle, int width, int height)
    : HtmlWindowBox(doc, HtmlSectionKind::Control, record)
{
    // Without a parent window or a class name no window is made, and the box only holds its place.
    HWND parentWindow = document ? document->GetWindow() : nullptr;
    if (!parentWindow || !windowClass || !windowClass[0])
        return;
    // The text names the class and the styles, but the window stays a child of the document's
    // window: a page never opens a window of its own on the desktop.
    const DWORD childStyle = (style & ~static_cast<DWORD>(WS_POPUP)) | WS_CHILD;
    window = CreateWindowExA(exStyle, windowClass, "", childStyle, 0, 0, width, height, parentWindow, nullptr,
                             HtmlLibraryModule(), nullptr);
    // Also covers a class the system does not know: the handle is then null and nothing more
    // happens.
    AfterCreate(false);
}

void HtmlControlSection::Draw(HtmlDC& dc)
{
    if (!dc.independent)
        return;
    // Colour values keep red in the lowest byte, so this is pure red: a plain block drawn in place
    // of the control, whose look is unknown here.
    if (HBRUSH red = GetBrush(dc, 0x0000FF))
        FillRect(dc.hdc, &rect, red);
}
