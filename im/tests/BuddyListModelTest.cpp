// What the buddy list shows and asks, without windows: the sort kinds, the groups of a buddy, the
// status picture and picture class, the row's tip and the menu commands.
#include <string>
#include <vector>

#include "testing/gtest.h"
#include "petrec/PetInfo.h"
#include "im/BuddyListModel.h"

namespace {

using namespace BuddyList;

BuddyInfo Buddy(const char* jid, int type, int exp, const char* pet, const char* nick, const char* status,
                uint8_t presence = 1)
{
    BuddyInfo b;
    b.jid = jid;
    b.petType = static_cast<uint8_t>(type);
    b.experience = exp;
    b.cardTexts[0] = pet;
    b.cardTexts[1] = nick;
    b.cardTexts[2] = status;
    b.presence = presence;
    return b;
}

std::vector<std::string> Order(std::vector<BuddyInfo> buddies, int kind)
{
    SortBuddies(buddies, kind);
    std::vector<std::string> jids;
    for (const BuddyInfo& b : buddies)
        jids.push_back(b.jid.substr(0, b.jid.find('@')));
    return jids;
}

TEST(BuddyListModelTest, EachSortKindOrdersTheRows)
{
    // Texts are GBK: 阿 B0A2, 狗 B9B7, 猫 C3A8, 在 D4DA, 心 D0C4, 工 B9A4.
    const std::vector<BuddyInfo> roster = {
        Buddy("a@x", 3, 500, "猫猫", "Zed", ""),
        Buddy("b@x", 0, 90, "阿黄", "amy", "心情不错"),
        Buddy("c@x", 5, 3000, "狗狗", "Bob", "在玩游戏"),
        Buddy("d@x", 1, 10, "Ali", "阿明", "工作中"),
    };
    struct Case {
        int kind;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {kByPetType, {"b", "d", "a", "c"}},
        {kByExp, {"d", "b", "a", "c"}},
        // ASCII before GBK, then by GBK bytes.
        {kByPetName, {"d", "b", "c", "a"}},
        // Upper case before lower (byte order); GBK after ASCII.
        {kByNick, {"c", "a", "b", "d"}},
        // Descending status text: without one (offline) last.
        {kByStatusText, {"c", "b", "d", "a"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.order, Order(roster, c.kind)) << "sort kind " << c.kind;
}

TEST(BuddyListModelTest, SortCommandsByNameWithoutCase)
{
    const std::pair<const char*, int> cases[] = {{"sortbypettype", 0},  {"SortByPetLevel", 1}, {"sortbypetnick", 2},
                                                 {"SORTBYUSERNICK", 3}, {"sortbystatus", -1},  {"", -1},
                                                 {"chat", -1},          {"sortbypetnick ", -1}};
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(kind, SortKindOfCommand(name)) << name;
}

TEST(BuddyListModelTest, StatusPictureByStatusTextFirstMatchWins)
{
    const std::pair<BuddyInfo, const char*> cases[] = {
        {Buddy("a@x", 0, 0, "", "", "正在玩游戏"), "images\\friendlist\\game.png"},
        {Buddy("a@x", 0, 0, "", "", "去工作了"), "images\\friendlist\\job.png"},
        {Buddy("a@x", 0, 0, "", "", "练习中"), "images\\friendlist\\train.png"},
        {Buddy("a@x", 0, 0, "", "", "上课"), "images\\friendlist\\study.png"},
        // Both words: the earlier test in the list wins.
        {Buddy("a@x", 0, 0, "", "", "上课后工作"), "images\\friendlist\\job.png"},
        {Buddy("a@x", 0, 0, "", "", "心情不错"), "images\\friendlist\\normal.png"},
        {Buddy("a@x", 0, 0, "", "", ""), "images\\friendlist\\normal.png"},
        // Offline shows the offline picture whatever the text says.
        {Buddy("a@x", 0, 0, "", "", "游戏", 0), "images\\friendlist\\offlinestatus.png"},
    };
    for (const auto& [buddy, picture] : cases)
        EXPECT_STREQ(picture, StatusPicture(buddy)) << buddy.StatusText();
}

TEST(BuddyListModelTest, StatusWordsMatchOnlyAtCharacterBoundaries)
{
    // "游" is D3CE and "戏" CFB7: a text whose bytes hold D3 CE CF B7 only across characters
    // (xD3 CECF B7x) must not count as the word.
    std::string text = "\xB0\xD3\xCE\xCF\xB7\xB0";
    BuddyInfo buddy = Buddy("a@x", 0, 0, "", "", "");
    buddy.cardTexts[2] = text;
    EXPECT_STREQ("images\\friendlist\\normal.png", StatusPicture(buddy));
}

TEST(BuddyListModelTest, PictureClassByPetType)
{
    const std::pair<int, const char*> cases[] = {{0, "catboy"},  {1, "catgirl"},  {2, "dogboy"},
                                                 {3, "doggirl"}, {4, "cowboy"},   {5, "cowgirl"},
                                                 {6, "catboy"},  {150, "catboy"}, {-1, "catboy"}};
    for (const auto& [type, name] : cases)
        EXPECT_STREQ(name, PetPictureClass(type)) << type;
}

TEST(BuddyListModelTest, GroupsAndTitles)
{
    BuddyInfo buddy = Buddy("mimi@felbix", 1, 0, "咪咪", "小美", "心情不错");
    EXPECT_EQ(std::vector<std::string>{"无分组"}, GroupsOf(buddy));
    buddy.groups = {"同学", "朋友"};
    EXPECT_EQ((std::vector<std::string>{"同学", "朋友"}), GroupsOf(buddy));

    EXPECT_EQ("小美 (mimi)", RowTitle(buddy));
    buddy.cardTexts[3] = "天天开心";
    EXPECT_EQ("小美 (mimi) - 天天开心", RowTitle(buddy));
    buddy.presence = 0;
    EXPECT_EQ("离线", RowTitle(buddy));
    EXPECT_EQ("noat", AccountOf("noat"));
}

TEST(BuddyListModelTest, MenuCommandsActOnlyOnBuddiesInTheRoster)
{
    const BuddyInfo online = Buddy("on@x", 0, 0, "", "", "心情不错");
    const BuddyInfo offline = Buddy("off@x", 0, 0, "", "", "", 0);
    struct Case {
        const char* command;
        const BuddyInfo* buddy;
        int userId;
        const char* queued;
        int type;
        bool refresh;
    };
    const Case cases[] = {
        {"viewbuddystatus", &online, 7, "viewbuddystatus", 8, false},
        {"DropIn", &online, 7, "dropin", 1, false},
        {"give", &offline, 7, "give", 8, false},
        {"chat", &online, 7, "chat", 1, false},
        {"chat", &offline, 7, "", 0, false},
        {"delfriend", &offline, 7, "delfriend", 8, true},
        // The buddy left the roster since the rows were made, or the element is no row.
        {"chat", nullptr, 7, "", 0, false},
        {"delfriend", nullptr, 7, "", 0, false},
        {"give", &online, 0, "", 0, false},
        {"sortbypetnick", &online, 7, "", 0, false},
        {"", &online, 7, "", 0, false},
    };
    for (const Case& c : cases) {
        const MenuAction action = ActionForMenuCommand(c.command, c.userId, c.buddy);
        EXPECT_EQ(c.queued, action.command.name) << c.command;
        if (*c.queued != '\0') {
            EXPECT_EQ(c.type, action.command.type) << c.command;
            EXPECT_EQ(c.userId, action.command.userId) << c.command;
        }
        EXPECT_EQ(c.refresh, action.refreshAfterDelete) << c.command;
    }
}

}  // namespace
