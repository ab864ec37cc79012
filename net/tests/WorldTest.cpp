// Role, search, travel, word, news and heartbeat requests against the loopback world.
#include "net/tests/LoopbackClient.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <tuple>

using probe::Call;
using probe::NewsLog;
using probe::OnNews;

namespace {

class World : public loopback::ClientTest {
protected:
    RoleList& Roles()
    {
        RoleList* roles = nullptr;
        client.GetRoleList(roles);
        return *roles;
    }
    UserProfile& Profile()
    {
        UserProfile* profile = nullptr;
        client.GetProfileData(profile);
        return *profile;
    }
    // A fresh account, logged in, so that changes stay out of the shared demo account.
    void RegisterAndLogIn(const std::string& prefix)
    {
        ConnectTo("world-account");
        ASSERT_TRUE(client.AskVerifyCode());
        ASSERT_EQ(Next(), Call(kRepAskVerifyCode, 0));
        std::string code;
        client.GetVerifyCode(code);
        RegistrationData data = {};
        std::string name =
            prefix + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count() % 100000000);
        std::strcpy(data.userName, name.c_str());
        std::strcpy(data.password, "secret1");
        ASSERT_TRUE(client.RegUser(code, data));
        ASSERT_EQ(Next(), Call(kRepRegUser, 0));
        LogIn(name.c_str(), "secret1");
    }
    // A fresh account with one adopted pet, listed and selected.
    RoleRecord* FreshPet(const std::string& prefix)
    {
        RegisterAndLogIn(prefix);
        const RoleColours colours = {1, 2, 3, 4, 5, 6, 7, 8};
        if (HasFatalFailure() || !client.AdoptRole(1, "pet", colours) || Next() != Call(kRepAdoptRole, 0) ||
            !client.GetRoles() || Next() != Call(kRepGetRoles, 0) || Roles().size() != 1u ||
            !client.SelectRole(Roles().front().roleId) || Next() != Call(kRepSelectRole, 0))
            return nullptr;
        return client.selectedRole;
    }
    std::vector<std::string> Results()
    {
        std::vector<std::string> results;
        client.GetSearchResults(results);
        return results;
    }
};

// A package as (entry id, count, text) triples, to compare the client's with the server's.
using Entries = std::vector<std::tuple<int32_t, int32_t, std::string>>;

Entries EntriesOf(const RoleRecord& pet)
{
    Entries entries;
    for (const PackageItem& item : pet.package)
        entries.emplace_back(item.entryId, item.count, item.text);
    return entries;
}

std::vector<std::string> Parts(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
        parts.push_back(text.substr(start, comma - start));
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace

TEST_F(World, SelectAfterListingThenTwoHeartbeatsLeaveNoDuplicateEntries)
{
    uint32_t now = 5000;
    client.SetTickSource([&now] { return now; });
    LogIn();
    ASSERT_TRUE(client.GetRoles());
    ASSERT_EQ(Next(), Call(kRepGetRoles, 0));
    ASSERT_EQ(Roles().size(), 2u);
    EXPECT_EQ(Roles().front().name, "咪咪");
    ASSERT_TRUE(client.SelectRole(501));
    ASSERT_EQ(Next(), Call(kRepSelectRole, 0));
    RoleRecord* pet = client.selectedRole;
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->roleId, 501);
    std::vector<int32_t> hello = {3};
    EXPECT_EQ(client.FindLearnedWord(hello), "你好");

    // The poll sends the heartbeat once a time unit (five minutes) has passed. Its reply ends
    // with the entry 7001, whose text is empty.
    int32_t experience = pet->experience;
    for (int beat = 0; beat < 2; ++beat) {
        now += 5 * 60000;
        ASSERT_EQ(Next(), Call(kRepHeartBeat, 0));
    }
    EXPECT_EQ(client.selectedRole, pet);
    EXPECT_EQ(pet->experience, experience + 20);
    std::multiset<int32_t> entries;
    for (const PackageItem& item : pet->package)
        entries.insert(item.entryId);
    EXPECT_EQ(entries, (std::multiset<int32_t>{7001, 7002, 7003, 7004, 7005, 7006, 7007, 7008, 7009, 9001}));
    ServerFlags flags;
    client.GetServerFlags(flags);
    EXPECT_GE(flags.playTimeMs, 10 * 60000);

    // What the beats delivered is what the server holds.
    Entries delivered = EntriesOf(*pet);
    ASSERT_TRUE(client.GetPackage());
    ASSERT_EQ(Next(), Call(kRepGetPackage, 0));
    EXPECT_EQ(EntriesOf(*pet), delivered);
}

