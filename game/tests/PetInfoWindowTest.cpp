// The pet information window over the sample pages: the own pet of the loopback world's account
// "attrib" (attribute points saved and refused, equipment, skills, profile) and a buddy's pet
// filled from the IM record the buddy's client sends through the throw-away XMPP server. The
// window is shown without taking the foreground; tabs and clicks are driven with the page
// notifications the page's behaviours send. The row template, life-skill, mood and age rules are
// checked on their own first.
#include <windows.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/ZipBuilder.h"
#include "foundation/core/TextConv.h"
#include "foundation/data/DataMgrServer.h"
#include "game/GameWindowsProgram.h"
#include "game/kit/PaperDollHost.h"
#include "game/kit/RowTemplate.h"
#include "game/pet/CHtmlAttrib.h"
#include "game/pet/LifeSkillTable.h"
#include "game/pet/PetInfoHost.h"
#include "game/tests/GameShellFake.h"
#include "game/tests/GameTestHelpers.h"
#include "game/tests/WorldWindowTest.h"
#include "gfx/server/AvatarPreview.h"
#include "im/ImSessionHost.h"
#include "im/tests/AcceptingHub.h"
#include "im/im_client_t.h"
#include "im/im_manager_t.h"
#include "net/CBusinessInterface.h"
#include "net/ProtocolIds.h"
#include "net/RoleRecord.h"
#include "net/UserProfile.h"
#include "outside/htmlayout/DomElement.h"
#include "petrec/PetRules.h"
#include "testing/FixturePorts.h"
#include "testing/ScreenShot.h"
#include "testing/WaitFor.h"
#include "testing/gtest.h"
#include "ui/HtmlWindowSupport.h"
#include "ui/PageBehaviors.h"
#include "ui/tests/HtmlWindowFixture.h"

