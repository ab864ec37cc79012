// Replies of the shop, skill, item, activity, avatar and fight requests: what each keeps, what the
// selected pet and the balances become, and what the listener hears, short replies included.
#include "net/ReplyFields.h"
#include "net/tests/ClientProbe.h"

#include "testing/gtest.h"

#include <utility>
#include <vector>

using probe::Call;
using probe::ReplyCase;
using probe::ClientProbe;
using probe::RoleWire;

namespace {

using Pairs = std::vector<std::pair<int32_t, int32_t>>;

std::string Numbers(int from, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += ";" + std::to_string(from + i);
    return out;
}

// A client with role 501 listed and selected: package 7001 (item 10, count 3) and 7002 (item 31,
// worn, count 1), one skill (id 40, strength 90), the id 501, balances 10, 20, 30.
class TradeReplies : public ::testing::Test {
protected:
    void SetUp() override
    {
        client.Reply(358, "0;10;20;30;1;" + RoleWire(501, "pet"));
        client.Reply(359, "0;501;2;7001;10;0;0;3;;7002;31;1;0;1;hat;1;1;40;2;0;90;0;0;0;1;501");
        pet = client.selectedRole;
        ASSERT_NE(pet, nullptr);
        ASSERT_EQ(client.listener.calls.back(), Call(359, 0));
    }
    UserProfile& Profile()
    {
        UserProfile* profile = nullptr;
        client.GetProfileData(profile);
        return *profile;
    }
    Call Heard() const { return client.listener.calls.back(); }
    std::vector<std::pair<int32_t, int32_t>> Package() const
    {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (const PackageItem& item : pet->package)
            out.emplace_back(item.entryId, item.count);
        return out;
    }
    std::vector<int32_t> Gains()
    {
        const std::vector<int32_t>* gains = nullptr;
        client.GetGainedItems(gains);
        return *gains;
    }

    ClientProbe client;
    RoleRecord* pet = nullptr;
};

}  // namespace

TEST_F(TradeReplies, ShopListIsReplacedByEveryReplyAndKeptOnlyWhenWhole)
{
    struct Case {
        const char* name;
        std::string body;
        int result;
        size_t items;
    } cases[] = {
        {"two goods", "0;2" + Numbers(10, 8) + Numbers(20, 8), 0, 2},
        {"no goods", "0;0", 0, 0},
        {"empty", "", 100, 0},
        {"refused", "5;1" + Numbers(10, 8), 5, 0},
        {"cut short", "0;2" + Numbers(10, 8) + ";1;2", 1, 0},
        {"no count", "0", 1, 0},
        {"negative count", "0;-1", 1, 0},
    };
    for (const Case& c : cases) {
        client.Reply(364, "0;1" + Numbers(90, 8));   // something to replace
        client.Reply(364, c.body);
        EXPECT_EQ(Heard(), Call(364, c.result)) << c.name;
        std::vector<ShopItem> items;
        EXPECT_TRUE(client.GetShopItemList(items));
        EXPECT_EQ(items.size(), c.items) << c.name;
    }
    client.Reply(364, "0;2" + Numbers(10, 8) + Numbers(20, 8));
    std::vector<ShopItem> items;
    client.GetShopItemList(items);
    EXPECT_EQ(items[1].itemId, 20);
    EXPECT_EQ(items[1].stock, 21);
    EXPECT_EQ(items[1].copperPrice, 24);
    EXPECT_EQ(items[1].shopValue7, 27);
}