TEST_F(World, LearnedWordsTravelToTheServerAndBackWithTheSelection)
{
    LogIn();
    ASSERT_TRUE(client.GetRoles());
    ASSERT_EQ(Next(), Call(kRepGetRoles, 0));
    ASSERT_TRUE(client.SelectRole(501));
    ASSERT_EQ(Next(), Call(kRepSelectRole, 0));
    std::vector<int32_t> ids = {2, 1};
    ASSERT_TRUE(client.SaveWord("吃饭", ids));
    // Its reply is not reported; the next selection brings the word back from the server.
    ASSERT_TRUE(client.SelectRole(501));
    ASSERT_EQ(Next(), Call(kRepSelectRole, 0));
    EXPECT_EQ(listener.calls.size(), 4u);
    ids = {1, 2};
    EXPECT_EQ(client.FindLearnedWord(ids), "吃饭");
    EXPECT_EQ(client.FindWordIds("吃饭"), (int64_t(1) << 56) | (int64_t(2) << 48));
}

TEST_F(World, SearchesAndTravelFindOtherPlayers)
{
    LogIn();
    ASSERT_TRUE(client.SearchUser("lili", "", ""));
    ASSERT_EQ(Next(), Call(kRepSearchUser, 0));
    ASSERT_EQ(Results().size(), 1u);
    std::vector<std::string> parts = Parts(Results()[0]);
    ASSERT_EQ(parts.size(), 6u);
    EXPECT_EQ(parts[0], "lili");

    ASSERT_TRUE(client.SearchUser("", "", "小白"));  // by the pet's name
    ASSERT_EQ(Next(), Call(kRepSearchUser, 0));
    ASSERT_EQ(Results().size(), 1u);
    EXPECT_EQ(Parts(Results()[0])[0], "lili");

    // No match: a reply of two fields, which counts as failed.
    ASSERT_TRUE(client.SearchUser("nobody", "", ""));
    ASSERT_EQ(Next(), Call(kRepSearchUser, 1));
    EXPECT_TRUE(Results().empty());

    SearchCriteria any;
    ASSERT_TRUE(client.SearchUserEx(any));
    ASSERT_EQ(Next(), Call(kRepSearchUserEx, 0));
    EXPECT_GE(Results().size(), 2u);
    // The filter's pet type is the kind (1 cat, 2 dog, 3 cow): a cow's type digit is 4 or 5.
    SearchCriteria species;
    species.petType = 3;
    ASSERT_TRUE(client.SearchUserEx(species));
    ASSERT_EQ(Next(), Call(kRepSearchUserEx, 0));
    ASSERT_FALSE(Results().empty());
    for (const std::string& entry : Results())
        EXPECT_EQ(std::atoi(Parts(entry)[3].c_str()) / 2 + 1, 3) << entry;

    ASSERT_TRUE(client.Travel(any, 10));
    ASSERT_EQ(Next(), Call(kRepTravel, 0));
    const auto& pairs = client.TravelResults();
    EXPECT_NE(std::find(pairs.begin(), pairs.end(), std::make_pair(10002, 601)), pairs.end());
}

TEST_F(World, NewsReachesItsReceiverNotTheListener)
{
    LogIn();
    NewsLog log;
    ASSERT_TRUE(client.GetNews(&log, &OnNews));
    PollUntil([&] { return log.calls != 0; });
    ASSERT_EQ(log.calls, 1);
    EXPECT_EQ(log.status, 0);
    ASSERT_EQ(log.items.size(), 2u);
    EXPECT_EQ(log.items[0].newsId, 1);
    EXPECT_EQ(log.items[1].newsText, u8"周末双倍经验");  // UTF-8, as the reply has it
    EXPECT_EQ(listener.calls.size(), 1u);
}

