// Drawing of the placed boxes through an HtmlDC.
#include <windows.h>

#include "vantro/document/HtmlBackgroundBox.h"
#include "vantro/document/HtmlBoxContainer.h"
#include "vantro/document/HtmlLink.h"
#include "vantro/document/HtmlTextElement.h"
#include "vantro/paint/HtmlDC.h"

// Both axes are compared strictly, so a child that only touches the update rectangle is skipped:
// with an update area starting at x = 100, a child whose right edge is 100 is not drawn. Children
// are drawn in list order, so a later one paints over an earlier one.
void HtmlBoxContainer::Draw(HtmlDC& dc)
{
    const RECT& u = dc.updateRect;
    for (int i = 0; i < Count(); ++i) {
        HtmlSection* child = Child(i);
        const RECT& r = child->rect;
        if (r.left < u.right && u.left < r.right && r.top < u.bottom && u.top < r.bottom)
            child->Draw(dc);
    }
}

void HtmlTextBox::Draw(HtmlDC& dc)
{
    if (hasBackground) {
        if (HBRUSH brush = GetBrush(dc, backgroundColour))
            FillRect(dc.hdc, &rect, brush);
    }
    // A box with no font of its own draws in whatever font the context already has.
    if (font)
        dc.SelectFont(GetFontMetrics(dc, *font));
    const COLORREF colour = link && hover ? HoverColour(this) : textColour;
    // currentTextColor remembers the last colour set, so neighbouring boxes of one colour skip the
    // system call. Code that sets the text colour must update it too, or a later box keeps the
    // wrong colour.
    if (colour != dc.currentTextColor) {
        SetTextColor(dc.hdc, PALETTERGB(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
        dc.currentTextColor = colour;
    }
    dc.UseFont();
    ExtTextOutA(dc.hdc, rect.left, rect.top, 0, nullptr, text.Text(), text.Length(), nullptr);
    // A text with a tip that is not a link gets a grey line along its last pixel row: with bottom
    // at 40 the line runs at y = 39.
    if (!link && !GetTipText().IsEmpty()) {
        if (HPEN pen = GetPen(dc, RGB(190, 190, 190))) {
            HGDIOBJ old = SelectObject(dc.hdc, pen);
            MoveToEx(dc.hdc, rect.left, rect.bottom - 1, nullptr);
            LineTo(dc.hdc, rect.right, rect.bottom - 1);
            SelectObject(dc.hdc, old);
        }
    }
    HtmlItemSection::Draw(dc);
}

void HtmlBackgroundBox::Draw(HtmlDC& dc)
{
    // The bevel width is in screen pixels and is scaled per axis: a width of 2 on a 300 dpi device
    // with a 96 dpi screen gives MulDiv(2, 300, 96) = 6.
    const int bx = MulDiv(bevelWidth, dc.deviceDpiX, dc.screenDpiX);
    const int by = MulDiv(bevelWidth, dc.deviceDpiY, dc.screenDpiY);
    const RECT& r = rect;
    const RECT inner = {r.left + bx, r.top + by, r.right - bx, r.bottom - by};
    PaintBackground(dc, background, inner);
    // The horizontal width alone picks the form of the bevel: filled shapes above one pixel,
    // single lines at one, nothing at zero.
    if (bx > 1) {
        // Six points make an L-shaped band, out along the outer edge and back along the inner one.
        // The light and dark bands meet on the diagonals of the top-right and bottom-left corners.
        const POINT light[6] = {{r.left, r.bottom},       {r.left, r.top},         {r.right, r.top},
                                {inner.right, inner.top}, {inner.left, inner.top}, {inner.left, inner.bottom}};
        const POINT dark[6] = {{r.right, r.top},           {r.right, r.bottom},         {r.left, r.bottom},
                               {inner.left, inner.bottom}, {inner.right, inner.bottom}, {inner.right, inner.top}};
        const struct {
            const POINT* points;
            COLORREF colour;
        } edges[2] = {{light, lightColour}, {dark, darkColour}};
        for (const auto& edge : edges) {
            HPEN pen = GetPen(dc, edge.colour);
            HBRUSH brush = GetBrush(dc, edge.colour);
            if (!pen || !brush)
                continue;
            HGDIOBJ oldPen = SelectObject(dc.hdc, pen);
            HGDIOBJ oldBrush = SelectObject(dc.hdc, brush);
            Polygon(dc.hdc, edge.points, 6);
            SelectObject(dc.hdc, oldBrush);
            SelectObject(dc.hdc, oldPen);
        }
    } else if (bx == 1) {
        const POINT light[3] = {{r.left, r.bottom}, {r.left, r.top}, {r.right, r.top}};
        const POINT dark[3] = {{r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
        const struct {
            const POINT* points;
            COLORREF colour;
        } edges[2] = {{light, lightColour}, {dark, darkColour}};
        for (const auto& edge : edges) {
            if (HPEN pen = GetPen(dc, edge.colour)) {
                HGDIOBJ oldPen = SelectObject(dc.hdc, pen);
                Polyline(dc.hdc, edge.points, 3);
                SelectObject(dc.hdc, oldPen);
            }
        }
    }
    HtmlItemSection::Draw(dc);
}
