#include <windows.h>

#include "foundation/sys/SysLibCache.h"
#include "testing/gtest.h"

namespace {

using AnswerFn = int(WINAPI*)(int);
constexpr char kLib[] = "FoundationTestLib.dll";

}  // namespace

TEST(SysLibCache, LoadsALibraryOnceByNameAndFindsItsExport)
{
    ASSERT_EQ(GetModuleHandleA(kLib), nullptr) << "the library must not be loaded before the test";

    auto answer = ProcAs<AnswerFn>(GetDllProc(kLib, "FoundationTestAnswer"));
    ASSERT_NE(answer, nullptr) << GetLastError();
    EXPECT_EQ(answer(1), 43);
    HMODULE loaded = GetModuleHandleA(kLib);
    ASSERT_NE(loaded, nullptr);

    // The second look-up comes from the cache: the same function, no second load.
    EXPECT_EQ(ProcAs<AnswerFn>(GetDllProc(kLib, "FoundationTestAnswer")), answer);
    EXPECT_EQ(GetDllProc(kLib, "NoSuchExport"), nullptr);

    // One release unloads it, so the cache held exactly one reference.
    FreeCachedDll(kLib);
    EXPECT_EQ(GetModuleHandleA(kLib), nullptr);
    FreeCachedDll(kLib);  // no longer cached: nothing happens

    // After the release a look-up loads it afresh.
    EXPECT_NE(GetDllProc(kLib, "FoundationTestAnswer"), nullptr);
    EXPECT_NE(GetModuleHandleA(kLib), nullptr);
    FreeCachedDll(kLib);
}

TEST(SysLibCache, MissingLibraryGivesNull)
{
    EXPECT_EQ(GetDllProc("NoSuchLibrary.dll", "FoundationTestAnswer"), nullptr);
    EXPECT_EQ(GetDllProc(nullptr, "FoundationTestAnswer"), nullptr);
    EXPECT_EQ(GetDllProc(kLib, nullptr), nullptr);
    FreeCachedDll("NoSuchLibrary.dll");
}
