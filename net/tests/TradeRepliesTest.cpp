// Replies of the shop, skill, item, activity, avatar and fight requests: what each keeps, what the
// selected pet and the balances become, and what the listener hears, short replies included.
#include "net/ReplyFields.h"
#include "net/tests/ClientProbe.h"

#include "testing/gtest.h"

#include <utility>
#include <vector>

using probe::Call;
using probe::ClientProbe;
using probe::ReplyCase;
using probe::RoleWire;

namespace {

using Pairs = std::vector<std::pair<int32_t, int32_t>>;

// Each number gets its own leading ';', so the string can follow a finished field directly:
// Numbers(10, 3) gives ";10;11;12", and a count of 0 adds nothing.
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
        client.Reply(kRepGetRoles, "0;10;20;30;1;" + RoleWire(501, "pet"));
        // The two ';' in a row after the count 3 are the empty text of entry 7001; they must stay,
        // or the fields of 7002 would shift by one.
        client.Reply(kRepSelectRole, "0;501;2;7001;10;0;0;3;;7002;31;1;0;1;hat;1;1;40;2;0;90;0;0;0;1;501");
        // The pointer is taken once, after the selection, and used for the rest of the test. The
        // tests of this fixture send no second role list or selection, so it keeps naming the
        // selected pet.
        pet = client.selectedRole;
        ASSERT_NE(pet, nullptr);
        ASSERT_EQ(client.listener.calls.back(), Call(kRepSelectRole, 0));
    }
    // Returns the client's own profile, not a copy. Tests also write through it to plant a balance
    // that a later reply must change or leave alone.
    UserProfile& Profile()
    {
        UserProfile* profile = nullptr;
        client.GetProfileData(profile);
        return *profile;
    }
    // Gives the most recent report only. SetUp has already produced some, so the list is not empty
    // here.
    Call Heard() const { return client.listener.calls.back(); }
    // Reduces the package to entry id and count in list order. Texts and worn marks are left out,
    // so tests that care about them read the entries directly.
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

// A good takes eight fields. The stored list is emptied by a refusal, an empty body or a short one
// alike, even where the refusal 5 brings a complete good, so old goods do not outlive a failed
// request.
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
        client.Reply(kRepGetShopItems, "0;1" + Numbers(90, 8));  // something to replace
        client.Reply(kRepGetShopItems, c.body);
        EXPECT_EQ(Heard(), Call(kRepGetShopItems, c.result)) << c.name;
        std::vector<ShopItem> items;
        // The getter returns true for an empty list as well, so its return value does not tell
        // whether there are goods.
        EXPECT_TRUE(client.GetShopItemList(items));
        EXPECT_EQ(items.size(), c.items) << c.name;
    }
    client.Reply(kRepGetShopItems, "0;2" + Numbers(10, 8) + Numbers(20, 8));
    std::vector<ShopItem> items;
    client.GetShopItemList(items);
    // The numbers rise by one, so each value shows the field it came from: 24 is the fifth field
    // of the good that starts at 20.
    EXPECT_EQ(items[1].itemId, 20);
    EXPECT_EQ(items[1].stock, 21);
    EXPECT_EQ(items[1].copperPrice, 24);
    EXPECT_EQ(items[1].shopValue7, 27);
}

TEST_F(TradeReplies, RecommendedGoodsAreKeptFromEachAnswer)
{
    // Each entry is one field of eight numbers joined by ','; other fields are skipped.
    client.Reply(kRepGetRecommandItems, "0;3;1,2,3,4,5,6,7,8;9,9;10,20,30,40,50,60,70,80");
    EXPECT_EQ(Heard(), Call(kRepGetRecommandItems, 0));
    std::vector<ShopItem> items;
    EXPECT_TRUE(client.GetRecommandItemList(items));
    // Three entries were announced, but "9,9" has two numbers instead of eight and is passed over
    // without spoiling the result.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].itemId, 1);
    EXPECT_EQ(items[0].goldPrice, 3);
    EXPECT_EQ(items[1].copperPrice, 50);
    EXPECT_EQ(items[1].shopValue5, 60);

    // The next answer replaces them; a refusal keeps them.
    client.Reply(kRepGetRecommandItems, "0;1;5,6,7,8,9,10,11,12");
    // Unlike the shop list, this one survives a refusal, so the getter below still returns the
    // good from the answer before it.
    client.Reply(kRepGetRecommandItems, "7");
    EXPECT_EQ(Heard(), Call(kRepGetRecommandItems, 7));
    client.GetRecommandItemList(items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].itemId, 5);
}