TEST_F(TradeReplies, ListsThatAreReadAndDroppedReportTheirResult)
{
    struct Case {
        uint16_t id;
        std::string body;
        Call heard;
    } cases[] = {
        {365, "0;1;1;2;3;4;5;6;7;text", {365, 0}},
        {365, "0;2;1;2;3;4;5;6;7;text", {365, 1}},
        {365, "", {365, 100}},
        {366, "0;2;1;2;3;4", {366, 0}},
        {366, "0;3;1;2;3;4", {366, 1}},
        {371, "9", {371, 9}},
        {372, "0;1;1,2,3,4,5,6,7", {372, 0}},   // an entry of 7 numbers is skipped
        {372, "3;1;1,2,3,4,5,6,7,8", {372, 3}},
        {372, "", {372, 100}},
        {342, "0", {342, 0}},
        {343, "", {343, 100}},
        {344, "22;x", {344, 22}},
        {339, "0", {339, 0}},
        {341, "", {341, 100}},
        {351, "0", {351, 0}},
        {351, "", {351, 100}},
        {352, "30", {352, 30}},
        {367, "0;2" + Numbers(1, 6), {367, 0}},
        {367, "0;2" + Numbers(1, 5), {367, 1}},
        {368, "0;3;1;2;3", {367, 0}},
        {368, "", {367, 100}},
        {370, "4", {370, 4}},
        {370, "0;1;1;2;3", {370, 0}},
        {373, "0;1;2;3;4;5", {373, 0}},
        {373, "0;1;2;3;4", {373, 0}},
        {374, "", {374, 100}},
        {374, "6;1;2;3;4;5", {374, 6}},
        {377, "0", {377, 100}},
        {381, "", {381, 100}},
        {381, "9", {381, 9}},
        {381, "0;0", {381, 0}},
        {381, "0;2", {381, 1}},
        {381, "0;1" + Numbers(1, 5), {381, 0}},
        {381, "0;2" + Numbers(1, 5), {381, 1}},
        {381, "8;1" + Numbers(1, 5), {381, 8}},
        {381, "0;-1" + Numbers(1, 5), {381, 1}},
    };
    for (const Case& c : cases) {
        client.Reply(c.id, c.body);
        EXPECT_EQ(Heard(), c.heard) << c.id << " [" << c.body << "]";
    }
}

TEST_F(TradeReplies, PictureBookKeepsIdsOnlyFromAnExactReply)
{
    struct Case {
        std::string body;
        int result;
        std::vector<int32_t> icons;
    } cases[] = {
        {"0;3;7;8;9", 0, {7, 8, 9}},
        {"0;3;7;8;9;10", 0, {}},   // one id more than counted
        {"0;3;7;8", 1, {}},        // cut short
        {"0", 100, {}},
        {"", 100, {}},
        {"4;0", 4, {}},
        {"0;-2;1", 1, {}},
    };
    for (const Case& c : cases) {
        client.Reply(345, "0;1;5");
        client.Reply(345, c.body);
        EXPECT_EQ(Heard(), Call(345, c.result)) << c.body;
        std::vector<int32_t> icons;
        client.GetIconList(icons);
        EXPECT_EQ(icons, c.icons) << c.body;
    }
}

