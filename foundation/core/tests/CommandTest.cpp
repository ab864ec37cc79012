// Command objects, route words and the dispatcher.
#include "foundation/core/CmdDispatcher.h"
#include "foundation/core/CmdObject.h"

#include "testing/LogCapture.h"
#include "testing/gtest.h"

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// A command that counts its deletion.
class TrackedCmd : public CmdObject {
public:
    // The counter belongs to the caller and must outlive the command, because the destructor
    // writes through this pointer whenever the dispatcher lets the command go.
    TrackedCmd(const char* name, int type, int* deleted) : CmdObject(name, type), deleted_(deleted) {}
    ~TrackedCmd() override { ++*deleted_; }

private:
    int* deleted_;
};

// A handler that records what it is offered into a shared trace as "<id>:<name>" and accepts
// the names it is given; an optional action runs when it is offered a command.
class Recorder : public CmdDispatcher::CmdHandle {
public:
    Recorder(std::string id, std::vector<std::string>* trace, std::set<std::string> accepts = {})
        : id_(std::move(id)), trace_(trace), accepts_(std::move(accepts))
    {
    }
    bool OnCmd(CmdObject* cmd) override
    {
        // The trace entry is written before the action runs, so a command whose action throws
        // still shows up. The name is read again after the action, so the command has to stay
        // alive even when the action clears the dispatcher.
        trace_->push_back(id_ + ":" + cmd->GetName());
        if (action)
            action(cmd);
        return accepts_.count(cmd->GetName()) != 0;
    }
    // Leaves the trace alone, so notifications can be tested without disturbing the recorded order
    // of commands.
    bool Notify(const char* name, int) override { return accepts_.count(name) != 0; }
    void OnAttach() override { ++attached; }
    void CloseAll() override { trace_->push_back(id_ + ":CloseAll"); }

    std::function<void(CmdObject*)> action;
    int attached = 0;

private:
    std::string id_;
    std::vector<std::string>* trace_;
    std::set<std::string> accepts_;
};

class Dispatcher : public testing::Test {
protected:
    // Every command made here is counted in made and, once destroyed, in deleted. Equal counters
    // at the end of a test therefore mean that nothing leaked and nothing was deleted twice. The
    // caller hands the result to OnCmd or PostCmd and does not delete it.
    CmdObject* Cmd(const char* name, int type = kCmdUI)
    {
        ++made;
        return new TrackedCmd(name, type, &deleted);
    }
    // Runs f while capturing what it prints.
    std::string Printed(const std::function<void()>& f)
    {
        LogCapture capturedLog;
        f();
        return capturedLog.Take();
    }

    std::vector<std::string> trace;
    int made = 0;
    int deleted = 0;
    // Declared after the counters so that it is destroyed before them: commands still queued at
    // that point increment deleted from their destructors.
    CmdDispatcher dispatcher;
};

}  // namespace

TEST(CmdObject, NameTypeAndParameters)
{
    CmdObject cmd("shop", kCmdDialog);
    EXPECT_EQ(cmd.GetName(), "shop");
    EXPECT_EQ(cmd.GetType(), 8);
    cmd.SetType(kCmdNet);
    EXPECT_EQ(cmd.GetType(), 3);
    cmd.SetInt(10, 42);
    int32_t p = 0;
    EXPECT_TRUE(cmd.GetInt(10, p));
    EXPECT_EQ(p, 42);

    // With its key gone the type reads as 0, the same value the route word "event" gives, so a
    // missing type cannot be told from that one.
    cmd.Remove(CmdObject::kKeyType);
    EXPECT_EQ(cmd.GetType(), 0);
    cmd.SetInt(CmdObject::kKeyName, 5);  // key 0 holding no text gives an empty name
    EXPECT_EQ(cmd.GetName(), "");

    // The longest accepted name has 65534 characters. One more makes the constructor throw, and
    // what it throws is a plain const char*, not a std::exception.
    EXPECT_THROW(CmdObject(std::string(65535, 'x').c_str(), 1), const char*);
    EXPECT_NO_THROW(CmdObject(std::string(65534, 'x').c_str(), 1));
}

