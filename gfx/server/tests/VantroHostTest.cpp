// The program's own answer finds the renderer library by the name it ships under and binds its
// start and stop ordinals.
#include <windows.h>

#include "gfx/server/VantroHost.h"
#include "testing/gtest.h"

TEST(VantroHost, TheProgramsAnswerStartsAndStopsTheLibrary)
{
    VantroHost& vantro = VantroHost::Program();
    ASSERT_TRUE(vantro.Initialize(GetModuleHandleA(nullptr)));
    // The control window's class now exists for the program's module.
    WNDCLASSA found;
    EXPECT_TRUE(GetClassInfoA(GetModuleHandleA(nullptr), "RICH_Window_Class_001", &found));
    vantro.Uninitialize();
}
