// Helpers shared by the record tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace packet_test {

using Bytes = std::vector<uint8_t>;

// The stream form of anything with Serialize(byte array).
template <typename T>
Bytes Encode(const T& value)
{
    Bytes out;
    value.Serialize(out);
    return out;
}

// Runs f and reports whether it threw the records' plain "error" text.
template <typename F>
bool ThrowsError(F f)
{
    try {
        f();
    } catch (const char* e) {
        return std::strcmp(e, "error") == 0;
    }
    return false;
}

}  // namespace packet_test