TEST_F(TradeReplies, PurchaseMergesIntoThePackageOrFailsWithoutChangingAnything)
{
    // Entry 7001 is held: its count grows; 8001 is new: it is appended. One failed pair.
    client.Reply(338, "0;7;8;9;2;7001;10;0;0;4;;8001;55;0;0;2;;1;77;1");
    EXPECT_EQ(Heard(), Call(338, 0));
    EXPECT_EQ(Package(), (std::vector<std::pair<int32_t, int32_t>>{{7001, 7}, {7002, 1}, {8001, 2}}));
    EXPECT_EQ(Profile().gold, 7);
    EXPECT_EQ(Profile().badges, 8);
    EXPECT_EQ(Profile().copper, 9);
    std::vector<PackageItem> bought;
    Pairs failed;
    client.GetBuyResult(bought, failed);
    ASSERT_EQ(bought.size(), 2u);
    EXPECT_EQ(bought[0].count, 4);
    EXPECT_EQ(bought[1].itemId, 55);
    EXPECT_EQ(failed, (Pairs{{77, 1}}));

    const auto before = Package();
    struct Case {
        const char* name;
        std::string body;
        int result;
        int32_t gold;   // 7: the balances stay
        size_t bought;
        size_t failed;
    } cases[] = {
        {"one field more than the failures", "0;1;2;3;1;7001;10;0;0;0;;1;77;1;5", 0, 1, 1, 0},
        {"refused", "19;1;2;3;0;0", 19, 7, 0, 0},
        {"empty", "", 100, 7, 0, 0},
        {"result alone", "0", 1, 7, 0, 0},
        {"two balances", "0;1;2", 1, 7, 0, 0},
        {"no entry count", "0;1;2;3", 1, 7, 0, 0},
        {"fewer entries than announced", "0;1;2;3;2;7001;10;0;0;4;", 1, 7, 0, 0},
        {"no failure count", "0;1;2;3;1;7001;10;0;0;4;x", 1, 7, 0, 0},
        {"fewer failures than announced", "0;1;2;3;0;2;77;1", 1, 7, 0, 0},
        {"negative entry count", "0;1;2;3;-1;0", 1, 7, 0, 0},
        {"huge entry count", "0;1;2;3;2000000000;0", 1, 7, 0, 0},
    };
    for (const Case& c : cases) {
        Profile().gold = 7;
        client.Reply(338, c.body);
        EXPECT_EQ(Heard(), Call(338, c.result)) << c.name;
        EXPECT_EQ(Profile().gold, c.gold) << c.name;
        client.GetBuyResult(bought, failed);
        EXPECT_EQ(bought.size(), c.bought) << c.name;
        EXPECT_EQ(failed.size(), c.failed) << c.name;
        EXPECT_EQ(Package(), before) << c.name;   // the one whole case delivers a count of 0
    }
}

TEST_F(TradeReplies, SaleTakesBalancesAndRemovesUnitsOneByOne)
{
    client.Reply(338, "0;7;8;9;1;7001;10;0;0;0;;0");
    client.Reply(385, "0;1;2;3;3;7001;7001;7001");
    EXPECT_EQ(Heard(), Call(385, 0));
    EXPECT_EQ(Package(), (std::vector<std::pair<int32_t, int32_t>>{{7002, 1}}));
    EXPECT_EQ(Profile().copper, 3);

    // Balances come with a refusal too; an unknown id and the empty last field are skipped.
    client.Reply(385, "12;4;5;6;2;999;");
    EXPECT_EQ(Heard(), Call(385, 12));
    EXPECT_EQ(Profile().gold, 4);
    EXPECT_EQ(Package().size(), 1u);
    client.Reply(385, "0");
    EXPECT_EQ(Heard(), Call(385, 100));
    client.Reply(385, "0;9;9");   // balances cut short: nothing changes
    EXPECT_EQ(Heard(), Call(385, 1));
    EXPECT_EQ(Profile().gold, 4);
}

TEST_F(TradeReplies, ItemUseReplacesTheRecordAndMergesSkillsIdsAndEntries)
{
    const std::string head = "0;40;41;42;0;" + RoleWire(501, "renamed");
    // One skill pair for the learned skill 40 and one for a new skill 41; ids 501 (held) and 9;
    // one entry for held 7002; kind 2 with its number and text.
    client.Reply(340, head + ";2;40;77;41;5;2;501;0;9;0;1;7002;31;1;0;2;hat;2;1;done");
    EXPECT_EQ(Heard(), Call(340, 0));
    EXPECT_EQ(pet->name, "renamed");
    EXPECT_EQ(Profile().badges, 41);
    ASSERT_EQ(pet->skills.size(), 2u);
    EXPECT_EQ(pet->skills[0].skillValue2, 77);
    EXPECT_EQ(pet->skills[0].skillStrength, 90);
    EXPECT_EQ(pet->skills[1].skillId, 41);
    EXPECT_EQ(pet->skills[1].skillValue2, 5);
    EXPECT_EQ(pet->roleIds, (std::vector<int32_t>{501, 9}));
    EXPECT_EQ(Package(), (std::vector<std::pair<int32_t, int32_t>>{{7001, 3}, {7002, 3}}));

    const ReplyCase cases[] = {
        {"result alone", "0", 100},
        {"three fields", "0;1;2", 100},
        {"refused", "17;1;2;3", 17},
        {"record cut short", "0;1;2;3;0;501;1", 1},
        {"kind 2 without its fields", head + ";0;0;0;2", 1},
        {"no kind", head + ";0;0;0", 1},
        {"entries cut short", head + ";0;0;1;7001;10;0;0;4;", 1},
    };
    for (const ReplyCase& c : cases) {
        Profile().badges = 1;
        client.Reply(340, c.body);
        EXPECT_EQ(Heard(), Call(340, c.result)) << c.name;
        EXPECT_EQ(Profile().badges, 1) << c.name;
        EXPECT_EQ(Package(), (std::vector<std::pair<int32_t, int32_t>>{{7001, 3}, {7002, 3}})) << c.name;
    }
    client.Reply(340, head + ";0;0;0;1");   // any kind but 2 ends the body
    EXPECT_EQ(Heard(), Call(340, 0));
}

