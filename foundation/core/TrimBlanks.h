// Text from the launcher, "update.cfg" and the saved account names arrives with stray white space
// at its ends.
#pragma once

#include <string>

// The text without the blanks, tabs, line ends, vertical tabs and form feeds at either end.
inline std::string TrimBlanks(const std::string& text)
{
    const char* const blanks = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}
