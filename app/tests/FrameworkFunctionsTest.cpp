// The framework's services for other parts: the own pet record filled from the game-server
// client, and chat texts and online watches handed to the IM hub.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/FrameworkFunctions.h"
#include "app/IMHostProgram.h"
#include "app/Neighbours.h"
#include "app/tests/ShellFakes.h"
#include "foundation/script/ScriptVal.h"
#include "im/IMFace.h"
#include "im/IMServer.h"
#include "net/CBusinessInterface.h"
#include "testing/gtest.h"
#include "petrec/PetInfo.h"

namespace {

template <size_t N>
void Put(char (&field)[N], const char* text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text, std::min(N, std::strlen(text)));
}

class CopyPetInfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        role.roleId = 4711;
        role.petType = 0x1203;
        role.experience = 2550;
        role.name = "小白";
        for (size_t i = 0; i < RoleRecord::kValueCount; ++i)
            role.values[i] = static_cast<int32_t>(1000 + i);
        std::memset(&profile, 0, sizeof profile);
        Put(profile.nick, "主人");
        profile.sex = '1';
        Put(profile.area, "3-7");
        Put(profile.birth, "1990-1-20");
        Put(profile.job, "12");
        Put(profile.phone, "010-1234");
        Put(profile.mobile, "13800000000");
        Put(profile.qq, "12345");
        Put(profile.msn, "me@example.com");
        // A field that fills its whole width has no terminator inside it.
        std::memset(profile.extra, 'x', sizeof profile.extra);
        profile.gold = 5;
    }

    ShellFakes fakes;
    RoleRecord role;
    UserProfile profile;
};

TEST_F(CopyPetInfoTest, FillsEveryFieldFromTheRoleAndTheProfile)
{
    PetInfo record;
    record.jid = "me@pets.example";
    record.presence = 1;
    EXPECT_EQ(25, CopyPetInfo(record, role, profile));

    EXPECT_EQ(0x03, record.petType);
    EXPECT_EQ(4711, record.petId);
    EXPECT_EQ(2550, record.experience);
    EXPECT_EQ(25, record.level);
    EXPECT_EQ("小白", record.PetName());
    EXPECT_EQ("主人", record.OwnerNick());
    EXPECT_EQ('1', record.ownerCode);
    const std::vector<std::string> owner = {
        "3-7", "1990-1-20", "12", "010-1234", "13800000000", "12345", "me@example.com", std::string(30, 'x')};
    EXPECT_EQ(owner, std::vector<std::string>(record.ownerTexts, record.ownerTexts + 8));

    // Each block of the record and the first index of the role's numbers it comes from.
    struct Block {
        const char* name;
        const int32_t* values;
        size_t count;
        std::vector<size_t> sources;
    };
    auto run = [](size_t first, size_t count) {
        std::vector<size_t> indices;
        for (size_t i = 0; i < count; ++i)
            indices.push_back(first + i);
        return indices;
    };
    const Block blocks[] = {
        {"colours", record.colours, 8, run(32, 8)},
        {"equipped items", record.equippedItems, 16, run(16, 16)},
        {"attributes", record.attributes, 12, run(0, 12)},
        {"limits and index 15", record.extraValues, 4, run(12, 4)},
        {"further values", record.secondExtraValues, 5, run(40, 5)},
    };
    for (const Block& block : blocks)
        for (size_t i = 0; i < block.count; ++i)
            EXPECT_EQ(static_cast<int32_t>(1000 + block.sources[i]), block.values[i]) << block.name << " " << i;

    // The IM layer's own fields stay.
    EXPECT_EQ("me@pets.example", record.jid);
    EXPECT_EQ(1, record.presence);
}

