// Using items, putting clothes on and taking them off against the loopback world: the client's
// caches after each answer, and the server's own package after the change.
#include "net/tests/LoopbackClient.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <tuple>

using probe::Call;

namespace {

constexpr int kSlotValues = 16;  // where the worn items sit among a role's values

class PackageWorld : public loopback::ClientTest {
protected:
    RoleRecord* SelectBag(const char* account, int32_t roleId)
    {
        LogIn(account, "bag123");
        if (HasFatalFailure() || !client.GetRoles() || Next() != Call(kRepGetRoles, 0) || !client.SelectRole(roleId) ||
            Next() != Call(kRepSelectRole, 0))
            return nullptr;
        return client.selectedRole;
    }
    static const PackageItem* Entry(const RoleRecord& pet, int32_t key)
    {
        for (const PackageItem& item : pet.package) {
            if (item.entryId == key)
                return &item;
        }
        return nullptr;
    }
    // A fresh account with one adopted pet, selected, so that purchases stay out of the bags.
    RoleRecord* FreshPet(const std::string& prefix)
    {
        ConnectTo("world-account");
        std::string code;
        if (HasFatalFailure() || !client.AskVerifyCode() || Next() != Call(kRepAskVerifyCode, 0))
            return nullptr;
        client.GetVerifyCode(code);
        RegistrationData data = {};
        const std::string name =
            prefix + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count() % 100000000);
        std::strcpy(data.userName, name.c_str());
        std::strcpy(data.password, "secret1");
        if (!client.RegUser(code, data) || Next() != Call(kRepRegUser, 0))
            return nullptr;
        LogIn(name.c_str(), "secret1");
        RoleList* roles = nullptr;
        const RoleColours colours = {1, 2, 3, 4, 5, 6, 7, 8};
        if (HasFatalFailure() || !client.AdoptRole(1, "pet", colours) || Next() != Call(kRepAdoptRole, 0) ||
            !client.GetRoles() || Next() != Call(kRepGetRoles, 0) || !client.GetRoleList(roles) || roles->empty() ||
            !client.SelectRole(roles->front().roleId) || Next() != Call(kRepSelectRole, 0))
            return nullptr;
        return client.selectedRole;
    }
    // The package as the server holds it, read back into the client.
    std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> ServerPackage(RoleRecord& pet)
    {
        pet.package.clear();
        std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> out;
        if (!client.GetPackage() || Next() != Call(kRepGetPackage, 0))
            return out;
        for (const PackageItem& item : pet.package)
            out.emplace_back(item.entryId, item.itemId, item.equipped, item.count);
        return out;
    }
};

}  // namespace

TEST_F(PackageWorld, UsingAnItemTakesOnePieceAndFeedsThePet)
{
    RoleRecord* pet = SelectBag("bag1", 721);
    ASSERT_NE(pet, nullptr);
    const int32_t fed = pet->values[0];
    ASSERT_TRUE(client.UseItem(6101));
    ASSERT_EQ(Next(), Call(kRepUseItem, 0));
    EXPECT_EQ(pet->values[0], fed + 10) << "the carrot feeds the pet";
    // The client leaves its package to the window, which takes the piece off on success.
    ASSERT_NE(Entry(*pet, 6101), nullptr);
    EXPECT_EQ(Entry(*pet, 6101)->count, 5);
    const auto held = ServerPackage(*pet);
    EXPECT_NE(std::find(held.begin(), held.end(), std::make_tuple(6101, 9501, 0, 4)), held.end());

    // The last piece takes the entry away; then the entry, a worn item and a wrong key are
    // refused and change nothing.
    ASSERT_TRUE(client.UseItem(6103));
    ASSERT_EQ(Next(), Call(kRepUseItem, 0));
    for (int32_t key : {6103, 6113, 999999}) {
        ASSERT_TRUE(client.UseItem(key));
        EXPECT_NE(Next().second, 0) << key;
    }
    const auto after = ServerPackage(*pet);
    EXPECT_EQ(after.size(), held.size() - 1);
    EXPECT_EQ(Entry(*pet, 6103), nullptr);
}

