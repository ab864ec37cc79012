/*
 * Drives a string-keyed state machine through its transition table and checks the state, the
 * result of Fire and the calls to the missing callback. The first test builds a door and runs one
 * event per row on a fresh machine. The other two have actions that look at the machine, rewrite
 * its table or fire again while a transition is under way. They fix the order: the action runs
 * first, and the state changes after it agreed.
 */
#include <string>
#include <utility>
#include <vector>

#include "testing/gtest.h"
#include "petrec/fsm_t.h"

namespace {

// Collects one line per call of the missing callback. The callback holds this object's address, so
// a Recorder must stay alive and in place while a machine may still fire.
struct Recorder {
    std::vector<std::string> lines;
    fsm_t::MissingCallback Missing()
    {
        return [this](const std::string& state, const std::string& event) {
            lines.push_back("missing " + state + " " + event);
        };
    }
};

// A small door: open/close, a lock that refuses while open, and a state with no transitions.
void BuildDoor(fsm_t& door, std::vector<std::string>& seen, bool& allowLock)
{
    // The actions hold references to the caller's variables, which must be alive at each Fire.
    // Returning true lets the transition go on; the lock action returns allowLock, so false there
    // keeps the door "closed".
    auto record = [&seen](const std::string& from, const std::string& event, const std::string& to) {
        seen.push_back(from + ":" + event + ":" + to);
        return true;
    };
    door.SetTransition("closed", "open", record, "opened");
    // A null action is allowed and means the transition is never refused.
    door.SetTransition("opened", "close", nullptr, "closed");
    door.SetTransition(
        "closed", "lock",
        [&allowLock](const std::string&, const std::string&, const std::string&) { return allowLock; }, "locked");
    door.SetTransition("closed", "knock", nullptr, "closed");
    // "locked" has no transitions: every event there is ignored silently.
}

TEST(fsm_tTest, FiresEventsAsTheTableSays)
{
    const struct {
        const char* start;
        const char* event;
        bool allowLock;
        const char* after;
        bool changed;
        // A veto gives no line here: the transition exists and was only refused. "locked" gives
        // none either, as a state without transitions stays silent, while "opened" has one and
        // reports the unknown "open".
        const char* missing;  // the missing callback's line, or ""
    } cases[] = {
        {"closed", "open", true, "opened", true, ""},
        {"opened", "close", true, "closed", true, ""},
        {"closed", "knock", true, "closed", true, ""},  // a self-transition
        {"closed", "lock", true, "locked", true, ""},
        {"closed", "lock", false, "closed", false, ""},                    // the action vetoes
        {"opened", "open", true, "opened", false, "missing opened open"},  // no such transition
        {"closed", "bang", true, "closed", false, "missing closed bang"},
        {"locked", "open", true, "locked", false, ""},  // state without transitions
    };
    for (const auto& c : cases) {
        Recorder recorder;
        fsm_t door(c.start, recorder.Missing());
        std::vector<std::string> seen;
        bool allowLock = c.allowLock;
        BuildDoor(door, seen, allowLock);
        EXPECT_EQ(door.Fire(c.event), c.changed) << c.start << " " << c.event;
        EXPECT_EQ(door.Current(), c.after) << c.start << " " << c.event;
        // An empty entry means that no call is expected, not a call with an empty line.
        const std::vector<std::string> expected =
            std::string(c.missing).empty() ? std::vector<std::string>() : std::vector<std::string>{c.missing};
        EXPECT_EQ(recorder.lines, expected) << c.start << " " << c.event;
    }
}

TEST(fsm_tTest, TheActionRunsWhileTheOldStateIsCurrentAndSettingAgainReplaces)
{
    fsm_t machine("a");
    std::string seenDuring;
    // This transition to "x" must be gone once the same state and event are set again below.
    machine.SetTransition("a", "go", nullptr, "x");
    machine.SetTransition(
        "a", "go",
        [&](const std::string& from, const std::string& event, const std::string& to) {
            // Current() still gives "a" inside the action although the target is "b".
            seenDuring = machine.Current() + "|" + from + "|" + event + "|" + to;
            return true;
        },
        "b");
    EXPECT_TRUE(machine.Fire("go"));
    EXPECT_EQ(seenDuring, "a|a|go|b");
    EXPECT_EQ(machine.Current(), "b");
    EXPECT_EQ(machine.Initial(), "a");
}

TEST(fsm_tTest, AnActionMayRewriteTheTableOrFireAgain)
{
    fsm_t machine("a");
    machine.SetTransition("b", "next", nullptr, "c");
    machine.SetTransition(
        "a", "go",
        [&](const std::string&, const std::string&, const std::string&) {
            // Replacing the running transition must not pull its action out from under it.
            machine.SetTransition("a", "go", nullptr, "z");
            return true;
        },
        "b");
    EXPECT_TRUE(machine.Fire("go"));
    // The running transition keeps its own target: the state is "b", not the "z" that the action
    // has just put in the table.
    EXPECT_EQ(machine.Current(), "b");
    machine.SetTransition(
        "c", "chain",
        [&](const std::string&, const std::string&, const std::string&) {
            // The inner Fire finds nothing for "c", so the outer one still moves on to "d". This
            // machine was made without a missing callback, so that case must work as well.
            machine.Fire("ignored-in-c");  // c has this transition only: a missing event, no change
            return true;
        },
        "d");
    EXPECT_TRUE(machine.Fire("next"));
    EXPECT_TRUE(machine.Fire("chain"));
    EXPECT_EQ(machine.Current(), "d");
}

}  // namespace
