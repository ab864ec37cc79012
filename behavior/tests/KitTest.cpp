/*
 * Checks a message-driven state machine and a counted pointer. Each machine test adds transitions
 * whose actions are bound to an Owner, feeds messages to Process and compares the answers, the
 * state and the Owner's log. Process answers 0 for a handled message, 1 when it reaches the end
 * state and 2 when nothing matches. The pointer tests read use_count together with a counter that
 * Tracked objects raise and lower.
 */
#include <memory>
#include <string>
#include <vector>

#include "behavior/statemachine.h"
#include "behavior/stshared_ptr.h"
#include "testing/gtest.h"

namespace {

// Owner of the transition actions: records each action with the machine's state at that moment.
struct Owner {
    using Action = fund::BindMember1<Owner, void (Owner::*)(std::string, int), std::string>;
    using Machine = fund::flowcontrol::statemachine<Action, int, int, std::string, 0, 0>;

    void Run(std::string argument, int param)
    {
        // 99 marks an owner without a machine. With argument go, state 1 and param 7 the entry
        // reads go@1/7.
        log.push_back(argument + "@" + std::to_string(machine ? machine->GetCurrentState() : 99) + "/" +
                      std::to_string(param));
    }
    Action Bind(const std::string& argument) { return Action(this, &Owner::Run, argument); }

    Machine* machine = nullptr;
    std::vector<std::string> log;
};

class StateMachineTest : public ::testing::Test {
protected:
    void SetUp() override { owner.machine = &machine; }

