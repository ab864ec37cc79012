/*
 * Checks the view of a user's package: listing by category and sub-kind, counting, consuming, and
 * changing entries by key. The view edits the list inside the role record, so the tests look at
 * both the view and `sources.role->package`. GetItems binds the view to the current role's list;
 * before the first listing the lookups find nothing, which is why many tests begin with
 * GetItems(-1, 0). The later tests replace or free the role to show that the binding follows it.
 */
#include <memory>
#include <vector>

#include "testing/gtest.h"
#include "world/CPackage.h"
#include "world/tests/FakeAvatarHost.h"

namespace {

// The text is made from the key, such as "t1" for key 1, so a test can tell that an entry kept its
// own text after a change.
PackageItem Entry(int key, int itemId, int count)
{
    PackageItem item;
    item.entryId = key;
    item.itemId = itemId;
    item.equipped = 1;
    item.count = count;
    item.text = "t" + std::to_string(key);
    return item;
}

// Keeps the order of the listing, since the listing order is part of what is tested.
std::vector<int> Keys(const std::vector<PackageItem>& items)
{
    std::vector<int> keys;
    for (const PackageItem& item : items)
        keys.push_back(item.entryId);
    return keys;
}

// One item per type 1 to 13 (item id = 100 + type; food of sub-kind 3 as item 205), and a package
// whose keys are listed against the types, in an order that is not the listing order.
class CPackageTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Food, type 5, gets sub-kind 1 here, so it can be told apart from item 205 with sub-kind
        // 3.
        for (int type = 1; type <= 13; ++type)
            sources.AddItem(100 + type, type, true, type == 5 ? 1 : 0);
        sources.AddItem(205, 5, true, 3);
        // Most keys equal the item's type. The others are 55 for the second food, 111 for a second
        // entry of item 111, and 99 for item 999, which has no row.
        sources.role->package = {Entry(10, 110, 1), Entry(12, 112, 1), Entry(1, 101, 1),  Entry(11, 111, 1),
                                 Entry(5, 105, 1),  Entry(55, 205, 1), Entry(2, 102, 1),  Entry(3, 103, 1),
                                 Entry(4, 104, 1),  Entry(6, 106, 1),  Entry(7, 107, 1),  Entry(8, 108, 1),
                                 Entry(9, 109, 1),  Entry(13, 113, 1), Entry(99, 999, 1), Entry(111, 111, 1)};
    }

    // Declared before `package`, which takes its address: members are built in this order and
    // destroyed in reverse.
    FakeAvatarHost sources;
    CPackage package{&sources};
};

TEST_F(CPackageTest, GetItemsListsByCategoryAndSubKind)
{
    // Clothes are listed by type in the order 1, 2, 3, 4, 12, 11, 10. Entries of one type keep
    // their package order, so key 11 comes before 111.
    const std::vector<int> clothes = {1, 2, 3, 4, 12, 11, 111, 10};
    // Category -1 gives the package as it stands. Food with sub-kind 0 matches nothing, as the two
    // foods have 1 and 3, while 16 and -1 list both. Categories 7, 9 and -2 fall back to the
    // clothes.
    const struct {
        int category, subKind;
        std::vector<int> keys;
    } cases[] = {
        {-1, 0, {10, 12, 1, 11, 5, 55, 2, 3, 4, 6, 7, 8, 9, 13, 99, 111}},
        {0, 0, {1}},
        {0, 1, {2}},
        {0, 2, {3}},
        {0, 3, {4}},
        {0, 4, {12}},
        {0, 5, {11, 111, 10}},  // type 11 first, then type 10
        {0, 6, clothes},
        {0, -1, clothes},
        {1, 3, {55}},
        {1, 1, {5}},
        {1, 0, {}},
        {1, 16, {5, 55}},
        {1, -1, {5, 55}},
        {2, 0, {8}},
        {3, 0, {13}},
        {4, 0, {7}},
        {5, 0, {6}},
        {6, 0, {9}},
        {7, 0, clothes},
        {9, 0, clothes},
        {-2, 0, clothes},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Keys(package.GetItems(c.category, c.subKind)), c.keys) << c.category << "/" << c.subKind;
    // The unknown item 999 (key 99) appears under -1 only.
    EXPECT_EQ(Keys(package.GetItemsOfType(0)), std::vector<int>{});
}

TEST_F(CPackageTest, BeforeTheFirstListingNothingIsBound)
{
    PackageItem out;
    EXPECT_FALSE(package.GetItem(1, out));
    EXPECT_EQ(package.CountItem(101), 0);
    package.ConsumeItem(1);
    // Consuming through an unbound view must leave the role's 16 entries alone.
    EXPECT_EQ(sources.role->package.size(), 16u);
    EXPECT_TRUE(package.GetItemsOfType(1).empty());
}

TEST_F(CPackageTest, CountsPiecesOfStackableItemsAndEntriesOfOthers)
{
    // Item 300 is stackable, 301 is not, and 302 and 303 have no row.
    sources.AddItem(300, 1, true);
    sources.AddItem(301, 1, false);
    sources.role->package = {Entry(1, 300, 5), Entry(2, 301, 7), Entry(3, 300, 3), Entry(4, 301, 1),
                             Entry(5, 301, 0), Entry(6, 302, 4), Entry(7, 302, 2)};
    package.GetItems(-1, 0);
    EXPECT_EQ(package.CountItem(300), 8);
    // Three entries hold item 301, and each counts once whatever its own count, even the one with
    // 0.
    EXPECT_EQ(package.CountItem(301), 3);
    EXPECT_EQ(package.CountItem(302), 6);  // unknown items count as stackable
    EXPECT_EQ(package.CountItem(303), 0);

    // The sum would exceed the 32-bit range, so it must stop at INT32_MAX. The new content is seen
    // without another listing because the role is still the same.
    sources.role->package = {Entry(1, 300, INT32_MAX), Entry(2, 300, 5)};
    EXPECT_EQ(package.CountItem(300), INT32_MAX);
}

