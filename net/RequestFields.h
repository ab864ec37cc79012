// Joining the numbers of a request body.
#pragma once

#include <cstdint>
#include <string>

// "a;b;c" of numbers (or another separator); each followed by the separator when trailing is set.
template <typename Numbers>
std::string JoinNumbers(const Numbers& numbers, bool trailing, char separator = ';')
{
    std::string out;
    bool first = true;
    for (int32_t number : numbers) {
        if (!first && !trailing)
            out += separator;
        out += std::to_string(number);
        if (trailing)
            out += separator;
        first = false;
    }
    return out;
}