namespace game_test {
namespace {

namespace dom = htmlayout::dom;
using felbix_test::WaitUntil;

// ---- the rules the pages are built with ----

TEST(PetInfoRulesTest, RowTemplatesReplaceTheFirstOccurrenceAndSkipMissingPlaceholders)
{
    struct Case {
        const char* row;
        const char* expected;
    };
    const Case cases[] = {
        {"<a id=\"$jia;\">$propName;</a><b id=\"$jian;\"/><i id=\"$counter;\"/>",
         "<a id=\"jia_6\">力量</a><b id=\"jian_6\"/><i id=\"cnt_6\"/>"},
        // Twice: only the first; the second stays for whoever reads the page.
        {"$propName;|$propName;|$counter;", "力量|$propName;|cnt_6"},
        // Missing ones are skipped; order of the row, not of the list, decides nothing.
        {"$counter;-$jia;", "cnt_6-jia_6"},
        // A printf directive in data is just text.
        {"%s%n $propName;", "%s%n 力量"},
    };
    for (const Case& c : cases) {
        RowTemplate row;
        row.FindPlaceholders(c.row, "$propName; $jia; $jian; $counter;");
        EXPECT_EQ(row.Fill({"力量", "jia_6", "jian_6", "cnt_6"}), c.expected) << c.row;
    }
    std::string page = "a<item>X</item>b<item>Y</item>";
    EXPECT_EQ(TagBlockInner(page, "<item>", "</item>"), "X");
    EXPECT_TRUE(ReplaceTagBlock(page, "<item>", "</item>", "rows"));
    EXPECT_EQ(page, "arowsb<item>Y</item>");
    EXPECT_FALSE(ReplaceTagBlock(page, "<skill>", "</skill>", ""));
}

TEST(PetInfoRulesTest, LifeSkillsAreLookedUpByTypeAndExperience)
{
    LifeSkillTable table;
    table.LoadText(
        "work_id,work_type,level_up_exp,max_value,name,work_icon\n"
        "13,1,300,300,大厨,job/c3.png\n"
        "11,1,100,100,帮厨,job/c1.png\n"
        "12,1,200,200,厨师,job/c2.png\n"
        "31,3,150,300,园丁,job/g.png\n");
    struct Case {
        int type, experience;
        const char* name;
    };
    const Case cases[] = {
        {1, 0, "帮厨"},    {1, 99, "帮厨"},  {1, 100, "厨师"},
        {1, 250, "大厨"},  {1, 999, "大厨"},  // above every row: the last
        {3, 9999, "园丁"},                    // a group of one row
        {2, 0, nullptr},                      // no such type
    };
    for (const Case& c : cases) {
        const LifeSkillRow* row = table.Find(c.type, c.experience);
        if (!c.name) {
            EXPECT_EQ(row, nullptr) << c.type;
            continue;
        }
        ASSERT_NE(row, nullptr) << c.type << " " << c.experience;
        EXPECT_EQ(row->name, c.name) << c.type << " " << c.experience;
    }
    EXPECT_EQ(table.Find(1, 0)->icon, "job/c1.png");

    const std::pair<int, const char*> life[] = {{0, "初级"},   {149, "初级"}, {150, "中级"},
                                                {299, "中级"}, {300, "高级"}, {301, "初级"}};
    for (const auto& [v, name] : life)
        EXPECT_STREQ(LifeSkillLevelName(v), name) << v;
    const std::pair<int, const char*> fight[] = {{49, "初级"}, {50, "进阶"}, {99, "进阶"}, {100, "大师"}};
    for (const auto& [v, name] : fight)
        EXPECT_STREQ(FightSkillLevelName(v), name) << v;
}

TEST(PetInfoRulesTest, TheMoodIsTheSmallestThresholdNotBelowTheFigure)
{
    const std::string mood = "[emotion]\n; out of order\n30=还不错\n10=有点不开心\n100=开心极了\n60=很开心\n";
    const std::pair<int, const char*> cases[] = {{0, "有点不开心"}, {10, "有点不开心"}, {11, "还不错"},
                                                 {60, "很开心"},    {100, "开心极了"},  {250, "开心极了"}};
    for (const auto& [figure, text] : cases)
        EXPECT_EQ(MoodText(mood, figure), text) << figure;
    EXPECT_EQ(MoodText("[attr]\n0=x\n", 5), "");
}

TEST(PetInfoRulesTest, TheAgeCountsOnTheBirthdayItself)
{
    struct Case {
        const char* birth;
        int year, month, day;
        int age;
    };
    const Case cases[] = {
        {"2000-1-15", 2026, 1, 14, 25},
        {"2000-1-15", 2026, 1, 15, 26},  // the birthday completes the year
        {"2000-1-15", 2026, 1, 16, 26},
        {"2000-12-31", 2026, 1, 1, 25},
        {"2000-2-29", 2026, 3, 1, 26},
        {"2000-1", 2026, 5, 5, 0},
        {"", 2026, 5, 5, 0},
        {"2000-1-2-3", 2026, 5, 5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OwnerAge(c.birth, c.year, c.month, c.day), c.age) << c.birth << " " << c.month << "-" << c.day;
}

// ---- the window ----

// Levels of a thousand experience points each.
class Levels : public PetLevelTable {
public:
    int LevelOfExp(int exp) const override { return exp / 1000 + 1; }
    void GetLevelExpSpan(int exp, int& stillNeeded, int& span) const override
    {
        span = 1000;
        stillNeeded = 1000 - exp % 1000;
    }
};

const Levels kLevels;

// The test's tables: two items (one with markup in its name), one fight skill and the levels.
class Tables : public PetInfoHost {
public:
    bool FindItem(int itemId, PetItemTexts& out) override
    {
        if (itemId == 1001)
            out = PetItemTexts{"<b>苹果</b>", "体力&心情", "skin/close.png", 3};
        else if (itemId == 2001)
            out = PetItemTexts{"香皂", "清洁", "skin/close.png", 1};
        else
            return false;
        return true;
    }
    bool FindSkill(int skillId, int experience, std::string& name, std::string& icon) override
    {
        if (skillId != 40)
            return false;
        name = "撞击";
        icon = experience > 50 ? "skin/title.png" : "skin/close.png";
        return true;
    }
    const PetLevelTable& Levels() override { return kLevels; }
};

// A preview source that knows every species and records what it was asked to show.
class DollSource : public PaperDollHost {
public:
    bool FindSpecies(int, SpeciesPreview& out) override
    {
        out = SpeciesPreview{"skin/petinfo_bg.png", "idle", "cat.cfg"};
        return true;
    }
    AvatarPreview* CreatePreview(const PetInfo& pet, const std::string&, const std::string&) override
    {
        shown.push_back(pet.PetName());
        return new AvatarPreview(nullptr, nullptr);
    }
    std::vector<std::string> shown;
};

int FillFromRole(PetInfo& own);

class QuietHub : public AcceptingHub {
public:
    void FillOwnRecord(PetInfo& own) override { FillFromRole(own); }
    const PetLevelTable& Levels() override { return kLevels; }
};

// The process's session as the program has it before a test gives it a hub: buddy requests wait.
class RoleHub : public QuietHub {
public:
    BuddyAnswer OnBuddyRequest(const std::string&) override { return BuddyAnswer::Later; }
};

// The own record as the program fills it from the game-server client's selected role and profile.
CBusinessInterface* gClient = nullptr;

std::string Field(const char* text, size_t width)
{
    return std::string(text, strnlen(text, width));
}

int FillFromRole(PetInfo& own)
{
    UserProfile* profile = nullptr;
    const RoleRecord* role = gClient ? gClient->selectedRole : nullptr;
    if (!role || !gClient->GetProfileData(profile) || !profile)
        return own.level;
    own.petType = static_cast<uint8_t>(role->petType);
    own.petId = role->roleId;
    own.experience = role->experience;
    own.cardTexts[0] = role->name;
    own.cardTexts[1] = Field(profile->nick, sizeof profile->nick);
    own.ownerCode = static_cast<uint8_t>(profile->sex);
    const std::string texts[8] = {
        Field(profile->area, sizeof profile->area),     Field(profile->birth, sizeof profile->birth),
        Field(profile->job, sizeof profile->job),       Field(profile->phone, sizeof profile->phone),
        Field(profile->mobile, sizeof profile->mobile), Field(profile->qq, sizeof profile->qq),
        Field(profile->msn, sizeof profile->msn),       Field(profile->extra, sizeof profile->extra)};
    for (int i = 0; i < 8; ++i)
        own.ownerTexts[i] = texts[i];
    std::memcpy(own.attributes, role->values, sizeof own.attributes);
    std::memcpy(own.extraValues, role->values + 12, sizeof own.extraValues);
    std::memcpy(own.equippedItems, role->values + 16, sizeof own.equippedItems);
    std::memcpy(own.secondExtraValues, role->values + 40, sizeof own.secondExtraValues);
    own.level = static_cast<uint8_t>(kLevels.LevelOfExp(role->experience));
    return own.level;
}

class PetInfoWindowTest : public game_test::WorldWindowTest {
protected:
    void SetUp() override
    {
        WorldWindowTest::SetUp();
        // Tables are packed as the sample data packs them: encrypted with the archive password.
        const std::string password = DataMgrServer::CurrentArchivePassword();
        ZipBuilder zip;
        zip.Add("ui.txt",
                "[emotion]\n10=有点不开心\n30=还不错\n60=很开心\n100=开心极了\n"
                "[attr]\n0=温饱\n1=清洁\n2=健康\n3=体力\n4=护甲\n5=精神\n6=力量\n7=敏捷\n8=智力\n9=耐力\n10=<魅力>\n"
                "[star]\n0119=摩羯座\n0218=水瓶座\n0320=双鱼座\n0419=白羊座\n0520=金牛座\n0621=双子座\n"
                "0722=巨蟹座\n0822=狮子座\n0922=处女座\n1023=天秤座\n1122=天蝎座\n1221=射手座\n1231=摩羯座\n",
                ZipBuilder::kDeflated, password);
        zip.Add("job.txt",
                "work_id,work_type,level_up_exp,max_value,name,work_icon\n"
                "11,1,100,100,帮厨,skin/close.png\n12,1,300,300,厨师,skin/close.png\n"
                "21,2,100,100,信使,skin/close.png\n31,3,300,300,园丁,skin/close.png\n"
                "41,4,300,300,裁缝,skin/close.png\n51,5,300,300,画师,skin/close.png\n",
                ZipBuilder::kDeflated, password);
        ASSERT_TRUE(zip.Save(pages.dir.Native("data\\config.zip")));

        shell.imPort = ProsodyPort(FELBIX_PROSODY_DIR);
        ASSERT_NE(shell.imPort, 0) << "the XMPP server fixture is not running";
        shell.sessionHost = &roleHub;
        shell.StartIm();
        gClient = shell.client.get();
    }
    void TearDown() override
    {
        if (window && IsWindow(window))
            DestroyWindow(window);
        Pump();
        gClient = nullptr;
        if (pal)
            pal->Logout();
        pal.reset();
        shell.EndIm();
        shell.ResetClient();
    }

    void Pump() override { PumpWithIm(pal.get()); }

    // The account logged in to the world with its pet selected, as pet selection leaves it.
    void EnterWorld(const char* name, const char* password)
    {
        shell.ConnectGameServer();
        shell.client->Login(name, password, "felbix", 1);
        ASSERT_TRUE(Until([&] { return replies.Heard(kRepLogin, 0); }));
        shell.client->GetProfile();
        shell.client->GetRoles();
        ASSERT_TRUE(Until([&] { return replies.Heard(kRepGetRoles, 0) && replies.Heard(kRepGetProfile, 0); }));
        RoleList* roles = nullptr;
        ASSERT_TRUE(shell.client->GetRoleList(roles) && roles && !roles->empty());
        shell.client->SelectRole(roles->front().roleId);
        ASSERT_TRUE(Until([&] { return shell.client->selectedRole != nullptr; }));
        // The IM side's own address, as its sign-in sets it.
        shell.ImSession()->GetMyInfo()->jid = std::string(name) + "@localhost";
    }

    // "attrib4" in the world and signed in on the XMPP server beside its buddy "attribpal" (pal),
    // who is online in its roster.
    void EnterWithPal()
    {
        EnterWorld("attrib4", "attrib123");
        im_manager_t* im = shell.Im();
        im->SetSessionHost(&hub);
        im->SetCredentials("attrib4", "attrib123", false);
        ASSERT_TRUE(im->Login(704, "localhost", 50));
        pal = std::make_unique<im_manager_t>(palData);
        pal->SetServer("127.0.0.1", shell.imPort);
        pal->SetSessionHost(&hub);
        pal->SetCredentials("attribpal", "attribpal1", false);
        ASSERT_TRUE(pal->Login(801, "localhost", 50));
        ASSERT_TRUE(Until([&] { return im->IsPresent() && pal->IsPresent(); }));
        const int palId = UserIdOfJid("attribpal@localhost");
        if (!im->FindBuddy(palId))
            im->RequestAddBuddy("attribpal@localhost");
        ASSERT_TRUE(Until([&] {
            const BuddyInfo* buddy = im->FindBuddy(palId);
            return buddy != nullptr && buddy->presence != 0;
        }));
    }

    // The window of the user's pet, shown without the foreground.
    CHtmlAttrib* Open(int userId)
    {
        CHtmlAttrib* w = CHtmlAttrib::Open(shell, &tables, &dolls, nullptr, userId);
        if (!w)
            return nullptr;
        window = w->m_hWnd;
        ShowWindow(window, SW_SHOWNOACTIVATE);
        Pump();
        return w;
    }

    static HELEMENT Find(HWND page, const char* id) { return game_test::FirstById(page, id); }
    static std::string Text(HWND page, const char* id) { return game_test::TextOf(Find(page, id)); }
    static std::string Attribute(HWND page, const char* id, const char* name)
    {
        return game_test::AttributeOf(Find(page, id), name);
    }
    static bool Disabled(HWND page, const char* id)
    {
        HELEMENT e = Find(page, id);
        return e && dom::element(e).get_state(STATE_DISABLED);
    }
    // A page notification as the page's behaviours send it: from the window's own page or from
    // the tab's.
    static void Notify(CHtmlAttrib* w, HWND host, WPARAM code, int recordCode, const char* id)
    {
        PageElementNotify record{};
        record.host = host;
        record.code = recordCode;
        for (size_t i = 0; id[i] && i + 1 < kPageElementIdChars; ++i)
            record.id[i] = static_cast<WCHAR>(static_cast<unsigned char>(id[i]));
        SendMessageA(w->m_hWnd, kPageElementMessage, code, reinterpret_cast<LPARAM>(&record));
    }
    // What the user sees of the window, for the eye.
    static void Shot(CHtmlAttrib* w, const char* path)
    {
        UpdateWindow(w->TabWindow());
        ui_test::Pump();
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(felbix_test::SaveScreen(ui_test::WindowRect(w->m_hWnd), path, &pixels)) << path;
    }
    // A press and release of the left button at the middle of the element, as a user clicks it.
    static void MouseClick(HWND page, const char* id)
    {
        HELEMENT e = Find(page, id);
        ASSERT_NE(e, nullptr) << id;
        RECT box{};
        HTMLayoutGetElementLocation(e, &box, VIEW_RELATIVE | BORDER_BOX);
        const LPARAM at = ui_test::At((box.left + box.right) / 2, (box.top + box.bottom) / 2);
        SendMessageA(page, WM_MOUSEMOVE, 0, at);
        SendMessageA(page, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(page, WM_LBUTTONUP, 0, at);
        ui_test::Pump();
    }
    static void Click(CHtmlAttrib* w, const char* id) { Notify(w, w->TabWindow(), kElementClick, kElementClick, id); }
    static void Activate(CHtmlAttrib* w, const char* tab) { Notify(w, w->GetPageWindow()->m_hWnd, 1, 1, tab); }
    int Allocations() const { return static_cast<int>(replies.Count(kRepAllocSkillPoint)); }

    game_test::ReplyLog replies;
    RoleHub roleHub;
    Tables tables;
    DollSource dolls;
    HWND window = nullptr;
    QuietHub hub;
    ImProcessData palData;
    std::unique_ptr<im_manager_t> pal;
};

TEST_F(PetInfoWindowTest, AttributePointsAreSavedWithTheServersAnswer)
{
    EnterWorld("attrib", "attrib123");
    CHtmlAttrib* w = Open(UserIdOfJid("attrib@localhost"));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->IsOwnPet());
    ASSERT_EQ(w->CurrentTab(), 0);
    HWND tab = w->TabWindow();
    ASSERT_NE(tab, nullptr);
    EXPECT_TRUE(IsWindowVisible(tab));

    // The rows from the page's template, named from "[attr]" as text, with the server's values.
    const std::pair<const char*, const char*> values[] = {
        {"cnt_6", "10"}, {"cnt_7", "12"}, {"cnt_8", "8"}, {"cnt_9", "15"}, {"cnt_10", "9"}};
    for (const auto& [id, value] : values)
        EXPECT_EQ(Text(tab, id), value) << id;
    EXPECT_EQ(Find(tab, "cnt_5"), nullptr);
    EXPECT_NE(Text(tab, "points").find("<魅力>"), std::string::npos);
    EXPECT_EQ(Text(tab, "shengyu"), "未分配属性3");
    EXPECT_FALSE(Disabled(tab, "jia_6"));
    EXPECT_FALSE(Disabled(tab, "savepoints"));
    // The state tab's other rows: the pet's own texts and bars.
    EXPECT_EQ(Text(tab, "petnick"), "花花");
    EXPECT_EQ(Text(tab, "chenghao"), "LV2 小狗 公");
    EXPECT_EQ(Text(tab, "status"), "成长中");
    // 1500 points: half of the second level's thousand.
    EXPECT_EQ(Text(tab, "exparea"), "500/1000");
    EXPECT_EQ(Attribute(tab, "jingyan", "value"), "50");
    EXPECT_EQ(Text(tab, "texttili"), "40/100");
    EXPECT_EQ(Text(tab, "textjiankang"), "90/100");
    EXPECT_EQ(Attribute(tab, "wenbao", "value"), "70");
    // 0.3 x 70 + 0.2 x 60 + 0.5 x 90 = 78: the threshold 100.
    EXPECT_EQ(Text(tab, "qingxu"), "开心极了");

    // Saving without a change asks nothing and sends nothing.
    Click(w, "savepoints");
    EXPECT_TRUE(shell.boxes.empty());

    // A user's click on "+" reaches the panel through the tab's page.
    MouseClick(tab, "jia_6");
    EXPECT_EQ(Text(tab, "cnt_6"), "11");
    EXPECT_EQ(Text(tab, "shengyu"), "未分配属性2");
    Click(w, "jian_6");
    EXPECT_EQ(Text(tab, "cnt_6"), "10");

    // "-" never goes below the server's value; "+" never spends more than there is.
    Click(w, "jian_7");
    EXPECT_EQ(Text(tab, "cnt_7"), "12");
    for (int i = 0; i < 5; ++i)
        Click(w, "jia_6");
    EXPECT_EQ(Text(tab, "cnt_6"), "13");
    EXPECT_EQ(Text(tab, "shengyu"), "未分配属性0");
    Click(w, "jian_6");
    Click(w, "jia_9");
    EXPECT_EQ(Text(tab, "cnt_6"), "12");
    EXPECT_EQ(Text(tab, "cnt_9"), "16");
    Click(w, "jia_x");
    Click(w, "jia_11");
    EXPECT_EQ(Text(tab, "shengyu"), "未分配属性0");

    // Answered "no": nothing goes out.
    shell.boxAnswer = IDCANCEL;
    Click(w, "savepoints");
    ASSERT_EQ(shell.boxes, std::vector<std::string>{"你确认当前所做的修改么？"});
    Pump();
    EXPECT_EQ(Allocations(), 0);

    shell.boxAnswer = IDOK;
    Click(w, "SavePoints");
    EXPECT_TRUE(Disabled(tab, "jia_6"));
    EXPECT_TRUE(Disabled(tab, "savepoints"));
    ASSERT_TRUE(Until([&] { return replies.Heard(kRepAllocSkillPoint, 0); }));
    // The server's answer is what the window now shows, and the buttons stay off without points.
    const RoleRecord* role = shell.client->selectedRole;
    EXPECT_EQ(role->skillPoints, 0);
    EXPECT_EQ(role->values[6], 12);
    EXPECT_EQ(role->values[9], 16);
    EXPECT_EQ(w->Record().attributes[6], 12);
    EXPECT_EQ(Text(tab, "cnt_6"), "12");
    EXPECT_EQ(Text(tab, "cnt_9"), "16");
    EXPECT_EQ(Text(tab, "shengyu"), "未分配属性0");
    EXPECT_TRUE(Disabled(tab, "jia_6"));
    EXPECT_TRUE(Disabled(tab, "savepoints"));
}

TEST_F(PetInfoWindowTest, PointsThePetDoesNotHaveAreRefusedAndTheWindowShowsTheServersValues)
{
    EnterWorld("attrib2", "attrib123");
    CHtmlAttrib* w = Open(UserIdOfJid("attrib2@localhost"));
    ASSERT_NE(w, nullptr);
    HWND tab = w->TabWindow();
    ASSERT_EQ(Text(tab, "shengyu"), "未分配属性3");
    Click(w, "jia_8");
    EXPECT_EQ(Text(tab, "cnt_8"), "9");

    // A request for more points than the pet has (as a stale or forged client would send).
    ASSERT_TRUE(shell.client->AllocSkillPoint(0, 0, 4, 0, 0));
    ASSERT_TRUE(Until([&] { return replies.Heard(kRepAllocSkillPoint, 19); }));
    const RoleRecord* role = shell.client->selectedRole;
    EXPECT_EQ(role->skillPoints, 3);
    EXPECT_EQ(role->values[8], 8);
    // Refused, the reply still refreshes the tab from the own record: the edit is gone.
    EXPECT_EQ(Text(tab, "cnt_8"), "8");
    EXPECT_EQ(Text(tab, "shengyu"), "未分配属性3");
    EXPECT_FALSE(Disabled(tab, "savepoints"));
    // And what the world holds is unchanged: a save of all three points still goes through.
    ASSERT_TRUE(shell.client->AllocSkillPoint(1, 1, 1, 0, 0));
    ASSERT_TRUE(Until([&] { return replies.Heard(kRepAllocSkillPoint, 0); }));
    EXPECT_EQ(role->skillPoints, 0);
    EXPECT_EQ(Text(tab, "cnt_8"), "9");
}

TEST_F(PetInfoWindowTest, TheOwnPetsTabsShowItsItemsSkillsAndProfile)
{
    EnterWorld("attrib3", "attrib123");
    CHtmlAttrib* w = Open(UserIdOfJid("attrib3@localhost"));
    ASSERT_NE(w, nullptr);

    Shot(w, FELBIX_SHOT_DIR "/game_petinfo_state.png");
    // A click on a tab of another page than the window's own does nothing.
    Notify(w, w->TabWindow(), 1, 1, "p1");
    EXPECT_EQ(w->CurrentTab(), 0);

    Activate(w, "P1");
    ASSERT_EQ(w->CurrentTab(), 1);
    EXPECT_TRUE(dom::element(Find(w->GetPageWindow()->m_hWnd, "p1")).get_state(STATE_CURRENT));
    EXPECT_FALSE(dom::element(Find(w->GetPageWindow()->m_hWnd, "p0")).get_state(STATE_CURRENT));
    HWND tab = w->TabWindow();
    EXPECT_EQ(Text(tab, "petnick"), "花花");
    EXPECT_EQ(Text(tab, "chenghao").rfind("LV", 0), 0u) << Text(tab, "chenghao");
    // Slots 1 and 3 hold items; the rest are empty and have no tip.
    dom::element slot1(Find(tab, "1"));
    ASSERT_TRUE(slot1.is_valid());
    EXPECT_NE(slot1.find_first("img").is_valid(), false);
    EXPECT_EQ(Attribute(tab, "1", "titleid"), "info");
    EXPECT_EQ(Attribute(tab, "3", "titleid"), "info");
    EXPECT_TRUE(Find(tab, "_icon3") != nullptr);
    EXPECT_EQ(Attribute(tab, "2", "titleid"), "");
    EXPECT_EQ(Find(tab, "_icon2"), nullptr);
    // The tip of an item, its name and effect as text, where the mouse rests on it.
    EXPECT_FALSE(ui_test::ElementShown(Find(tab, "info")));
    ui_test::RestMouseAt(tab, ui_test::ElementMiddle(Find(tab, "_icon1")));
    ASSERT_TRUE(felbix_test::WaitUntil([&] { return ui_test::ElementShown(Find(tab, "info")); }, [this] { Pump(); }));
    EXPECT_EQ(Text(tab, "info"), "名称:<b>苹果</b>效果:体力&心情需要等级:3");
    EXPECT_FALSE(dom::element(Find(tab, "info")).find_first("b").is_valid());
    // The turning pet, on the avatar area.
    ASSERT_NE(w->Preview(), nullptr);
    EXPECT_TRUE(IsWindowVisible(w->Preview()));
    EXPECT_EQ(dolls.shown, std::vector<std::string>{"花花"});
    Shot(w, FELBIX_SHOT_DIR "/game_petinfo_equipment.png");
    // The right button on the tab hides it; another tab hides it too.
    Notify(w, w->GetPageWindow()->m_hWnd, kElementClick, kElementRightClick, "p1");
    EXPECT_FALSE(IsWindowVisible(w->Preview()));

    // The user's click on the tab's button.
    MouseClick(w->GetPageWindow()->m_hWnd, "p2");
    ASSERT_EQ(w->CurrentTab(), 2);
    tab = w->TabWindow();
    // Life skills of types 1, 3, 4 and 5 (not 2), with their level names and values.
    for (const char* id : {"ls_1", "ls_3", "ls_4", "ls_5"})
        EXPECT_NE(Find(tab, id), nullptr) << id;
    EXPECT_EQ(Find(tab, "ls_2"), nullptr);
    EXPECT_EQ(Text(tab, "lsname_1"), "厨师");  // 120 is past the first row's 100
    EXPECT_EQ(Attribute(tab, "ls_1", "value"), "120");
    EXPECT_EQ(Attribute(tab, "ls_1", "maxvalue"), "300");
    EXPECT_NE(dom::element(Find(tab, "ls_4")).parent().text().find(u"高级"), std::u16string::npos);
    EXPECT_NE(dom::element(Find(tab, "ls_1")).parent().text().find(u"初级"), std::u16string::npos);
    // The fight skill the role learned, only for the own pet.
    ASSERT_NE(Find(tab, "sk_40"), nullptr);
    EXPECT_EQ(Attribute(tab, "sk_40", "maxvalue"), "100");
    EXPECT_NE(dom::element::root_element(tab).text().find(u"进阶"), std::u16string::npos);
    EXPECT_NE(dom::element::root_element(tab).text().find(u"90/100"), std::u16string::npos);
    EXPECT_FALSE(IsWindowVisible(w->Preview()));
    Shot(w, FELBIX_SHOT_DIR "/game_petinfo_skills.png");

    Activate(w, "p3");
    ASSERT_EQ(w->CurrentTab(), 3);
    tab = w->TabWindow();
    EXPECT_EQ(Text(tab, "account"), "attrib3");
    EXPECT_EQ(Text(tab, "nick"), "阿福");
    EXPECT_EQ(Text(tab, "sex"), "MM");
    EXPECT_EQ(Text(tab, "birth"), "2000-1-15");
    // The place's province and city ids read as the names of the sample lists.
    EXPECT_EQ(Text(tab, "place"), "广东 广州");
    EXPECT_EQ(Text(tab, "email"), "afu@example.com");
    EXPECT_EQ(Text(tab, "msn"), "afu@msn.example.com");
    EXPECT_EQ(Text(tab, "star"), "摩羯座");
    SYSTEMTIME today{};
    GetLocalTime(&today);
    EXPECT_EQ(Text(tab, "age"), std::to_string(OwnerAge("2000-1-15", today.wYear, today.wMonth, today.wDay)));
    EXPECT_EQ(Text(tab, "gold"), "500");
    EXPECT_EQ(Text(tab, "copper"), "3000");
    EXPECT_EQ(Text(tab, "badge"), "20");
    Shot(w, FELBIX_SHOT_DIR "/game_petinfo_profile.png");
    // Clicks on another tab than the state tab change nothing.
    Click(w, "jia_6");
    EXPECT_EQ(shell.client->selectedRole->skillPoints, 3);

    Activate(w, "p0");
    EXPECT_EQ(w->CurrentTab(), 0);
    EXPECT_EQ(Text(w->TabWindow(), "cnt_6"), "10");
}

TEST_F(PetInfoWindowTest, ABuddysWindowIsFilledFromTheImRecordTheBuddySends)
{
    ASSERT_NO_FATAL_FAILURE(EnterWithPal());
    const std::string palJid = "attribpal@localhost";
    const int palId = UserIdOfJid(palJid);

    // The buddy's own record, with markup in its names and a profile of its own.
    PetInfo& palPet = *pal->GetMyInfo();
    palPet.petType = 1;
    palPet.experience = 900;
    palPet.cardTexts[0] = "<b>阿花</b>";
    palPet.cardTexts[1] = "小&美";
    palPet.ownerCode = '1';
    palPet.ownerTexts[0] = "上海";
    palPet.ownerTexts[1] = "1990-3-21";
    palPet.attributes[6] = 33;
    palPet.attributes[3] = 55;
    palPet.extraValues[3] = 100;
    palPet.equippedItems[1] = 2001;

    CHtmlAttrib* w = Open(palId);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->IsOwnPet());
    HWND tab = w->TabWindow();
    ASSERT_TRUE(Until([&] { return w->Record().attributes[6] == 33; }));
    EXPECT_EQ(w->Record().jid, palJid);
    // Names go in as text: no element is made of them.
    EXPECT_EQ(Text(tab, "petnick"), "<b>阿花</b>");
    EXPECT_FALSE(dom::element(Find(tab, "petnick")).find_first("b").is_valid());
    EXPECT_EQ(Text(tab, "cnt_6"), "33");
    EXPECT_EQ(Text(tab, "texttili"), "55/100");
    // Another user's pet: no points to give, every button off, and clicks do nothing.
    EXPECT_EQ(Text(tab, "shengyu"), "未分配属性0");
    EXPECT_TRUE(Disabled(tab, "jia_6"));
    EXPECT_TRUE(Disabled(tab, "savepoints"));
    Click(w, "jia_6");
    EXPECT_EQ(Text(tab, "cnt_6"), "33");

    Activate(w, "p1");
    tab = w->TabWindow();
    EXPECT_EQ(Attribute(tab, "2", "titleid"), "info");
    EXPECT_EQ(Attribute(tab, "1", "titleid"), "");
    EXPECT_EQ(dolls.shown.back(), "<b>阿花</b>");

    // No fight skills for another user's pet.
    Activate(w, "p2");
    EXPECT_EQ(Find(w->TabWindow(), "sk_40"), nullptr);

    // The profile is the buddy's: its own place and star sign, not the viewer's; no balances.
    Activate(w, "p3");
    tab = w->TabWindow();
    EXPECT_EQ(Text(tab, "account"), "attribpal");
    EXPECT_EQ(Text(tab, "nick"), "小&美");
    EXPECT_EQ(Text(tab, "place"), "上海");
    EXPECT_EQ(Text(tab, "star"), "白羊座");
    EXPECT_EQ(Text(tab, "sex"), "MM");
    EXPECT_EQ(Text(tab, "gold"), "");
    EXPECT_EQ(Text(tab, "badge"), "");

    Activate(w, "p0");
    Shot(w, FELBIX_SHOT_DIR "/game_petinfo_buddy.png");
}

// The own pet's status line follows a buddy's visit while the window is open: the host's pet has
// a visitor, and is at home again when the visit ends.
TEST_F(PetInfoWindowTest, TheOwnPetsStatusFollowsAVisit)
{
    ASSERT_NO_FATAL_FAILURE(EnterWithPal());
    im_manager_t* im = shell.Im();
    CHtmlAttrib* w = Open(UserIdOfJid("attrib4@localhost"));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->IsOwnPet());
    EXPECT_EQ(Text(w->TabWindow(), "status"), "成长中");

