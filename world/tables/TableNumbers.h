// Numbers in the game tables are read the way the C library reads them: leading blanks, a sign,
// then the leading decimal digits (0 when there are none). Values beyond 32 bits are held at the
// nearest limit instead of wrapping.
#pragma once

#include <cstdint>
#include <string>

int32_t TableInt(const std::string& text);
float TableFloat(const std::string& text);
