// The drop-down lists of HTML forms: emptying one, filling it with (id, name) options, and the
// province/city picker over the lists in the text of "travel.htm", which fills the "state" list
// and refills the "city" list whenever the province changes.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "outside/htmlayout/DomElement.h"
#include "ui/TravelOptions.h"

// The value of an option: its "value" attribute read as an integer, a real, "true"/"false" (any
// case) or else the text; without the attribute its own text.
json::value OptionValue(HELEMENT option);
// For a drop-down (control type 9): its first child whose "type" is "select" (without case),
// emptied down to one empty "option"; an empty handle for anything else.
htmlayout::dom::element ResetDropdownList(HELEMENT dropdown);
// The drop-down emptied, then one "option" per entry in order (the name as text, the id as
// "value"), and updated. False when it has no list.
bool FillDropdown(HELEMENT dropdown, const std::vector<OptionEntry>& entries);

class ProvinceCityPicker {
public:
    explicit ProvinceCityPicker(std::string pageText) : page_(std::move(pageText)) {}

    // Finds "state" and "city" below the root, fills the provinces and the first province's
    // cities, selecting the first of each. False when a list could not be filled.
    bool Attach(HELEMENT root);
    // The selection-changed event (code 5) of the "state" list: its cities fill the "city" list.
    // True for that event, false (not handled) for any other.
    bool OnSelectionChanged(HELEMENT source, HELEMENT target, UINT code, UINT reason);
    // The integer values of the two lists, 0 for anything else.
    std::pair<int, int> GetSelection() const;
    bool LoadStates();
    int LoadCities(int province, std::vector<OptionEntry>& out) const;

private:
    void FillCities(int province);

    std::string page_;
    htmlayout::dom::element state_;
    htmlayout::dom::element city_;
    size_t stateMap_ = std::string::npos;
};