    pal->SetPartnerJid("attrib4@localhost");
    pal->FireVisitEvent("dropin");
    ASSERT_TRUE(Until([&] { return im->IsInState("st_dropining") && pal->IsInState("st_dropining"); }));
    EXPECT_TRUE(Until([&] { return Text(w->TabWindow(), "status") == "有客来访"; })) << Text(w->TabWindow(), "status");

    pal->FireVisitEvent("dropin.leave");
    ASSERT_TRUE(Until([&] { return im->IsInState("st_idle"); }));
    EXPECT_TRUE(Until([&] { return Text(w->TabWindow(), "status") == "成长中"; })) << Text(w->TabWindow(), "status");
    EXPECT_EQ(w->CurrentTab(), 0);
}

TEST_F(PetInfoWindowTest, AnOfflineOrUnknownUserGetsTheClearedRecord)
{
    // Made through the game windows' face, as the dialog commands make it.
    GameHosts hosts;
    hosts.petInfo = &tables;
    hosts.dolls = &dolls;
    GameWindowsProgram face(shell, hosts);
    window = face.CreatePetInfoWindow(nullptr, UserIdOfJid("nobody@localhost"));
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(IsWindowVisible(window));
    DestroyWindow(window);
    Pump();

    CHtmlAttrib* w = Open(UserIdOfJid("nobody@localhost"));
    ASSERT_NE(w, nullptr);
    HWND tab = w->TabWindow();
    EXPECT_EQ(Text(tab, "petnick"), "");
    EXPECT_EQ(Text(tab, "chenghao"), "LV1 小猫 公");
    EXPECT_TRUE(Disabled(tab, "savepoints"));
    // The window closes when a fight starts.
    PostMessageA(w->m_hWnd, WM_APP_PKSTART, 0, 0);
    EXPECT_TRUE(Until([&] { return !IsWindow(window); }));
}

}  // namespace
}  // namespace game_test