TEST_F(TradeReplies, LearnAndStartActivity)
{
    client.Reply(346, "0;1;41;0;0;55");
    EXPECT_EQ(Heard(), Call(346, 0));
    ASSERT_EQ(pet->skills.size(), 2u);
    EXPECT_EQ(pet->skills[1].skillStrength, 55);
    client.Reply(346, "3;1;42;0;0;55");
    EXPECT_EQ(Heard(), Call(346, 3));
    client.Reply(346, "0;1;42");
    EXPECT_EQ(Heard(), Call(346, 1));
    client.Reply(346, "");
    EXPECT_EQ(Heard(), Call(346, 100));
    EXPECT_EQ(pet->skills.size(), 2u);

    int32_t state = 0, left = 0;
    client.Reply(347, "0;1;30");
    EXPECT_EQ(Heard(), Call(347, 0));
    client.Reply(347, "0;2;45;9");
    EXPECT_EQ(Heard(), Call(347, 100));
    client.GetActivityState(state);
    client.GetActivityTimeLeft(left);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(left, 30);
    client.Reply(347, "6;3");
    EXPECT_EQ(Heard(), Call(347, 6));
    client.GetActivityState(state);
    EXPECT_EQ(state, 3);
    client.Reply(347, "");
    EXPECT_EQ(Heard(), Call(347, 100));
}

TEST_F(TradeReplies, EndActivityStoresNumbersGainsAndWhatTheActivityMade)
{
    // Experience 100 -> 150, balances 10/20/30 -> 11/20/35, attribute i from i to i + 2.
    std::string numbers = ";150;11;20;35";
    for (int i = 0; i < 11; ++i)
        numbers += ";" + std::to_string(i + 2);
    const std::vector<int32_t> expected = {50, 1, 0, 5, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};

    client.Reply(348, "0;3" + numbers + Numbers(300, 10));
    EXPECT_EQ(Heard(), Call(348, 0));
    EXPECT_EQ(Gains(), expected);
    EXPECT_EQ(pet->experience, 150);
    EXPECT_EQ(Profile().copper, 35);
    EXPECT_EQ(pet->values[10], 12);
    EXPECT_EQ(pet->values[11], 11);
    EXPECT_EQ(pet->values[45], 300);
    EXPECT_EQ(pet->values[54], 309);

    client.Reply(348, "0;1" + numbers + ";1;8100;60;0;0;1;made");
    EXPECT_EQ(Heard(), Call(348, 0));
    EXPECT_EQ(Package().back(), (std::pair<int32_t, int32_t>(8100, 1)));
    EXPECT_EQ(Gains(), std::vector<int32_t>(15, 0));

    client.Reply(348, "0;4" + numbers + ";9;40;1;2;95");
    EXPECT_EQ(pet->skills[0].skillStrength, 95);
    client.Reply(348, "0;4" + numbers + ";9;77;1;2;99");   // no such skill: numbers only
    EXPECT_EQ(Heard(), Call(348, 0));
    EXPECT_EQ(pet->skills.size(), 1u);
    EXPECT_EQ(pet->skills[0].skillStrength, 95);

    struct Case {
        const char* name;
        std::string body;
        int result;
        int32_t state;
    } cases[] = {
        {"refused", "7", 7, 0},
        {"refused with state", "7;2", 7, 2},
        {"empty", "", 100, 4},
        {"numbers cut short", "0;2;999;1;2", 1, 2},
        {"school values cut short", "0;3" + numbers + ";1;2", 1, 3},
        {"work entries cut short", "0;1" + numbers + ";2;8100;60;0;0;1;", 1, 1},
        {"skill cut short", "0;4" + numbers + ";9;40", 1, 4},
    };
    for (const Case& c : cases) {
        client.Reply(348, "0;4" + numbers + ";9;40;1;2;95");   // gains to empty, state 4
        pet->experience = 1;
        client.Reply(348, c.body);
        EXPECT_EQ(Heard(), Call(348, c.result)) << c.name;
        EXPECT_TRUE(Gains().empty()) << c.name;
        int32_t state = -1;
        client.GetActivityState(state);
        EXPECT_EQ(state, c.state) << c.name;
        EXPECT_EQ(pet->experience, 1) << c.name;
    }
}