TEST(CmdObject, RouteWordsNameTypesWithoutCase)
{
    // The whole word must match: "even" and "events" both miss "event". Anything unknown, empty or
    // null falls back to 2, the value "pro" also gives. "ui" is no route word either, although
    // kCmdUI itself is 1.
    const struct {
        const char* word;
        int type;
    } cases[] = {
        {"event", 0},  {"EVENT", 0}, {"Local", 1},  {"net", 3},  {"NuLL", 6}, {"pro", 2},
        {"Dialog", 8}, {"", 2},      {"events", 2}, {"even", 2}, {"ui", 2},   {nullptr, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetCmdType(c.word), c.type) << (c.word ? c.word : "(null)");
}

TEST_F(Dispatcher, HandlersAreAskedInRegistrationOrderAndTheFirstAcceptWins)
{
    // B and C both accept "buy", so C's absence from the trace for it shows that asking stops at
    // the first true. Only C accepts "sell", so all three are asked. Both commands are deleted by
    // the dispatcher, not by the handler that took them.
    Recorder a("A", &trace), b("B", &trace, {"buy"}), c("C", &trace, {"buy", "sell"});
    dispatcher.AddHandler(&a);
    dispatcher.AddHandler(&b);
    dispatcher.AddHandler(&c);
    EXPECT_TRUE(dispatcher.OnCmd(Cmd("buy")));
    EXPECT_TRUE(dispatcher.OnCmd(Cmd("sell")));
    EXPECT_EQ(trace, (std::vector<std::string>{"A:buy", "B:buy", "A:sell", "B:sell", "C:sell"}));
    EXPECT_EQ(deleted, 2);

    EXPECT_TRUE(dispatcher.NotifyHandlers("sell", 1));
    EXPECT_FALSE(dispatcher.NotifyHandlers("lend", 1));
}

TEST_F(Dispatcher, RegisteringTwiceAttachesOnce)
{
    // The second registration and the null one are ignored without an error: OnAttach runs once,
    // the count stays 1 and the command is offered once.
    Recorder a("A", &trace, {"x"});
    dispatcher.AddHandler(&a);
    dispatcher.AddHandler(&a);
    dispatcher.AddHandler(nullptr);
    EXPECT_EQ(a.attached, 1);
    EXPECT_EQ(dispatcher.HandlerCount(), 1u);
    dispatcher.OnCmd(Cmd("x"));
    EXPECT_EQ(trace.size(), 1u);
}

TEST_F(Dispatcher, UnhandledCommandIsLoggedOnceAndDeleted)
{
    Recorder a("A", &trace);
    dispatcher.AddHandler(&a);
    // Starts as true so that the false expected below must come from OnCmd. The logged line
    // carries the name and the type as a number.
    bool result = true;
    EXPECT_EQ(Printed([&] { result = dispatcher.OnCmd(Cmd("宠物", 5)); }),
              "[CPP] CmdDispatcher::OnCmd unhandled CMD : 宠物, 5\n");
    EXPECT_FALSE(result);
    EXPECT_EQ(deleted, 1);
    // A null command counts as handled, so callers get true and nothing is dispatched.
    EXPECT_TRUE(dispatcher.OnCmd(nullptr));
}

// Only the answer counts: a command that a handler acted on but answered false for goes on to the
// later handlers and, taken by none, is logged as unhandled like any other.
TEST_F(Dispatcher, CommandActedOnButAnsweredFalseIsLoggedAsUnhandled)
{
    Recorder actor("A", &trace);
    int acted = 0;
    actor.action = [&](CmdObject*) { ++acted; };
    Recorder later("B", &trace);
    dispatcher.AddHandler(&actor);
    dispatcher.AddHandler(&later);
    bool result = true;
    // The command has the default type kCmdUI, which is printed as 1.
    EXPECT_EQ(Printed([&] { result = dispatcher.OnCmd(Cmd("shot")); }),
              "[CPP] CmdDispatcher::OnCmd unhandled CMD : shot, 1\n");
    EXPECT_EQ(acted, 1);
    EXPECT_FALSE(result);
    EXPECT_EQ(trace, (std::vector<std::string>{"A:shot", "B:shot"})) << "the later handler still sees it";
    EXPECT_EQ(deleted, 1);
}

TEST_F(Dispatcher, CommandsPostedDuringTheDrainRunInTheSameTickAfterTheQueuedOnes)
{
    Recorder a("A", &trace, {"first", "second", "late", "later", "now"});
    // Traced through one Tick: "first" puts "late" behind "second" and then dispatches "now" on
    // the spot, nested inside its own handling. "second" follows, then "late", which queues
    // "later", and that still runs before Tick returns. Five commands are made and five deleted.
    a.action = [&](CmdObject* cmd) {
        if (cmd->GetName() == "first") {
            dispatcher.PostCmd(Cmd("late"));
            dispatcher.OnCmd(Cmd("now"));  // immediate dispatch runs before anything queued
        } else if (cmd->GetName() == "late") {
            dispatcher.PostCmd(Cmd("later"));
        }
    };
    dispatcher.AddHandler(&a);
    EXPECT_TRUE(dispatcher.PostCmd(Cmd("first")));
    EXPECT_TRUE(dispatcher.PostCmd(Cmd("second")));
    EXPECT_TRUE(trace.empty());  // nothing runs before the tick
    dispatcher.Tick();
    EXPECT_EQ(trace, (std::vector<std::string>{"A:first", "A:now", "A:second", "A:late", "A:later"}));
    EXPECT_EQ(dispatcher.QueueSize(), 0u);
    EXPECT_EQ(deleted, made);
}

TEST_F(Dispatcher, EveryCommandIsDeletedHandledOrNot)
{
    Recorder a("A", &trace, {"yes"});
    dispatcher.AddHandler(&a);
    // Printed is used here only to keep the two unhandled "no" lines out of the test output; its
    // result is dropped.
    Printed([&] {
        dispatcher.OnCmd(Cmd("yes"));
        dispatcher.OnCmd(Cmd("no"));
        dispatcher.PostCmd(Cmd("yes"));
        dispatcher.PostCmd(Cmd("no"));
        dispatcher.Tick();
    });
    EXPECT_EQ(deleted, 4);
    {
        // The dispatcher's destructor owns whatever is still queued: this fifth command is deleted
        // without having been offered to a handler.
        CmdDispatcher dying;
        dying.PostCmd(Cmd("never dispatched"));
    }
    EXPECT_EQ(deleted, made);
}

TEST_F(Dispatcher, ClearDeletesQueuedCommandsUndispatchedAndClosesEveryHandler)
{
    Recorder a("A", &trace, {"x"}), b("B", &trace);
    dispatcher.AddHandler(&a);
    dispatcher.AddHandler(&b);
    dispatcher.PostCmd(Cmd("x"));
    dispatcher.PostCmd(Cmd("x"));
    // A accepts "x", yet the trace holds no "A:x", so the queued commands were dropped and not
    // run. CloseAll reaches the handlers in registration order before they are forgotten.
    dispatcher.Clear();
    EXPECT_EQ(trace, (std::vector<std::string>{"A:CloseAll", "B:CloseAll"}));
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(dispatcher.QueueSize(), 0u);
    EXPECT_EQ(dispatcher.HandlerCount(), 0u);
    dispatcher.Tick();  // nothing left to dispatch
    EXPECT_EQ(trace.size(), 2u);
}

// A handler may clear the dispatcher while the queue drains: the rest of the queue goes
// undispatched and nothing is touched after deletion.
TEST_F(Dispatcher, ClearFromInsideAHandlerDuringTheDrain)
{
    Recorder a("A", &trace, {"stop"});
    // Clear runs while "stop" is still being handled, so "A:CloseAll" follows "A:stop" and "after"
    // is deleted unseen. The command in hand must not be deleted by Clear, since the recorder
    // reads its name once more afterwards.
    a.action = [&](CmdObject* cmd) {
        if (cmd->GetName() == "stop")
            dispatcher.Clear();
    };
    dispatcher.AddHandler(&a);
    dispatcher.PostCmd(Cmd("stop"));
    dispatcher.PostCmd(Cmd("after"));
    dispatcher.Tick();
    EXPECT_EQ(trace, (std::vector<std::string>{"A:stop", "A:CloseAll"}));
    EXPECT_EQ(dispatcher.QueueSize(), 0u);
    EXPECT_EQ(deleted, made);
}

// A handler that throws does not lose the commands still queued.
TEST_F(Dispatcher, AThrowingHandlerLeavesTheRestQueued)
{
    Recorder a("A", &trace, {"ok"});
    a.action = [&](CmdObject* cmd) {
        if (cmd->GetName() == "bad")
            throw Packet::kError;
    };
    dispatcher.AddHandler(&a);
    dispatcher.PostCmd(Cmd("bad"));
    dispatcher.PostCmd(Cmd("ok"));
    // The exception passes out of Tick, but "bad" has already left the queue and is deleted on the
    // way, hence the count of 1. The next Tick carries on with "ok" and does not retry "bad".
    EXPECT_THROW(dispatcher.Tick(), const char*);
    EXPECT_EQ(deleted, 1);
    dispatcher.Tick();
    EXPECT_EQ(trace, (std::vector<std::string>{"A:bad", "A:ok"}));
    EXPECT_EQ(dispatcher.QueueSize(), 0u);
    EXPECT_EQ(deleted, made);
}
