/*
 * Lays out the elements that steer the flow instead of adding boxes of their own. Links and breaks
 * change the current context directly, while quotes and definition lists run their content in a
 * nested context and then copy its final y back.
 */
#include "vantro/document/HtmlLinkElement.h"

#include <algorithm>

#include "vantro/text/HtmlAttributeValues.h"
#include "vantro/document/HtmlDocument.h"
#include "vantro/document/HtmlLayoutContext.h"
#include "vantro/paint/HtmlDefaults.h"

void HtmlLinkElement::Layout(HtmlLayoutContext& c)
{
    if (!href.IsEmpty())
        c.currentLink = c.document->CreateLink(href, title, id, linkColor, hoverColor, hasTitle);
    else
        c.currentLink = nullptr;
    // The anchor is the pen position before the content that follows, and is set with or without
    // an href.
    if (!name.IsEmpty())
        c.document->SetAnchor(name.Text(), POINT{c.penX, c.y});
}

void HtmlQuoteElement::Layout(HtmlLayoutContext& c)
{
    const int indent = HtmlMulDiv(g_htmlDefaults.listIndentA + g_htmlDefaults.listIndentB, c.dc.PixelsPerInchX(), 1000);
    c.ParagraphBreak(1, 1, 1);
    // penX is read after ParagraphBreak, which has moved it to the start of a fresh line.
    const int left = c.penX + indent;
    int right = c.lineRight - indent;
    // In a narrow block the body still gets one indent of width: penX 0, lineRight 80 and indent
    // 48 give left 48 and right 32, so right becomes 96.
    if (right < left)
        right = left + indent;
    int bottom;
    {
        HtmlLayoutContext nested(c.document, c.dc, c.y, left, right, c.inheritedColour, c.measureOnly, c.zoom,
                                 c.currentLink, &c);
        nested.LayoutBlock(body);
        bottom = nested.y;
    }
    c.y = bottom + c.dc.LineHeight() / 2;
    c.ParagraphBreak(0, 0, 0);
}

void HtmlDefListElement::ResetMeasure()
{
    for (auto& item : items)
        item->ResetMeasure();
}

void HtmlDefListElement::Layout(HtmlLayoutContext& c)
{
    c.lineBottom += c.dc.LineHeight();
    const int indent = HtmlMulDiv(g_htmlDefaults.blockIndent, c.dc.PixelsPerInchX(), 1000);
    for (auto& item : items) {
        // The nested context moves its own pen, so c.penX stays put and indents do not add up from
        // item to item.
        const int left = c.penX + (item->term == 0 ? indent : 0);
        int bottom;
        {
            HtmlLayoutContext nested(c.document, c.dc, c.y, left, c.lineRight, c.inheritedColour, c.measureOnly, c.zoom,
                                     c.currentLink, &c);
            nested.LayoutBlock(*item);
            bottom = nested.y;
        }
        c.y = bottom + 1;
    }
    c.y += c.dc.LineHeight();
}

void HtmlBreakElement::Layout(HtmlLayoutContext& c)
{
    switch (clear) {
    case 1: c.ClearLeft(); break;
    case 2: c.ClearRight(); break;
    case 3:
        c.ClearLeft();
        c.ClearRight();
        break;
    default: {
        const int before = c.y;
        c.NewLine(true);
        // An unchanged y means that the line was empty, so a height is added by hand. With a line
        // height of 16, a break after text ending at 118 moves to 118, and a second one to 134.
        if (c.y == before)
            c.y += c.dc.LineHeight();
        break;
    }
    }
}
