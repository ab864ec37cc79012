/*
 * Holds a table's rows and cells and places them as boxes in a layout context. NewRow opens a row
 * and AddCell fills the one opened last. Layout sizes the columns, moves below floats when the
 * line is too narrow, and runs each cell as a nested flow. Boxes are added before their heights
 * are known, so bottoms are stretched and contents shifted once a row is complete. Column measures
 * outlive a layout until ResetMeasure drops them.
 */
#include "vantro/document/HtmlTableElement.h"

#include <algorithm>
#include <climits>

#include "vantro/text/HtmlAttributeValues.h"
#include "vantro/document/HtmlBackgroundBox.h"
#include "vantro/document/HtmlColumnWidths.h"
#include "vantro/document/HtmlDocument.h"
#include "vantro/document/HtmlLayoutContext.h"
#include "vantro/paint/HtmlDefaults.h"

HtmlTableCell::HtmlTableCell(const HtmlDefaults& defaults, int32_t w, int32_t h, bool nowrap,
                             const HtmlBackgroundStyle& bg, COLORREF dark, COLORREF light, int32_t va, int32_t span)
    : HtmlContent(defaults),
      width(w),
      height(h),
      noWrap(nowrap),
      cellBackground(bg),
      darkColour(dark),
      lightColour(light),
      valign(va),
      colspan(span)
{
}

HtmlTableElement::HtmlTableElement(int32_t w, int32_t h, int32_t b, int32_t a, int32_t va, int32_t spacing,
                                   int32_t padding, const HtmlBackgroundStyle& bg, COLORREF dark, COLORREF light)
    : width(w),
      height(h),
      border(b),
      align(a),
      valign(va),
      cellSpacing(spacing),
      cellPadding(padding),
      background(bg),
      darkColour(dark),
      lightColour(light)
{
}

// The fixed, minimum, maximum and final widths keep their old contents; clearing measured is what
// makes them invalid.
void HtmlTableElement::ResetMeasure()
{
    measured = false;
    naturalWidths.clear();
    for (auto& row : rows) {
        for (auto& cell : row->cells) {
            cell->measures.clear();
            cell->ResetMeasure();
        }
    }
}

// The row takes the table's valign in place of its default of 5. The table owns it, and the
// pointer stays good as rows are added, since the vector holds unique_ptrs.
HtmlTableRow* HtmlTableElement::NewRow()
{
    rows.push_back(std::make_unique<HtmlTableRow>());
    rows.back()->valign = valign;
    return rows.back().get();
}

// Takes ownership in either case: with no row open the cell is deleted at once and the caller's
// pointer is dead.
void HtmlTableElement::AddCell(HtmlTableCell* cell)
{
    if (HtmlTableRow* row = CurrentRow())
        row->cells.emplace_back(cell);
    else
        delete cell;
}

// Counts cells, not spans: a row holding one cell of colspan 3 counts as 1. Without rows both
// results are 0.
void HtmlTableElement::Size(int* rowCount, int* columnCount) const
{
    size_t widest = 0;
    for (const auto& row : rows)
        widest = std::max(widest, row->cells.size());
    *rowCount = static_cast<int>(rows.size());
    *columnCount = static_cast<int>(widest);
}

// Opposite edges in pairs count, and so does the centre with at least one edge; a single edge or
// the centre alone does not.
bool HasBackground(const HtmlBackgroundStyle& b)
{
    return b.background.set || b.picture || (b.left.set && b.right.set) || (b.top.set && b.bottom.set) ||
           (b.center.set && (b.left.set || b.right.set || b.top.set || b.bottom.set));
}

namespace {

// Moves down past the floats that narrow the line when a paragraph break alone does not.
void SkipNearestFloat(HtmlLayoutContext& c)
{
    // INT_MAX means there are no floats; the line then gets the block's full width, which ends the
    // loop in Layout.
    int bottom = INT_MAX;
    for (const auto& f : c.leftFloats)
        bottom = std::min(bottom, f.second);
    for (const auto& f : c.rightFloats)
        bottom = std::min(bottom, f.second);
    if (bottom == INT_MAX) {
        c.lineLeft = c.blockLeft;
        c.lineRight = c.blockRight;
        return;
    }
    // Goes one past the float that ends first: with bottoms 120 and 80 and y at 50, y becomes 81.
    // The max keeps y from moving back up.
    c.y = std::max(c.y, bottom + 1);
    c.lineBottom = std::max(c.lineBottom, c.y);
    c.NewLine(false);
}

}  // namespace

