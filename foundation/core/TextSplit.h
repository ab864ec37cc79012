// Cutting text into pieces: at any of several delimiter characters, at a separator string, into
// cleaned lines, and into key-value pairs. Each returns the number of pieces it leaves.
#pragma once

#include <map>
#include <string>
#include <vector>

// Empties out, then appends every maximal run of characters that holds none of the delimiters.
int SplitByDelimiters(std::vector<std::string>& out, const std::string& text, const char* delimiters);

// Empties out, then appends every non-empty piece between occurrences of the separator; with
// trim, blanks, tabs, carriage returns and line feeds are removed from both ends of each piece
// (a piece of blanks becomes an empty string). An empty separator leaves the text whole.
int SplitString(std::vector<std::string>& out, const std::string& text, const std::string& separator, bool trim);

// Every piece between occurrences of the separator, empty pieces included: n separators give n + 1
// pieces.
std::vector<std::string> SplitAtChar(const std::string& text, char separator);

// Strips each line's leading white space, drops the line when it is then empty or starts with
// commentChar, else strips its trailing white space. Returns the number of lines left.
int StripLines(std::vector<std::string>& lines, char commentChar);

// Sets map[key] = value for every "key<kv>value" piece of the text cut at the pair separator
// (trimmed); pieces that do not give exactly two parts are ignored. The map is not emptied first;
// returns its size afterwards.
int ParseKeyValuePairs(const std::string& text, const std::string& pairSeparator, const std::string& keyValueSeparator,
                       std::map<std::string, std::string>& map);
