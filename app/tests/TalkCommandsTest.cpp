// Talk-script command lines and pet-window input, with the running shell faked.
#include "net/ProtocolDispatcher.h"

#include <memory>
#include <string>
#include <vector>

#include "app/DBExecutorTLK.h"
#include "app/chann_mgr_t.h"
#include "app/ScriptEvtHandle.h"
#include "app/tests/ShellFakes.h"
#include "foundation/core/CmdObject.h"
#include "testing/LogCapture.h"
#include "testing/gtest.h"

namespace {

// Takes the dialog and UI commands it is offered, available while the own pet is shown.
class TakingHandler : public CmdDispatcher::CmdHandle {
public:
    explicit TakingHandler(ShellFakes& fakes) : fakes_(fakes) {}
    // Logs one line per command: name, type, then the integer parameters 10, 11 and 12 as row, x
    // and y. The tests compare these lines literally.
    bool OnCmd(CmdObject* cmd) override
    {
        // The -1 values survive when a command lacks the parameter, so a bare word logs as "-1 -1
        // -1".
        int32_t x = -1, y = -1, row = -1;
        cmd->GetInt(10, row);
        cmd->GetInt(11, x);
        cmd->GetInt(12, y);
        fakes_.log.Record("cmd " + cmd->GetName() + " " + std::to_string(cmd->GetType()) + " " + std::to_string(row) +
                          " " + std::to_string(x) + " " + std::to_string(y));
        return true;
    }
    // The first test relies on ownAvatar here: once it is false, the skillassign line must fail
    // and log nothing.
    bool Notify(const char*, int type) override { return type == kCmdDialog && fakes_.world.ownAvatar; }

private:
    ShellFakes& fakes_;
};

class TalkCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The running framework's dispatcher: its script events and channel manager first.
        fakes.desktop.dispatcher = [this] { return &commands; };
        fakes.desktop.running = [] { return true; };
        commands.AddHandler(&events);
        commands.AddHandler(&channels);
        commands.AddHandler(&taker);
    }

    // Returns the executor's own verdict, not the handler's; what a handler did shows up in
    // fakes.log.
    bool Line(const std::vector<std::string>& arguments, int actor = 1, const char* word = "command")
    {
        std::string result;
        LogCapture capturedLog;
        const bool executed = executor.Execute(word, actor, arguments, result);
        // Taken before the tick, so printed holds only what Execute itself logged.
        printed = capturedLog.Take();
        // Gives posted commands their turn before the test looks at fakes.log.
        dispatcher->Tick();
        return executed;
    }

    // Must stay declared before taker, which keeps a reference to it; members are built in this
    // order and destroyed in reverse.
    ShellFakes fakes;
    CmdDispatcher commands;
    CmdDispatcher* dispatcher = &commands;
    ScriptEvtHandle events;
    chann_mgr_t channels;
    TakingHandler taker{fakes};
    DBExecutorTLK executor;
    std::string printed;
};

TEST_F(TalkCommandsTest, ShopWordsPostADialogCommandForTheOwnPetOnly)
{
    fakes.world.ownAvatar = true;
    EXPECT_TRUE(Line({"grocery", "x"}));
    // The count includes the word itself, hence 2, while the second line lists only what follows
    // it.
    EXPECT_EQ("[TLK] executing cmd grocery, 2 parameters : \n[TLK] x \n", printed);
    // From here each refusal changes one thing: another actor, the case of the outer word, no
    // arguments, the case of the shop word.
    EXPECT_FALSE(Line({"grocery"}, 2));
    EXPECT_FALSE(Line({"grocery"}, 1, "Command"));
    EXPECT_FALSE(Line({}));
    EXPECT_FALSE(Line({"Grocery"}));
    fakes.world.ownAvatar = false;
    EXPECT_FALSE(Line({"skillassign"}));
    // A single entry proves that none of the refused lines reached the handler.
    EXPECT_EQ((std::vector<std::string>{"cmd grocery 8 -1 -1 -1"}), fakes.log.lines);
}

TEST_F(TalkCommandsTest, AcceptNewFriendAnswersOnlyAPendingRequest)
{
    fakes.im.pendingRequests = {"bob@pets.example"};
    EXPECT_FALSE(Line({"acceptnewfriend", "bob"}));
    EXPECT_FALSE(Line({"acceptnewfriend", "", "ok"}));
    EXPECT_FALSE(Line({"acceptnewfriend", "eve", "ok"})) << "nobody named eve asked";
    EXPECT_TRUE(fakes.log.lines.empty());
    EXPECT_TRUE(Line({"acceptnewfriend", "bob", "ok"}));
    // The answer is case-sensitive: "OK" still counts as executed but sends the refusal, REPNO.
    // The fake's request is still pending after the first answer.
    EXPECT_TRUE(Line({"acceptnewfriend", "bob", "OK"}));
    EXPECT_EQ((std::vector<std::string>{"SendBoxMsg bob@pets.example ADDBUDDY.REPOK []",
                                        "SendBoxMsg bob@pets.example ADDBUDDY.REPNO []"}),
              fakes.log.lines);
}

TEST_F(TalkCommandsTest, PetWindowInputBecomesAGestureOrAUICommand)
{
    fakes.world.events["gesture"] = {"gesture", 10, 0};
    events.OnGfxCommand(nullptr, 1, "playwithme", 0, 0);
    ASSERT_EQ(1u, fakes.behavior.posted.size());
    EXPECT_STREQ("gesture", fakes.behavior.posted[0]->GetString("evtstring", "?"));
    EXPECT_EQ(1, fakes.behavior.posted[0]->GetInt("counter", -1));
    // The window's word travels as attrib0, while evtstring names the event.
    EXPECT_STREQ("playwithme", fakes.behavior.posted[0]->GetString("attrib0", "?"));

    // The last argument packs the point, y in the high 16 bits and x in the low: 300 and 120 come
    // out as x 120, y 300, after row 2.
    events.OnGfxCommand(nullptr, 2, "rclick", 0, (300u << 16) | 120u);
    EXPECT_EQ((std::vector<std::string>{"cmd rclick 1 2 120 300"}), fakes.log.lines);
    EXPECT_TRUE(events.Notify("x", 0));
    EXPECT_FALSE(events.Notify("x", 1));
}

}  // namespace
