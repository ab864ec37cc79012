#include "testing/gtest.h"
#include "petrec/PetInfo.h"
#include "im/ImSessionHost.h"
#include "im/tests/AcceptingHub.h"
#include "im/im_manager_t.h"

#include <string>
#include <vector>

namespace {

TEST(im_manager_tTest, TheSpareRecordIsClearedOnEveryCall)
{
    im_manager_t im;
    PetInfo* spare = im.GetSparePetInfo();
    ASSERT_NE(spare, nullptr);
    spare->petId = 42;
    spare->experience = 900;
    spare->colours[7] = 5;
    spare->cardTexts[0] = "name";
    spare->ownerTexts[7] = "x";
    spare->level = 9;

    EXPECT_EQ(im.GetSparePetInfo(), spare);
    EXPECT_EQ(spare->experience, 0);
    EXPECT_EQ(spare->colours[7], 0);
    EXPECT_TRUE(spare->cardTexts[0].empty());
    EXPECT_TRUE(spare->ownerTexts[7].empty());
    EXPECT_EQ(spare->level, 1);
    // The spare record stands for a default pet: available, a male owner.
    EXPECT_EQ(spare->presence, 1);
    EXPECT_EQ(spare->ownerCode, 'M');
    EXPECT_EQ(spare->petId, 42);  // clearing keeps the pet id
}

TEST(im_manager_tTest, NpcRecordsAreCachedPerIdWithTheIdsLowByteAsType)
{
    im_manager_t im;
    const struct {
        int id;
        bool exists;
        int type;
    } cases[] = {{100, true, 100}, {300, true, 44},  {999, true, 0xE7},
                 {99, false, 0},   {1000, false, 0}, {-100, false, 0}};
    for (const auto& c : cases) {
        PetInfo* record = im.GetNpcPetInfo(c.id);
        EXPECT_EQ(record != nullptr, c.exists) << c.id;
        if (record != nullptr) {
            EXPECT_EQ(record->petType, c.type) << c.id;
        }
    }
    PetInfo* first = im.GetNpcPetInfo(300);
    first->colours[0] = 7;
    EXPECT_EQ(im.GetNpcPetInfo(300), first);
    EXPECT_EQ(first->colours[0], 0);
    EXPECT_NE(im.GetNpcPetInfo(301), first);
    EXPECT_EQ(im.GetOnlinePartner(), nullptr);
}

// The shell's side of the session: it fills the own record from game data and records the pet
// events it raises.
class GameDataHub : public AcceptingHub {
public:
    std::vector<std::string> raised;

    void FillOwnRecord(PetInfo& own) override
    {
        own.petType = 0;
        own.petId = 501;
        own.cardTexts[0] = "咪咪";
        own.colours[0] = 0xFF8040;
        own.level = 4;
    }
    bool RaisePetEvent(const char* event, const char* attribute) override
    {
        raised.push_back(std::string(event) + " " + attribute);
        return true;
    }
};

TEST(im_manager_tTest, PublishingFillsOnlyTheProcesssOwnRecordFromTheGameData)
{
    GameDataHub hub;
    im_manager_t process;
    ImProcessData otherData;
    im_manager_t other(otherData);
    process.SetSessionHost(&hub);
    other.SetSessionHost(&hub);
    PetInfo& own = *process.GetMyInfo();
    const PetInfo before = own;
    own.petType = 3;
    own.jid = "demo@localhost";
    // Neither is signed in: publishing only refreshes the record.
    process.PublishMyInfo();
    other.PublishMyInfo();

    EXPECT_EQ(own.petType, 0);
    EXPECT_EQ(own.petId, 501);
    EXPECT_EQ(own.PetName(), "咪咪");
    EXPECT_EQ(own.colours[0], 0xFF8040);
    EXPECT_EQ(own.jid, "demo@localhost");
    // A second account's record is not the game data's.
    EXPECT_TRUE(other.GetMyInfo()->PetName().empty());
    EXPECT_EQ(other.GetMyInfo()->colours[0], 0);
    // Without the shell's side the record keeps what IM set.
    own.petId = 7;
    process.SetSessionHost(nullptr);
    process.PublishMyInfo();
    EXPECT_EQ(own.petId, 7);
    own = before;
}

TEST(im_manager_tTest, PetEventsOfTheProcesssAccountAreRaisedThroughTheShell)
{
    GameDataHub hub;
    AcceptingHub silent;
    im_manager_t process;
    ImProcessData otherData;
    im_manager_t other(otherData);
    process.SetSessionHost(&hub);
    other.SetSessionHost(&hub);
    process.FireAttribEvent("twopet", "travelstart");
    process.FireAttribEvent("msgtip", nullptr);
    other.FireAttribEvent("twopet", "travelend");
    // A hub that raises nothing, or none at all: the event is only logged.
    process.SetSessionHost(&silent);
    process.FireAttribEvent("twopet", "talkaboutyou");
    process.SetSessionHost(nullptr);
    process.FireAttribEvent("twopet", "talkaboutyou");

    EXPECT_EQ(hub.raised, (std::vector<std::string>{"twopet travelstart", "msgtip "}));
}

// The visit's tips reach the hub with the buddy's account in place of "%s", for the process's
// own account only.
TEST(im_manager_tTest, AVisitTipNamesTheBuddysAccount)
{
    struct Hub : ImSessionHost {
        void PostIMText(const std::string&, const std::string&) override {}
        void NotifyBuddyOnline(int) override {}
        void NotifyBuddyOffline(int) override {}
        std::string GetTipText(const char* key) override
        {
            return std::string(key) == "IDS_TIP_VISITNOANSWER" ? "%s 没有回应" : "";
        }
        void ShowPetMessage(const std::string& text) override { shown.push_back(text); }
        BuddyAnswer OnBuddyRequest(const std::string&) override { return BuddyAnswer::Later; }
        std::vector<std::string> shown;
    } hub;
    im_manager_t process;
    ImProcessData otherData;
    im_manager_t other(otherData);
    process.SetSessionHost(&hub);
    other.SetSessionHost(&hub);
    process.ShowVisitTip("IDS_TIP_VISITNOANSWER", "lili@felbix.test");
    process.ShowVisitTip("IDS_TIP_NONE", "lili@felbix.test");
    other.ShowVisitTip("IDS_TIP_VISITNOANSWER", "lili@felbix.test");
    EXPECT_EQ(hub.shown, (std::vector<std::string>{"lili 没有回应"}));
}

}  // namespace
