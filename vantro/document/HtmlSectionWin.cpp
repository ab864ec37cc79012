// The sections' dealings with the system: message time, click notification, cursors and the
// focus frame.
#include <windows.h>

#include "vantro/text/HtmlFontHeight.h"
#include "vantro/document/HtmlLink.h"
#include "vantro/paint/HtmlDefaults.h"
#include "vantro/paint/HtmlPicture.h"
#include "vantro/paint/HtmlPictureLoader.h"
#include "vantro/paint/HtmlDC.h"
#include "vantro/document/HtmlRuleElement.h"
#include "vantro/document/HtmlSection.h"

void HtmlSection::OnMouseMove(POINT)
{
    // OnTimer compares this with the time of its own message to tell whether the pointer has
    // rested long enough.
    TheSectionState().lastMouseMove = GetMessageTime();
}

void HtmlSection::OnClick(POINT)
{
    // A click counts only if the press began on this section; otherwise nothing is sent.
    if (parent && pressed) {
        HWND window = GetWindow();
        if (window) {
            NMHDR header = {};
            header.hwndFrom = window;
            header.idFrom = static_cast<UINT_PTR>(GetWindowLongPtrA(window, GWL_ID));
            header.code = HTMLN_CLICK;
            // The click record: the header and three zero words.
            struct {
                // The header comes first, so a receiver can read the record through a plain NMHDR
                // pointer. The record lives on the stack, which is enough because SendMessage
                // returns only after the message is handled.
                NMHDR header;
                int32_t zero[3];
            } record = {header, {0, 0, 0}};
            SendMessageA(GetParent(window), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&record));
        }
    }
    pressed = false;
}

void HtmlSection::ApplyCursor()
{
    HCURSOR shape = nullptr;
    if (cursor == kHandCursor) {
        shape = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_HAND));
        // Systems without a hand cursor get the library's own.
        if (!shape)
            shape = LoadCursorA(HtmlLibraryModule(), MAKEINTRESOURCEA(kHandCursorResource));
    }
    // The arrow serves both as the normal shape and as the last resort when no hand could be
    // loaded.
    if (!shape)
        shape = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    SetCursor(shape);
}

void HtmlSection::Draw(HtmlDC&) {}

void HtmlItemSection::Draw(HtmlDC& dc)
{
    // The base box draws nothing but the focus frame of its link.
    if (link && HasFocus())
        FocusFrame(link, dc);
}

void HtmlRuleSection::Draw(HtmlDC& dc)
{
    RECT r = rect;
    if (noShade) {
        // Without a brush the flat rule is simply not drawn.
        if (HBRUSH brush = GetBrush(dc, colour))
            FillRect(dc.hdc, &r, brush);
    } else if (r.bottom - r.top == 2) {
        // At 2 pixels high, the top and bottom edges already fill the rule, so the sides are left
        // out.
        DrawEdge(dc.hdc, &r, BDR_SUNKENOUTER, BF_TOP | BF_BOTTOM);
    } else {
        DrawEdge(dc.hdc, &r, BDR_SUNKENOUTER, BF_RECT);
    }
}

namespace {

void FrameWith(HtmlDC& dc, const RECT& r, COLORREF colour)
{
    HPEN pen = GetPen(dc, colour);
    if (!pen)
        return;
    HGDIOBJ oldPen = SelectObject(dc.hdc, pen);
    // The null brush leaves the inside untouched, so the frame can go over a picture already
    // drawn. The old pen and brush go back afterwards, as the device context must not keep the
    // borrowed pen selected.
    HGDIOBJ oldBrush = SelectObject(dc.hdc, GetStockObject(NULL_BRUSH));
    Rectangle(dc.hdc, r.left, r.top, r.right, r.bottom);
    SelectObject(dc.hdc, oldBrush);
    SelectObject(dc.hdc, oldPen);
}

}  // namespace

void HtmlImageSection::Draw(HtmlDC& dc)
{
    const RECT& r = rect;
    if (picture) {
        const int b = border;
        if (b > 0) {
            HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
            // The border is four filled strips inside the box, and the picture gets what is left:
            // a box of 100 by 50 with border 2 shows it from (2, 2) to (98, 48).
            RECT strips[4] = {{r.left, r.top, r.right, r.top + b},
                              {r.left, r.bottom - b, r.right, r.bottom},
                              {r.left, r.top, r.left + b, r.bottom},
                              {r.right - b, r.top, r.right, r.bottom}};
            for (const RECT& strip : strips)
                FillRect(dc.hdc, &strip, black);
            picture->Stretch(frame, dc.hdc, r.left + b, r.top + b, r.right - b, r.bottom - b);
        } else {
            picture->Stretch(frame, dc.hdc, r.left, r.top, r.right, r.bottom);
        }
    } else {
        // Without a picture, a short text in the default font and a frame mark the place.
        HtmlFontRecord record;
        record.SetFace(g_htmlDefaults.faceName.Text());
        record.charset = g_htmlDefaults.charset;
        record.height = HtmlFontHeight(dc.hdc, g_htmlDefaults.fontSize, 0);
        dc.SelectFont(GetFontMetrics(dc, record));
        SetTextColor(dc.hdc, RGB(0, 0, 0));
        // Black is 0; the wrapper's record of the text colour is kept in step with the colour set
        // directly on the device context.
        dc.currentTextColor = 0;
        dc.UseFont();
        ExtTextOutA(dc.hdc, r.left, r.top, 0, nullptr, "Image missing", 13, nullptr);
        FrameWith(dc, r, link ? HoverColour(this) : 0x95311D);
    }
    // The hover frame comes last, otherwise the picture or border would cover it.
    if (hover && link)
        FrameWith(dc, r, HoverColour(this));
}