TEST_F(CopyPetInfoTest, OwnRecordComesFromTheSelectedRole)
{
    fakes.client.profile = &profile;

    PetInfo record;
    record.level = 7;
    EXPECT_EQ(7, CopyOwnPetInfo(record));
    EXPECT_EQ(0, record.petId);

    fakes.client.role = &role;
    EXPECT_EQ(25, CopyOwnPetInfo(record));
    EXPECT_EQ(4711, record.petId);
    EXPECT_EQ("主人", record.OwnerNick());
    // A role without a profile in the caches leaves the record as it is.
    PetInfo other;
    other.level = 3;
    fakes.client.profile = nullptr;
    EXPECT_EQ(3, CopyOwnPetInfo(other));
    EXPECT_EQ(0, other.petId);
}

// The program's IM face gives its sessions the shell's side: publishing fills the own record from
// the selected role, as the user's buddies and the desktop pet see it.
TEST_F(CopyPetInfoTest, TheProgramsImSessionFillsItsOwnRecordFromTheSelectedRole)
{
    fakes.client.profile = &profile;
    fakes.client.role = &role;
    Neighbours::Install(static_cast<IMFace*>(nullptr));
    IMFace& im = Neighbours::IM();
    im.StartSession();
    ASSERT_NE(im.OwnRecord(), nullptr);
    const PetInfo before = *im.OwnRecord();
    im.PublishMyInfo();
    const PetInfo after = *im.OwnRecord();
    *im.OwnRecord() = before;
    im.EndSession();
    Neighbours::Install(static_cast<IMFace*>(&fakes.im));

    EXPECT_EQ(4711, after.petId);
    EXPECT_EQ("小白", after.PetName());
    EXPECT_EQ("主人", after.OwnerNick());
    EXPECT_EQ(nullptr, im.OwnRecord()) << "no record between sessions";
}

// The rest of what IM asks of the shell goes through the shell's faces.
TEST_F(CopyPetInfoTest, TheShellsImSideRaisesEventsSaysTipsAndKeepsTheIdleMinutes)
{
    fakes.world.events["twopet"] = {"TwoPet", 60, 1};
    fakes.desktop.running = [] { return true; };
    fakes.desktop.tips["IDS_TIP_ADDEDASBUDDY"] = "%s and %s";
    CBusinessInterface client;
    IMHostProgram shell(client);
    shell.RaisePetEvent("twopet", "travelstart");
    ASSERT_EQ(1u, fakes.behavior.posted.size());
    EXPECT_STREQ("TwoPet", fakes.behavior.posted[0]->GetString("evtstring", "?"));
    EXPECT_STREQ("travelstart", fakes.behavior.posted[0]->GetString("attrib0", "?"));
    EXPECT_EQ("%s and %s", shell.TipText("IDS_TIP_ADDEDASBUDDY"));
    EXPECT_EQ("", shell.TipText("IDS_TIP_OTHER"));
    fakes.log.lines.clear();
    EXPECT_TRUE(shell.SayPetMessage("hello"));
    EXPECT_EQ(std::vector<std::string>{"PetMessage hello"}, fakes.log.lines);
    // Without the framework's table the user is away after five minutes.
    EXPECT_EQ(5, shell.AutoAwayMinutes());
}

// An IM hub that keeps what it is given.
class RecordingHub : public IMServer {
public:
    RecordingHub() : IMServer(nullptr) {}
    void WatchBuddy(int userId, int operation) override { watches.emplace_back(userId, operation); }
    std::vector<std::pair<int, int>> watches;
};

TEST(FrameworkFunctions, HandsTextsAndWatchesToTheIMHub)
{
    // Without a hub nothing happens.
    PostIMText(5, u"lost");
    NotifyBuddyOnline(5);

    RecordingHub hub;
    PostIMText(42, u"你好");
    ASSERT_EQ(1u, hub.Queued().size());
    const IMMsg& message = *hub.Queued()[0];
    EXPECT_EQ(42, message.GetPeerId());
    EXPECT_TRUE(message.GetText() == u"你好");
    EXPECT_EQ(0, message.GetKind());
    EXPECT_TRUE(message.IsUnread());
    NotifyBuddyOnline(42);
    NotifyBuddyOffline(43);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{42, 0}, {43, 1}}), hub.watches);
}

}  // namespace
