#include "vantro/document/HtmlTableElement.h"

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

void HtmlTableElement::ResetMeasure()
{
    for (auto& row : rows) {
        for (auto& cell : row->cells)
            cell->ResetMeasure();
    }
}

HtmlTableRow* HtmlTableElement::NewRow()
{
    rows.push_back(std::make_unique<HtmlTableRow>());
    rows.back()->valign = valign;
    return rows.back().get();
}

void HtmlTableElement::AddCell(HtmlTableCell* cell)
{
    if (HtmlTableRow* row = CurrentRow())
        row->cells.emplace_back(cell);
    else
        delete cell;
}
