// Reading one INI-style section ("[scene]") out of a text: into an ordered list of pairs, or into
// a map whose first value of a key wins; and the same for a text entry of a data archive.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

int ReadIniSectionList(const std::string& text, const char* section,
                       std::vector<std::pair<std::string, std::string>>& out, int start, char comment);
int ReadIniSectionMap(const std::string& text, const char* section, std::map<std::string, std::string>& out, int start,
                      char comment);

// The section of the archive's text entry (read afresh through the data manager) into the map;
// the number of keys. A missing archive or entry empties the map and gives 0.
int LoadIniSectionMap(const char* archive, const char* entry, const char* section,
                      std::map<std::string, std::string>& out, int start, char comment);
