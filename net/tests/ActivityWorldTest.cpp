// Timed activities against the loopback world, with the account "worker" (a level-12 pet, 80 in
// every attribute): how long an activity keeps the pet busy, and what a logout or a client that
// vanished leaves behind for the next login. The world's clock is the heartbeat, one per time unit.
#include "net/tests/LoopbackClient.h"

#include <cstdint>

using probe::Call;

namespace {

constexpr int32_t kWork = 1, kSchool = 3, kTraining = 4;
constexpr uint32_t kPaperRound = 101;  // a job of six time units, worth 20 experience
constexpr uint32_t kFirstClass = 1;    // a course of six time units, worth 15 experience
constexpr uint32_t kFirstSkill = 101;  // learned by the pet; twelve units of training
constexpr int32_t kBusy = 33;          // "任务进行中"

class ActivityWorld : public loopback::ClientTest {
protected:
    // Logs in as "worker" with its pet selected; the pet's record, or null.
    RoleRecord* LogInWorker()
    {
        LogIn("worker", "worker123");
        if (HasFatalFailure() || !client.GetRoles() || Next() != Call(kRepGetRoles, 0) || !client.SelectRole(711) ||
            Next() != Call(kRepSelectRole, 0))
            return nullptr;
        return client.selectedRole;
    }
    // The result of starting that activity.
    int Start(int32_t kind, uint32_t id)
    {
        if (!client.StartActivity(kind, id))
            return -1;
        const Call reply = Next();
        return reply.first == kRepStartActivity ? reply.second : -1;
    }
    // Ends the running activity; the kind the end reply named, or -1 when it was refused.
    int32_t End()
    {
        if (!client.EndActivity(kWork, 0, 0) || Next() != Call(kRepEndActivity, 0))
            return -1;
        int32_t state = -1;
        client.GetActivityState(state);
        return state;
    }
    // Lets time units pass: the poll sends one heartbeat per unit.
    void Beat(int units)
    {
        for (int i = 0; i < units; ++i) {
            now += 5 * 60000;
            ASSERT_EQ(Next(), Call(kRepHeartBeat, 0));
        }
    }

    uint32_t now = 5000;
};

}  // namespace

// The user quits with the pet at work (or the program vanishes without a logout) and logs in
// again: the client then knows of no activity, so the world holds none either, and every start
// is the pet's first. The activity left behind pays nothing.
TEST_F(ActivityWorld, AnActivityLeftAtLogoutOrByAVanishedClientLetsThePetStartAgain)
{
    const struct {
        const char* name;
        bool logsOut;
        int32_t kind;
        uint32_t id;
    } cases[] = {
        {"logged out, then work", true, kWork, kPaperRound},
        {"logged out, then school", true, kSchool, kFirstClass},
        {"vanished, then work", false, kWork, kPaperRound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RoleRecord* pet = LogInWorker();
        ASSERT_NE(pet, nullptr);
        const int32_t experience = pet->experience;
        ASSERT_EQ(Start(kWork, kPaperRound), 0);
        ASSERT_EQ(Start(kSchool, kFirstClass), kBusy) << "one activity at a time";
        if (c.logsOut) {
            ASSERT_TRUE(client.Logout());
            ASSERT_EQ(Next(), Call(kRepLogout, 0));
        }

        pet = LogInWorker();
        ASSERT_NE(pet, nullptr);
        EXPECT_EQ(pet->experience, experience) << "the work left behind is not paid";
        ASSERT_EQ(Start(c.kind, c.id), 0);
        EXPECT_EQ(End(), c.kind);
    }
}

// An activity keeps the pet busy for its time units; once they have run out its end is still paid,
// and a new start takes its place.
TEST_F(ActivityWorld, AnActivityKeepsThePetBusyUntilItsTimeRunsOut)
{
    client.SetTickSource([this] { return now; });
    RoleRecord* pet = LogInWorker();
    ASSERT_NE(pet, nullptr);
    const int32_t experience = pet->experience;
    ASSERT_EQ(Start(kWork, kPaperRound), 0);
    int32_t timeLeft = 0;
    client.GetActivityTimeLeft(timeLeft);
    ASSERT_EQ(timeLeft, 6);
    Beat(5);
    EXPECT_EQ(Start(kSchool, kFirstClass), kBusy) << "a unit is still left";
    Beat(1);
    EXPECT_EQ(End(), kWork);
    EXPECT_EQ(pet->experience, experience + 6 * 10 + 20) << "the beats' experience and the work's";

    ASSERT_EQ(Start(kSchool, kFirstClass), 0);
    Beat(6);
    EXPECT_EQ(Start(kWork, kPaperRound), 0) << "the class's time has run out";
    EXPECT_EQ(End(), kWork) << "the work took the class's place";
    EXPECT_EQ(End(), -1) << "nothing runs any more";
}

// "不干了" warns that the wage is lost: an activity ended with more than its last time unit left
// pays nothing and costs nothing (no experience, copper, attribute, class or proficiency changes),
// and the pet is free for the next one. (In the last unit the end counts as on time: the client's
// heartbeats run a little behind its activity timer.)
TEST_F(ActivityWorld, AnActivityStoppedBeforeItsTimeRanOutPaysNothing)
{
    client.SetTickSource([this] { return now; });
    const struct {
        const char* name;
        int32_t kind;
        uint32_t id;
        int units;  // of the activity's time, before the stop
    } cases[] = {
        {"work stopped at once", kWork, kPaperRound, 0},
        {"work stopped with two units left", kWork, kPaperRound, 4},
        {"a class stopped halfway", kSchool, kFirstClass, 3},
        {"training stopped", kTraining, kFirstSkill, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RoleRecord* pet = LogInWorker();
        ASSERT_NE(pet, nullptr);
        ASSERT_EQ(Start(c.kind, c.id), 0);
        Beat(c.units);
        UserProfile* profile = nullptr;
        ASSERT_TRUE(client.GetProfileData(profile));
        const RoleRecord before = *pet;
        const int32_t copper = profile->copper, gold = profile->gold;

        EXPECT_EQ(End(), c.kind);
        EXPECT_EQ(pet->experience, before.experience);
        EXPECT_EQ(profile->copper, copper);
        EXPECT_EQ(profile->gold, gold);
        for (int i = 0; i < 11; ++i)
            EXPECT_EQ(pet->values[i], before.values[i]) << "value " << i;
        for (int i = 45; i < 55; ++i)
            EXPECT_EQ(pet->values[i], before.values[i]) << "course value " << i;
        const std::vector<int32_t>* gained = nullptr;
        ASSERT_TRUE(client.GetGainedItems(gained));
        ASSERT_NE(gained, nullptr);
        EXPECT_EQ(*gained, std::vector<int32_t>(gained->size(), 0)) << "nothing to report to the user";
        ASSERT_EQ(Start(kWork, kPaperRound), 0) << "the pet is free again";
        Beat(6);
        EXPECT_EQ(End(), kWork);
    }
}

// A run whose heartbeats fell one short of its time units (the client's timer ended it first) is
// paid in full.
TEST_F(ActivityWorld, ARunEndedInItsLastUnitIsPaid)
{
    client.SetTickSource([this] { return now; });
    RoleRecord* pet = LogInWorker();
    ASSERT_NE(pet, nullptr);
    ASSERT_EQ(Start(kWork, kPaperRound), 0);
    Beat(5);
    const int32_t experience = pet->experience;
    EXPECT_EQ(End(), kWork);
    EXPECT_EQ(pet->experience, experience + 20);
}
