// The menu model: items found by command id depth first, names that fall back from a menu
// command id (48000 up) to the item's own id, and a root that owns and clears the tree.
#include <memory>
#include <string>

#include "testing/gtest.h"
#include "ui/CLightMenu.h"

namespace {

using Item = CDynamicItems::CMenuItem;
using Popup = CDynamicItems::CPopMenuItem;

Item* AddItem(Popup& parent, int id, const std::string& name, const std::string& command)
{
    Item* item = parent.Add(std::make_unique<Item>());
    item->id = id;
    item->name = name;
    item->command = command;
    return item;
}

// Counts the items alive, so the test sees the tree being deleted.
struct Counted : Item {
    explicit Counted(int* alive) : alive(alive) { ++*alive; }
    ~Counted() override { --*alive; }
    int* alive;
};

// root: 5 "feed" | popup "skills" (id -1) { 7 "jump", 5 "duplicate", 9 "" } | 12 "" | 3 "late"
struct Menu {
    CLightMenu menu{nullptr};
    Menu()
    {
        Popup& root = menu.Root();
        AddItem(root, 5, "feed", "net");
        auto popup = std::make_unique<Popup>();
        popup->name = "skills";
        Popup* skills = static_cast<Popup*>(root.Add(std::move(popup)));
        AddItem(*skills, 7, "jump", "uievent");
        AddItem(*skills, 5, "duplicate", "other");
        AddItem(*skills, 9, "", "none");
        AddItem(root, 12, "", "x");
        AddItem(root, 3, "late", "y");
    }
};

TEST(DynamicItemsTest, FindsItemsDepthFirstInOrder)
{
    Menu m;
    struct Case {
        int id;
        const char* name;  // null: not found
        const char* command;
    };
    const Case cases[] = {
        {5, "feed", "net"},  // the first of two items with id 5
        {7, "jump", "uievent"}, {9, "", "none"}, {3, "late", "y"}, {8, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Item* item = m.menu.FindById(c.id);
        if (c.name == nullptr) {
            EXPECT_EQ(item, nullptr);
        } else {
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->name, c.name);
        }
        EXPECT_EQ(m.menu.GetItemCommand(c.id), c.command);
    }
    EXPECT_EQ(m.menu.GetItemCount(), 7);
}

TEST(DynamicItemsTest, NamesFallBackFromMenuCommandIds)
{
    Menu m;
    // A menu id of 48000 or more names the item with id - 48000 when it has no item of its own or
    // that item's name is empty.
    AddItem(m.menu.Root(), 48003, "own", "z");
    AddItem(m.menu.Root(), 48007, "", "z");
    struct Case {
        int id;
        const char* name;
    };
    const Case cases[] = {
        {48005, "feed"},  // no item 48005: the item of 5
        {48003, "own"},   // its own name wins
        {48007, "jump"},  // empty own name: the item of 7
        {48009, ""},      // both empty
        {48100, ""},      // neither exists
        {12, ""},         // empty name below 48000: nothing to fall back to
        {47999, ""},      // below 48000: never the unnumbered popup (id -1)
        {7, "jump"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m.menu.GetItemName(c.id), c.name) << c.id;
}

TEST(DynamicItemsTest, ItemsHaveTheirDefaultsAndTheTreeIsOwned)
{
    const Item plain;
    EXPECT_EQ(plain.kind, Item::kItem);
    EXPECT_EQ(plain.name, "NONE");
    EXPECT_EQ(plain.id, -1);
    EXPECT_EQ(plain.state, 0);
    EXPECT_EQ(plain.text, "NONE");
    EXPECT_EQ(plain.command, "NONE");
    EXPECT_EQ(Popup().kind, Item::kPopup);

    int alive = 0;
    {
        CLightMenu menu(nullptr);
        auto popup = std::make_unique<Popup>();
        popup->Add(std::make_unique<Counted>(&alive));
        popup->Add(std::make_unique<Counted>(&alive));
        menu.Root().Add(std::move(popup));
        menu.Root().Add(std::make_unique<Counted>(&alive));
        EXPECT_EQ(alive, 3);
        EXPECT_EQ(menu.GetItemCount(), 4);
        menu.Destroy();
        EXPECT_EQ(alive, 0);
        EXPECT_EQ(menu.GetItemCount(), 0);
        menu.Root().Add(std::make_unique<Counted>(&alive));
    }
    EXPECT_EQ(alive, 0);  // the model's end deletes what is left
}

}  // namespace