// Each list has its own entry size: goods on sale take seven numbers and a text, own goods two
// numbers, skills three, life skills one and role skills five. A count that asks for more than the
// body holds gives 1. A shortcut reply with only four actions still reports 0, and a lone "0" for
// buffs reports 100.
TEST_F(TradeReplies, ListsThatAreReadAndDroppedReportTheirResult)
{
    // The expected report carries its own id because it can differ from the reply's: life skill
    // replies are reported under kRepGetSkills.
    struct Case {
        uint16_t id;
        std::string body;
        Call heard;
    } cases[] = {
        {kRepGetOnSaleItems, "0;1;1;2;3;4;5;6;7;text", {kRepGetOnSaleItems, 0}},
        {kRepGetOnSaleItems, "0;2;1;2;3;4;5;6;7;text", {kRepGetOnSaleItems, 1}},
        {kRepGetOnSaleItems, "", {kRepGetOnSaleItems, 100}},
        {kRepGetSelfOnSaleItems, "0;2;1;2;3;4", {kRepGetSelfOnSaleItems, 0}},
        {kRepGetSelfOnSaleItems, "0;3;1;2;3;4", {kRepGetSelfOnSaleItems, 1}},
        {kRepGetHotItems, "9", {kRepGetHotItems, 9}},
        {kRepGetRecommandItems, "0;1;1,2,3,4,5,6,7", {kRepGetRecommandItems, 0}},  // an entry of 7 numbers is skipped
        {kRepGetRecommandItems, "3;1;1,2,3,4,5,6,7,8", {kRepGetRecommandItems, 3}},
        {kRepGetRecommandItems, "", {kRepGetRecommandItems, 100}},
        {kRepWithdrawItem, "0", {kRepWithdrawItem, 0}},
        {kRepBuySellItem, "", {kRepBuySellItem, 100}},
        {kRepAddIcon, "22;x", {kRepAddIcon, 22}},
        {kRepPresentItem, "0", {kRepPresentItem, 0}},
        {kRepSendItemToMarket, "", {kRepSendItemToMarket, 100}},
        {kRepStartPK, "0", {kRepStartPK, 0}},
        {kRepStartPK, "", {kRepStartPK, 100}},
        {kRepEndPK, "30", {kRepEndPK, 30}},
        {kRepGetSkills, "0;2" + Numbers(1, 6), {kRepGetSkills, 0}},
        {kRepGetSkills, "0;2" + Numbers(1, 5), {kRepGetSkills, 1}},
        {kRepGetLifeSkills, "0;3;1;2;3", {kRepGetSkills, 0}},
        {kRepGetLifeSkills, "", {kRepGetSkills, 100}},
        {kRepGetCourse, "4", {kRepGetCourse, 4}},
        {kRepGetCourse, "0;1;1;2;3", {kRepGetCourse, 0}},
        {kRepGetShortCut, "0;1;2;3;4;5", {kRepGetShortCut, 0}},
        {kRepGetShortCut, "0;1;2;3;4", {kRepGetShortCut, 0}},
        {kRepChgShortCut, "", {kRepChgShortCut, 100}},
        {kRepChgShortCut, "6;1;2;3;4;5", {kRepChgShortCut, 6}},
        {kRepGetBuff, "0", {kRepGetBuff, 100}},
        {kRepGetRoleSkills, "", {kRepGetRoleSkills, 100}},
        {kRepGetRoleSkills, "9", {kRepGetRoleSkills, 9}},
        {kRepGetRoleSkills, "0;0", {kRepGetRoleSkills, 0}},
        {kRepGetRoleSkills, "0;2", {kRepGetRoleSkills, 1}},
        {kRepGetRoleSkills, "0;1" + Numbers(1, 5), {kRepGetRoleSkills, 0}},
        {kRepGetRoleSkills, "0;2" + Numbers(1, 5), {kRepGetRoleSkills, 1}},
        {kRepGetRoleSkills, "8;1" + Numbers(1, 5), {kRepGetRoleSkills, 8}},
        {kRepGetRoleSkills, "0;-1" + Numbers(1, 5), {kRepGetRoleSkills, 1}},
    };
    for (const Case& c : cases) {
        client.Reply(c.id, c.body);
        EXPECT_EQ(Heard(), c.heard) << c.id << " [" << c.body << "]";
    }
}

// Only a successful reply with all five actions replaces the kept ones.
TEST_F(TradeReplies, ShortcutActionsAreKeptFromAFullSuccessfulReply)
{
    // The rows form one sequence on the same client, so their order matters. The second row
    // overwrites the first through the other reply id, and the last three must leave 0, 0, 7, 0, 9
    // in place.
    struct Case {
        uint16_t id;
        std::string body;
        ShortcutSettings kept;
    } cases[] = {
        {kRepGetShortCut, "0;1;2;3;4;5", {1, 2, 3, 4, 5}},
        {kRepChgShortCut, "0;0;0;7;0;9", {0, 0, 7, 0, 9}},
        {kRepChgShortCut, "6;1;1;1;1;1", {0, 0, 7, 0, 9}},  // refused
        {kRepGetShortCut, "0;1;2;3;4", {0, 0, 7, 0, 9}},    // one short
        {kRepChgShortCut, "", {0, 0, 7, 0, 9}},
    };
    for (const Case& c : cases) {
        client.Reply(c.id, c.body);
        EXPECT_EQ(client.ShortcutActions(), c.kept) << c.id << " [" << c.body << "]";
    }
}

