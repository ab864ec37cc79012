/*
 * Turns the cells' contents into column widths in two steps. The constructor first clears the
 * table's stored widths if they are out of date, then Solve has ComputeColumnBounds fill a minimum
 * and a maximum per column, picks a target width and spreads the room above the minimum sum over
 * the columns. Minimums, maximums and the result live in the table, so a later layout can reuse
 * the measures. Widths above 0 are pixels, below 0 percentages, and 0 means none given.
 */
#include "vantro/document/HtmlColumnWidths.h"

#include <algorithm>
#include <limits>

#include "vantro/text/HtmlAttributeValues.h"
#include "vantro/document/HtmlDocument.h"
#include "vantro/document/HtmlLayoutContext.h"
#include "vantro/document/HtmlTableElement.h"
#include "vantro/paint/HtmlDefaults.h"

namespace {

// The column of each cell of a row: rows of single cells put cell i in column i; a spanning cell
// moves the cells after it on by its span.
template <typename Visit>
void ForEachCell(HtmlTableRow& row, int columns, Visit visit)
{
    int column = 0;
    for (auto& cell : row.cells) {
        // Cells that start past the last column are skipped, which keeps the column index inside
        // the per-column vectors. Spans of 1, 2 and 1 start at columns 0, 1 and 3; a span below 1
        // counts as 1.
        if (column >= columns)
            break;
        visit(*cell, column);
        column += std::max(cell->colspan, 1);
    }
}

}  // namespace

HtmlColumnWidths::HtmlColumnWidths(HtmlTableElement& table, HtmlLayoutContext& context)
    : table_(table), context_(context), available_(context.blockRight - context.blockLeft)
{
    table_.Size(&rows_, &columns_);
    const auto n = static_cast<size_t>(columns_);
    // Rows appended since the last measuring change the columns: measure anew.
    if (table_.measured && table_.minimumWidths.size() != n)
        table_.measured = false;
    // Natural widths of earlier available widths rest on the old measures too, so they go with the
    // rest.
    if (!table_.measured) {
        table_.naturalWidths.clear();
        table_.fixedWidths.assign(n, 0);
        table_.minimumWidths.assign(n, 0);
        table_.maximumWidths.assign(n, 0);
        table_.finalWidths.assign(n, 0);
        table_.noWrapColumns.assign(n, 0);
    }
    Solve();
}

// Defined here, where HtmlDocument is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
HtmlColumnWidths::~HtmlColumnWidths() = default;

int HtmlColumnWidths::Scaled(int value)
{
    return context_.dc.ScaleX(value);
}

std::pair<int, int> HtmlColumnWidths::MeasureContent(HtmlTableCell& cell, int width)
{
    // Each result is kept in the cell by width and zoom, so asking again for the same pair costs
    // no layout.
    for (const HtmlTableCell::Measure& known : cell.measures) {
        if (known.width == width && known.zoom == context_.zoom)
            return {known.reached, known.height};
    }
    if (!scratch_)
        scratch_ = std::make_unique<HtmlDocument>(g_htmlDefaults);
    std::pair<int, int> reached;
    {
        // The inner block ends the measuring context before its document is emptied below.
        HtmlLayoutContext measuring(scratch_.get(), context_.dc, 0, 0, width, 0, true, context_.zoom, nullptr,
                                    &context_);
        measuring.LayoutBlock(cell);
        reached = {measuring.widestRight, measuring.y};
    }
    scratch_->ClearDocument();
    cell.measures.push_back({width, context_.zoom, reached.first, reached.second});
    return reached;
}

