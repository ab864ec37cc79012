// Script events with recording fakes: what FireEvent and FireEventArgs post, when nothing is
// posted, and the show/hide hot key's key.
#include "net/ProtocolDispatcher.h"

#include <memory>
#include <string>

#include "app/UIHelper.h"
#include "app/tests/ShellFakes.h"
#include "foundation/script/ScriptVal.h"
#include "testing/gtest.h"

namespace {

class UIHelperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lookup key and the row's name differ in case on purpose of telling them apart: a
        // posted "Gesture" can only have come from the row. The 40 is expected back as evtprio and
        // the 2 as evtaddtype.
        fakes.world.events["gesture"] = {"Gesture", 40, 2};
        fakes.world.events["bought"] = {"bought", 100, 1};
    }

    // Until a test calls this, the helpers post nothing and the hot key stays at its fallback.
    void Start()
    {
        fakes.desktop.running = [] { return true; };
    }

    // Check the size of posted first, since at() throws on an index past the end.
    ScriptVal& Posted(size_t index) { return *fakes.behavior.posted.at(index); }

    ShellFakes fakes;
};

TEST_F(UIHelperTest, FireEventPostsTheTableRowWithoutArguments)
{
    Start();
    UIHelper::FireEvent("gesture");
    // A name without a row adds no post here, so the count below stays at 1.
    UIHelper::FireEvent("unknown");
    ASSERT_EQ(1u, fakes.behavior.posted.size());
    EXPECT_STREQ("Gesture", Posted(0).GetString("evtstring", "?"));
    EXPECT_EQ(0, Posted(0).GetInt("counter", -1));
    EXPECT_EQ(40, Posted(0).GetInt("evtprio", -1));
    EXPECT_EQ(2, Posted(0).GetInt("evtaddtype", -1));
    // The "?" default coming back shows that the key was never set, which an empty string would
    // not.
    EXPECT_STREQ("?", Posted(0).GetString("attrib0", "?"));
}

TEST_F(UIHelperTest, FireEventArgsNamesEachArgument)
{
    Start();
    UIHelper::FireEventArgs("gesture", "playwithme");
    // Unlike FireEvent, an unknown name is still posted, with an empty evtstring and zeros. Runs
    // of spaces separate arguments without making empty ones, so this gives a, b and a counter of
    // 2.
    UIHelper::FireEventArgs("unknown", "  a   b ");
    UIHelper::FireEventArgs("bought", "0 1 2 3 4 5 6 7 8 9 10 11");
    ASSERT_EQ(3u, fakes.behavior.posted.size());

    EXPECT_STREQ("Gesture", Posted(0).GetString("evtstring", "?"));
    EXPECT_EQ(1, Posted(0).GetInt("counter", -1));
    EXPECT_STREQ("playwithme", Posted(0).GetString("attrib0", "?"));

    EXPECT_STREQ("", Posted(1).GetString("evtstring", "?"));
    EXPECT_EQ(0, Posted(1).GetInt("evtprio", -1));
    EXPECT_EQ(0, Posted(1).GetInt("evtaddtype", -1));
    EXPECT_EQ(2, Posted(1).GetInt("counter", -1));
    EXPECT_STREQ("a", Posted(1).GetString("attrib0", "?"));
    EXPECT_STREQ("b", Posted(1).GetString("attrib1", "?"));
    EXPECT_STREQ("?", Posted(1).GetString("attrib2", "?"));

    // Twelve arguments run from attrib0 to attrib11, so the index must be written with two digits
    // from 10 on.
    EXPECT_EQ(12, Posted(2).GetInt("counter", -1));
    EXPECT_EQ(100, Posted(2).GetInt("evtprio", -1));
    EXPECT_STREQ("11", Posted(2).GetString("attrib11", "?"));
    EXPECT_STREQ("10", Posted(2).GetString("attrib10", "?"));
}

TEST_F(UIHelperTest, NothingReachesTheDashboardBeforeTheStartOrWhenRefused)
{
    UIHelper::FireEvent("gesture");
    UIHelper::FireEventArgs("gesture", "x");
    EXPECT_TRUE(fakes.behavior.posted.empty());
    Start();
    // The desktop runs by now, so only the refusal can keep the list empty.
    fakes.behavior.dashboardRefuses = true;
    UIHelper::FireEvent("gesture");
    EXPECT_TRUE(fakes.behavior.posted.empty());
}

TEST_F(UIHelperTest, HotkeyIsTheContextKeyOnceStartedElseQ)
{
    fakes.behavior.context["hotkey"] = 'W';
    // 81 is the code of 'Q'; the 'W' in the context is ignored before the start.
    EXPECT_EQ(81, UIHelper::GetHotkeyKey());
    Start();
    EXPECT_EQ('W', UIHelper::GetHotkeyKey());
    fakes.behavior.context.erase("hotkey");
    EXPECT_EQ(81, UIHelper::GetHotkeyKey());
    EXPECT_FALSE(UIHelper::GetTaskIcon());
    fakes.behavior.context["taskicon"] = 1;
    EXPECT_TRUE(UIHelper::GetTaskIcon());
}

}  // namespace
