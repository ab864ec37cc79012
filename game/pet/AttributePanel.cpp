/*
 * Lets the owner try out a distribution of attribute points before saving it. BuildPage makes the
 * rows and their ids, Bind attaches the loaded page, and Fill sets the working values, in that
 * order. Clicks change only the working copy and the display; the caller sends the difference from
 * the server's values when OnClick returns kSave.
 */
#include "game/pet/AttributePanel.h"

#include <cstdlib>
#include <cstring>

#include "game/kit/GameWindowSupport.h"
#include "foundation/core/HtmlEscape.h"
#include "game/kit/RowTemplate.h"
#include "outside/htmlayout/DomElement.h"
#include "ui/HtmlWindowSupport.h"
#include "ui/PageHelpers.h"

namespace {

const char kRowOpen[] = "<item>";
const char kRowClose[] = "</item>";

// The number after the prefix; 0 when the id does not start with it or no digits follow.
int NumberAfter(const std::string& id, const char* prefix)
{
    const size_t n = std::strlen(prefix);
    if (id.size() <= n || id.compare(0, n, prefix) != 0)
        return 0;
    char* end = nullptr;
    const long value = std::strtol(id.c_str() + n, &end, 10);
    // Accepts 1 to 11, the usable indexes of the 12 attributes besides 0, which stands for no
    // match. "jia_7" gives 7 and "jia_7x" gives 0.
    return end != id.c_str() + n && *end == '\0' && value > 0 && value < 12 ? static_cast<int>(value) : 0;
}

bool SameText(const std::string& a, const char* b)
{
    return lstrcmpiA(a.c_str(), b) == 0;
}

}  // namespace

std::string AttributePanel::BuildPage(const std::string& page, const std::vector<std::string>& names)
{
    rows_.clear();
    // The old page no longer matches the new rows; until Bind is called, the display methods do
    // nothing.
    page_ = nullptr;
    const std::string rowText = TagBlockInner(page, kRowOpen, kRowClose);
    if (rowText.empty())
        return page;
    RowTemplate row;
    row.FindPlaceholders(rowText, "$propName; $jia; $jian; $counter;");
    std::string rows;
    for (int a = kFirst; a <= kLast; ++a) {
        const std::string n = std::to_string(a);
        Row ids{"jia_" + n, "jian_" + n, "cnt_" + n};
        // The names are indexed by attribute number, so the rows need entries 6 to 10; a missing
        // one leaves the name blank.
        const std::string name = a < static_cast<int>(names.size()) ? EscapeHtmlText(names[a]) : std::string();
        rows += row.Fill({name, ids.plus, ids.minus, ids.counter});
        rows_[a] = ids;
    }
    std::string out = page;
    ReplaceTagBlock(out, kRowOpen, kRowClose, rows);
    return out;
}

void AttributePanel::Bind(HWND page)
{
    page_ = page;
}

void AttributePanel::Fill(const int32_t (&attrs)[12], int points, bool editable)
{
    std::memcpy(working_, attrs, sizeof working_);
    points_ = points;
    for (const auto& [a, ids] : rows_)
        ShowValue(a, false);
    ShowPoints();
    // Decided only here and in Disable, not on a click: after the last point is spent, the minus
    // buttons still work.
    Enable(editable && points_ > 0);
}

AttributePanel::Click AttributePanel::OnClick(const std::string& id, const int32_t* serverAttrs, int serverPoints)
{
    if (SameText(id, "savepoints")) {
        if (!serverAttrs)
            return Click::kNone;
        // Points and attributes are both compared, so a change that was fully taken back asks for
        // no save.
        bool differs = points_ != serverPoints;
        for (int a = 0; a < 12 && !differs; ++a)
            differs = working_[a] != serverAttrs[a];
        return differs ? Click::kSave : Click::kNone;
    }
    const int plus = NumberAfter(id, "jia_");
    const int minus = plus ? 0 : NumberAfter(id, "jian_");
    const int a = plus ? plus : minus;
    if (a == 0 || rows_.count(a) == 0)
        return Click::kNone;
    if (plus) {
        if (points_ <= 0)
            return Click::kNone;
        // One point moves between the pool and the attribute, keeping their sum. From 20 with 3
        // points, two plus clicks give 22 and 1; two minus clicks lead back to 20, where the
        // server's value stops a third.
        ++working_[a];
        --points_;
    } else {
        // Never below what the server holds.
        if (!serverAttrs || working_[a] <= serverAttrs[a])
            return Click::kNone;
        --working_[a];
        ++points_;
    }
    ShowValue(a, true);
    ShowPoints();
    return Click::kChanged;
}

void AttributePanel::Increments(const int32_t* serverAttrs, int32_t (&out)[kRows]) const
{
    for (int k = 0; k < kRows; ++k)
        out[k] = working_[kFirst + k] - (serverAttrs ? serverAttrs[kFirst + k] : 0);
}

void AttributePanel::Disable()
{
    Enable(false);
}

void AttributePanel::ShowPoints()
{
    if (page_)
        SetTextById(page_, "shengyu", ("未分配属性" + std::to_string(points_)).c_str());
}

void AttributePanel::ShowValue(int attribute, bool changed)
{
    auto row = rows_.find(attribute);
    if (!page_ || row == rows_.end())
        return;
    SetTextById(page_, row->second.counter.c_str(), std::to_string(working_[attribute]).c_str());
    if (changed) {
        htmlayout::dom::element value(PageElementById(page_, row->second.counter.c_str()));
        if (value.is_valid())
            value.set_style_attribute("color", L"#0033ff");
    }
}

void AttributePanel::Enable(bool enabled)
{
    if (!page_)
        return;
    auto set = [&](const std::string& id) {
        // The first mask is the state to set and the second the state to clear, so exactly one of
        // them carries STATE_DISABLED.
        SetStateById(page_, id.c_str(), enabled ? 0u : UINT(STATE_DISABLED), enabled ? UINT(STATE_DISABLED) : 0u);
    };
    for (const auto& [a, ids] : rows_) {
        set(ids.plus);
        set(ids.minus);
        set(ids.counter);
    }
    set("savepoints");
}