void HtmlColumnWidths::MeasureCell(HtmlTableCell& cell, int column)
{
    const auto j = static_cast<size_t>(column);
    if (cell.noWrap)
        table_.noWrapColumns[j] = 1;
    // At width 1 the flow breaks wherever it can, so what it reaches is its widest unbreakable
    // piece; a no-wrap cell is measured at full length instead. A span shares the result: 90 over
    // 3 columns counts as 30. Minimums do not depend on the available width, so this is skipped
    // once the table is measured.
    if (!table_.measured) {
        const int span = std::max(cell.colspan, 1);
        const int narrowest = MeasureContent(cell, cell.noWrap ? kMeasuringWidth : 1).first / span;
        table_.minimumWidths[j] = std::max(table_.minimumWidths[j], narrowest);
    }
    // With a table width given, or in a no-wrap column, natural widths play no part: the maximum
    // follows the minimum and the second measuring is saved.
    if (table_.width != 0 || table_.noWrapColumns[j]) {
        table_.maximumWidths[j] = table_.minimumWidths[j];
        return;
    }
    const int cw = BoundedPixels(cell.width);
    int w;
    if (cw > 0)
        w = cw;
    else if (cw == -100)
        w = available_;
    else if (cw < 0)
        w = static_cast<int>(-int64_t{cw} * available_ / 100);
    else
        w = kMeasuringWidth;
    // The width the content reaches counts, not the width it was offered: content 80 wide in a 200
    // wide cell adds 80.
    table_.maximumWidths[j] = std::max(table_.maximumWidths[j], MeasureContent(cell, w).first);
}

void HtmlColumnWidths::ComputeColumnBounds()
{
    const auto n = static_cast<size_t>(columns_);
    auto& cache = table_.naturalWidths;
    auto known = cache.end();
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        if (it->available == available_ && it->widths.size() == n)
            known = it;
    }
    // A measured table with a new available width lands in the else branch as well: its minimums
    // stay and the maximums are found anew.
    if (table_.measured && known != cache.end()) {
        table_.maximumWidths = known->widths;
    } else {
        // The natural widths of this available width only.
        table_.maximumWidths.assign(n, 0);
        for (auto& row : table_.rows)
            ForEachCell(*row, columns_, [this](HtmlTableCell& cell, int column) { MeasureCell(cell, column); });
        table_.measured = true;
        constexpr size_t kKept = 6;
        // The oldest entry makes way, so the table keeps at most six available widths.
        if (cache.size() >= kKept)
            cache.erase(cache.begin());
        cache.push_back({available_, table_.maximumWidths});
    }

    const int64_t spacing = std::max(0, BoundedPixels(table_.cellSpacing));
    const int64_t padding = std::max(0, BoundedPixels(table_.cellPadding));
    const int64_t border = std::max(0, BoundedPixels(table_.border));
    // Everything that is not cell content. With 3 columns, spacing 2, padding 1 and border 1 it is
    // 2*4 + 2*(1 + 3*1) = 16, and a border adds 2 per column, 6 more, before scaling. The sum is
    // formed in 64 bits and capped so that huge attribute values cannot overflow an int.
    int overhead = Scaled(static_cast<int>(std::min<int64_t>(
        spacing * (columns_ + 1) + 2 * (border + columns_ * padding), std::numeric_limits<int>::max() / 4)));
    if (table_.border != 0)
        overhead += Scaled(2 * columns_);
    minimumSum_ = overhead;
    maximumSum_ = overhead;
    for (int j = 0; j < columns_; ++j) {
        minimumSum_ += table_.minimumWidths[static_cast<size_t>(j)];
        maximumSum_ += std::max(table_.maximumWidths[static_cast<size_t>(j)], 0);
    }
}