// The report and the stored ids follow different rules. One id too many still reports 0 but stores
// nothing, one too few reports 1, and a lone "0" counts as no answer and reports 100.
TEST_F(TradeReplies, PictureBookKeepsIdsOnlyFromAnExactReply)
{
    struct Case {
        std::string body;
        int result;
        std::vector<int32_t> icons;
    } cases[] = {
        {"0;3;7;8;9", 0, {7, 8, 9}},
        {"0;3;7;8;9;10", 0, {}},  // one id more than counted
        {"0;3;7;8", 1, {}},       // cut short
        {"0", 100, {}},
        {"", 100, {}},
        {"4;0", 4, {}},
        {"0;-2;1", 1, {}},
    };
    for (const Case& c : cases) {
        // Stores id 5 first, so the cases expecting no icons show that an inexact reply drops the
        // old ids instead of leaving them.
        client.Reply(kRepGetIcons, "0;1;5");
        client.Reply(kRepGetIcons, c.body);
        EXPECT_EQ(Heard(), Call(kRepGetIcons, c.result)) << c.body;
        std::vector<int32_t> icons;
        client.GetIconList(icons);
        EXPECT_EQ(icons, c.icons) << c.body;
    }
}

TEST_F(TradeReplies, PurchaseMergesIntoThePackageOrFailsWithoutChangingAnything)
{
    // Entry 7001 is held: its count grows; 8001 is new: it is appended. One failed pair.
    client.Reply(kRepBuyItem, "0;7;8;9;2;7001;10;0;0;4;;8001;55;0;0;2;;1;77;1");
    EXPECT_EQ(Heard(), Call(kRepBuyItem, 0));
    // Purchased counts are added: 7001 had 3 and receives 4, which makes 7. Entry 7002 is not
    // mentioned and stays as it was.
    EXPECT_EQ(Package(), (std::vector<std::pair<int32_t, int32_t>>{{7001, 7}, {7002, 1}, {8001, 2}}));
    EXPECT_EQ(Profile().gold, 7);
    EXPECT_EQ(Profile().badges, 8);
    EXPECT_EQ(Profile().copper, 9);
    std::vector<PackageItem> bought;
    Pairs failed;
    client.GetBuyResult(bought, failed);
    ASSERT_EQ(bought.size(), 2u);
    // The purchase result keeps the delivered count 4, not the new total 7 held in the package.
    EXPECT_EQ(bought[0].count, 4);
    EXPECT_EQ(bought[1].itemId, 55);
    EXPECT_EQ(failed, (Pairs{{77, 1}}));

    const auto before = Package();
    // Balances stand before the entries and failures in the body, so a reply cut later has already
    // shown its new gold of 1; it must still leave 7. The count of two billion has to fail against
    // the fields present. A surplus field at the end is tolerated.
    struct Case {
        const char* name;
        std::string body;
        int result;
        int32_t gold;  // 7: the balances stay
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
        // The first case sets gold to 1, so the value is put back before each reply to let every
        // row be judged on its own.
        Profile().gold = 7;
        client.Reply(kRepBuyItem, c.body);
        EXPECT_EQ(Heard(), Call(kRepBuyItem, c.result)) << c.name;
        EXPECT_EQ(Profile().gold, c.gold) << c.name;
        // A refused or short purchase also empties the result lists, so a caller does not take the
        // previous purchase for the current one.
        client.GetBuyResult(bought, failed);
        EXPECT_EQ(bought.size(), c.bought) << c.name;
        EXPECT_EQ(failed.size(), c.failed) << c.name;
        EXPECT_EQ(Package(), before) << c.name;  // the one whole case delivers a count of 0
    }
}

TEST_F(TradeReplies, SaleTakesBalancesAndRemovesUnitsOneByOne)
{
    client.Reply(kRepBuyItem, "0;7;8;9;1;7001;10;0;0;0;;0");
    // Each listed id removes one unit, so naming 7001 three times takes it from 3 to 0, and an
    // entry that reaches 0 leaves the package. The purchase before it delivered a count of 0 and
    // left those 3 units as they were.
    client.Reply(kRepSellItem, "0;1;2;3;3;7001;7001;7001");
    EXPECT_EQ(Heard(), Call(kRepSellItem, 0));
    EXPECT_EQ(Package(), (std::vector<std::pair<int32_t, int32_t>>{{7002, 1}}));
    EXPECT_EQ(Profile().copper, 3);

    // Balances come with a refusal too; an unknown id and the empty last field are skipped.
    client.Reply(kRepSellItem, "12;4;5;6;2;999;");
    EXPECT_EQ(Heard(), Call(kRepSellItem, 12));
    EXPECT_EQ(Profile().gold, 4);
    EXPECT_EQ(Package().size(), 1u);
    // A bare "0" counts as no answer and gives 100, while the next body, which starts the balances
    // without finishing them, gives 1.
    client.Reply(kRepSellItem, "0");
    EXPECT_EQ(Heard(), Call(kRepSellItem, 100));
    client.Reply(kRepSellItem, "0;9;9");  // balances cut short: nothing changes
    EXPECT_EQ(Heard(), Call(kRepSellItem, 1));
    EXPECT_EQ(Profile().gold, 4);
}

