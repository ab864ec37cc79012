/*
 * Checks how a pet avatar picks its record and what it derives from it: level, age group, colours,
 * readiness to fight and the items sorted by category. Where a test needs sources, it makes a
 * FakeAvatarHost first and hands its address to the avatar, so the host outlives the avatar. The
 * tests then change the host's public records directly and ask the avatar again, which also shows
 * what is read afresh and what is kept from an earlier build. The last test covers the list of
 * avatars and its lookups.
 */
#include <cstdlib>
#include <vector>

#include "testing/gtest.h"
#include "world/Avatar.h"
#include "world/tests/FakeAvatarHost.h"

namespace {

// The third number is stored in `equipped`, the field that FindOwnedItem compares with 0.
PackageItem Entry(int key, int itemId, int owned, int count)
{
    PackageItem item;
    item.entryId = key;
    item.itemId = itemId;
    item.equipped = owned;
    item.count = count;
    return item;
}

// Reduces a listing to its entry keys in the order given, so that one comparison checks both the
// content and the order.
std::vector<int> Keys(const std::vector<PackageItem>& items)
{
    std::vector<int> keys;
    for (const PackageItem& item : items)
        keys.push_back(item.entryId);
    return keys;
}

TEST(AvatarTest, StartsUnboundAsTheOwnPetAtLevelOne)
{
    // A null host is allowed here: the constructor and these getters must give their defaults
    // without asking it for anything.
    const Avatar avatar(nullptr);
    EXPECT_EQ(avatar.GetPetInfo(), nullptr);
    EXPECT_EQ(avatar.GetActor(), 1);
    EXPECT_EQ(avatar.GetPetId(), 0);
    EXPECT_EQ(avatar.GetRow(), 0);
    EXPECT_EQ(avatar.GetLevel(), 1);
    EXPECT_EQ(avatar.GetPetType(), 0);
    EXPECT_FALSE(avatar.CanPK());
}

TEST(AvatarTest, BindPetChoosesTheRecordByPetId)
{
    FakeAvatarHost sources;
    // With the hash set to 4711, both 0 and 4711 must lead to the own record.
    sources.userHash = 4711;
    // Both edges of the NPC range are covered: 99 and 1000 fall to the partner, while 100 and 999
    // are NPCs. Each case uses a fresh avatar, so no binding carries over from the one before.
    const struct {
        int petId;
        PetInfo* record;
    } cases[] = {
        {0, &sources.own},         {4711, &sources.own},
        {12345, &sources.partner}, {-5, &sources.partner},  // negative ids are outside the NPC range
        {99, &sources.partner},    {1000, &sources.partner},
        {100, &sources.npc},       {999, &sources.npc},
    };
    for (const auto& c : cases) {
        Avatar avatar(&sources);
        avatar.BindPet(c.petId);
        EXPECT_EQ(avatar.GetPetInfo(), c.record) << c.petId;
    }

    // Without a partner the host returns null, and the avatar must stay unbound rather than fall
    // back to another record.
    sources.hasPartner = false;
    Avatar buddy(&sources);
    buddy.BindPet(12345);
    EXPECT_EQ(buddy.GetPetInfo(), nullptr);
}

TEST(AvatarTest, AnNpcGetsTheTopLevelAndItsSkinColours)
{
    FakeAvatarHost sources;
    // NPC 101's skin: slots 0 and 2 have parts; the others keep their colours.
    auto& npcParts = sources.world.meshParts[WorldMgr::kNpcAgeGroup];
    // NPC 101 uses row 1, so the group needs two rows; row 0 would be NPC 100.
    npcParts.resize(2, std::vector<MeshPartRow>(WorldMgr::kColourSlots));
    // The parts are stored out of slot order: the first names slot 2 and the second slot 0. The
    // colours only come out right if they are placed by `slot` and not by position.
    npcParts[1][0].slot = 2;
    npcParts[1][0].colour = 0x123456;
    npcParts[1][1].slot = 0;
    npcParts[1][1].colour = 0xabcdef;

    Avatar avatar(&sources);
    avatar.SetPetId(101);
    avatar.SetActor(101);
    // No BindPet call comes before this: for an NPC actor, Refresh itself has to bind the record.
    avatar.Refresh();
    ASSERT_EQ(avatar.GetPetInfo(), &sources.npc);
    EXPECT_EQ(sources.npc.petType, 101);
    // Level 70 starts at 7000 in the fake's table, and the NPC gets 100 more. As the next
    // threshold is INT_MAX, 7100 gives level 70.
    EXPECT_EQ(sources.npc.experience, 7000 + 100);
    EXPECT_EQ(avatar.CalcLevel(), FakeAvatarHost::kTopLevel);
    EXPECT_EQ(avatar.GetAgeGroup(), WorldMgr::kNpcAgeGroup);
    int colour = 0;
    ASSERT_TRUE(avatar.GetColor(0, colour));
    EXPECT_EQ(colour, 0xabcdef);
    ASSERT_TRUE(avatar.GetColor(2, colour));
    EXPECT_EQ(colour, 0x123456);
    // Slot 1 has no part, yet it is a valid slot: the call succeeds and gives the 0 left in the
    // record.
    ASSERT_TRUE(avatar.GetColor(1, colour));
    EXPECT_EQ(colour, 0);
}

TEST(AvatarTest, AnNpcTypeWithoutSkinRowsKeepsItsColours)
{
    FakeAvatarHost sources;
    // Type byte 0xF0 (NPC 240): beyond the NPC rows the table has.
    Avatar avatar(&sources);
    avatar.SetPetId(240);
    avatar.BindPet(240);
    ASSERT_EQ(avatar.GetPetInfo(), &sources.npc);
    for (int slot = 0; slot < 8; ++slot)
        EXPECT_EQ(sources.npc.colours[slot], 0);
    EXPECT_EQ(sources.npc.experience, 7100);
}

TEST(AvatarTest, TheSpareAvatarGetsRandomColoursBelow255PerChannel)
{
    FakeAvatarHost sources;
    // The fixed seed lets the test replay the same random numbers further down.
    std::srand(7);
    Avatar avatar(&sources);
    avatar.SetActor(0);
    avatar.Refresh();  // the spare avatar is never bound
    EXPECT_EQ(avatar.GetPetInfo(), nullptr);
    avatar.MakeDefaultPet();
    ASSERT_EQ(avatar.GetPetInfo(), &sources.spare);
    EXPECT_EQ(sources.spare.experience, 7100);
    // The owner code is the character '0', not the number 0.
    EXPECT_EQ(sources.spare.ownerCode, '0');

    // Replays the draws: red, green, blue for slot 0, then slot 1 and so on. An additional rand()
    // call in MakeDefaultPet, or another order, would shift the sequence and break the comparison.
    std::srand(7);
    for (int slot = 0; slot < 8; ++slot) {
        // Separate statements fix the order of the three draws; inside one expression the compiler
        // could choose it freely. The remainder by 255 gives 0 to 254.
        const int red = std::rand() % 255;
        const int green = std::rand() % 255;
        const int blue = std::rand() % 255;
        EXPECT_EQ(sources.spare.colours[slot], (red << 16) | (green << 8) | blue) << slot;
        EXPECT_EQ(sources.spare.colours[slot] & 0xff000000, 0);
    }
}

TEST(AvatarTest, ColoursOutsideTheEightSlotsAreRefused)
{
    FakeAvatarHost sources;
    Avatar avatar(&sources);
    avatar.BindPet(0);
    avatar.SetColor(7, 77);
    avatar.SetColor(8, 88);
    avatar.SetColor(-1, 99);
    // The preset 5 shows that a refused read leaves the caller's variable alone.
    int out = 5;
    EXPECT_TRUE(avatar.GetColor(7, out));
    EXPECT_EQ(out, 77);
    out = 5;
    EXPECT_FALSE(avatar.GetColor(8, out));
    EXPECT_FALSE(avatar.GetColor(-1, out));
    EXPECT_EQ(out, 5);
    // The refused writes to 8 and -1 must not have landed in another slot.
    for (int slot = 0; slot < 7; ++slot)
        EXPECT_EQ(sources.own.colours[slot], 0);
}

TEST(AvatarTest, AgeGroupOfAPlayerPetFollowsItsExperience)
{
    FakeAvatarHost sources;
    // The record and its 2500 points stay the same throughout; only the pet id changes. An id from
    // 100 to 999 gives group 7 whatever the experience, while 99 and 1000 give group 2.
    sources.own.experience = 2500;
    Avatar avatar(&sources);
    avatar.SetPetId(99);
    avatar.SetPetInfo(&sources.own);
    EXPECT_EQ(avatar.GetAgeGroup(), 2);
    avatar.SetPetId(100);
    EXPECT_EQ(avatar.GetAgeGroup(), 7);
    avatar.SetPetId(1000);
    EXPECT_EQ(avatar.GetAgeGroup(), 2);
}

TEST(AvatarTest, CanPKNeedsLevelPowerAndForTheOwnPetStamina)
{
    // Each limit is tested on both sides. Experience 1200 is level 12, the minimum, and 1199 is
    // level 11; attribute 40 gives power 20, and 39 falls short of it. The own pet also needs
    // stamina divided by its limit to reach 0.8, and a limit of 0 counts as a refusal.
    const struct {
        const char* name;
        bool own;
        int exp;
        int a2;  // attribute 2 alone sets the power: half of it
        int stamina, limit;
        bool hasRole;
        bool canFight;
    } cases[] = {
        {"buddy at the minimum level with power 20", false, 1200, 40, 0, 0, true, true},
        {"buddy below the minimum level", false, 1199, 40, 0, 0, true, false},
        {"buddy with power 19", false, 1200, 39, 0, 0, true, false},
        {"buddy is never held back by the ratio", false, 1200, 40, 1, 100, true, true},
        {"own pet with ratio 0.8", true, 1200, 40, 80, 100, true, true},
        {"own pet with ratio 0.79", true, 1200, 40, 79, 100, true, false},
        {"own pet whose role has no stamina limit", true, 1200, 40, 80, 0, true, false},
        {"own pet without a role", true, 1200, 40, 80, 100, false, false},
        {"own pet with ratio 1 but power 19", true, 5000, 39, 100, 100, true, false},
    };
    for (const auto& c : cases) {
        FakeAvatarHost sources;
        sources.minPkLevel = 12;
        // The role's value 3 is the stamina and value 15 its limit. They are written before the
        // role may be removed below, since there would be nothing to write to afterwards.
        sources.role->values[3] = c.stamina;
        sources.role->values[15] = c.limit;
        if (!c.hasRole)
            sources.role.reset();
        PetInfo& record = c.own ? sources.own : sources.partner;
        if (!c.own)
            record.jid = "buddy@im.example";
        record.experience = c.exp;
        record.attributes[2] = c.a2;
        Avatar avatar(&sources);
        avatar.SetPetInfo(&record);
        EXPECT_EQ(avatar.CanPK(), c.canFight) << c.name;
    }
}

TEST(AvatarTest, ItemsAreSortedIntoCategoriesFromTheUsersPackage)
{
    FakeAvatarHost sources;
    sources.AddItem(1, 1, false);
    sources.AddItem(5, 5, true);
    sources.AddItem(13, 13, false);
    // Items 1, 5 and 13 have types that belong to categories 0, 1 and 3. Item 777 has no row in
    // the table and goes to category 6.
    sources.role->package = {Entry(10, 1, 1, 1),  Entry(11, 13, 0, 1),  Entry(12, 5, 1, 3),
                             Entry(13, 13, 2, 1), Entry(14, 777, 1, 1), Entry(15, 1, 0, 1)};
    Avatar avatar(&sources);
    // The first category lookup builds the map by itself, and entries keep their package order
    // within a category.
    EXPECT_EQ(Keys(avatar.GetItemsByCategory(0)), (std::vector<int>{10, 15}));
    EXPECT_EQ(Keys(avatar.GetItemsByCategory(1)), (std::vector<int>{12}));
    EXPECT_EQ(Keys(avatar.GetItemsByCategory(3)), (std::vector<int>{11, 13}));
    EXPECT_EQ(Keys(avatar.GetItemsByCategory(6)), (std::vector<int>{14}));
    EXPECT_TRUE(avatar.GetItemsByCategory(4).empty());

    // FindOwnedItem searches by item id and wants the third number above 0.
    PackageItem found;
    // Entry 11 has the same item id but the third number 0, so it is passed over for entry 13.
    ASSERT_TRUE(avatar.FindOwnedItem(13, found));
    EXPECT_EQ(found.entryId, 13);
    ASSERT_TRUE(avatar.FindOwnedItem(1, found));
    EXPECT_EQ(found.entryId, 10);
    // Entry 15 already has 0, so no entry of item 1 qualifies now. The change shows without a call
    // to OnItemListChanged.
    sources.role->package[0].equipped = 0;
    EXPECT_FALSE(avatar.FindOwnedItem(1, found));

    // FindItem searches by entry key, in the map as last built.
    ASSERT_TRUE(avatar.FindItem(found, 12));
    EXPECT_EQ(found.itemId, 5);
    EXPECT_EQ(found.count, 3);
    EXPECT_FALSE(avatar.FindItem(found, 5));
    sources.role->package.clear();
    EXPECT_TRUE(avatar.FindItem(found, 12));  // not rebuilt
    avatar.OnItemListChanged();
    EXPECT_FALSE(avatar.FindItem(found, 12));
}

TEST(AvatarTest, WithoutARoleTheItemMapStaysAsItWas)
{
    FakeAvatarHost sources;
    sources.role->package = {Entry(10, 1, 1, 1)};
    Avatar avatar(&sources);
    avatar.RefreshItems();
    // Frees the package too, so the map must hold its own copies of the entries. Item 1 has no row
    // here, hence category 6.
    sources.role.reset();
    EXPECT_EQ(Keys(avatar.GetItemsByCategory(6)), (std::vector<int>{10}));
}

// The NPC is added twice, yet one Remove(100) must leave just the own avatar. The lookups return
// the element inside the list, which is why addresses are compared.
TEST(AvatarTest, AvatarsFindsByPetIdAndActor)
{
    Avatars avatars;
    EXPECT_EQ(avatars.FindAvatar(0), nullptr);
    Avatar own(nullptr);
    own.SetPetId(4711);
    Avatar npc(nullptr);
    npc.SetPetId(100);
    npc.SetActor(100);
    npc.SetRow(3);
    avatars.Add(own);
    avatars.Add(npc);
    avatars.Add(npc);
    ASSERT_NE(avatars.FindAvatar(100), nullptr);
    EXPECT_EQ(avatars.FindAvatar(100), &avatars.List()[1]);
    EXPECT_EQ(avatars.FindActor(1), &avatars.List()[0]);
    EXPECT_EQ(avatars.FindAvatar(5), nullptr);
    EXPECT_TRUE(avatars.Remove(100));
    EXPECT_EQ(avatars.List().size(), 1u);
    EXPECT_FALSE(avatars.Remove(100));
    EXPECT_EQ(avatars.FindAvatar(4711)->GetActor(), 1);
}

}  // namespace
