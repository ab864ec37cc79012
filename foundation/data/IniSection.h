// Reading one INI-style section ("[scene]") out of a text: into an ordered list of pairs, or into
// a map whose first value of a key wins.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

int ReadIniSectionList(const std::string& text, const char* section,
                       std::vector<std::pair<std::string, std::string>>& out, int start, char comment);
int ReadIniSectionMap(const std::string& text, const char* section, std::map<std::string, std::string>& out, int start,
                      char comment);
