// Every module (program or DLL) has its own module state: instance and resources.
#include <windows.h>

#include "outside/atlwtl/CModuleState.h"
#include "outside/atlwtl/CString.h"
#include "outside/atlwtl/tests/AtlWtlTestRes.h"
#include "testing/gtest.h"

namespace {

TEST(ModuleState, EachModuleUsesItsOwnInstanceAndResources)
{
    // Loading runs the DLL's DllMain, which sets up its module object, so the exported functions
    // can be called as soon as this returns.
    const HMODULE dll = ::LoadLibraryA("AtlWtlTestDll.dll");
    ASSERT_NE(dll, nullptr);
    typedef HINSTANCE(WINAPI * InstanceFn)();
    typedef int(WINAPI * LoadTextFn)(UINT, char*, int);
    const InstanceFn dllInstance =
        reinterpret_cast<InstanceFn>(reinterpret_cast<void*>(::GetProcAddress(dll, "DllModuleInstance")));
    const LoadTextFn dllLoadText =
        reinterpret_cast<LoadTextFn>(reinterpret_cast<void*>(::GetProcAddress(dll, "DllLoadText")));
    ASSERT_NE(dllInstance, nullptr);
    ASSERT_NE(dllLoadText, nullptr);

    // For a loaded DLL the module handle and the instance passed to DllMain are the same value.
    EXPECT_EQ(dllInstance(), dll);
    EXPECT_EQ(ATL::CModuleState::GetModuleInstance(), ::GetModuleHandle(NULL)) << "the program's state is its own";

    char text[64] = "";
    // String 300 is in the DLL's resources and string 200 in the program's. Each side must fail to
    // load the other's.
    EXPECT_GT(dllLoadText(300, text, sizeof(text)), 0);
    EXPECT_STREQ(text, "来自库的文字");
    EXPECT_EQ(dllLoadText(IDS_TEST_HELLO, text, sizeof(text)), 0) << "the program's strings are not the DLL's";

    ATL::CString mine;
    EXPECT_FALSE(mine.LoadString(300));
    ::FreeLibrary(dll);
}

}  // namespace