TEST_F(CPackageTest, ConsumeRemovesOnePiece)
{
    sources.AddItem(300, 1, true);
    sources.AddItem(301, 1, false);
    sources.AddItem(313, 13, true);
    // A stack of 2 or more loses one piece; at 1 or 0 the entry goes. An entry that is not
    // stackable goes whole, even with a count of 5, and type 13 is left untouched.
    const struct {
        const char* name;
        PackageItem entry;
        bool remains;
        int countAfter;
    } cases[] = {
        {"stackable of 4", Entry(1, 300, 4), true, 3},    {"stackable of 2", Entry(1, 300, 2), true, 1},
        {"stackable of 1", Entry(1, 300, 1), false, 0},   {"stackable of 0", Entry(1, 300, 0), false, 0},
        {"unknown item of 3", Entry(1, 777, 3), true, 2}, {"not stackable", Entry(1, 301, 5), false, 0},
        {"type 13 is kept", Entry(1, 313, 4), true, 4},
    };
    for (const auto& c : cases) {
        // The neighbours must survive in place. Entry 9 often has the same item id as the tested
        // one, so removal has to go by key.
        sources.role->package = {Entry(9, 300, 1), c.entry, Entry(8, 301, 1)};
        package.GetItems(-1, 0);
        package.ConsumeItem(1);
        PackageItem out;
        EXPECT_EQ(package.GetItem(1, out), c.remains) << c.name;
        if (c.remains) {
            EXPECT_EQ(out.count, c.countAfter) << c.name;
            EXPECT_EQ(out.text, "t1") << c.name;
        }
        EXPECT_EQ(sources.role->package.size(), c.remains ? 3u : 2u) << c.name;
        EXPECT_EQ(sources.role->package.front().entryId, 9) << c.name;
        EXPECT_EQ(sources.role->package.back().entryId, 8) << c.name;
    }
    package.ConsumeItem(4242);
    // The last case keeps its entry, so 3 remain, and the unknown key 4242 takes none away.
    EXPECT_EQ(sources.role->package.size(), 3u);
}

TEST_F(CPackageTest, EntriesAreFoundUpdatedAndRemovedByKey)
{
    package.GetItems(-1, 0);
    int index = -1;
    ASSERT_TRUE(package.FindEntry(55, index));
    EXPECT_EQ(index, 5);
    EXPECT_FALSE(package.FindEntry(56, index));
    // A failed search leaves the caller's index as it was.
    EXPECT_EQ(index, 5);

    PackageItem changed = Entry(55, 205, 9);
    changed.text = "new";
    package.UpdateEntry(changed);
    package.UpdateEntry(Entry(56, 1, 1));
    PackageItem out;
    ASSERT_TRUE(package.GetItem(55, out));
    EXPECT_EQ(out.count, 9);
    EXPECT_EQ(out.text, "new");
    // Updating the unknown key 56 must not add an entry.
    EXPECT_EQ(sources.role->package.size(), 16u);

    package.RemoveEntry(55);
    package.RemoveEntry(56);
    EXPECT_FALSE(package.GetItem(55, out));
    EXPECT_EQ(sources.role->package.size(), 15u);
}

// After a logout or a user switch the previous user's list is gone: the view must never read it.
TEST_F(CPackageTest, FollowsTheCurrentUserAcrossLogoutAndSwitch)
{
    ASSERT_EQ(package.GetItems(-1, 0).size(), 16u);

    // Logout: the role record is freed (the sanitizers would catch any read of it).
    sources.role.reset();
    PackageItem out;
    EXPECT_FALSE(package.GetItem(1, out));
    EXPECT_EQ(package.CountItem(101), 0);
    package.ConsumeItem(1);
    EXPECT_TRUE(package.GetItems(-1, 0).empty());

    // Another user logs in: the next listing binds that user's list.
    sources.role.reset(new RoleRecord);
    sources.role->package = {Entry(70, 101, 2)};
    EXPECT_FALSE(package.GetItem(70, out));  // not bound since the logout
    EXPECT_EQ(Keys(package.GetItems(-1, 0)), std::vector<int>{70});
    ASSERT_TRUE(package.GetItem(70, out));

    // A switch without a listing in between: the new user's list is read, never the freed one.
    std::unique_ptr<RoleRecord> next(new RoleRecord);
    // Allocated while the old record still lives, so the two addresses differ. The assignment
    // below then frees the old one.
    next->package = {Entry(80, 101, 4)};
    sources.role = std::move(next);
    EXPECT_FALSE(package.GetItem(70, out));
    // The 4 pieces come from entry 80, the single entry of the new list.
    EXPECT_EQ(package.CountItem(101), 4);
}

TEST_F(CPackageTest, CopiesOfAPackageReadTheSameList)
{
    package.GetItems(-1, 0);
    // A copy shares the role's list rather than owning one, so an entry consumed through the copy
    // is gone for the original as well.
    CPackage copy = package;
    copy.ConsumeItem(1);
    PackageItem out;
    EXPECT_FALSE(package.GetItem(1, out));
}

}  // namespace
