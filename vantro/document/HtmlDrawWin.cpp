// Drawing of the placed boxes through an HtmlDC.
#include <windows.h>

#include "vantro/document/HtmlBoxContainer.h"
#include "vantro/document/HtmlLink.h"
#include "vantro/document/HtmlTextElement.h"
#include "vantro/paint/HtmlDC.h"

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
    if (font)
        dc.SelectFont(GetFontMetrics(dc, *font));
    const COLORREF colour = link && hover ? HoverColour(this) : textColour;
    if (colour != dc.currentTextColor) {
        SetTextColor(dc.hdc, PALETTERGB(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
        dc.currentTextColor = colour;
    }
    ExtTextOutA(dc.hdc, rect.left, rect.top, 0, nullptr, text.Text(), text.Length(), nullptr);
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
