// The diagnostic colour on the standard-error console.
#include "foundation/core/ConsoleColor.h"

#include <windows.h>

#include "testing/gtest.h"

namespace {

WORD AttributeOf(HANDLE console)
{
    CONSOLE_SCREEN_BUFFER_INFO info{};
    return GetConsoleScreenBufferInfo(console, &info) ? info.wAttributes : WORD(0xFFFF);
}

}  // namespace

TEST(ConsoleColor, SetsTheColourForItsLifetimeAndRestoresGreyWhite)
{
    // Tests run with standard error on a pipe and a console without screen buffers; take a
    // console of our own (it needs the display) and colour one of its screen buffers.
    FreeConsole();
    if (!AllocConsole())
        GTEST_SKIP() << "no console available";
    HANDLE screen = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                              CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (screen == INVALID_HANDLE_VALUE)
        GTEST_SKIP() << "no console available";
    HANDLE saved = GetStdHandle(STD_ERROR_HANDLE);
    SetStdHandle(STD_ERROR_HANDLE, screen);
    SetConsoleTextAttribute(screen, 0x01);
    {
        ConsoleColor color(ConsoleColor::kBrightRed);
        EXPECT_EQ(AttributeOf(screen), 0x0C);
    }
    EXPECT_EQ(AttributeOf(screen), 0x07);
    SetStdHandle(STD_ERROR_HANDLE, saved);
    CloseHandle(screen);
    FreeConsole();
}

// Without a console, colours are simply not shown; the lines still print.
TEST(ConsoleColor, WithoutAConsoleNothingFails)
{
    HANDLE saved = GetStdHandle(STD_ERROR_HANDLE);
    SetStdHandle(STD_ERROR_HANDLE, INVALID_HANDLE_VALUE);
    testing::internal::CaptureStdout();
    {
        ConsoleColor color(ConsoleColor::kBrightYellow);
        printf("[IM] line\n");
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[IM] line\n");
    SetStdHandle(STD_ERROR_HANDLE, saved);
}
