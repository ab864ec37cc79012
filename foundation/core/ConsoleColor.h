// Colour of the diagnostic console for the lines printed while the object lives. The colour is
// the text attribute of the standard-error console (1 blue, 2 green, 4 red, 8 bright); the text
// itself goes to standard output with printf. The destructor restores grey-white (7). Only the
// Wine build has the console: natively (ConsoleColorNull.cpp) the colours are dropped, the lines
// stay.
#pragma once

#include <cstdint>

class ConsoleColor {
public:
    enum : uint16_t {
        kGreen = 0x02,
        kCyan = 0x03,
        kRed = 0x04,
        kMagenta = 0x05,
        kDefault = 0x07,
        kBrightGreen = 0x0A,
        kBrightCyan = 0x0B,
        kBrightRed = 0x0C,
        kBrightMagenta = 0x0D,
        kBrightYellow = 0x0E,
        kBrightWhite = 0x0F,
    };

    explicit ConsoleColor(uint16_t attributes);
    ~ConsoleColor();
    ConsoleColor(const ConsoleColor&) = delete;
    ConsoleColor& operator=(const ConsoleColor&) = delete;

private:
    // The console's handle; the window-free build has no console.
    [[maybe_unused]] void* handle_;
};