TEST_F(World, RoleLifecycleOnAFreshAccount)
{
    RegisterAndLogIn("pets");
    ASSERT_TRUE(client.GetRoles());
    ASSERT_EQ(Next(), Call(kRepGetRoles, 0));
    EXPECT_TRUE(Roles().empty());

    const RoleColours colours = {0x102030, 1, 2, 3, 4, 5, 6, 0xFEFEFE};
    ASSERT_TRUE(client.AdoptRole(2, "小黑", colours));
    ASSERT_EQ(Next(), Call(kRepAdoptRole, 0));
    ASSERT_TRUE(client.GetRoles());
    ASSERT_EQ(Next(), Call(kRepGetRoles, 0));
    ASSERT_EQ(Roles().size(), 1u);
    EXPECT_EQ(Roles().front().name, "小黑");
    EXPECT_EQ(Roles().front().petType, 2);
    EXPECT_EQ(Roles().front().values[32], 0x102030);
    EXPECT_EQ(Roles().front().values[39], 0xFEFEFE);

    int32_t roleId = Roles().front().roleId;
    ASSERT_TRUE(client.SelectRole(roleId));
    ASSERT_EQ(Next(), Call(kRepSelectRole, 0));
    RoleRecord* pet = client.selectedRole;
    ASSERT_EQ(pet, &Roles().front());

    ASSERT_TRUE(client.ChangeColor({9, 8, 7, 6, 5, 4, 3, 2}));
    ASSERT_EQ(Next(), Call(kRepChangeColor, 0));
    EXPECT_EQ(pet->values[32], 9);
    ASSERT_TRUE(client.AllocSkillPoint(1, 2, 0, 0, 0));
    ASSERT_EQ(Next(), Call(kRepAllocSkillPoint, 0));
    EXPECT_EQ(pet->skillPoints, 2);
    EXPECT_EQ(pet->values[6], 81);
    EXPECT_EQ(pet->values[7], 82);
    ASSERT_TRUE(client.AllocSkillPoint(5, 0, 0, 0, 0));  // more points than are left
    ASSERT_EQ(Next(), Call(kRepAllocSkillPoint, 19));
    EXPECT_EQ(pet->skillPoints, 2);
    ASSERT_TRUE(client.ResetSkillPoint());
    ASSERT_EQ(Next(), Call(kRepResetSkillPoint, 0));
    EXPECT_EQ(pet->skillPoints, 5);
    EXPECT_EQ(pet->values[6], 80);
    EXPECT_EQ(Profile().gold, 490);

    // Rename, adopt a second pet and list again: the selection stays on the same record.
    ASSERT_TRUE(client.ChgRoleNick(std::string(";") + u8"大黑"));
    ASSERT_EQ(Next(), Call(kRepChgRoleNick, 0));
    ASSERT_TRUE(client.AdoptRole(1, "二号", colours));
    ASSERT_EQ(Next(), Call(kRepAdoptRole, 0));
    ASSERT_TRUE(client.GetRoles());
    ASSERT_EQ(Next(), Call(kRepGetRoles, 0));
    ASSERT_EQ(Roles().size(), 2u);
    EXPECT_EQ(client.selectedRole, pet);
    EXPECT_EQ(pet->name, "大黑");
    EXPECT_EQ(pet->values[32], 9);

    ASSERT_TRUE(client.DelRole(roleId));
    ASSERT_EQ(Next(), Call(kRepDelRole, 0));
    EXPECT_EQ(client.selectedRole, nullptr);
    ASSERT_EQ(Roles().size(), 1u);
    EXPECT_EQ(Roles().front().name, "二号");

    ASSERT_TRUE(client.GetRoleAttrib());
    ASSERT_EQ(Next(), Call(kRepGetRoleAttrib, 100));
    ASSERT_TRUE(client.UploadFile("data", 4));
    ASSERT_EQ(Next(), Call(kRepUploadFile, 0));
}

TEST_F(World, BuyingFromTheShopMergesIntoThePackage)
{
    RoleRecord* pet = FreshPet("shopper");
    ASSERT_NE(pet, nullptr);
    ASSERT_TRUE(client.GetShopItems(1, 0, 0));
    ASSERT_EQ(Next(), Call(kRepGetShopItems, 0));
    std::vector<ShopItem> goods;
    client.GetShopItemList(goods);
    // The grocery's fourteen goods, in the world's order; the further number names the shop.
    ASSERT_EQ(goods.size(), 14u);
    EXPECT_EQ(goods[0].itemId, 10);
    EXPECT_EQ(goods[0].goldPrice, 2);
    EXPECT_EQ(goods[0].shopValue5, 1);

    // Shop 2 holds one unit of item 77: four of the five fail.
    ASSERT_TRUE(client.BuyItem({{1, 10, 3}, {1, 31, 1}, {2, 77, 5}}));
    ASSERT_EQ(Next(), Call(kRepBuyItem, 0));
    std::vector<PackageItem> bought;
    std::vector<std::pair<int32_t, int32_t>> failed;
    client.GetBuyResult(bought, failed);
    ASSERT_EQ(bought.size(), 3u);
    EXPECT_EQ(failed, (std::vector<std::pair<int32_t, int32_t>>{{77, 4}}));
    EXPECT_EQ(Profile().gold, 500 - 6 - 1);
    EXPECT_EQ(Profile().copper, 3000 - 100);
    ASSERT_EQ(pet->package.size(), 3u);
    int32_t entry = pet->package[0].entryId;
    EXPECT_EQ(pet->package[0].itemId, 10);
    EXPECT_EQ(pet->package[0].count, 3);

    // More of a held item adds to its entry instead of listing it twice.
    ASSERT_TRUE(client.BuyItem({{1, 10, 2}}));
    ASSERT_EQ(Next(), Call(kRepBuyItem, 0));
    ASSERT_EQ(pet->package.size(), 3u);
    EXPECT_EQ(pet->package[0].entryId, entry);
    EXPECT_EQ(pet->package[0].count, 5);
    EXPECT_EQ(Profile().gold, 489);

    // The client's package matches the server's, whose reply ends with a bought entry's empty
    // text.
    Entries merged = EntriesOf(*pet);
    ASSERT_TRUE(client.GetPackage());
    ASSERT_EQ(Next(), Call(kRepGetPackage, 0));
    EXPECT_EQ(EntriesOf(*pet), merged);
    EXPECT_EQ(pet->package.back().text, "");
}

