// Reading the province and city lists out of the text of "travel.htm": the provinces are the
// option lines of the "state" select, the cities of province N the option lines of the block
// `id="N"` after the StateMap marker. Windows-free; the picker that fills the drop-downs with them
// is ProvinceCityPicker.
#pragma once

#include <string>
#include <vector>

// The decimal number at the start of the text (optional sign, C-library rules) when at least one
// digit was read, else the default; null gives the default. Out-of-range numbers are clamped.
int ParseIntOr(const char* text, int fallback);

// One option of a drop-down: its value and its shown name (narrow text).
struct OptionEntry {
    int id = 0;
    std::string name;
    bool operator==(const OptionEntry& o) const { return id == o.id && name == o.name; }
};

// The entries of the option lines of a piece of page text: lines are split at carriage returns
// and line feeds; a line counts when "value=" is followed by one quote character and a decimal id
// above 0; the name lies between the first ">" after "value=" and the next "<". Only the first
// "value=" of a line is read.
std::vector<OptionEntry> ParseOptionLines(const std::string& text);

// The provinces: the option lines of the first `select id="state"` up to the next "</select".
std::vector<OptionEntry> ProvinceOptions(const std::string& page);

// Where the StateMap marker is, or npos.
size_t FindStateMap(const std::string& page);

// The cities of that province, from the first block ` id="N"` at or after the StateMap position
// to the next "</div>"; empty without the marker (npos) or the block.
std::vector<OptionEntry> CityOptions(const std::string& page, size_t stateMap, int province);

// A profile's place "province-city" (the two ids the picker gives) as the names of the page's
// lists: "province city", the province alone when the city is 0 or unknown; a text that does not
// name a known province by its ids (a name already, or empty) as it stands.
std::string PlaceName(const std::string& page, const std::string& place);
