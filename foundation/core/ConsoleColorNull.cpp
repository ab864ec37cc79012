// Builds without a Windows console (the native test build): colours are dropped, the lines stay.
#include "foundation/core/ConsoleColor.h"

#include <cstdio>

ConsoleColor::ConsoleColor(uint16_t) : handle_(nullptr)
{
    std::fflush(stdout);
}

ConsoleColor::~ConsoleColor()
{
    std::fflush(stdout);
}
