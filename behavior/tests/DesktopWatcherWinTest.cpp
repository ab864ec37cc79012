// The desktop watcher on the real desktop under Wine: a helper program starts, comes to the front
// and ends, and the watcher's values follow it.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "behavior/DesktopWatcher.h"
#include "foundation/script/ScriptVal.h"
#include "testing/ForeignWindow.h"
#include "testing/WaitFor.h"
#include "testing/gtest.h"

namespace {

// The first watcher spells this name in mixed case and the second uses it as written here. Both
// must match the same process, so program names compare without regard to case.
const char* const kHelper = "foreign_window_helper.exe";

using felbix_test::PumpMessages;

// A value that is absent, not an integer or not 1 gives false alike, so a false result cannot tell
// "gone" from "0".
bool Holds(const ScriptVal& values, const char* name)
{
    int32_t value = 0;
    const Packet::CKeyPair* found = values.Find(ic_string(name));
    return found && found->GetInt(value) && value == 1;
}

TEST(DesktopWatcherOnWine, TheProcessListNamesThisTestProgram)
{
    std::vector<std::string> names;
    ASSERT_TRUE(ThisMachineDesktop().ListProcessNames(names));
    EXPECT_NE(std::find(names.begin(), names.end(), "behavior_tests.exe"), names.end());
}

TEST(DesktopWatcherOnWine, AWatchedProgramIsSeenRunningAndInFrontUntilItEnds)
{
    DesktopWatcher running;
    running.LoadText(std::string("Foreign_Window_Helper.EXE helperruns anytime / the test's helper\r\n"));
    DesktopWatcher front;
    front.LoadText(std::string(kHelper) + " helperfront active\r\n");
    ScriptVal runningValues;
    ScriptVal frontValues;
    // WaitUntil gets this as its second argument, so both value sets are refreshed while it waits;
    // without it the conditions would look at stale values.
    auto tick = [&] {
        PumpMessages();
        running.Tick(runningValues);
        front.Tick(frontValues);
    };
    // Gives the state before the start. If the program counted as running already, the waits below
    // would prove nothing.
    tick();
    ASSERT_FALSE(Holds(runningValues, "helperruns"));

    felbix_test::ForeignWindow helper("felbix watcher helper");
    ASSERT_TRUE(helper.Start(false));
    EXPECT_TRUE(felbix_test::WaitUntil([&] { return Holds(runningValues, "helperruns"); }, tick));
    EXPECT_TRUE(felbix_test::WaitUntil([&] { return Holds(frontValues, "helperfront"); }, tick));
    // Each watcher fills its own ScriptVal, so neither name may turn up in the other set.
    EXPECT_FALSE(Holds(frontValues, "helperruns"));
    EXPECT_FALSE(Holds(runningValues, "helperfront"));

    ASSERT_TRUE(helper.Close());
    // Asks Find instead of Holds because the value must be removed when the program ends, not set
    // to 0.
    EXPECT_TRUE(felbix_test::WaitUntil([&] { return runningValues.Find(ic_string("helperruns")) == nullptr; }, tick));
    EXPECT_TRUE(felbix_test::WaitUntil([&] { return frontValues.Find(ic_string("helperfront")) == nullptr; }, tick));
}

}  // namespace