TEST_F(World, RecommendedGoodsNameTheShopThatSellsThem)
{
    LogIn();
    ASSERT_TRUE(client.GetRecommandItems());
    ASSERT_EQ(Next(), Call(kRepGetRecommandItems, 0));
    std::vector<ShopItem> goods;
    client.GetRecommandItemList(goods);
    ASSERT_FALSE(goods.empty());
    for (const ShopItem& g : goods) {
        // Each is on the named shop's list at the same price.
        ASSERT_TRUE(client.GetShopItems(g.shopValue5, 0, 0));
        ASSERT_EQ(Next(), Call(kRepGetShopItems, 0));
        std::vector<ShopItem> list;
        client.GetShopItemList(list);
        auto same = std::find_if(list.begin(), list.end(), [&](const ShopItem& s) { return s.itemId == g.itemId; });
        ASSERT_NE(same, list.end()) << g.itemId;
        EXPECT_EQ(same->goldPrice, g.goldPrice);
        EXPECT_EQ(same->copperPrice, g.copperPrice);
    }
}

TEST_F(World, MoreOfAHeldItemComesBackAsTheEntryTheServerHolds)
{
    LogIn();
    ASSERT_TRUE(client.GetRoles());
    ASSERT_EQ(Next(), Call(kRepGetRoles, 0));
    ASSERT_TRUE(client.SelectRole(501));
    ASSERT_EQ(Next(), Call(kRepSelectRole, 0));
    RoleRecord* pet = client.selectedRole;
    ASSERT_NE(pet, nullptr);

    // Entry 7001 holds the shop's item 10 and has no text.
    ASSERT_TRUE(client.BuyItem({{1, 10, 1}}));
    ASSERT_EQ(Next(), Call(kRepBuyItem, 0));
    std::vector<PackageItem> bought;
    std::vector<std::pair<int32_t, int32_t>> failed;
    client.GetBuyResult(bought, failed);
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0].entryId, 7001);
    EXPECT_EQ(bought[0].count, 1);

    Entries merged = EntriesOf(*pet);
    ASSERT_TRUE(client.GetPackage());
    ASSERT_EQ(Next(), Call(kRepGetPackage, 0));
    EXPECT_EQ(EntriesOf(*pet), merged);
    auto held = std::find_if(pet->package.begin(), pet->package.end(),
                             [](const PackageItem& item) { return item.entryId == 7001; });
    ASSERT_NE(held, pet->package.end());
    EXPECT_EQ(bought[0].text, held->text);
}