TEST_F(TradeReplies, ItemUseReplacesTheRecordAndMergesSkillsIdsAndEntries)
{
    // The shared front of the body: the result, gold 40, badges 41, copper 42, one more number and
    // the full role record. The tests append the skill, id and entry groups and the closing kind.
    const std::string head = "0;40;41;42;0;" + RoleWire(501, "renamed");
    // One skill pair for the learned skill 40 and one for a new skill 41; ids 501 (held) and 9;
    // one entry for held 7002; kind 2 with its number and text.
    client.Reply(kRepUseItem, head + ";2;40;77;41;5;2;501;0;9;0;1;7002;31;1;0;2;hat;2;1;done");
    EXPECT_EQ(Heard(), Call(kRepUseItem, 0));
    EXPECT_EQ(pet->name, "renamed");
    EXPECT_EQ(Profile().badges, 41);
    ASSERT_EQ(pet->skills.size(), 2u);
    // For a learned skill the pair changes this one number and leaves the strength at 90; the
    // unknown skill 41 is appended with 5 in the same place.
    EXPECT_EQ(pet->skills[0].skillValue2, 77);
    EXPECT_EQ(pet->skills[0].skillStrength, 90);
    EXPECT_EQ(pet->skills[1].skillId, 41);
    EXPECT_EQ(pet->skills[1].skillValue2, 5);
    EXPECT_EQ(pet->roleIds, (std::vector<int32_t>{501, 9}));
    // Entry counts are added as with a purchase: 7002 had 1 and receives 2.
    EXPECT_EQ(Package(), (std::vector<std::pair<int32_t, int32_t>>{{7001, 3}, {7002, 3}}));

    // With result 0, too few fields for the balances give 100, while a gap further on gives 1. In
    // the later rows the balances are complete, but they must not be taken when something behind
    // them is absent.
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
        // The successful reply left badges at 41, the value the later bodies also carry, so a
        // different number is planted to make an unwanted store visible.
        Profile().badges = 1;
        client.Reply(kRepUseItem, c.body);
        EXPECT_EQ(Heard(), Call(kRepUseItem, c.result)) << c.name;
        EXPECT_EQ(Profile().badges, 1) << c.name;
        EXPECT_EQ(Package(), (std::vector<std::pair<int32_t, int32_t>>{{7001, 3}, {7002, 3}})) << c.name;
    }
    client.Reply(kRepUseItem, head + ";0;0;0;1");  // any kind but 2 ends the body
    EXPECT_EQ(Heard(), Call(kRepUseItem, 0));
}

TEST_F(TradeReplies, LearnAndStartActivity)
{
    client.Reply(kRepLearnSkill, "0;1;41;0;0;55");
    EXPECT_EQ(Heard(), Call(kRepLearnSkill, 0));
    ASSERT_EQ(pet->skills.size(), 2u);
    EXPECT_EQ(pet->skills[1].skillStrength, 55);
    // Skill 42 arrives complete but with the refusal 3, then with result 0 but cut short. Neither
    // may add it, so the pet still has two skills at the end.
    client.Reply(kRepLearnSkill, "3;1;42;0;0;55");
    EXPECT_EQ(Heard(), Call(kRepLearnSkill, 3));
    client.Reply(kRepLearnSkill, "0;1;42");
    EXPECT_EQ(Heard(), Call(kRepLearnSkill, 1));
    client.Reply(kRepLearnSkill, "");
    EXPECT_EQ(Heard(), Call(kRepLearnSkill, 100));
    EXPECT_EQ(pet->skills.size(), 2u);

    int32_t state = 0, left = 0;
    client.Reply(kRepStartActivity, "0;1;30");
    EXPECT_EQ(Heard(), Call(kRepStartActivity, 0));
    // One field more than expected makes the reply count as unusable: it reports 100, and neither
    // the state 2 nor the time 45 is stored.
    client.Reply(kRepStartActivity, "0;2;45;9");
    EXPECT_EQ(Heard(), Call(kRepStartActivity, 100));
    client.GetActivityState(state);
    client.GetActivityTimeLeft(left);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(left, 30);
    // A refusal can still carry a state, and that state is stored: it goes from 1 to 3.
    client.Reply(kRepStartActivity, "6;3");
    EXPECT_EQ(Heard(), Call(kRepStartActivity, 6));
    client.GetActivityState(state);
    EXPECT_EQ(state, 3);
    client.Reply(kRepStartActivity, "");
    EXPECT_EQ(Heard(), Call(kRepStartActivity, 100));
}