void HtmlColumnWidths::Solve()
{
    ComputeColumnBounds();
    std::vector<int32_t>& minimum = table_.minimumWidths;
    std::vector<int32_t>& fixed = table_.fixedWidths;
    std::vector<int32_t>& final = table_.finalWidths;
    const int w = BoundedPixels(table_.width);

    // A percentage of the measuring width would say nothing about the table, so the columns get
    // their minimums and the target is -1.
    if (available_ == kMeasuringWidth && w < 0) {
        target_ = -1;
        final = minimum;
        return;
    }
    // No width given and the natural widths fit: each column gets its natural width, and cell
    // widths are not applied as fixed ones.
    if (w == 0 && maximumSum_ <= available_) {
        target_ = maximumSum_;
        final = table_.maximumWidths;
        return;
    }
    // 100 percent is handled apart and so avoids the float rounding. Other percentages are cut at
    // the available width: -50 of 600 gives 300.
    if (w == -100 || w == 0)
        target_ = available_;
    else if (w < 0)
        target_ =
            std::min(static_cast<int>(static_cast<float>(-w) * static_cast<float>(available_) * 0.01f), available_);
    else
        target_ = Scaled(w);
    // The target may now exceed the available width, but the room above the minimums computed
    // below cannot be negative.
    target_ = std::max(target_, minimumSum_);

    // Cell widths fix their columns, for the target of this layout.
    std::fill(fixed.begin(), fixed.end(), 0);
    for (auto& row : table_.rows) {
        ForEachCell(*row, columns_, [&](HtmlTableCell& cell, int column) {
            const int cw = BoundedPixels(cell.width);
            if (cw == 0)
                return;
            int a;
            if (cw > 0)
                a = std::min(Scaled(cw), target_);
            else if (cw == -100)
                a = target_;
            else
                a = std::min(static_cast<int>(static_cast<float>(-cw) * static_cast<float>(target_) * 0.01f), target_);
            const auto j = static_cast<size_t>(column);
            // A fixed width below the column's minimum is raised to it, so no column adds a
            // negative amount to `extra`. A column left at 0 is a flexible one.
            a = std::max(a, minimum[j]);
            fixed[j] = std::max(fixed[j], a);
        });
    }

    int64_t extra = 0;
    for (int j = 0; j < columns_; ++j) {
        if (fixed[static_cast<size_t>(j)] != 0)
            extra += fixed[static_cast<size_t>(j)] - minimum[static_cast<size_t>(j)];
    }
    const int64_t room = static_cast<int64_t>(target_) - minimumSum_;
    final = minimum;
    // The room is not negative, so `extra` is above 0 here and can be divided by. With room 60 and
    // columns wanting 100 and 50 more, they get 60*100/150 = 40 and 60*50/150 = 20.
    if (room < extra) {
        // Too narrow for the fixed widths: they share the room in proportion.
        for (int j = 0; j < columns_; ++j) {
            const auto i = static_cast<size_t>(j);
            if (fixed[i] != 0)
                final[i] += static_cast<int32_t>(room * (fixed[i] - minimum[i]) / extra);
        }
        return;
    }
    for (int j = 0; j < columns_; ++j) {
        if (fixed[static_cast<size_t>(j)] != 0)
            final[static_cast<size_t>(j)] = fixed[static_cast<size_t>(j)];
    }
    const int64_t rest = room - extra;
    if (rest <= 0 || columns_ == 0)
        return;
    int k = 0;
    for (int j = 0; j < columns_; ++j) {
        if (fixed[static_cast<size_t>(j)] == 0)
            ++k;
    }
    int64_t b;
    // Flexible columns share the rest equally; if every column is fixed, all of them grow.
    if (k > 0) {
        b = std::max<int64_t>(rest / k, 1);
        for (int j = 0; j < columns_; ++j) {
            if (fixed[static_cast<size_t>(j)] == 0)
                final[static_cast<size_t>(j)] += static_cast<int32_t>(b);
        }
    } else {
        k = columns_;
        b = std::max<int64_t>(rest / k, 1);
        for (int j = 0; j < columns_; ++j)
            final[static_cast<size_t>(j)] += static_cast<int32_t>(b);
    }
    // The remainder goes out one pixel at a time from the first column on: a rest of 100 over 3
    // columns gives 33 each and 1 more to column 0. `more` is below k, and k is at most the column
    // count, so the index stays in range.
    if (b * k < rest) {
        const int64_t more = rest % k;
        for (int64_t j = 0; j < more; ++j)
            final[static_cast<size_t>(j)] += 1;
    }
}