TEST_F(World, OneFightRoundAgainstABuddysPet)
{
    RoleRecord* pet = FreshPet("fighter");
    ASSERT_NE(pet, nullptr);
    const int32_t lili = 10002;  // the second account of the world
    ASSERT_TRUE(client.StartPK(lili));
    ASSERT_EQ(Next(), Call(kRepStartPK, 0));

    PkChoice own;
    own.roleId = pet->roleId;
    own.kind = 0;
    own.key = 991001;
    own.value = 7;
    own.attribute = pet->values[10];
    PkChoice buddy;
    buddy.roleId = 601;
    buddy.kind = 1;
    buddy.key = 3005;
    buddy.text1 = "lili";
    for (int32_t& attribute : buddy.attributes)
        attribute = 80;
    buddy.powerMax = 100;

    // A buddy text that would add fields never reaches the server.
    PkChoice forged = buddy;
    forged.text2 = "x;0;0";
    EXPECT_FALSE(client.PK(true, 1, own, forged));

    // The first round: the challenger strikes first (14 with its skill), the buddy answers (15 with
    // its item); both stand, the round is drawn and brings a point of experience.
    int32_t power = pet->values[3];
    ASSERT_TRUE(client.PK(true, 1, own, buddy));
    ASSERT_EQ(Next(), Call(kRepPK, 0));
    int32_t win = 0, outcome = 0, value = 0;
    client.GetPKResult(win, outcome, value);
    EXPECT_EQ(win, 1);
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(pet->experience, 1);
    EXPECT_EQ(pet->values[3], power);
    EXPECT_EQ(Profile().copper, 3000);
    const std::vector<int32_t>* gains = nullptr;
    client.GetGainedItems(gains);
    ASSERT_EQ(gains->size(), 15u);
    EXPECT_EQ((*gains)[0], 1);
    EXPECT_EQ((*gains)[3], 0);

    // The second: the buddy acts first and gives up; the challenger wins without acting.
    PkChoice givingUp = buddy;
    givingUp.kind = 0;
    givingUp.key = 999002;
    ASSERT_TRUE(client.PK(true, 2, own, givingUp));
    ASSERT_EQ(Next(), Call(kRepPK, 0));
    client.GetPKResult(win, outcome, value);
    EXPECT_EQ(win, 0);
    EXPECT_EQ(outcome, 1);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(pet->experience, 1 + 21);
    EXPECT_EQ(pet->values[3], power - 1);
    EXPECT_EQ(Profile().copper, 3030);
    client.GetGainedItems(gains);
    ASSERT_EQ(gains->size(), 15u);
    EXPECT_EQ((*gains)[0], 21);
    EXPECT_EQ((*gains)[3], 30);
    EXPECT_EQ((*gains)[4 + 3], -1);
    // A decided fight takes no more rounds.
    ASSERT_TRUE(client.PK(true, 3, own, buddy));
    ASSERT_EQ(Next(), Call(kRepPK, 1));

    ASSERT_TRUE(client.EndPK(lili));
    ASSERT_EQ(Next(), Call(kRepEndPK, 0));
    ASSERT_TRUE(client.PK(true, 2, own, buddy));  // the fight is over
    ASSERT_EQ(Next(), Call(kRepPK, 1));
    EXPECT_TRUE(gains->empty());
}

// A fight costs the winner a point of stamina, and a pet fights only with 80 % of its stamina
// limit: the pets win it back resting, a heartbeat (one time unit) at a time, up to the limit, so
// the pair can fight again.
TEST_F(World, APairFightsAgainOnceThePetHasRested)
{
    uint32_t now = 5000;
    client.SetTickSource([&now] { return now; });
    RoleRecord* pet = FreshPet("rested");
    ASSERT_NE(pet, nullptr);
    const int32_t lili = 10002;  // the second account of the world
    PkChoice own;
    own.roleId = pet->roleId;
    own.key = 991001;
    PkChoice givingUp;
    givingUp.roleId = 601;
    givingUp.key = 999002;
    givingUp.text1 = "lili";
    givingUp.powerMax = 100;
    const auto mayFight = [&] { return pet->values[3] >= 0.8f * pet->values[15]; };
    const auto fightAndWin = [&] {
        ASSERT_TRUE(client.StartPK(lili));
        ASSERT_EQ(Next(), Call(kRepStartPK, 0));
        ASSERT_TRUE(client.PK(true, 1, own, givingUp));
        ASSERT_EQ(Next(), Call(kRepPK, 0));
        ASSERT_TRUE(client.EndPK(lili));
        ASSERT_EQ(Next(), Call(kRepEndPK, 0));
    };

    ASSERT_TRUE(mayFight());
    const int32_t stamina = pet->values[3];
    fightAndWin();
    EXPECT_EQ(pet->values[3], stamina - 1);
    EXPECT_FALSE(mayFight()) << "too tired for a second fight";
    now += 5 * 60000;
    ASSERT_EQ(Next(), Call(kRepHeartBeat, 0));
    EXPECT_EQ(pet->values[3], stamina - 1 + 5);
    EXPECT_TRUE(mayFight()) << "rested";
    fightAndWin();
    EXPECT_EQ(pet->values[3], stamina + 3);

    // Rest stops at the limit.
    for (int beat = 0; beat < 6; ++beat) {
        now += 5 * 60000;
        ASSERT_EQ(Next(), Call(kRepHeartBeat, 0));
    }
    EXPECT_EQ(pet->values[3], pet->values[15]);
}
