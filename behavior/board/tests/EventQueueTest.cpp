/*
 * EventQueue keeps events by rising priority and pops from the back, the highest first. An event's
 * add type decides which queued events it pushes out and whether it gets in itself. The tests
 * build a queue, add one event and compare what is left, then cover the refusals and the host,
 * whose waiting behaviours can hold the top event back.
 */
#include "behavior/board/EventQueue.h"

#include <string>
#include <vector>

#include "behavior/board/tests/BoardFakes.h"
#include "testing/gtest.h"

namespace {

using board_test::FakeHost;
using board_test::MakeEvent;

// The queue's events front to back as "prio" or "prio tag", taken out by popping.
std::vector<std::string> Drain(EventQueue& queue)
{
    // Pop hands out the back of the queue first, so the collected texts are reversed to read front
    // to back.
    std::vector<std::string> topFirst;
    ScriptVal* event = nullptr;
    while (queue.Pop(event)) {
        std::string text = std::to_string(event->GetInt("evtprio", -1));
        const std::string tag = event->GetString("tag", "");
        if (!tag.empty())
            text += " " + tag;
        topFirst.push_back(text);
        delete event;
    }
    return std::vector<std::string>(topFirst.rbegin(), topFirst.rend());
}

struct AddCase {
    // These are added with mode 0, which accepts just priorities above the current top, so they
    // must be listed in rising order.
    std::vector<int> queued;
    int prio;
    int addType;
    bool accepted;
    std::vector<std::string> after;
};

TEST(EventQueueTest, AddTypeTable)
{
    // Modes 1 and 4 remove lower priorities, 2 and 3 equal ones too, and 5 everything. Modes 0, 1
    // and 2 then still refuse an event that is not above what remains. Removal comes first, so a
    // refused event can shrink the queue: 45 with mode 1 removes 40 and then fails against 50.
    const AddCase cases[] = {
        {{40, 50}, 45, 0, false, {"40", "50"}},
        {{40, 50}, 45, 1, false, {"50"}},
        {{40, 50}, 45, 4, true, {"45 new", "50"}},
        {{40, 50}, 55, 0, true, {"40", "50", "55 new"}},
        {{40, 50}, 55, 1, true, {"55 new"}},
        {{40, 50, 60}, 50, 2, false, {"60"}},
        {{40, 50, 60}, 50, 3, true, {"50 new", "60"}},
        {{40, 50, 60}, 50, 4, true, {"50 new", "50", "60"}},
        {{40, 50, 60}, 60, 2, true, {"60 new"}},
        {{40, 50, 60}, 10, 5, true, {"10 new"}},
        {{40, 50, 60}, 10, 3, true, {"10 new", "40", "50", "60"}},
        {{}, 0, 0, true, {"0 new"}},
        {{0}, 0, 0, false, {"0"}},
        // Modes above 5 behave as mode 0.
        {{}, 20, 6, true, {"20 new"}},
        {{40}, 45, 9, true, {"40", "45 new"}},
        {{40}, 35, 9, false, {"40"}},
    };
    for (const AddCase& c : cases) {
        EventQueue queue(10);
        for (int prio : c.queued)
            ASSERT_TRUE(queue.Add(MakeEvent("e", prio, 0)));
        ScriptVal* event = MakeEvent("e", c.prio, c.addType, "new");
        const bool accepted = queue.Add(event);
        if (!accepted)
            delete event;
        EXPECT_EQ(accepted, c.accepted) << "prio " << c.prio << " mode " << c.addType;
        EXPECT_EQ(Drain(queue), c.after) << "prio " << c.prio << " mode " << c.addType;
    }
}

TEST(EventQueueTest, EqualPrioritiesAreTakenInTheOrderTheyCame)
{
    EventQueue queue(10);
    ASSERT_TRUE(queue.Add(MakeEvent("e", 50, 0, "old")));
    ASSERT_TRUE(queue.Add(MakeEvent("e", 60, 0)));
    // An equal priority is inserted in front of the older one and thus popped after it.
    ASSERT_TRUE(queue.Add(MakeEvent("e", 50, 4, "new")));
    EXPECT_EQ(Drain(queue), (std::vector<std::string>{"50 new", "50 old", "60"}));
}

TEST(EventQueueTest, RefusesWhenFullOrWithoutPriorityOrMode)
{
    EventQueue queue(10);
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(queue.Add(MakeEvent("e", 10, 4)));
    // Mode 5 would empty the queue, but the check for a full queue comes first and all ten events
    // stay.
    ScriptVal* latest = MakeEvent("e", 99, 5);
    EXPECT_FALSE(queue.Add(latest));
    EXPECT_EQ(queue.Size(), 10);
    delete latest;

    EventQueue empty(10);
    // Refused events are not taken over, so these can live on the stack.
    ScriptVal noPrio;
    noPrio.SetInt("evtaddtype", 0);
    ScriptVal noMode;
    noMode.SetInt("evtprio", 10);
    ScriptVal negative;
    negative.SetInt("evtprio", -3);
    negative.SetInt("evtaddtype", 0);
    EXPECT_FALSE(empty.Add(&noPrio));
    EXPECT_FALSE(empty.Add(&noMode));
    EXPECT_FALSE(empty.Add(&negative));
    EXPECT_EQ(empty.Size(), 0);
}

TEST(EventQueueTest, WaitingBehaviourOfHigherPriorityHoldsTheTopBack)
{
    FakeHost host;
    EventQueue queue(10, &host);
    ASSERT_TRUE(queue.Add(MakeEvent("e", 30, 4)));
    host.waitingBehaviours = {40};
    ScriptVal* event = nullptr;
    EXPECT_FALSE(queue.Pop(event));
    EXPECT_EQ(queue.CanPop(), 0);
    EXPECT_EQ(queue.Size(), 1);
    EXPECT_TRUE(host.drops.empty());

    // The behaviour is playing now (no longer counted), or of equal priority.
    host.waitingBehaviours = {30};
    EXPECT_EQ(queue.CanPop(), 1);
    ASSERT_TRUE(queue.Pop(event));
    EXPECT_EQ(event->GetInt("evtprio", -1), 30);
    delete event;
    // The host is told the priority and add type of an event once it is really popped; the
    // held-back attempt above reported nothing.
    EXPECT_EQ(host.drops, (std::vector<std::pair<int, int>>{{30, 4}}));
    EXPECT_EQ(queue.CanPop(), 0);
    EXPECT_FALSE(queue.Pop(event));
}

}  // namespace
