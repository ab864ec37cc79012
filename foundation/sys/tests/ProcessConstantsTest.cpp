/*
 * Checks that the process-wide constants are created once and agree with what Windows returns for
 * the same names, and that the fixed name strings keep their exact spelling.
 */
#include <windows.h>

#include <cstring>

#include "foundation/sys/ProcessConstants.h"
#include "testing/gtest.h"

TEST(ProcessConstants, MadeOnceWithTheirNames)
{
    const ProcessConstants& c = GetProcessConstants();
    EXPECT_EQ(&c, &GetProcessConstants());
    EXPECT_EQ(c.imNotifyMessage, RegisterWindowMessageA("WMIMNOTIFY"));
    // Registered window messages lie in the range from 0xC000 to 0xFFFF.
    EXPECT_GE(c.imNotifyMessage, 0xC000u);
    EXPECT_EQ(c.module, GetModuleHandleA(nullptr));
    // GlobalFindAtomA only looks up and never adds, so the constants must have been fetched
    // before. It returns 0 for an unknown name, which is why the value is also compared with 0
    // below.
    EXPECT_EQ(c.layoutHdwp, GlobalFindAtomA("DialogLayout_HDWP"));
    EXPECT_EQ(c.layoutTopLeft, GlobalFindAtomA("DialogLayout_TopLeft"));
    EXPECT_EQ(c.layoutBottomRight, GlobalFindAtomA("DialogLayout_BottomRight"));
    EXPECT_NE(c.layoutHdwp, 0);
    EXPECT_NE(c.layoutHdwp, c.layoutTopLeft);
    EXPECT_NE(c.layoutTopLeft, c.layoutBottomRight);
}

TEST(ProcessConstants, LayoutAtomsNameWindowProperties)
{
    const ProcessConstants& c = GetProcessConstants();
    HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // The layout code stores its corners under the atom and reads them back by name.
    HANDLE corner = reinterpret_cast<HANDLE>(static_cast<INT_PTR>((7 << 16) | 5));
    // Win32 takes an atom in place of a property name when it sits in the low word of the pointer
    // and the rest is zero, hence the widening cast.
    ASSERT_TRUE(SetPropA(window, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(c.layoutTopLeft)), corner));
    EXPECT_EQ(GetPropA(window, "DialogLayout_TopLeft"), corner);
    RemovePropA(window, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(c.layoutTopLeft)));
    DestroyWindow(window);
}

TEST(ProcessNames, TheSystemsOwnNames)
{
    EXPECT_STREQ(ProcessNames::kRendererDll, "FELBIX.dll");
    const char* slots[] = {ProcessNames::kSlotSay,  ProcessNames::kSlotChoose, ProcessNames::kSlotInput,
                           ProcessNames::kSlotBody, ProcessNames::kSkinBegin,  ProcessNames::kSkinEnd};
    const char* expected[] = {"$say", "$choose", "$input", "$body", "skinBegin", "skinEnd"};
    // The bound is written by hand and must grow with both arrays, or an added name goes
    // unchecked.
    for (int i = 0; i < 6; ++i)
        EXPECT_STREQ(slots[i], expected[i]);
    EXPECT_STREQ(ProcessNames::kTaskIconVariable, "taskicon");
}