TEST_F(TradeReplies, QuestKeepsItsFieldsAndAddsTheRewardsOfAFinishedQuest)
{
    client.Reply(383, "0;5;2;a;34;x;10;20;0;0");
    EXPECT_EQ(Heard(), Call(383, 0));
    EXPECT_EQ(client.QuestValue(), 5);
    EXPECT_EQ(client.QuestState(), 2);
    EXPECT_EQ(client.QuestText(), "a;34;x;10;20;0;0");
    EXPECT_EQ(pet->experience, 110);
    EXPECT_EQ(Profile().gold, 30);
    EXPECT_EQ(Profile().badges, 20);

    client.Reply(383, "0;5;2;a;33;x;10;20");   // not finished: no reward
    EXPECT_EQ(pet->experience, 110);
    client.Reply(383, "4;9");
    EXPECT_EQ(Heard(), Call(383, 4));
    EXPECT_EQ(client.QuestValue(), 9);
    EXPECT_EQ(client.QuestText(), "");
    client.Reply(383, "");
    EXPECT_EQ(Heard(), Call(383, 100));
    EXPECT_EQ(client.QuestValue(), 0);
    EXPECT_EQ(client.listener.calls.size(), 6u);   // one report per reply
}

TEST_F(TradeReplies, AvatarTakesOffFirstThenPutsOnAndNeverWritesOutsideTheSlots)
{
    const std::string values = Numbers(100, 16);
    // Take 7002 off slot 3 and put it on again in the same slot with item 31.
    client.Reply(350, "0" + values + ";1;7002;31;3;1;-7002;0;3");
    EXPECT_EQ(Heard(), Call(350, 0));
    EXPECT_EQ(pet->values[0], 100);
    EXPECT_EQ(pet->values[15], 115);
    EXPECT_EQ(pet->values[18], 31);
    EXPECT_EQ(pet->package[1].equipped, 1);

    client.Reply(350, "0" + values + ";0;1;-7002;0;3");
    EXPECT_EQ(pet->values[18], 0);
    EXPECT_EQ(pet->package[1].equipped, 0);

    // An entry the package lacks changes no slot; the numbers still come.
    client.Reply(350, "0" + Numbers(200, 16) + ";1;9999;31;4;0");
    EXPECT_EQ(Heard(), Call(350, 0));
    EXPECT_EQ(pet->values[19], 19);
    EXPECT_EQ(pet->values[0], 200);

    // Slots 0 and 17 name no slot: the mark changes, values beyond the slots stay.
    client.Reply(350, "0" + values + ";1;7001;10;17;0");
    EXPECT_EQ(pet->package[0].equipped, 1);
    EXPECT_EQ(pet->values[32], 32);
    client.Reply(350, "0" + values + ";1;7001;10;0;0");
    EXPECT_EQ(pet->values[15], 115);

    const ReplyCase cases[] = {
        {"empty", "", 100},
        {"refused", "9" + Numbers(1, 16) + ";0;0", 9},
        {"values cut short", "0;1;2;3", 1},
        {"no take-off mark", "0" + Numbers(1, 16) + ";0", 1},
        {"put-on cut short", "0" + Numbers(1, 16) + ";1;7002;31", 1},
    };
    for (const ReplyCase& c : cases) {
        client.Reply(350, c.body);
        EXPECT_EQ(Heard(), Call(350, c.result)) << c.name;
        EXPECT_EQ(pet->values[0], 100) << c.name;
    }
}

