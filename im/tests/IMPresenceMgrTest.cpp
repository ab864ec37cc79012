/*
 * Drives IMPresenceMgr through its message table and checks the state it ends in, what it reports
 * to its host and the event filter it hands over. A recording host takes the board's place and
 * keeps the change lines and the last filter. Messages go in through Post, and a path of them
 * first brings a fresh manager into the state a case needs. The filters are also built directly
 * from a state number, to probe their priority limits without a manager.
 */
#include <string>
#include <vector>

#include "testing/gtest.h"
#include "foundation/script/ScriptVal.h"
#include "im/IMPresenceMgr.h"

namespace {

using P = IMPresenceMgr;

// Records the changes and the filters; keeps the last filter as the board would.
class RecordingHost : public IMPresenceMgr::Host {
public:
    // The host owns the filter it was last given. The tests declare it before the manager, so it
    // is destroyed after it.
    ~RecordingHost() { delete filter; }
    void OnPresenceChanged(int oldState, int newState, int message) override
    {
        // The format is old>new/message: 1>2/2 means that state 1 went to state 2 on message 2.
        changes.push_back(std::to_string(oldState) + ">" + std::to_string(newState) + "/" + std::to_string(message));
    }
    void SetEventFilter(DashBoardBase::EventFilter* next) override
    {
        // A pointer to the previous filter is dead after this. A null next leaves no filter at
        // all.
        delete filter;
        filter = next;
        ++filterCalls;
    }

