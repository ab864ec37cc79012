// Tables as the builder makes them: rows of cells, each cell a flow with its background, edge
// colours, alignment and span.
#pragma once

#include <memory>
#include <vector>

#include "vantro/sections/HtmlContent.h"

class HtmlTableCell : public HtmlContent {
public:
    HtmlTableCell(const HtmlDefaults& defaults, int32_t width, int32_t height, bool noWrap,
                  const HtmlBackgroundStyle& background, COLORREF dark, COLORREF light, int32_t valign,
                  int32_t colspan);

    int32_t width;
    int32_t height;
    bool noWrap;
    HtmlBackgroundStyle cellBackground;
    COLORREF darkColour;
    COLORREF lightColour;
    int32_t valign;
    int32_t colspan;
};

struct HtmlTableRow {
    int32_t valign = 5;
    int32_t height = 0;
    HtmlBackgroundStyle background;
    std::vector<std::unique_ptr<HtmlTableCell>> cells;
};

class HtmlTableElement : public HtmlElement {
public:
    HtmlTableElement(int32_t width, int32_t height, int32_t border, int32_t align, int32_t valign, int32_t spacing,
                     int32_t padding, const HtmlBackgroundStyle& background, COLORREF dark, COLORREF light);

    void ResetMeasure() override;
    HtmlTableRow* NewRow();
    HtmlTableRow* CurrentRow() const { return rows.empty() ? nullptr : rows.back().get(); }
    void AddCell(HtmlTableCell* cell);

    int32_t width;
    int32_t height;
    int32_t border;
    int32_t align;
    int32_t valign;
    int32_t cellSpacing;
    int32_t cellPadding;
    HtmlBackgroundStyle background;
    COLORREF darkColour;
    COLORREF lightColour;
    std::vector<std::unique_ptr<HtmlTableRow>> rows;
};
