// The Windows console: attributes are set on the standard-error console handle.
#include "foundation/core/ConsoleColor.h"

#include <windows.h>

#include <cstdio>

ConsoleColor::ConsoleColor(uint16_t attributes) : handle_(GetStdHandle(STD_ERROR_HANDLE))
{
    // Text printed before the colour changes keeps the colour it was printed in.
    std::fflush(stdout);
    SetConsoleTextAttribute(static_cast<HANDLE>(handle_), attributes);
}

ConsoleColor::~ConsoleColor()
{
    std::fflush(stdout);
    SetConsoleTextAttribute(static_cast<HANDLE>(handle_), kDefault);
}