void HtmlTableElement::Layout(HtmlLayoutContext& c)
{
    int rowCount = 0;
    int maxCells = 0;
    Size(&rowCount, &maxCells);
    if (rowCount == 0 || maxCells == 0)
        return;
    HtmlMeasureDC& dc = c.dc;
    int avail = c.lineRight - c.lineLeft;
    // Hostile sizes are cut, so no coordinate overflows.
    const int border = std::max(0, BoundedPixels(this->border));
    const int cellSpacing = std::max(0, BoundedPixels(this->cellSpacing));
    const int cellPadding = std::max(0, BoundedPixels(this->cellPadding));
    const HtmlColumnWidths widths(*this, c);
    const int tableWidth = widths.TargetWidth();
    const int columns = widths.Columns();
    const int gap = g_htmlDefaults.floatGap;

    // Too wide beside the floats: go down until the line is free enough or the floats end.
    if (tableWidth + gap >= avail) {
        // Stops when the table fits or the line spans the whole block, so a table wider than the
        // block is still placed.
        while ((c.lineRight != c.blockRight || c.lineLeft != c.blockLeft) &&
               tableWidth + gap >= c.lineRight - c.lineLeft) {
            const int y = c.y;
            const int left = c.lineLeft;
            const int right = c.lineRight;
            c.ParagraphBreak(1, 1, 0);
            // A break that changes neither y nor the line's edges would repeat forever, so the
            // nearest float is passed explicitly.
            if (c.y == y && c.lineLeft == left && c.lineRight == right)
                SkipNearestFloat(c);
        }
        avail = c.lineRight - c.lineLeft;
    }

    int x0 = c.penX;
    const int y0 = c.y;
    // Alignment needs spare room: with 500 available and a table of 300, align 2 moves it right by
    // 100.
    if (tableWidth < avail) {
        if (align == 2)
            x0 += (avail - tableWidth) / 2;
        else if (align == 3)
            x0 = c.lineRight - tableWidth;
    }
    HtmlBackgroundBox* tableBox = nullptr;
    if (border != 0 || HasBackground(background)) {
        tableBox = new HtmlBackgroundBox(c.document, background, darkColour, lightColour, border);
        c.AddBox(tableBox);
        tableBox->SetRect(RECT{x0, y0, x0 + tableWidth, y0});
    }
    c.y += border;

    const int b = border != 0 ? 1 : 0;
    const int sxSpacing = dc.ScaleX(cellSpacing);
    const int sxInset = dc.ScaleX(b + cellPadding);
    const int syInset = dc.ScaleY(b + cellPadding);
    // What a spanning cell gains per column boundary it covers. At scale 1 with a border, padding
    // 1 and spacing 2 this is 2 + 2 + 2 = 6, so columns of 50 and 70 give a content width of 126.
    const int spanGap = 2 * dc.ScaleX(cellPadding) + dc.ScaleX(border != 0 ? 2 : 0) + sxSpacing;
    struct Placed {
        HtmlBackgroundBox* box;
        int first;
        int last;
        int bottom;
        int32_t valign;
    };
    std::vector<Placed> placed;
    for (auto& row : rows) {
        int x = x0 + dc.ScaleX(border);
        if (cellSpacing != 0)
            c.y += dc.ScaleY(cellSpacing);
        const int rowTop = c.y;
        int rowBottom = c.y;
        int k = 0;
        placed.clear();
        for (auto& cell : row->cells) {
            // The span is cut to the columns left: with 3 columns and k at 2, colspan 4 becomes 1.
            // Past the last column n is 0 and the content width stays 0.
            const int n = std::min(std::max(cell->colspan, 1), columns - k);
            int w = 0;
            if (n > 0) {
                for (int j = k; j < k + n; ++j)
                    w += widths.Columns() > j ? finalWidths[static_cast<size_t>(j)] : 0;
                w += (n - 1) * spanGap;
            }
            const int cellLeft = x + sxSpacing;
            const int contentLeft = cellLeft + sxInset;
            const int cellRight = contentLeft + w + sxInset;
            x = cellRight;
            const int contentTop = c.y + syInset;
            k += std::max(n, 0);

            HtmlBackgroundBox* box = nullptr;
            if (border != 0 || HasBackground(cell->cellBackground)) {
                box = new HtmlBackgroundBox(c.document, cell->cellBackground, cell->darkColour, cell->lightColour, b);
                c.AddBox(box);
                box->SetRect(RECT{cellLeft, c.y, cellRight, c.y});
            }
            // Taken after the cell's background box is added, so the vertical shift below moves
            // the content and leaves the background in place.
            const int first = c.BoxCount();
            int bottom;
            {
                HtmlLayoutContext nested(c.document, dc, contentTop, contentLeft, contentLeft + w, c.inheritedColour,
                                         c.measureOnly, c.zoom, c.currentLink, &c);
                nested.LayoutBlock(*cell);
                bottom = nested.y;
            }
            placed.push_back({box, first, c.BoxCount(), bottom, cell->valign});
            if (bottom > rowBottom) {
                rowBottom = bottom;
                const int rowHeight = dc.ScaleY(BoundedPixels(row->height));
                // The height is a minimum: with rowTop 100, bottom 130 and a scaled height of 50
                // the row ends at 150.
                if (bottom - rowTop < rowHeight)
                    rowBottom = rowTop + rowHeight;
            }
        }
        c.y = rowBottom + b + cellPadding;
        for (const Placed& p : placed) {
            if (p.box) {
                RECT r = p.box->rect;
                r.bottom = c.y;
                p.box->SetRect(r);
            }
            // Contents start at the top of the cell. With rowBottom 140 and a cell ending at 100,
            // valign 5 shifts by 20, valign 6 by 40 and other values by 0.
            int shift = 0;
            if (p.valign == 5)
                shift = (rowBottom - p.bottom) / 2;
            else if (p.valign == 6)
                shift = rowBottom - p.bottom;
            if (shift != 0) {
                for (int i = p.first; i < p.last; ++i)
                    c.document->Child(i)->OffsetY(shift);
            }
        }
    }
    if (cellSpacing != 0)
        c.y += cellSpacing;
    if (tableBox) {
        RECT r = tableBox->rect;
        r.bottom = c.y;
        tableBox->SetRect(r);
    }

    // With align 1 or 3 a narrower table becomes a float reaching down to the current y; y then
    // returns to the table's top so that what follows runs beside it. Other tables leave y below
    // them.
    if (tableWidth < avail) {
        if (align == 1) {
            const int edge = x0 + tableWidth + gap;
            c.PushLeftFloat(edge, c.y);
            c.lineLeft = edge;
            if (c.penX < edge)
                c.penX = edge;
            c.y = y0;
        } else if (align == 3) {
            const int edge = x0 - gap;
            c.PushRightFloat(edge, c.y);
            c.lineRight = edge;
            if (c.penX == x0)
                c.penX = edge;
            c.y = y0;
        }
    }
}
