// The texts of the pet status panel that need no window: the species name, the status line, the
// experience percentage and the mood chosen by the pet's power from the "[emotion]" section of
// "ui.txt".
#pragma once

#include <map>
#include <string>

// 0 "Tiboo", 1 "Tibee", 2 "vu", 3 "嘟贝", 4 "卡哥", 5 "牛妞", any other value "不存在".
const char* PetTypeName(int species);

// The status line shown: the pet's own status text, or "成长中" when that is empty or the default
// "心情不错".
std::string PetStatusLine(const std::string& statusText);

// The share of the current level already earned, in whole percent; 0 for an empty span.
int ExpPercent(int stillNeeded, int span);

// The "[emotion]" lines (threshold = mood text, ";" starting a comment) as a map from threshold to
// text; the first text of a repeated threshold stays.
std::map<int, std::string> ReadMoodTable(const std::string& uiText);

// The text of the smallest threshold not below the power; empty when every threshold is below it.
std::string MoodForPower(const std::map<int, std::string>& table, int power);
