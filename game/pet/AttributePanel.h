// The attribute-point panel of the pet information window's state tab: the five attributes the
// owner raises with points (6 to 10 of the pet record), each with "+" and "−" buttons and its
// value, the unallocated points ("shengyu") and the save button ("savepoints"). The rows are made
// from the page's own row template; the server's values bound what the buttons may do.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class AttributePanel {
public:
    static constexpr int kFirst = 6;
    static constexpr int kLast = 10;
    static constexpr int kRows = kLast - kFirst + 1;

    // The state tab's page with one row per attribute in place of its "<item>" block: the
    // template's "$propName;", "$jia;", "$jian;" and "$counter;" (first occurrence each) become the
    // attribute's name (names[a], shown as text) and the ids "jia_a", "jian_a" and "cnt_a". The
    // page is returned unchanged without the block.
    std::string BuildPage(const std::string& page, const std::vector<std::string>& names);
    // Finds the rows' elements on the loaded page.
    void Bind(HWND page);

    // Shows the record's attributes and the points; the buttons and "savepoints" are enabled only
    // when `editable` and there are points to give.
    void Fill(const int32_t (&attrs)[12], int points, bool editable);

    enum class Click { kNone, kChanged, kSave };
    // A click on the panel: "jia_n" spends a point on attribute n, "jian_n" gives one back while
    // the value is above the server's (serverAttrs, the selected role's); "savepoints" asks for a
    // save when anything differs from the server's values. Anything else does nothing.
    Click OnClick(const std::string& id, const int32_t* serverAttrs, int serverPoints);
    // What to send: for attributes 6 to 10, the working value minus the server's.
    void Increments(const int32_t* serverAttrs, int32_t (&out)[kRows]) const;
    // Disables every button and "savepoints" (while a save is on its way).
    void Disable();

    int Points() const { return points_; }
    int Value(int attribute) const { return attribute >= 0 && attribute < 12 ? working_[attribute] : 0; }
    bool HasRow(int attribute) const { return rows_.count(attribute) != 0; }

private:
    struct Row {
        std::string plus, minus, counter;
    };
    void ShowPoints();
    void ShowValue(int attribute, bool changed);
    void Enable(bool enabled);

    HWND page_ = nullptr;
    std::map<int, Row> rows_;
    int32_t working_[12] = {};
    int32_t points_ = 0;
};
