/*
 * Turns page text into lists of ids and names by plain substring search, with no HTML parser.
 * ProvinceOptions and CityOptions each cut one block out of the page and pass it through
 * OptionsOfSpan to ParseOptionLines, which reads it line by line. PlaceName looks up the two ids
 * of a place in both lists. Nothing is kept between calls, and a missing marker or end tag gives
 * an empty list.
 */
#include "ui/TravelOptions.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

// The option lines of the span from its first "<" to its last ">".
std::vector<OptionEntry> OptionsOfSpan(const std::string& span)
{
    // The callers' spans begin inside an opening tag; cutting to the first "<" drops the rest of
    // that tag.
    const size_t first = span.find('<');
    const size_t last = span.rfind('>');
    if (first == std::string::npos || last == std::string::npos || last < first)
        return {};
    return ParseOptionLines(span.substr(first, last - first + 1));
}

}  // namespace

int ParseIntOr(const char* text, int fallback)
{
    if (!text)
        return fallback;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    // strtol leaves end at the start when it read no digits: "abc" gives the fallback, "12abc"
    // gives 12.
    if (end == text)
        return fallback;
    // strtol saturates at the long range; an int takes the same edge.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

std::vector<OptionEntry> ParseOptionLines(const std::string& text)
{
    std::vector<OptionEntry> out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        // With value="12">Foo< at the start of a line, the id is read from position 7, open is 10,
        // close is 14, and the name is the 14 - 10 - 1 = 3 characters Foo.
        const size_t value = line.find("value=");
        if (value == std::string::npos)
            continue;
        // One character for the opening quote, then the id.
        const size_t idStart = value + 6 + 1;
        if (idStart >= line.size())
            continue;
        const int id = ParseIntOr(line.c_str() + idStart, 0);
        if (id <= 0)
            continue;
        const size_t open = line.find('>', value);
        if (open == std::string::npos)
            continue;
        const size_t close = line.find('<', open + 1);
        OptionEntry entry;
        entry.id = id;
        entry.name = line.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
        out.push_back(std::move(entry));
    }
    return out;
}

std::vector<OptionEntry> ProvinceOptions(const std::string& page)
{
    const size_t start = page.find("select id=\"state\"");
    if (start == std::string::npos)
        return {};
    const size_t end = page.find("</select", start);
    if (end == std::string::npos)
        return {};
    return OptionsOfSpan(page.substr(start, end - start));
}

size_t FindStateMap(const std::string& page)
{
    return page.find("id=\"StateMap\"");
}

std::vector<OptionEntry> CityOptions(const std::string& page, size_t stateMap, int province)
{
    if (stateMap == std::string::npos)
        return {};
    char marker[32];
    // The closing quote keeps province 1 from matching id="12", and the leading space keeps out
    // attribute names that merely end in id.
    std::snprintf(marker, sizeof marker, " id=\"%i\"", province);
    const size_t start = page.find(marker, stateMap);
    if (start == std::string::npos)
        return {};
    const size_t end = page.find("</div>", start);
    if (end == std::string::npos)
        return {};
    return OptionsOfSpan(page.substr(start, end - start));
}

std::string PlaceName(const std::string& page, const std::string& place)
{
    int province = 0, city = 0;
    char end = 0;
    // The %c catches a character after the second number: "3-12" reads 2 fields, "3-12x" reads 3
    // and "3" reads 1, so only a plain pair goes on.
    const int read = std::sscanf(place.c_str(), "%d-%d%c", &province, &city, &end);
    if (read != 2 || province <= 0)
        return place;
    const std::vector<OptionEntry> provinces = ProvinceOptions(page);
    auto p = std::find_if(provinces.begin(), provinces.end(), [&](const OptionEntry& e) { return e.id == province; });
    if (p == provinces.end())
        return place;
    const std::vector<OptionEntry> cities = CityOptions(page, FindStateMap(page), province);
    auto c = std::find_if(cities.begin(), cities.end(), [&](const OptionEntry& e) { return e.id == city; });
    // City 0 is never listed, since ParseOptionLines drops ids below 1, so "3-0" gives the
    // province name alone.
    return c == cities.end() ? p->name : p->name + " " + c->name;
}
