// The framework's dashboard push with recording fakes: the level check and its "levelup", the
// facts gathered from the fakes, the buddy coming and going, the skill events and their
// "skevent", and the cases where nothing is pushed but the working set is still trimmed.
#include "net/ProtocolDispatcher.h"

#include <memory>
#include <string>

#include "app/DashboardValues.h"
#include "app/DashboardPush.h"
#include "app/tests/ShellFakes.h"
#include "foundation/script/ScriptVal.h"
#include "testing/LogCapture.h"
#include "testing/gtest.h"

namespace {

// The fakes are declared before the push object, so they are built before it and outlive it.
class DashboardPushTest : public ::testing::Test {
protected:
    // The pet starts just short of a level: 1950 experience is level 19, the same as the avatar's,
    // so no "levelup" is due until a test raises the experience. Own pet and login are left for
    // each test to set, because a push needs both.
    void SetUp() override
    {
        fakes.world.events["levelup"] = {"levelup", 60, 1};
        fakes.world.events["skevent"] = {"skevent", 30, 0};
        fakes.world.ownPet.petType = 7;
        fakes.world.ownPet.experience = 1950;
        fakes.world.ownPet.cardTexts[0] = "Mimi";
        fakes.world.ownPet.jid = "ann@pets.example";
        fakes.world.avatarLevel = 19;
        fakes.desktop.running = [] { return true; };
    }

    // A forced push (when due) and what it logged, the debug lines (the dump) too.
    std::string Push()
    {
        // The capture must exist before the update runs, and at debug level, since the dump is
        // written as a debug line and would otherwise be missing from the returned text.
        LogCapture capturedLog(LogLevel::kDebug);
        // Forcing skips the 15 second wait, so a test can push several times in a row; it does not
        // override a missing own pet or login.
        push.Update(true);
        return capturedLog.Take();
    }

    // The default of -1 keeps a value that was never written apart from a real 0, as with "adult"
    // and "leftword" below.
    int Int(const char* name) { return fakes.behavior.dashboard.GetInt(name, -1); }
    std::string Text(const char* name) { return fakes.behavior.dashboard.GetString(name, "-"); }

    // Counts over the whole test, because the posted list is not cleared between pushes; a later
    // expectation therefore includes the earlier events.
    size_t Posted(const std::string& name) const
    {
        size_t n = 0;
        for (const auto& event : fakes.behavior.posted)
            n += name == event->GetString("evtstring", "");
        return n;
    }

    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The plain "buddy" value has no underscore and is not counted.
    size_t BuddyKeys() const
    {
        size_t n = 0;
        for (const auto& entry : fakes.behavior.dashboard)
            n += std::string(entry.first.c_str()).rfind("buddy_", 0) == 0;
        return n;
    }