TEST_F(TradeReplies, CraftingRecordsGainsAndUsesUpMaterials)
{
    // 7001 goes from 3 to 5 (a gain of 2), 8200 is new; 7002 is used up.
    client.Reply(349, "0;1;1;2;3;2;7001;10;0;0;5;;8200;90;0;0;1;;1;7002;1");
    EXPECT_EQ(Heard(), Call(349, 0));
    std::vector<PackageItem> gained, consumed;
    int32_t outcome = 0;
    client.GetExchangeResult(gained, consumed, outcome);
    EXPECT_EQ(outcome, 1);
    ASSERT_EQ(gained.size(), 2u);
    EXPECT_EQ(gained[0].count, 2);
    EXPECT_EQ(gained[1].entryId, 8200);
    ASSERT_EQ(consumed.size(), 1u);
    EXPECT_EQ(consumed[0].entryId, 7002);
    EXPECT_EQ(consumed[0].count, 1);
    EXPECT_EQ(Package(), (std::vector<std::pair<int32_t, int32_t>>{{7001, 5}, {8200, 1}}));
    EXPECT_EQ(Profile().copper, 3);

    // Each crafting reply describes the last crafting only; a short or failed one keeps nothing.
    client.Reply(349, "0;0;1;2;3;0;1;7001;2");
    client.GetExchangeResult(gained, consumed, outcome);
    EXPECT_TRUE(gained.empty());
    ASSERT_EQ(consumed.size(), 1u);
    EXPECT_EQ(Package(), (std::vector<std::pair<int32_t, int32_t>>{{7001, 3}, {8200, 1}}));
    const ReplyCase cases[] = {
        {"six fields", "0;1;1;2;3;0", 0},
        {"refused", "5", 5},
        {"empty", "", 100},
        {"entries cut short", "0;1;7;7;7;2;7001;10;0;0;5;", 1},
        {"pairs cut short", "0;1;7;7;7;0;2;7001;1", 1},
    };
    for (const ReplyCase& c : cases) {
        client.Reply(349, c.body);
        EXPECT_EQ(Heard(), Call(349, c.result)) << c.name;
        client.GetExchangeResult(gained, consumed, outcome);
        EXPECT_TRUE(gained.empty()) << c.name;
        EXPECT_EQ(Profile().gold, 1) << c.name;
        EXPECT_EQ(Package(), (std::vector<std::pair<int32_t, int32_t>>{{7001, 3}, {8200, 1}})) << c.name;
    }
}

