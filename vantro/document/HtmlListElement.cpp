/*
 * Turns item numbers into marker text and places a list's markers and item flows. Layout goes over
 * the items twice: the first pass measures each marker to find the column width, the second adds
 * the marker boxes and lays each item out in a nested context to the right of that column. Both
 * passes count the numbers by the same rule, and a change to one must be made in the other, or the
 * column no longer fits the text placed in it. The marker kind set by SetType must be in place
 * before Layout runs.
 */
#include "vantro/document/HtmlListElement.h"

#include <algorithm>
#include <cstdio>

#include "vantro/text/HtmlAttributeValues.h"
#include "vantro/document/HtmlDocument.h"
#include "vantro/document/HtmlLayoutContext.h"
#include "vantro/text/HtmlText.h"
#include "vantro/document/HtmlTextElement.h"
#include "vantro/paint/HtmlDefaults.h"

namespace {

// Counts a to z, then aa, ab and so on, a base 26 without a zero digit, which is why 1 is taken
// off before each division. The letters come out last first and are then reversed: 28 gives 'b'
// (27 % 26 = 1), then n = 1 gives 'a', so the text is "ab". Zero is treated as 1.
void Letters(HtmlString& out, uint32_t n, char first)
{
    if (n == 0)
        n = 1;
    char digits[16];
    int count = 0;
    while (n != 0 && count < 11) {
        digits[count++] = static_cast<char>(first + (n - 1) % 26);
        n = (n - 1) / 26;
    }
    while (count > 0)
        out.AppendChar(digits[--count]);
}

// Takes off the largest value that still fits, with pairs such as CM and IV in the tables so that
// no special case is needed: 1994 gives M, CM, XC, IV. Zero yields an empty text.
void Roman(HtmlString& out, uint32_t n, bool upper)
{
    static const uint32_t values[] = {1000, 900, 500, 400, 100, 90, 50, 40, 10, 9, 5, 4, 1};
    static const char* const upperNames[] = {"M", "CM", "D", "CD", "C", "XC", "L", "XL", "X", "IX", "V", "IV", "I"};
    static const char* const lowerNames[] = {"m", "cm", "d", "cd", "c", "xc", "l", "xl", "x", "ix", "v", "iv", "i"};
    // The marker holds at most 11 characters; a longer numeral is cut there.
    for (int i = 0; i < 13; ++i) {
        while (n >= values[i]) {
            const char* name = upper ? upperNames[i] : lowerNames[i];
            for (const char* p = name; *p; ++p) {
                if (out.Length() < 11)
                    out.AppendChar(*p);
            }
            n -= values[i];
        }
    }
}

// The value must be a beginning of the word, not the other way round: "cir" matches "circle",
// "circles" does not. The length test comes first so the comparison stays inside the word.
bool StartsNoCase(std::string_view value, const char* word)
{
    size_t n = 0;
    while (word[n])
        ++n;
    return value.size() <= n && HtmlCompareNoCaseBytes(value.data(), word, value.size()) == 0;
}

}  // namespace

HtmlString HtmlMarkerText(HtmlMarkerKind kind, uint32_t number)
{
    HtmlString out;
    switch (kind) {
    // The one kind that carries a full stop. Ten digits, the stop and the terminator need 12 bytes
    // of the 16.
    case HtmlMarkerKind::Decimal: {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%u.", number);
        out.Assign(buffer);
        break;
    }
    case HtmlMarkerKind::UpperAlpha: Letters(out, number, 'A'); break;
    case HtmlMarkerKind::LowerAlpha: Letters(out, number, 'a'); break;
    case HtmlMarkerKind::UpperRoman: Roman(out, number, true); break;
    case HtmlMarkerKind::LowerRoman: Roman(out, number, false); break;
    case HtmlMarkerKind::Bullet: out.AppendChar(static_cast<char>(0xB7)); break;
    case HtmlMarkerKind::Ring: out.AppendChar(static_cast<char>(0xB0)); break;
    case HtmlMarkerKind::Lozenge: out.AppendChar(static_cast<char>(0xE0)); break;
    }
    return out;
}

void HtmlListElement::SetType(std::string_view type)
{
    // A single letter is case-sensitive and applies to unordered lists too; an unknown letter
    // keeps the marker already set.
    if (type.size() == 1) {
        switch (type[0]) {
        case 'A': marker = HtmlMarkerKind::UpperAlpha; break;
        case 'a': marker = HtmlMarkerKind::LowerAlpha; break;
        case 'I': marker = HtmlMarkerKind::UpperRoman; break;
        case 'i': marker = HtmlMarkerKind::LowerRoman; break;
        default: break;
        }
        return;
    }
    if (ordered)
        return;
    if (StartsNoCase(type, "circle"))
        marker = HtmlMarkerKind::Ring;
    else if (StartsNoCase(type, "disc"))
        marker = HtmlMarkerKind::Bullet;
    else if (StartsNoCase(type, "square"))
        marker = HtmlMarkerKind::Lozenge;
}

void HtmlListElement::ResetMeasure()
{
    for (auto& item : items)
        item->ResetMeasure();
}

