/*
 * Fills HTML drop-downs and keeps a city list in step with a province list. Attach finds both
 * lists, fills the provinces, then reads the selected province back to choose the cities.
 * Afterwards OnSelectionChanged takes the newly chosen option's value and refills only the cities.
 * Both paths look cities up through the map position that LoadStates stores, so it has to run
 * before any city lookup.
 */
#include "ui/FormHelpers.h"

#include <cstdio>

#include "foundation/core/TextConv.h"

namespace {

using htmlayout::dom::element;

int IntValueOf(const element& e)
{
    // Zero stands for "no usable value", which Attach treats as no province.
    if (!e.is_valid())
        return 0;
    const json::value v = e.get_value();
    return v.is_int() ? v.get(0) : 0;
}

bool IsSelectType(const wchar_t* type)
{
    if (!type)
        return false;
    static const char kSelect[] = "select";
    // The loop covers the terminating zero too, so "selected" fails at its seventh character, and
    // a shorter text fails at its own end before anything past it is read.
    for (size_t i = 0; i < sizeof kSelect; ++i) {
        const wchar_t c = type[i];
        const wchar_t lower = c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
        if (lower != static_cast<wchar_t>(kSelect[i]))
            return false;
    }
    return true;
}

}  // namespace

json::value OptionValue(HELEMENT option)
{
    if (!option)
        return json::value();
    element e(option);
    if (const wchar_t* value = e.get_attribute("value"))
        return json::value::from_string(value);
    return json::value(e.text());
}

element ResetDropdownList(HELEMENT dropdown)
{
    if (!dropdown)
        return element();
    element box(dropdown);
    if (box.get_ctl_type() != CTL_DD_SELECT)
        return element();
    const unsigned count = box.children_count();
    for (unsigned i = 0; i < count; ++i) {
        element child = box.child(i);
        if (!IsSelectType(child.get_attribute("type")))
            continue;
        child.clear();
        // This blank option stays in front of whatever FillDropdown appends, so three entries make
        // four options.
        child.append(element::create("option"));
        return child;
    }
    return element();
}

bool FillDropdown(HELEMENT dropdown, const std::vector<OptionEntry>& entries)
{
    element list = ResetDropdownList(dropdown);
    if (!list.is_valid())
        return false;
    for (const OptionEntry& entry : entries) {
        std::u16string name;
        AnsiToWide(entry.name.c_str(), name);
        // The cast relies on wchar_t being 16 bits wide on Windows, the same as char16_t.
        element option = element::create("option", reinterpret_cast<const wchar_t*>(name.c_str()));
        // The longest int, -2147483648, takes 11 characters and a zero, so 16 are enough.
        char id[16];
        std::snprintf(id, sizeof id, "%i", entry.id);
        std::u16string wideId;
        AnsiToWide(id, wideId);
        option.set_attribute("value", reinterpret_cast<const wchar_t*>(wideId.c_str()));
        list.append(option);
    }
    element(dropdown).update(false);
    return true;
}

bool ProvinceCityPicker::Attach(HELEMENT root)
{
    if (!root)
        return false;
    element start(root);
    state_ = start.find_by_attribute("id", L"state");
    city_ = start.find_by_attribute("id", L"city");
    if (!LoadStates())
        return false;
    const int province = IntValueOf(state_);
    if (province <= 0)
        return false;
    std::vector<OptionEntry> cities;
    // Stopping on zero cities also guarantees that front() below has an element to return.
    if (LoadCities(province, cities) == 0 || !FillDropdown(city_, cities))
        return false;
    city_.set_value(json::value(cities.front().id));
    return true;
}

bool ProvinceCityPicker::LoadStates()
{
    const std::vector<OptionEntry> provinces = ProvinceOptions(page_);
    if (provinces.empty() || !FillDropdown(state_, provinces))
        return false;
    stateMap_ = FindStateMap(page_);
    state_.set_value(json::value(provinces.front().id));
    return true;
}

int ProvinceCityPicker::LoadCities(int province, std::vector<OptionEntry>& out) const
{
    out = CityOptions(page_, stateMap_, province);
    return static_cast<int>(out.size());
}

void ProvinceCityPicker::FillCities(int province)
{
    std::vector<OptionEntry> cities;
    if (LoadCities(province, cities) > 0) {
        if (FillDropdown(city_, cities))
            city_.set_value(json::value(cities.front().id));
    } else {
        // A province without cities must still clear the list, or the previous province's cities
        // would remain on offer.
        ResetDropdownList(city_);
    }
}

bool ProvinceCityPicker::OnSelectionChanged(HELEMENT source, HELEMENT target, UINT code, UINT)
{
    // The validity test comes first so that an unattached picker, whose handle is empty, cannot
    // match a null target.
    if (code != SELECT_SELECTION_CHANGED || !state_.is_valid() || target != static_cast<HELEMENT>(state_))
        return false;
    // With no source option, or with a value that is not an integer, the city list stays as it
    // was, yet the event still counts as handled.
    if (source) {
        const json::value value = OptionValue(source);
        if (value.is_int())
            FillCities(value.get(0));
    }
    return true;
}

std::pair<int, int> ProvinceCityPicker::GetSelection() const
{
    return {IntValueOf(state_), IntValueOf(city_)};
}
