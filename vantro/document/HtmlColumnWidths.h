// The column widths of a table: every cell's flow measured at its narrowest and at its natural
// width in a scratch document, the per-column minimum, maximum and fixed widths kept in the
// table, and the width available to the table shared out among the columns.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

class HtmlDocument;
class HtmlLayoutContext;
class HtmlTableCell;
class HtmlTableElement;

class HtmlColumnWidths {
public:
    // Measures (unless the table is measured already) and solves at once.
    HtmlColumnWidths(HtmlTableElement& table, HtmlLayoutContext& context);
    ~HtmlColumnWidths();

    // The table's width: at least the minimum sum; -1 in a measuring pass of a percentage table.
    int TargetWidth() const { return target_; }
    int Columns() const { return columns_; }
    int MinimumSum() const { return minimumSum_; }
    int MaximumSum() const { return maximumSum_; }

    // The widest right edge and the height of the cell's flow laid out at the width.
    std::pair<int, int> MeasureContent(HtmlTableCell& cell, int width);

private:
    void MeasureCell(HtmlTableCell& cell, int column);
    void ComputeColumnBounds();
    void Solve();
    int Scaled(int value);

    // The throw-away document cells are measured in, emptied between measures.
    std::unique_ptr<HtmlDocument> scratch_;
    HtmlTableElement& table_;
    HtmlLayoutContext& context_;
    int available_;
    int columns_ = 0;
    int rows_ = 0;
    int minimumSum_ = 0;
    int maximumSum_ = 0;
    int target_ = 0;
};

// The widest a measuring layout can be: a table laid out at it is being measured.
constexpr int kMeasuringWidth = 0x7FFF;