TEST_F(TradeReplies, EndActivityStoresNumbersGainsAndWhatTheActivityMade)
{
    // Experience 100 -> 150, balances 10/20/30 -> 11/20/35, attribute i from i to i + 2.
    std::string numbers = ";150;11;20;35";
    for (int i = 0; i < 11; ++i)
        numbers += ";" + std::to_string(i + 2);
    // Gains are the new numbers minus the ones held: 150 - 100 = 50 experience, then 11 - 10, 20 -
    // 20 and 35 - 30 for the balances, then 2 for each of the eleven attributes, fifteen in all.
    const std::vector<int32_t> expected = {50, 1, 0, 5, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};

    // The second field is the activity's state and decides what follows the common numbers. State
    // 3 brings ten more values, stored from index 45 to 54. Index 11 is checked because the eleven
    // attributes end at 10 and must not reach it.
    client.Reply(kRepEndActivity, "0;3" + numbers + Numbers(300, 10));
    EXPECT_EQ(Heard(), Call(kRepEndActivity, 0));
    EXPECT_EQ(Gains(), expected);
    EXPECT_EQ(pet->experience, 150);
    EXPECT_EQ(Profile().copper, 35);
    EXPECT_EQ(pet->values[10], 12);
    EXPECT_EQ(pet->values[11], 11);
    EXPECT_EQ(pet->values[45], 300);
    EXPECT_EQ(pet->values[54], 309);

    // State 1 is followed by a count and package entries. The common numbers are the same as
    // before and already stored, so all fifteen gains come out as 0.
    client.Reply(kRepEndActivity, "0;1" + numbers + ";1;8100;60;0;0;1;made");
    EXPECT_EQ(Heard(), Call(kRepEndActivity, 0));
    EXPECT_EQ(Package().back(), (std::pair<int32_t, int32_t>(8100, 1)));
    EXPECT_EQ(Gains(), std::vector<int32_t>(15, 0));

    // State 4 ends with a skill whose last number becomes the strength of the matching learned
    // skill. An id the pet has not learned adds nothing, unlike the skill pairs of an item use.
    client.Reply(kRepEndActivity, "0;4" + numbers + ";9;40;1;2;95");
    EXPECT_EQ(pet->skills[0].skillStrength, 95);
    client.Reply(kRepEndActivity, "0;4" + numbers + ";9;77;1;2;99");  // no such skill: numbers only
    EXPECT_EQ(Heard(), Call(kRepEndActivity, 0));
    EXPECT_EQ(pet->skills.size(), 1u);
    EXPECT_EQ(pet->skills[0].skillStrength, 95);

    // The state is stored ahead of the rest, so a short body still changes it, while experience
    // and gains from the same body are not kept. A refusal without a state sets 0; only the empty
    // body leaves the earlier 4.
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
        // This reply fills the gains with fifteen zeros, so an empty list afterwards shows that
        // the failed reply cleared them. Experience is then set to 1 because some short bodies
        // carry the same 150 that is already stored.
        client.Reply(kRepEndActivity, "0;4" + numbers + ";9;40;1;2;95");  // gains to empty, state 4
        pet->experience = 1;
        client.Reply(kRepEndActivity, c.body);
        EXPECT_EQ(Heard(), Call(kRepEndActivity, c.result)) << c.name;
        EXPECT_TRUE(Gains().empty()) << c.name;
        int32_t state = -1;
        client.GetActivityState(state);
        EXPECT_EQ(state, c.state) << c.name;
        EXPECT_EQ(pet->experience, 1) << c.name;
    }
}

TEST(EmptyLastText, RepliesEndingWithTheSeparatorReadInFull)
{
    // Each body ends with ';': its last field is an empty text. Without that ';' the same body
    // is one field short.
    std::string numbers = ";150;11;20;35";
    for (int i = 0; i < 11; ++i)
        numbers += ";" + std::to_string(i + 2);
    const Pairs held = {{7001, 3}, {7002, 1}};
    // The package column holds what a whole body leaves behind. Replies that do not touch the
    // package use held, the two entries selected at the start.
    struct Case {
        const char* name;
        uint16_t id;
        std::string body;
        Call heard;
        Pairs package;
    } cases[] = {
        {"heartbeat",
         kRepHeartBeat,
         "0;600000;11;12;13;" + RoleWire(501, "pet") + ";0;1;901;2;0;0;1;",
         {kRepHeartBeat, 0},
         {{7001, 3}, {7002, 1}, {901, 1}}},
        {"package",
         kRepGetPackage,
         "0;2;7001;10;0;0;3;hat;7002;31;1;0;4;",
         {kRepGetPackage, 0},
         {{7001, 3}, {7002, 4}}},
        {"work made an entry",
         kRepEndActivity,
         "0;1" + numbers + ";1;8100;60;0;0;1;",
         {kRepEndActivity, 0},
         {{7001, 3}, {7002, 1}, {8100, 1}}},
        {"item use with its text",
         kRepUseItem,
         "0;40;41;42;0;" + RoleWire(501, "pet") + ";0;0;0;2;5;",
         {kRepUseItem, 0},
         held},
        {"goods on sale", kRepGetOnSaleItems, "0;1;1;2;3;4;5;6;7;", {kRepGetOnSaleItems, 0}, held},
        {"travel", kRepTravel, "0;2;5,6;", {kRepTravel, 0}, held},
        {"verification code", kRepAskVerifyCode, "0;8888;", {kRepAskVerifyCode, 0}, held},
    };
    for (const Case& c : cases) {
        for (bool whole : {true, false}) {
            // A new client for each run, since a whole body may change the package and the cut run
            // after it must start from the two original entries.
            ClientProbe client;
            client.Reply(kRepGetRoles, "0;10;20;30;1;" + RoleWire(501, "pet"));
            client.Reply(kRepSelectRole, "0;501;2;7001;10;0;0;3;;7002;31;1;0;1;hat;0;0;0;0;0");
            ASSERT_NE(client.selectedRole, nullptr);
            // Dropping the last character removes the final ';' and with it the empty text field.
            // The reply must then report 1 under the same id and leave the package untouched.
            std::string body = whole ? c.body : c.body.substr(0, c.body.size() - 1);
            client.Reply(c.id, body);
            Call heard = whole ? c.heard : Call(c.heard.first, 1);
            EXPECT_EQ(client.listener.calls.back(), heard) << c.name << (whole ? "" : ", cut");
            Pairs package;
            for (const PackageItem& item : client.selectedRole->package)
                package.emplace_back(item.entryId, item.count);
            EXPECT_EQ(package, whole ? c.package : held) << c.name << (whole ? "" : ", cut");
            // Where the package changed, its last entry is the one whose text was the empty field;
            // for the package reply that turns 7002's text from "hat" into an empty one. In the
            // unchanged rows the last entry still has "hat", so they are left out.
            if (whole && c.package != held) {
                EXPECT_EQ(client.selectedRole->package.back().text, "") << c.name;
            }
        }
    }
}