namespace {

// The marker's style: the item's own font for numbers and letters; the symbol face for the
// bullets, measured plain and drawn bold.
HtmlFontStyle MarkerStyle(const HtmlListElement& list, const HtmlListItem& item, int symbolSize, bool placing)
{
    HtmlFontStyle style;
    if (list.ordered) {
        style.face = item.markerFace;
        style.size = item.markerSize;
        style.weight = item.markerBold ? 700 : 400;
        style.italic = item.markerItalic;
        style.underline = item.markerUnderline;
        style.strikeOut = item.markerStrikeOut;
    } else {
        // The font follows the kind of list and not the marker, so an unordered list given letters
        // still uses this face.
        style.face.Assign("Symbol");
        style.size = symbolSize;
        style.weight = placing ? 700 : 400;
    }
    return style;
}

}  // namespace

void HtmlListElement::Layout(HtmlLayoutContext& c)
{
    const HtmlDefaults& d = g_htmlDefaults;
    const int dpi = c.dc.PixelsPerInchX();
    int symbolSize = 2;
    // Text before the first item has its own flow at index 0, and its size then sets the size of
    // the bullets.
    if (!ordered && !items.empty() && !items[0]->isItem)
        symbolSize = items[0]->markerSize;
    // Indents are in thousandths of an inch: a listIndentB of 500 at 96 dpi makes a column of 48
    // pixels, or 24 when compact. This is the least width; wider markers enlarge it below.
    int column = HtmlMulDiv(compact ? d.listIndentB / 2 : d.listIndentB, dpi, 1000);
    const int gap = HtmlMulDiv(compact ? d.listIndentA / 4 : d.listIndentA / 2, dpi, 1000);
    c.lineBottom += c.dc.LineHeight();

    // The marker column is as wide as the widest marker.
    uint32_t running = 1;
    for (auto& item : items) {
        c.ParagraphBreak(0, 0, 1);
        if (!item->isItem)
            continue;
        // An explicit value restarts the count from there: items with no value, 5 and no value are
        // numbered 1, 5, 6. A flow that is not an item uses up no number.
        const uint32_t number = item->hasValue ? static_cast<uint32_t>(item->value) : running;
        running = number + 1;
        const HtmlString text = HtmlMarkerText(marker, number);
        HtmlFontRecord* record = c.GetFontRecord(MarkerStyle(*this, *item, symbolSize, false));
        c.dc.SelectFont(*record);
        column = std::max(column, c.dc.TextWidth(text.Text(), static_cast<int>(text.Length())));
    }

    // The count starts again so that this pass produces the same texts as the first.
    running = 1;
    for (auto& item : items) {
        c.ParagraphBreak(0, 0, 1);
        const int left = c.penX + column + gap;
        if (!item->isItem) {
            int bottom;
            {
                HtmlLayoutContext nested(c.document, c.dc, c.y, left, c.lineRight, c.inheritedColour, c.measureOnly,
                                         c.zoom, c.currentLink, &c);
                nested.LayoutBlock(*item);
                bottom = nested.y;
            }
            c.y = std::max(bottom, 0) + 1;
            continue;
        }
        const uint32_t number = item->hasValue ? static_cast<uint32_t>(item->value) : running;
        running = number + 1;
        const HtmlString text = HtmlMarkerText(marker, number);
        HtmlFontRecord* record = c.GetFontRecord(MarkerStyle(*this, *item, symbolSize, true));
        const COLORREF colour = item->markerColour.set ? item->markerColour.colour : c.document->Defaults().textColor;
        auto* box = new HtmlTextBox(c.document, text.Text(), static_cast<int>(text.Length()), record, colour);
        // Taken before the marker is added, so the marker is child number before and the item's
        // first own box is before + 1.
        const int before = c.BoxCount();
        c.AddBox(box);
        c.dc.SelectFont(*record);
        const int width = c.dc.TextWidth(text.Text(), static_cast<int>(text.Length()));
        // Markers share a right edge: with penX 10, a column of 40 and a text 12 wide, the box
        // runs from 38 to 50.
        const int right = c.penX + column;
        const int markerTop = c.y;
        const int markerBottom = markerTop + c.dc.LineHeight();
        box->SetRect(RECT{right - width, markerTop, right, markerBottom});
        int bottom;
        {
            HtmlLayoutContext nested(c.document, c.dc, c.y, left, c.lineRight, c.inheritedColour, c.measureOnly, c.zoom,
                                     c.currentLink, &c);
            nested.LayoutBlock(*item);
            bottom = nested.y;
        }
        // The taller of marker and content decides where the next item starts, so an empty item
        // still takes up a line.
        c.y = std::max(bottom, markerBottom) + 1;
        // The marker stands level with the middle of the item's first box.
        if (c.BoxCount() > before + 1) {
            const RECT& next = c.document->Child(before + 1)->rect;
            // Half the difference in height: beside a box 40 high, a marker 16 high moves down 12;
            // beside a lower box it moves up. This happens after c.y is set, so it does not move
            // the items that follow.
            const int shift = ((next.bottom - next.top) - (markerBottom - markerTop)) / 2;
            if (shift != 0)
                box->OffsetY(shift);
        }
    }
}