    // Declared before the machine and so destroyed after it: the actions added there are bound to
    // this owner's address.
    Owner owner;
    // Starts in state 0 and ends in state -1.
    Owner::Machine machine{0, -1};
};

TEST_F(StateMachineTest, TakesLabelledThenDefaultTransitionAndMovesBeforeTheActionRuns)
{
    machine.SetParam(7);
    machine.AddTransition(0, "go", 1, owner.Bind("go"));
    machine.SetDefaultTransition(0, 2, owner.Bind("default"));
    machine.SetDefaultTransition(1, -1, owner.Bind("last"));

    EXPECT_EQ(machine.Process("go"), 0);
    EXPECT_EQ(machine.GetCurrentState(), 1);
    // Into the end state: 1, and the action has already run, seeing the end state.
    EXPECT_EQ(machine.Process("anything"), 1);
    EXPECT_EQ(owner.log, (std::vector<std::string>{"go@1/7", "last@-1/7"}));

    // Reset does more than return to state 0: the transitions are dropped too, so go, matched
    // before, now answers 2, and the default of state 0 no longer catches it.
    machine.Reset();
    EXPECT_EQ(machine.GetCurrentState(), 0);
    EXPECT_EQ(machine.Process("go"), 2);
}

TEST_F(StateMachineTest, UnmatchedMessagesLeaveTheStateAndAnswerTwo)
{
    machine.AddTransition(0, "Yes", 5, owner.Bind("yes"));
    // Messages are compared exactly.
    EXPECT_EQ(machine.Process("yes"), 2);
    EXPECT_EQ(machine.Process("Yes "), 2);
    EXPECT_EQ(machine.GetCurrentState(), 0);
    // State 5 exists only as a target: nothing it answers.
    EXPECT_EQ(machine.Process("Yes"), 0);
    EXPECT_EQ(machine.Process("Yes"), 2);
    EXPECT_EQ(machine.Process(""), 2);
    EXPECT_EQ(machine.GetCurrentState(), 5);
    EXPECT_EQ(owner.log, (std::vector<std::string>{"yes@5/0"}));
}

TEST_F(StateMachineTest, FirstTransitionOfAMessageStaysAndLaterDefaultsReplace)
{
    machine.AddTransition(0, "a", 1, owner.Bind("first"));
    machine.AddTransition(0, "a", 2, owner.Bind("second"));
    machine.SetDefaultTransition(1, 3, owner.Bind("old default"));
    // Replaces the whole default, target and action: b now leads from 1 to -1 instead of 3, and
    // nothing is logged for it.
    machine.SetDefaultTarget(1, -1);

    EXPECT_EQ(machine.Process("a"), 0);
    EXPECT_EQ(machine.GetCurrentState(), 1);
    EXPECT_EQ(machine.Process("b"), 1);
    EXPECT_EQ(owner.log, (std::vector<std::string>{"first@1/0"}));
}

TEST_F(StateMachineTest, AnyStateEntriesAnswerWhatNoStateDoes)
{
    machine.AddTransition(0, "a", 1, owner.Bind("a"));
    // With false the action runs and the state stays; with true, as for quit, the machine moves to
    // the given target, here from state 1, which has no transitions of its own.
    machine.AddAnyStateTransition("stay", owner.Bind("stay"), false, 0);
    machine.AddAnyStateTransition("quit", owner.Bind("quit"), true, -1);

    EXPECT_EQ(machine.Process("stay"), 0);
    EXPECT_EQ(machine.GetCurrentState(), 0);
    EXPECT_EQ(machine.Process("a"), 0);
    EXPECT_EQ(machine.Process("quit"), 1);
    EXPECT_EQ(owner.log, (std::vector<std::string>{"stay@0/0", "a@1/0", "quit@-1/0"}));
}

TEST_F(StateMachineTest, CloneStartsAgainAndOwnsItsTransitions)
{
    machine.AddTransition(0, "a", 1, owner.Bind("a"));
    machine.AddTransition(1, "b", -1, owner.Bind("b"));
    machine.AddAnyStateTransition("any", owner.Bind("any"), true, -1);
    ASSERT_EQ(machine.Process("a"), 0);

    std::unique_ptr<Owner::Machine> copy = machine.Clone();
    machine.Reset();  // the copy's transitions are its own
    EXPECT_EQ(copy->GetCurrentState(), 0);
    EXPECT_EQ(copy->Process("any"), 2);  // the any-state table is not copied
    EXPECT_EQ(copy->Process("a"), 0);
    EXPECT_EQ(copy->Process("b"), 1);
    // One entry comes from the original and two from the copy, whose actions are still bound to
    // the same owner. That owner reads the state from the original machine, so only the number of
    // entries is checked.
    EXPECT_EQ(owner.log.size(), 3u);
}

// Counts the objects alive.
struct Tracked {
    explicit Tracked(int* alive) : alive(alive) { ++*alive; }
    ~Tracked() { --*alive; }
    int* alive;
};

TEST(CountedPointerTest, LastCopyDeletesTheObject)
{
    int alive = 0;
    {
        fund::stshared_ptr<Tracked> a(new Tracked(&alive));
        EXPECT_EQ(a.use_count(), 1);
        fund::stshared_ptr<Tracked> b(a);
        EXPECT_EQ(a.use_count(), 2);
        EXPECT_EQ(b.get(), a.get());
        b = b;  // the same pointer object: nothing
        EXPECT_EQ(a.use_count(), 2);

        fund::stshared_ptr<Tracked> other(new Tracked(&alive));
        EXPECT_EQ(alive, 2);
        other = a;  // releases its own object first
        EXPECT_EQ(alive, 1);
        EXPECT_EQ(a.use_count(), 3);
        a = fund::stshared_ptr<Tracked>();
        // a already holds nothing, so this gives up b's share as well and leaves other as the only
        // holder, with the object still alive.
        b = a;
        EXPECT_EQ(alive, 1);
        EXPECT_EQ(other.use_count(), 1);
    }
    EXPECT_EQ(alive, 0);
}

TEST(CountedPointerTest, PointerToNothingCountsItsCopies)
{
    // Releasing the last copy frees only the counter (the leak checker sees the rest).
    fund::stshared_ptr<Tracked> none;
    EXPECT_FALSE(none);
    fund::stshared_ptr<Tracked> copy(none);
    EXPECT_EQ(none.use_count(), 2);
    EXPECT_EQ(copy.get(), nullptr);
}

}  // namespace
