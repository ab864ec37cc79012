/*
 * Chooses the texts and the percentage of the pet status panel from plain values. The mood takes
 * two steps: the table is read once from the settings text, then looked up by power.
 */
#include "ui/PetStatusTexts.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "foundation/data/IniSection.h"

const char* PetTypeName(int species)
{
    static const char* const kNames[] = {"Tiboo", "Tibee", "vu", "嘟贝", "卡哥", "牛妞"};
    if (species < 0 || species >= static_cast<int>(sizeof kNames / sizeof kNames[0]))
        return "不存在";
    return kNames[species];
}

std::string PetStatusLine(const std::string& statusText)
{
    if (statusText.empty() || statusText == "心情不错")
        return "成长中";
    return statusText;
}

int ExpPercent(int stillNeeded, int span)
{
    // Guards the division below. With 30 still needed of 120, the result is 90 * 100 / 120 = 75.
    if (span == 0)
        return 0;
    // In 64 bits: a large span times 100 would overflow an int.
    return static_cast<int>((static_cast<long long>(span) - stillNeeded) * 100 / span);
}

std::map<int, std::string> ReadMoodTable(const std::string& uiText)
{
    std::vector<std::pair<std::string, std::string>> lines;
    ReadIniSectionList(uiText, "[emotion]", lines, 0, ';');
    std::map<int, std::string> table;
    // A key that is not a number becomes threshold 0.
    for (const auto& [key, value] : lines)
        table.emplace(std::atoi(key.c_str()), value);
    return table;
}

std::string MoodForPower(const std::map<int, std::string>& table, int power)
{
    // With thresholds 20, 50 and 100, power 20 takes the text of 20, power 21 that of 50, and 101
    // none.
    const auto it = table.lower_bound(power);
    return it == table.end() ? std::string() : it->second;
}