TEST_F(TradeReplies, CombinePackageAndGoldToCopper)
{
    Pairs list;
    int32_t v1 = 0, v2 = 0, v3 = 0;
    client.Reply(386, "0;4;5;6;2;10;1;11;2");
    EXPECT_EQ(Heard(), Call(386, 0));
    client.GetCombineResult(list, v1, v2, v3);
    EXPECT_EQ(list, (Pairs{{10, 1}, {11, 2}}));
    EXPECT_EQ(v3, 6);
    for (const char* body : {"0;1;2", "0;1", "", "0;1;2;3", "0;1;2;3;2;10;1"}) {
        client.Reply(386, body);
        client.GetCombineResult(list, v1, v2, v3);
        EXPECT_EQ(list.size(), 2u) << body;
        EXPECT_EQ(v1, 4) << body;
    }
    EXPECT_EQ(Heard(), Call(386, 1));
    client.Reply(386, "0;1;2");
    EXPECT_EQ(Heard(), Call(386, 100));
    client.Reply(386, "8");
    EXPECT_EQ(Heard(), Call(386, 8));
    client.GetCombineResult(list, v1, v2, v3);
    EXPECT_TRUE(list.empty());

    client.Reply(380, "0;1;9000;5;0;0;2;x");
    EXPECT_EQ(Heard(), Call(380, 0));
    EXPECT_EQ(Package(), (std::vector<std::pair<int32_t, int32_t>>{{9000, 2}}));
    struct Case {
        std::string body;
        int result;
    } cases[] = {{"0;1;9100;5;0;0;2", 1}, {"0;1;9100;5;0;0;2;x;y", 0}, {"", 100}, {"0;-1", 1}, {"0", 0}};
    for (const Case& c : cases) {
        client.Reply(380, c.body);
        EXPECT_EQ(Heard(), Call(380, c.result)) << c.body;
        EXPECT_EQ(Package(), (std::vector<std::pair<int32_t, int32_t>>{{9000, 2}})) << c.body;
    }
    client.Reply(380, "3;0");   // whatever the result, an exact reply replaces the package
    EXPECT_EQ(Heard(), Call(380, 3));
    EXPECT_TRUE(pet->package.empty());

    client.Reply(375, "0;1;500");
    EXPECT_EQ(Heard(), Call(375, 0));
    EXPECT_EQ(Profile().gold, 1);
    EXPECT_EQ(Profile().badges, 20);
    EXPECT_EQ(Profile().copper, 500);
    client.Reply(375, "0");
    client.Reply(375, "0;2");
    EXPECT_EQ(Heard(), Call(375, 1));
    client.Reply(375, "");
    EXPECT_EQ(Heard(), Call(375, 100));
    EXPECT_EQ(Profile().gold, 1);
}

TEST_F(TradeReplies, FightRoundSetsTheResultNumbersAndGainsOrNothing)
{
    std::string numbers = ";105;10;20;30";
    for (int i = 0; i < 11; ++i)
        numbers += ";" + std::to_string(i > 2 ? i - 1 : i);
    client.Reply(353, "0;5;12;HOST_WIN" + numbers);
    EXPECT_EQ(Heard(), Call(353, 0));
    int32_t win = 0, outcome = 0, value = 0;
    client.GetPKResult(win, outcome, value);
    EXPECT_EQ(win, 1);
    EXPECT_EQ(outcome, 1);
    EXPECT_EQ(value, 12);
    EXPECT_EQ(pet->experience, 105);
    EXPECT_EQ(Gains(), (std::vector<int32_t>{5, 0, 0, 0, 0, 0, 0, -1, -1, -1, -1, -1, -1, -1, -1}));

    client.Reply(353, "0;0;3;draw" + numbers);
    client.GetPKResult(win, outcome, value);
    EXPECT_EQ(win, 0);
    EXPECT_EQ(outcome, 2);
    client.Reply(353, "0;0;3;DRAW" + numbers);
    client.GetPKResult(win, outcome, value);
    EXPECT_EQ(outcome, 0);

    const ReplyCase cases[] = {
        {"token error", "14;1;99;HOST_WIN" + numbers, 14},
        {"empty", "", 100},
        {"numbers cut short", "0;1;99;HOST_WIN;200;1", 1},
    };
    for (const ReplyCase& c : cases) {
        client.Reply(353, c.body);
        EXPECT_EQ(Heard(), Call(353, c.result)) << c.name;
        client.GetPKResult(win, outcome, value);
        EXPECT_EQ(value, 3) << c.name;
        EXPECT_EQ(outcome, 0) << c.name;
        EXPECT_EQ(pet->experience, 105) << c.name;
        EXPECT_TRUE(Gains().empty()) << c.name;
    }
}