TEST_F(TradeReplies, QuestKeepsItsFieldsAndAddsTheRewardsOfAFinishedQuest)
{
    client.Reply(kRepQuest, "0;5;2;a;34;x;10;20;0;0");
    EXPECT_EQ(Heard(), Call(kRepQuest, 0));
    EXPECT_EQ(client.QuestValue(), 5);
    EXPECT_EQ(client.QuestState(), 2);
    // The text is the rest of the body put back together with its separators, starting at the
    // fourth field; the reward numbers remain part of it.
    EXPECT_EQ(client.QuestText(), "a;34;x;10;20;0;0");
    // Rewards are added to what the pet and the profile hold: 100 + 10 experience and 10 + 20
    // gold. Badges get 0 and stay at 20.
    EXPECT_EQ(pet->experience, 110);
    EXPECT_EQ(Profile().gold, 30);
    EXPECT_EQ(Profile().badges, 20);

    client.Reply(kRepQuest, "0;5;2;a;33;x;10;20");  // not finished: no reward
    EXPECT_EQ(pet->experience, 110);
    // A refusal still stores the value that comes with it and clears the text of the quest before;
    // the empty reply further down resets the value to 0.
    client.Reply(kRepQuest, "4;9");
    EXPECT_EQ(Heard(), Call(kRepQuest, 4));
    EXPECT_EQ(client.QuestValue(), 9);
    EXPECT_EQ(client.QuestText(), "");
    client.Reply(kRepQuest, "");
    EXPECT_EQ(Heard(), Call(kRepQuest, 100));
    EXPECT_EQ(client.QuestValue(), 0);
    // Two reports come from SetUp and four from the quest replies here.
    EXPECT_EQ(client.listener.calls.size(), 6u);  // one report per reply
}

TEST_F(TradeReplies, AvatarTakesOffFirstThenPutsOnAndNeverWritesOutsideTheSlots)
{
    const std::string values = Numbers(100, 16);
    // Take 7002 off slot 3 and put it on again in the same slot with item 31.
    client.Reply(kRepTakeAvatar, "0" + values + ";1;7002;31;3;1;-7002;0;3");
    // The put-on part comes first in the body but is applied last. In the other order the take-off
    // would clear slot 3 again and the pet would end without the item. Slot s is kept at index 15
    // + s, behind the sixteen numbers, so slot 3 is index 18.
    EXPECT_EQ(Heard(), Call(kRepTakeAvatar, 0));
    EXPECT_EQ(pet->values[0], 100);
    EXPECT_EQ(pet->values[15], 115);
    EXPECT_EQ(pet->values[18], 31);
    EXPECT_EQ(pet->package[1].equipped, 1);

    // A part whose mark is 0 has no fields of its own, so the take-off mark follows at once. The
    // entry to take off is named by its negated id.
    client.Reply(kRepTakeAvatar, "0" + values + ";0;1;-7002;0;3");
    EXPECT_EQ(pet->values[18], 0);
    EXPECT_EQ(pet->package[1].equipped, 0);

    // An entry the package lacks changes no slot; the numbers still come.
    client.Reply(kRepTakeAvatar, "0" + Numbers(200, 16) + ";1;9999;31;4;0");
    EXPECT_EQ(Heard(), Call(kRepTakeAvatar, 0));
    // Slot 4 is index 19, which still has its starting value 19, although the sixteen numbers of
    // the same reply were stored.
    EXPECT_EQ(pet->values[19], 19);
    EXPECT_EQ(pet->values[0], 200);

    // Slots 0 and 17 name no slot: the mark changes, values beyond the slots stay.
    client.Reply(kRepTakeAvatar, "0" + values + ";1;7001;10;17;0");
    // Slot 17 would be index 32, one past the last slot, and slot 0 would be index 15, the last of
    // the sixteen numbers. Both must keep their value while the entry's worn mark is still set.
    EXPECT_EQ(pet->package[0].equipped, 1);
    EXPECT_EQ(pet->values[32], 32);
    client.Reply(kRepTakeAvatar, "0" + values + ";1;7001;10;0;0");
    EXPECT_EQ(pet->values[15], 115);

    // The last three bodies are cut at different depths. Even with all sixteen numbers present, an
    // absent mark or an unfinished put-on part leaves the value 100 from the last good reply.
    const ReplyCase cases[] = {
        {"empty", "", 100},
        {"refused", "9" + Numbers(1, 16) + ";0;0", 9},
        {"values cut short", "0;1;2;3", 1},
        {"no take-off mark", "0" + Numbers(1, 16) + ";0", 1},
        {"put-on cut short", "0" + Numbers(1, 16) + ";1;7002;31", 1},
    };
    for (const ReplyCase& c : cases) {
        client.Reply(kRepTakeAvatar, c.body);
        EXPECT_EQ(Heard(), Call(kRepTakeAvatar, c.result)) << c.name;
        EXPECT_EQ(pet->values[0], 100) << c.name;
    }
}

