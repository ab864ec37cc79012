// Byte strings written in tests as lists of numbers.
#pragma once

#include <initializer_list>
#include <string>

// The bytes `values` (each taken modulo 256) as a string.
inline std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}