TEST_F(PackageWorld, PuttingOnAndTakingOffChangesTheMarksAndTheSlots)
{
    RoleRecord* pet = SelectBag("bag2", 722);
    ASSERT_NE(pet, nullptr);
    ASSERT_EQ(pet->values[kSlotValues + 9], 9513) << "the scarf is worn in slot 10";

    // A hat into an empty slot.
    ASSERT_TRUE(client.TakeAvatar({6111}));
    ASSERT_EQ(Next(), Call(kRepTakeAvatar, 0));
    EXPECT_EQ(pet->values[kSlotValues + 0], 9511);
    EXPECT_EQ(Entry(*pet, 6111)->equipped, 1);

    // The scarf off, by its negated key.
    ASSERT_TRUE(client.TakeAvatar({-6113}));
    ASSERT_EQ(Next(), Call(kRepTakeAvatar, 0));
    EXPECT_EQ(pet->values[kSlotValues + 9], 0);
    EXPECT_EQ(Entry(*pet, 6113)->equipped, 0);

    // Goods cannot be worn, a worn item not put on twice, an unworn one not taken off.
    struct Refused {
        int32_t key;
        const char* why;
    } refused[] = {{6101, "goods"}, {6111, "already worn"}, {-6112, "not worn"}, {777777, "no such entry"}};
    for (const Refused& r : refused) {
        ASSERT_TRUE(client.TakeAvatar({r.key}));
        EXPECT_NE(Next().second, 0) << r.why;
    }

    // The server holds the same marks.
    const auto held = ServerPackage(*pet);
    EXPECT_NE(std::find(held.begin(), held.end(), std::make_tuple(6111, 9511, 1, 1)), held.end());
    EXPECT_NE(std::find(held.begin(), held.end(), std::make_tuple(6113, 9513, 0, 1)), held.end());
}

TEST_F(PackageWorld, ASecondItemForAnOccupiedSlotTakesTheFirstOff)
{
    RoleRecord* pet = SelectBag("bag3", 723);
    ASSERT_NE(pet, nullptr);
    // The bow and the top hat both sit on the head (slot 1).
    ASSERT_TRUE(client.TakeAvatar({6111}));
    ASSERT_EQ(Next(), Call(kRepTakeAvatar, 0));
    ASSERT_TRUE(client.TakeAvatar({6119}));
    ASSERT_EQ(Next(), Call(kRepTakeAvatar, 0));
    EXPECT_EQ(pet->values[kSlotValues + 0], 9519);
    EXPECT_EQ(Entry(*pet, 6119)->equipped, 1);
    EXPECT_EQ(Entry(*pet, 6111)->equipped, 0);
    EXPECT_EQ(pet->values[kSlotValues + 9], 9513) << "the other slots keep their items";
    const auto held = ServerPackage(*pet);
    EXPECT_NE(std::find(held.begin(), held.end(), std::make_tuple(6111, 9511, 0, 1)), held.end());
}

namespace {

// The clothes of the sample item table: the ids of the rows of type 5 (its sixth column).
std::set<int32_t> SampleClothes()
{
    std::ifstream in(FELBIX_SAMPLE_SOURCE_DIR "/config/Items.txt", std::ios::binary);
    std::set<int32_t> clothes;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream cells(line);
        std::string cell;
        std::vector<std::string> row;
        while (row.size() < 6 && std::getline(cells, cell, ','))
            row.push_back(cell);
        if (row.size() == 6 && std::atoi(row[5].c_str()) == 5)
            clothes.insert(std::atoi(row[0].c_str()));
    }
    return clothes;
}

}  // namespace

// Whatever piece of clothing a shop sells can be worn once bought: the world puts it into its
// slot and marks the entry worn (a refusal would leave the user's purchase useless).
TEST_F(PackageWorld, EveryPieceOfClothingTheShopsSellCanBeWorn)
{
    const std::set<int32_t> clothes = SampleClothes();
    ASSERT_FALSE(clothes.empty());
    RoleRecord* pet = FreshPet("wearer");
    ASSERT_NE(pet, nullptr);
    std::vector<PurchaseLine> lines;
    for (int32_t shop = 1; shop <= 6; ++shop) {
        ASSERT_TRUE(client.GetShopItems(shop, 0, 0));
        ASSERT_EQ(Next(), Call(kRepGetShopItems, 0)) << "shop " << shop;
        std::vector<ShopItem> goods;
        ASSERT_TRUE(client.GetShopItemList(goods));
        for (const ShopItem& g : goods) {
            if (clothes.count(g.itemId))
                lines.push_back({shop, g.itemId, 1});
        }
    }
    ASSERT_GE(lines.size(), 8u);
    ASSERT_TRUE(client.BuyItem(lines));
    ASSERT_EQ(Next(), Call(kRepBuyItem, 0));

    std::set<int32_t> worn;
    const std::vector<PackageItem> bought = pet->package;
    for (const PackageItem& entry : bought) {
        if (!clothes.count(entry.itemId))
            continue;
        SCOPED_TRACE("item " + std::to_string(entry.itemId));
        ASSERT_TRUE(client.TakeAvatar({entry.entryId}));
        EXPECT_EQ(Next(), Call(kRepTakeAvatar, 0));
        EXPECT_NE(std::find(pet->values + kSlotValues, pet->values + 2 * kSlotValues, entry.itemId),
                  pet->values + 2 * kSlotValues)
            << "in a slot";
        ASSERT_NE(Entry(*pet, entry.entryId), nullptr);
        EXPECT_EQ(Entry(*pet, entry.entryId)->equipped, 1);
        worn.insert(entry.itemId);
    }
    std::set<int32_t> sold;
    for (const PurchaseLine& line : lines)
        sold.insert(line.itemId);
    EXPECT_EQ(worn, sold);
}