TEST_F(TradeReplies, CraftingRecordsGainsAndUsesUpMaterials)
{
    // 7001 goes from 3 to 5 (a gain of 2), 8200 is new; 7002 is used up.
    client.Reply(kRepExchange, "0;1;1;2;3;2;7001;10;0;0;5;;8200;90;0;0;1;;1;7002;1");
    // The fields are the result, the outcome, three balances, two entries with their new totals
    // and one pair of used material. An entry's count replaces the held one here, unlike in a
    // purchase.
    EXPECT_EQ(Heard(), Call(kRepExchange, 0));
    std::vector<PackageItem> gained, consumed;
    int32_t outcome = 0;
    client.GetExchangeResult(gained, consumed, outcome);
    EXPECT_EQ(outcome, 1);
    ASSERT_EQ(gained.size(), 2u);
    // The gain is the difference, 5 - 3 = 2, not the count sent. A new entry such as 8200 is a
    // gain with its full count.
    EXPECT_EQ(gained[0].count, 2);
    EXPECT_EQ(gained[1].entryId, 8200);
    ASSERT_EQ(consumed.size(), 1u);
    EXPECT_EQ(consumed[0].entryId, 7002);
    EXPECT_EQ(consumed[0].count, 1);
    EXPECT_EQ(Package(), (std::vector<std::pair<int32_t, int32_t>>{{7001, 5}, {8200, 1}}));
    EXPECT_EQ(Profile().copper, 3);

    // Each crafting reply describes the last crafting only; a short or failed one keeps nothing.
    client.Reply(kRepExchange, "0;0;1;2;3;0;1;7001;2");
    // Taking 2 units of 7001 brings it from 5 back to 3, so the entry stays. The gains of the
    // crafting before are gone, although this reply has none of its own.
    client.GetExchangeResult(gained, consumed, outcome);
    EXPECT_TRUE(gained.empty());
    ASSERT_EQ(consumed.size(), 1u);
    EXPECT_EQ(Package(), (std::vector<std::pair<int32_t, int32_t>>{{7001, 3}, {8200, 1}}));
    // With six fields the pair count is absent, yet the reply is accepted with result 0. The two
    // cut bodies carry 7 for each balance, so gold still being 1 shows that they stored nothing.
    const ReplyCase cases[] = {
        {"six fields", "0;1;1;2;3;0", 0},
        {"refused", "5", 5},
        {"empty", "", 100},
        {"entries cut short", "0;1;7;7;7;2;7001;10;0;0;5;", 1},
        {"pairs cut short", "0;1;7;7;7;0;2;7001;1", 1},
    };
    for (const ReplyCase& c : cases) {
        client.Reply(kRepExchange, c.body);
        EXPECT_EQ(Heard(), Call(kRepExchange, c.result)) << c.name;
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
    client.Reply(kRepCombineItems, "0;4;5;6;2;10;1;11;2");
    EXPECT_EQ(Heard(), Call(kRepCombineItems, 0));
    client.GetCombineResult(list, v1, v2, v3);
    EXPECT_EQ(list, (Pairs{{10, 1}, {11, 2}}));
    EXPECT_EQ(v3, 6);
    // These short bodies keep the earlier pairs and values, so a combination result stays readable
    // after them. The exchange reply does the opposite and clears its lists.
    for (const char* body : {"0;1;2", "0;1", "", "0;1;2;3", "0;1;2;3;2;10;1"}) {
        client.Reply(kRepCombineItems, body);
        client.GetCombineResult(list, v1, v2, v3);
        EXPECT_EQ(list.size(), 2u) << body;
        EXPECT_EQ(v1, 4) << body;
    }
    // The last body of the loop has its values and a count but lacks a pair, which gives 1. With
    // only three fields the report is 100, as the next reply shows.
    EXPECT_EQ(Heard(), Call(kRepCombineItems, 1));
    client.Reply(kRepCombineItems, "0;1;2");
    EXPECT_EQ(Heard(), Call(kRepCombineItems, 100));
    // A refusal is an answer in its own right, so it empties the pairs that the short bodies left
    // alone.
    client.Reply(kRepCombineItems, "8");
    EXPECT_EQ(Heard(), Call(kRepCombineItems, 8));
    client.GetCombineResult(list, v1, v2, v3);
    EXPECT_TRUE(list.empty());

    client.Reply(kRepGetPackage, "0;1;9000;5;0;0;2;x");
    EXPECT_EQ(Heard(), Call(kRepGetPackage, 0));
    EXPECT_EQ(Package(), (std::vector<std::pair<int32_t, int32_t>>{{9000, 2}}));
    // The field count must match exactly for the package to be replaced. A surplus field or a bare
    // "0" still reports 0 but changes nothing, one field too few or a negative count gives 1, and
    // an empty body gives 100.
    struct Case {
        std::string body;
        int result;
    } cases[] = {{"0;1;9100;5;0;0;2", 1}, {"0;1;9100;5;0;0;2;x;y", 0}, {"", 100}, {"0;-1", 1}, {"0", 0}};
    for (const Case& c : cases) {
        client.Reply(kRepGetPackage, c.body);
        EXPECT_EQ(Heard(), Call(kRepGetPackage, c.result)) << c.body;
        EXPECT_EQ(Package(), (std::vector<std::pair<int32_t, int32_t>>{{9000, 2}})) << c.body;
    }
    client.Reply(kRepGetPackage, "3;0");  // whatever the result, an exact reply replaces the package
    EXPECT_EQ(Heard(), Call(kRepGetPackage, 3));
    EXPECT_TRUE(pet->package.empty());

    // Only gold and copper come with this reply: the second field is the new gold, the third the
    // new copper, and badges keep their 20.
    client.Reply(kRepGold2Copper, "0;1;500");
    EXPECT_EQ(Heard(), Call(kRepGold2Copper, 0));
    EXPECT_EQ(Profile().gold, 1);
    EXPECT_EQ(Profile().badges, 20);
    EXPECT_EQ(Profile().copper, 500);
    client.Reply(kRepGold2Copper, "0");
    // The new gold 2 is present but the copper is not, so the reply reports 1 and gold stays at 1:
    // both balances change together or not at all.
    client.Reply(kRepGold2Copper, "0;2");
    EXPECT_EQ(Heard(), Call(kRepGold2Copper, 1));
    client.Reply(kRepGold2Copper, "");
    EXPECT_EQ(Heard(), Call(kRepGold2Copper, 100));
    EXPECT_EQ(Profile().gold, 1);
}

TEST_F(TradeReplies, FightRoundSetsTheResultNumbersAndGainsOrNothing)
{
    // The attributes are 0, 1, 2 and then one less than their index, so against the held values
    // the first three gains are 0 and the other eight are -1. Experience goes from 100 to 105, and
    // the balances are the ones already held.
    std::string numbers = ";105;10;20;30";
    for (int i = 0; i < 11; ++i)
        numbers += ";" + std::to_string(i > 2 ? i - 1 : i);
    client.Reply(kRepPK, "0;5;12;HOST_WIN" + numbers);
    EXPECT_EQ(Heard(), Call(kRepPK, 0));
    int32_t win = 0, outcome = 0, value = 0;
    client.GetPKResult(win, outcome, value);
    // The second field is 5 but the win value reads 1, so it is a yes-or-no mark and not the
    // number sent.
    EXPECT_EQ(win, 1);
    EXPECT_EQ(outcome, 1);
    EXPECT_EQ(value, 12);
    EXPECT_EQ(pet->experience, 105);
    EXPECT_EQ(Gains(), (std::vector<int32_t>{5, 0, 0, 0, 0, 0, 0, -1, -1, -1, -1, -1, -1, -1, -1}));

    client.Reply(kRepPK, "0;0;3;draw" + numbers);
    client.GetPKResult(win, outcome, value);
    EXPECT_EQ(win, 0);
    EXPECT_EQ(outcome, 2);
    // The word is matched with its case: "draw" gives outcome 2, while "DRAW" matches nothing and
    // gives 0.
    client.Reply(kRepPK, "0;0;3;DRAW" + numbers);
    client.GetPKResult(win, outcome, value);
    EXPECT_EQ(outcome, 0);

    // The first body is complete apart from its refusal, and the last one carries experience 200
    // before it breaks off. Neither may reach the stored result, which stays at value 3 and
    // outcome 0 from the round before.
    const ReplyCase cases[] = {
        {"token error", "14;1;99;HOST_WIN" + numbers, 14},
        {"empty", "", 100},
        {"numbers cut short", "0;1;99;HOST_WIN;200;1", 1},
    };
    for (const ReplyCase& c : cases) {
        client.Reply(kRepPK, c.body);
        EXPECT_EQ(Heard(), Call(kRepPK, c.result)) << c.name;
        client.GetPKResult(win, outcome, value);
        EXPECT_EQ(value, 3) << c.name;
        EXPECT_EQ(outcome, 0) << c.name;
        EXPECT_EQ(pet->experience, 105) << c.name;
        // The gains are the exception to what is kept: a failed round clears them, so the gains of
        // an earlier round are not taken for its own.
        EXPECT_TRUE(Gains().empty()) << c.name;
    }
}
