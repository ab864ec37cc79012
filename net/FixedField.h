// Fixed-width text fields of the client's records: each ends with a zero byte inside its width,
// unless the text fills the whole width.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

template <size_t N>
std::string FieldText(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}