    ShellFakes fakes;
    DashboardPush push;
};

// Level 19 against the avatar's 19 raises nothing and shows character 51. At 2000 experience the
// level becomes 20, which posts the event and switches the character to the pet type, 7.
TEST_F(DashboardPushTest, CharacterSwitchesAtLevelTwentyAndLevelupFiresOnce)
{
    fakes.world.ownAvatar = true;
    fakes.im.loggedIn = true;
    Push();
    EXPECT_EQ(51, Int("character"));
    EXPECT_EQ(0u, Posted("levelup"));

    fakes.world.ownPet.experience = 2000;
    Push();
    EXPECT_EQ(7, Int("character"));
    EXPECT_EQ(1u, Posted("levelup"));
    EXPECT_EQ(1u, fakes.log.Count("SetOwnAvatarLevel 20"));
    // The push hands the new level to the avatar, so the next comparison is 20 against 20 and the
    // event is not repeated.
    EXPECT_EQ(20, fakes.world.avatarLevel);

    Push();
    EXPECT_EQ(1u, Posted("levelup")) << "the avatar has the level now";
    EXPECT_EQ(7, Int("character"));
}

TEST_F(DashboardPushTest, ValuesComeFromTheHostAndTheProfileCache)
{
    fakes.world.ownAvatar = true;
    fakes.im.loggedIn = true;
    fakes.world.ageGroup = 2;
    // The code is a character; '1' becomes the number 1 and selects the {1, 0} model row, hence
    // "Woman" below.
    fakes.world.ownPet.ownerCode = '1';
    fakes.world.models[{7, 0}] = {"Cat", "Girl"};
    // This row matches the pet's age group 2 but must not be used: names are taken from the row
    // with 0, while "petage" still reports 2.
    fakes.world.models[{7, 2}] = {"Big cat", "Lady"};
    fakes.world.models[{1, 0}] = {"Owner", "Woman"};
    fakes.world.models[{8, 0}] = {"Dog", "Boy"};
    fakes.client.facts.roleCount = 2;
    fakes.client.facts.email = "ann@mail.example";
    fakes.client.facts.gold = 500;
    fakes.client.facts.copper = 3;
    fakes.client.facts.adult = false;
    // 180000 ms is 3 minutes, the unit "gametime" is shown in.
    fakes.client.facts.playTimeMs = 180000;
    fakes.im.presence = 6;
    fakes.behavior.recycleBin = 77;
    // The birthday 20 January falls after 0119 and not after 0218, so it belongs to the second
    // entry: star 2, "Water".
    fakes.world.uiText = "[star]\n0119=Ice\n0218=Water\n";
    fakes.client.profileBirth = "1990-1-20";
    // The profile is synchronised once the birth date and the star table are in place, so that the
    // push below finds both.
    push.SyncProfile();
    fakes.world.playerPets = 2;
    fakes.world.hasBuddy = true;
    fakes.world.buddyPet.petType = 8;
    fakes.world.buddyPet.experience = 2500;
    fakes.world.buddyPet.cardTexts[0] = "Rex";
    fakes.world.buddyAgeGroup = 2;

    const std::string output = Push();
    EXPECT_EQ("Mimi", Text("petname"));
    EXPECT_EQ(2, Int("petage"));
    EXPECT_EQ("Cat", Text("pettype")) << "the model row of age group 0";
    EXPECT_EQ("Girl", Text("petsex"));
    EXPECT_EQ("Woman", Text("mastersex"));
    EXPECT_EQ("ann", Text("account"));
    // This follows the role count, whereas "buddy" follows the number of player pets; both happen
    // to be 2 here.
    EXPECT_EQ(2, Int("petnum"));
    EXPECT_EQ("ann@mail.example", Text("masteremail"));
    EXPECT_EQ(1990, Int("masterbirthyear"));
    EXPECT_EQ(2, Int("star"));
    EXPECT_EQ("Water", Text("starname"));
    EXPECT_EQ(0, Int("adult"));
    EXPECT_EQ(3, Int("gametime"));
    EXPECT_EQ(6, Int("presence"));
    EXPECT_EQ(0, Int("leftword"));
    EXPECT_EQ(2, Int("buddy"));
    int32_t gold = 0;
    EXPECT_TRUE(fakes.behavior.dashboard.GetLong(ic_string("gold"), gold));
    EXPECT_EQ(500, gold);
    uint32_t garbage = 0;
    EXPECT_TRUE(fakes.behavior.dashboard.GetUInt(ic_string("garbage"), garbage));
    EXPECT_EQ(77u, garbage);
    // The time values are one date, and "week" is its day.
    const SysDateTime pushed(Int("year"), Int("month"), Int("day"), Int("hour"), Int("minute"), Int("second"));
    // Only the year is compared with a fresh clock reading. The week day is worked out from the
    // pushed date itself, so the two cannot disagree about the day.
    EXPECT_EQ(SysDateTime::Now().GetYear(), pushed.GetYear());
    EXPECT_EQ(DashboardValues::WeekDay(pushed), Int("week"));

    EXPECT_EQ("Rex", Text("buddy_petname"));
    EXPECT_EQ(25, Int("buddy_level"));
    EXPECT_EQ(8, Int("buddy_character"));
    EXPECT_EQ("Dog", Text("buddy_pettype"));
    // Nine facts about the buddy and its owner plus eleven attributes.
    EXPECT_EQ(20u, BuddyKeys());

    const std::string header = "[CPP] DashBoard Vals " + std::to_string(fakes.behavior.dashboard.size()) + " :\n";
    // Position 0 means that nothing else was logged ahead of the dump.
    EXPECT_EQ(0u, output.find(header)) << output;
    EXPECT_NE(std::string::npos, output.find("        petname : Mimi\n"));

    // The buddy leaves the desktop.
    fakes.world.playerPets = 1;
    // The record survives from push to push, so the buddy's values have to be removed actively;
    // leaving them out of the next write would not be enough.
    fakes.world.hasBuddy = false;
    Push();
    EXPECT_EQ(0u, BuddyKeys());
    EXPECT_EQ(1, Int("buddy"));
}

// There is no memory of earlier results: "c1" is still true at the second push and fires again,
// taking the total from 2 to 3, while "c3" has dropped to 0 and adds nothing.
TEST_F(DashboardPushTest, EachTrueSkillEventFiresAtEveryPush)
{
    fakes.world.ownAvatar = true;
    fakes.im.loggedIn = true;
    // The condition "bad" is given no answer below, and its event must end up as 0. The 4 for "c3"
    // is stored as 1.
    fakes.world.skillEvents = {{"sk_hungry", "c1"}, {"sk_sleepy", "c2"}, {"sk_broken", "bad"}, {"sk_happy", "c3"}};
    fakes.behavior.conditions = {{"c1", 1}, {"c2", 0}, {"c3", 4}};
    Push();
    EXPECT_EQ(2u, Posted("skevent"));
    EXPECT_EQ(1, Int("sk_hungry"));
    EXPECT_EQ(0, Int("sk_sleepy"));
    EXPECT_EQ(0, Int("sk_broken"));
    EXPECT_EQ(1, Int("sk_happy"));

    fakes.behavior.conditions["c3"] = 0;
    Push();
    EXPECT_EQ(3u, Posted("skevent"));
    EXPECT_EQ(0, Int("sk_happy"));
}

TEST_F(DashboardPushTest, NothingIsPushedWithoutOwnPetLoginOrRecordButTheTrimRuns)
{
    fakes.im.loggedIn = true;
    Push();
    EXPECT_EQ(0u, fakes.log.Count("DesktopWatcher.Tick")) << "no own pet";
    // The trim does not depend on the push: it happens although the push was refused.
    EXPECT_EQ(1u, fakes.log.Count("TrimWorkingSet")) << "the first call trims";

    fakes.world.ownAvatar = true;
    fakes.im.loggedIn = false;
    Push();
    EXPECT_EQ(0u, fakes.log.Count("DesktopWatcher.Tick")) << "IM logged out";
    EXPECT_TRUE(fakes.behavior.dashboard.empty());

    // Without the behaviour server's record the watcher still checks; nothing else happens.
    fakes.im.loggedIn = true;
    fakes.behavior.withDashboard = false;
    // Far above the avatar's level 19, so a "levelup" would be due if the push got as far as
    // posting one.
    fakes.world.ownPet.experience = 5000;
    const std::string output = Push();
    // One tick after three calls: the two refused pushes never reached the watcher.
    EXPECT_EQ(1u, fakes.log.Count("DesktopWatcher.Tick"));
    EXPECT_TRUE(fakes.behavior.dashboard.empty());
    EXPECT_EQ(0u, Posted("levelup"));
    EXPECT_EQ(std::string::npos, output.find("DashBoard Vals"));
    EXPECT_EQ(1u, fakes.log.Count("TrimWorkingSet")) << "the next trim waits two minutes";
}

}  // namespace
