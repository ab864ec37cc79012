// Tables: rows of cells, each cell a flow with its background, edge colours, alignment and span.
// Laying out places the table's and the cells' background boxes and the cells' flows in columns
// that HtmlColumnWidths sizes; the column measures are kept until ResetMeasure.
#pragma once

#include <memory>
#include <vector>

#include "vantro/document/HtmlContent.h"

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

    // What measuring the flow at a width gave (widest right, height), kept until ResetMeasure:
    // the same cell is measured at the same widths by every layout of the tables around it.
    struct Measure {
        int width;
        int zoom;
        int reached;
        int height;
    };
    std::vector<Measure> measures;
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
    void Layout(HtmlLayoutContext& context) override;
    HtmlTableRow* NewRow();
    HtmlTableRow* CurrentRow() const { return rows.empty() ? nullptr : rows.back().get(); }
    void AddCell(HtmlTableCell* cell);
    // The number of rows and the largest number of cells in a row.
    void Size(int* rowCount, int* columnCount) const;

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

    // The column measures (see HtmlColumnWidths), valid while measured is set.
    bool measured = false;
    std::vector<int32_t> fixedWidths;
    std::vector<int32_t> minimumWidths;
    std::vector<int32_t> maximumWidths;
    std::vector<int32_t> finalWidths;
    std::vector<uint8_t> noWrapColumns;
    // The natural column widths measured for the last few available widths, so a table nested
    // in cells is not measured again for every measuring of the cells around it.
    struct NaturalWidths {
        int available;
        std::vector<int32_t> widths;
    };
    std::vector<NaturalWidths> naturalWidths;
};