    std::vector<std::string> changes;
    DashBoardBase::EventFilter* filter = nullptr;
    int filterCalls = 0;
};

struct Transition {
    std::vector<int> path;  // messages posted first, from the start state
    int message;
    P::FSM_STATE expected;
    const char* reported;  // "" when nothing changes
};

// Every table entry, plus messages the state does not know.
const Transition kTransitions[] = {
    {{}, 1, P::kLive, "0>1/1"},
    {{1}, 2, P::kWork, "1>2/2"},
    {{1, 2}, 3, P::kLive, "2>1/3"},
    {{1, 2}, 4, P::kLive, "2>1/4"},
    {{1}, 5, P::kGame, "1>3/5"},
    {{1, 5}, 6, P::kLive, "3>1/6"},
    {{1}, 7, P::kTravel, "1>4/7"},
    {{1, 7}, 8, P::kLive, "4>1/8"},
    {{1, 7}, 9, P::kPK, "4>5/9"},
    {{1, 7, 9}, 10, P::kTravel, "5>4/10"},
    {{1}, 11, P::kAway, "1>6/11"},
    {{1, 11}, 12, P::kLive, "6>1/12"},
    // Unknown where they arrive: nothing happens.
    {{1}, 1, P::kLive, ""},
    {{}, 11, P::kStart, ""},
    {{}, 12, P::kStart, ""},
    {{1}, 12, P::kLive, ""},
    {{1, 2}, 11, P::kWork, ""},
    {{1, 7, 9}, 8, P::kPK, ""},
    {{1}, 0, P::kLive, ""},
    {{1}, 14, P::kLive, ""},
    // The end, from anywhere; nothing after it.
    {{}, 13, P::kEnd, "0>7/13"},
    {{1, 7, 9}, 13, P::kEnd, "5>7/13"},
    {{13}, 13, P::kEnd, ""},
    {{13}, 1, P::kEnd, ""},
};

TEST(IMPresenceMgr, FollowsItsTable)
{
    for (const Transition& t : kTransitions) {
        RecordingHost host;
        IMPresenceMgr presence(&host);
        for (int m : t.path)
            EXPECT_TRUE(presence.Post(m));
        // The path has left lines of its own; without them the list shows just the message under
        // test.
        host.changes.clear();
        // Post returns true even for a message the state does not know, so its result cannot tell
        // whether a transition happened.
        EXPECT_TRUE(presence.Post(t.message));
        EXPECT_EQ(t.expected, presence.GetState()) << "message " << t.message << " after " << t.path.size();
        // No report becomes an empty list, not a list holding one empty string, so a change
        // reported without need fails the comparison.
        const std::vector<std::string> expected =
            *t.reported ? std::vector<std::string>{t.reported} : std::vector<std::string>{};
        EXPECT_EQ(expected, host.changes) << "message " << t.message << " after " << t.path.size();
    }
}

// An event of that priority; a negative one carries none.
void SetPriority(ScriptVal& event, int priority)
{
    if (priority >= 0)
        event.Packet::CKeyVal<ic_string>::SetInt(ic_string("evtprio"), priority);
}

TEST(IMPresenceMgr, EveryTransitionInstallsTheFilterOfItsNewState)
{
    RecordingHost host;
    IMPresenceMgr presence(&host);
    presence.Post(1);
    EXPECT_EQ(1, host.filterCalls);
    EXPECT_EQ(nullptr, host.filter) << "live lets everything through";

    presence.Post(7);
    ASSERT_NE(nullptr, host.filter);
    ScriptVal low, enough, none;
    SetPriority(low, 29);
    SetPriority(enough, 30);
    EXPECT_FALSE(host.filter->Check(low));
    EXPECT_TRUE(host.filter->Check(enough));
    EXPECT_FALSE(host.filter->Check(none)) << "no priority counts as 0";

    presence.Post(8);
    EXPECT_EQ(nullptr, host.filter) << "back in live the filter goes";

    // The end leaves the filter alone.
    presence.Post(2);
    // This pointer and the call count show later that message 13 neither replaced nor cleared the
    // filter.
    DashBoardBase::EventFilter* working = host.filter;
    ASSERT_NE(nullptr, working);
    const int calls = host.filterCalls;
    presence.Post(13);
    EXPECT_EQ(calls, host.filterCalls);
    EXPECT_EQ(working, host.filter);
}

TEST(IMPresenceMgr, FiltersPassByPriorityPerState)
{
    struct Case {
        int state;
        int priority;
        bool passes;
    };
    // The limits are inclusive: travel passes from 30, work from 50. Game, PK and away pass even
    // 0.
    const Case cases[] = {
        {P::kTravel, 29, false}, {P::kTravel, 30, true}, {P::kWork, 49, false}, {P::kWork, 50, true},
        {P::kWork, 0, false},    {P::kGame, 0, true},    {P::kPK, 0, true},     {P::kAway, 0, true},
    };
    for (const Case& c : cases) {
        IMPresenceMgr::EventFilter filter(c.state);
        ScriptVal event;
        SetPriority(event, c.priority);
        EXPECT_EQ(c.passes, filter.Check(event)) << "state " << c.state << " priority " << c.priority;
    }
}

TEST(IMPresenceMgr, CanGoToFollowsTheActivities)
{
    struct Case {
        std::vector<int> path;
        std::vector<int> reachable;
    };
    // CanGoTo is narrower than the table: from start it offers nothing though message 1 leads to
    // live, from travel it leaves out 5 though message 9 leads there, and the end (7) is not
    // offered from any state.
    const Case cases[] = {
        {{}, {}},      {{1}, {2, 3, 4, 6}}, {{1, 2}, {1}},    {{1, 5}, {1}},
        {{1, 7}, {1}}, {{1, 11}, {1}},      {{1, 7, 9}, {4}}, {{13}, {}},
    };
    for (const Case& c : cases) {
        RecordingHost host;
        IMPresenceMgr presence(&host);
        for (int m : c.path)
            presence.Post(m);
        std::vector<int> reachable;
        // Tried in rising order from start (0) to the end (7), so the expected lists must be in
        // rising order too.
        for (int state = 0; state <= 7; ++state)
            if (presence.CanGoTo(state))
                reachable.push_back(state);
        EXPECT_EQ(c.reachable, reachable) << "in state " << presence.GetState();
    }
}

}  // namespace
