// The fight windows over the sample pages: the challenge prompt, the action bar and the picker
// docked under it. The two-pet session and the tables are a recording host; the countdowns run on
// a clock the test moves and their ends are handed to the windows directly. The windows show
// without the activation: these tests can run beside others.
#include <windows.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "foundation/core/ProgramMessages.h"
#include "game/fight/CHtmlPkBar.h"
#include "game/fight/CHtmlPkRequest.h"
#include "game/fight/CHtmlPkSpell.h"
#include "game/fight/FightHost.h"
#include "game/fight/OpenFightWindows.h"
#include "game/kit/GameWindowSupport.h"
#include "game/tests/GameShellFake.h"
#include "game/tests/GameTestHelpers.h"
#include "net/CBusinessInterface.h"
#include "petrec/ItemRecords.h"
#include "petrec/PetInfo.h"
#include "testing/ScreenShot.h"
#include "testing/WaitFor.h"
#include "testing/gtest.h"
#include "ui/OpenWindowSet.h"
#include "ui/PageBehaviors.h"
#include "ui/tests/HtmlWindowFixture.h"

namespace game_test {
namespace {

namespace dom = htmlayout::dom;

// The two-pet session and the tables as the fight windows reach them: answers written down, the
// fighter's skills and fight items given by the test.
class FightHostFake : public FightHost {
public:
    FightHostFake()
    {
        const struct {
            int id;
            const char* name;
            const char* picture;  // of the sample pictures, without the proficiency's digit
        } skills[] = {{40, nullptr, nullptr},         {991001, "飞吻", "charm"}, {992001, "猛扑", "power"},
                      {993001, "声东击西", "wisdom"}, {999001, "防守", "guard"}, {999002, "认输", "giveup"}};
        for (const auto& skill : skills) {
            SkillRecord record;
            record.skillId = skill.id;
            record.skillStrength = 60;
            own.push_back(record);
            // Skill 40 has no row in the table: it is not offered.
            if (skill.name)
                table[skill.id] = {skill.name, std::string(skill.name) + "的说明",
                                   std::string("skill/") + skill.picture};
        }
    }

    void Respond(bool accept) override { answers.push_back(accept ? "accept" : "refuse"); }
    void ChooseSpell(int value) override { answers.push_back("choose " + std::to_string(value)); }
    SpellList SpellEntries() override { return spells; }
    int OwnPetLevel() override { return level; }
    std::vector<SkillRecord> OwnSkills() override { return own; }
    bool FindSkill(int skillId, int value, FightSkillTexts& out) override
    {
        const auto row = table.find(skillId);
        if (row == table.end())
            return false;
        out = row->second;
        out.picture += value > 50 ? "2.png" : "1.png";
        return true;
    }
    uint32_t Now() override { return now; }

    // A fight item in the spell list: its entry key, item id, hide flag and the level it asks.
    void AddItem(int key, int itemId, bool hidden, int needLevel)
    {
        ItemInfo& row = items[itemId];
        row.id = itemId;
        row.name = "道具" + std::to_string(itemId);
        row.text3 = "说明" + std::to_string(itemId);
        // The sample pictures where there is one.
        static const std::map<int, const char*> kPictures = {
            {3101, "fight_pinecone"}, {3103, "fight_sword"}, {3104, "fight_star"}, {3105, "fight_shield"},
            {3107, "fight_bubble"},   {3109, "fight_charm"}, {8001, "powerpill"},  {8010, "strength"}};
        const auto picture = kPictures.find(itemId);
        row.icon = std::string("item/") + (picture != kPictures.end() ? picture->second : "apple") + ".png";
        row.values11to16[5] = needLevel;
        SpellEntry entry;
        entry.item.entryId = key;
        entry.item.itemId = itemId;
        entry.item.equipped = hidden ? 1 : 0;
        entry.item.count = 1;
        entry.info = &row;
        spells.push_back(entry);
    }

    std::vector<std::string> answers;
    std::vector<SkillRecord> own;
    std::map<int, FightSkillTexts> table;
    std::map<int, ItemInfo> items;
    SpellList spells;
    int level = 10;
    uint32_t now = 5000000;
};

// Another open HTML window: it counts the fight's start and end as they reach every window.
class Bystander : public CWinHtmlT<Bystander> {
public:
    using Base = CWinHtmlT<Bystander>;
    Bystander() : Base("DlgOK.htm") {}
    BEGIN_MSG_MAP(Bystander)
        MESSAGE_HANDLER(WM_APP_PKSTART, OnStart)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()
    int starts = 0;

private:
    LRESULT OnStart(UINT, WPARAM, LPARAM, BOOL&)
    {
        ++starts;
        return 0;
    }
};

std::string Text(HWND page, const char* id)
{
    return TextOf(FirstById(page, id));
}

// A press and release of the left button at the middle of the element, as a user clicks it.
void Click(HWND page, const char* id)
{
    RECT box{};
    HTMLayoutGetElementLocation(FirstById(page, id), &box, VIEW_RELATIVE | BORDER_BOX);
    const LPARAM at = ui_test::At((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    SendMessageA(page, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(page, WM_LBUTTONUP, 0, at);
}

bool Disabled(HWND page, const char* id)
{
    HELEMENT e = FirstById(page, id);
    return e && dom::element(e).get_state(STATE_DISABLED);
}

// The ids of the table's cells, a row per entry.
std::vector<std::vector<std::string>> TableRows(HWND page)
{
    std::vector<std::vector<std::string>> rows;
    dom::element table(FirstById(page, "packagetable"));
    if (!table.is_valid())
        return rows;
    // The engine may wrap the rows in a body of its own.
    std::vector<dom::element> trs;
    for (unsigned i = 0; i < table.children_count(); ++i) {
        dom::element child = table.child(i);
        if (std::string(child.get_element_type()) == "tr") {
            trs.push_back(child);
        } else {
            for (unsigned j = 0; j < child.children_count(); ++j)
                trs.push_back(child.child(j));
        }
    }
    for (dom::element& tr : trs) {
        std::vector<std::string> cells;
        for (unsigned i = 0; i < tr.children_count(); ++i)
            cells.push_back(ElementIdOf(tr.child(i)));
        rows.push_back(cells);
    }
    return rows;
}

// The picture of a cell: its image's source.
std::string PictureOf(HWND page, const char* id)
{
    dom::element cell(FirstById(page, id));
    return cell.is_valid() && cell.children_count() > 0 ? AttributeOf(cell.child(0), "src") : "<missing>";
}

BOOL CALLBACK CollectShownSkin(HWND w, LPARAM out)
{
    if (IsWindowVisible(w) && (GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_LAYERED))
        reinterpret_cast<std::vector<HWND>*>(out)->push_back(w);
    return TRUE;
}

// The skin windows shown on this thread.
std::vector<HWND> ShownSkins()
{
    std::vector<HWND> found;
    EnumThreadWindows(GetCurrentThreadId(), &CollectShownSkin, reinterpret_cast<LPARAM>(&found));
    return found;
}

bool Shown(HWND window)
{
    return window && IsWindow(window) && IsWindowVisible(window);
}

class FightWindowsTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterPageBehaviors(); }
    void TearDown() override
    {
        // Whatever a failed test left open goes before the host.
        OpenWindowSet::Instance().PostToAll(nullptr, WM_CLOSE, 0, 0);
        ui_test::Pump();
    }

    bool Gone(HWND window)
    {
        return felbix_test::WaitUntil([window] { return !IsWindow(window); }, [] { ui_test::Pump(); });
    }

    CHtmlPkRequest* OpenPrompt(const char* jid)
    {
        PetInfo challenger;
        challenger.jid = jid;
        CHtmlPkRequest* prompt = CHtmlPkRequest::Open(&host, challenger, nullptr);
        if (prompt)
            prompt->ShowWindow(SW_SHOWNOACTIVATE);
        return prompt;
    }
    CHtmlPkBar* OpenBar()
    {
        CHtmlPkBar* bar = CHtmlPkBar::Open(shell, &host, nullptr);
        if (bar)
            bar->ShowWindow(SW_SHOWNOACTIVATE);
        return bar;
    }

    ui_test::HtmlWindowFixture pages{FELBIX_SAMPLE_DATA_DIR "/ui.zip"};
    GameShellFake shell;
    FightHostFake host;
};

// The prompt names the challenger by the account of its address, as text, and counts down from
// two minutes.
TEST_F(FightWindowsTest, ThePromptNamesTheChallengerAndCountsDown)
{
    CHtmlPkRequest* prompt = OpenPrompt("fighter<b>2@felbix.test/felbix");
    ASSERT_NE(prompt, nullptr);
    const HWND window = prompt->m_hWnd;
    HWND page = prompt->Page();
    EXPECT_EQ(Text(page, "who"), "fighter<b>2");
    EXPECT_EQ(FirstById(page, "b"), nullptr);
    EXPECT_EQ(Text(page, "timer"), "02:00");
    host.now += 61500;
    prompt->OnTimer(ActivityTimer::kTick);
    EXPECT_EQ(Text(page, "timer"), "00:58");
    EXPECT_TRUE(host.answers.empty());

    ui_test::Pump();
    UpdateWindow(page);
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(felbix_test::SaveScreen(ui_test::WindowRect(window), FELBIX_SHOT_DIR "/pk-prompt.png", &pixels));
    EXPECT_EQ(CHtmlPkRequest::ChallengerName(PetInfo()), "");
    prompt->OnCommand("Cancel");
    EXPECT_TRUE(Gone(window));
}

// Each way the prompt ends sends one answer (or none for the ids it does not know); accepting
// tells the other windows first.
TEST_F(FightWindowsTest, ThePromptAnswersOnceHoweverItEnds)
{
    const struct {
        const char* how;
        std::vector<std::string> answers;
        int starts;
    } cases[] = {
        {"OK", {"accept"}, 1}, {"Cancel", {"refuse"}, 0}, {"closebtn", {"refuse"}, 0}, {"time out", {"refuse"}, 0},
        {"ok", {}, 0},         {"CANCEL", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        host.answers.clear();
        Bystander other;
        ASSERT_NE(other.Create(nullptr, 0), nullptr);
        CHtmlPkRequest* prompt = OpenPrompt("fighter2@felbix.test/felbix");
        ASSERT_NE(prompt, nullptr);
        const HWND window = prompt->m_hWnd;
        const std::string how = c.how;
        if (how == "OK" || how == "Cancel") {
            Click(prompt->Page(), c.how);
        } else if (how == "closebtn") {
            prompt->OnCloseButton();
        } else if (how == "time out") {
            host.now += CHtmlPkRequest::kAnswerTimeMs;
            prompt->OnTimer(ActivityTimer::kDone);
        } else {
            prompt->OnCommand(how);
        }
        if (c.answers.empty()) {
            ui_test::Pump();
            EXPECT_TRUE(IsWindow(window));
            prompt->OnCommand("Cancel");
            EXPECT_EQ(host.answers, std::vector<std::string>{"refuse"});
        } else {
            // A second click before the window is gone changes nothing.
            prompt->OnCommand("OK");
            EXPECT_EQ(host.answers, c.answers);
        }
        EXPECT_TRUE(Gone(window));
        ui_test::Pump();
        EXPECT_EQ(other.starts, c.starts);
        other.DestroyWindow();
    }
}

// The bar opens with the picker docked under it on the skills page, the default action chosen;
// the round's time counts down from 30 s and its end answers with the default action.
TEST_F(FightWindowsTest, TheBarDocksThePickerAndItsTimeOutAnswersTheDefault)
{
    CHtmlPkBar* bar = OpenBar();
    ASSERT_NE(bar, nullptr);
    const HWND window = bar->m_hWnd;
    CHtmlPkSpell* picker = bar->Picker();
    ASSERT_NE(picker, nullptr);
    const HWND pickerWindow = picker->m_hWnd;
    EXPECT_TRUE(Shown(pickerWindow));
    RECT barRect = ui_test::WindowRect(window), pickerRect = ui_test::WindowRect(pickerWindow);
    EXPECT_EQ(pickerRect.top, barRect.bottom - CHtmlPkBar::kPickerOverlap);
    EXPECT_LE(std::abs((pickerRect.left + pickerRect.right) - (barRect.left + barRect.right)), 1);

    // Skills of the table, without giving up (the bar's own button); the default preselected.
    HWND list = picker->PageWindow();
    EXPECT_EQ(picker->Page(), CHtmlPkSpell::kSkills);
    EXPECT_EQ(TableRows(list),
              (std::vector<std::vector<std::string>>{{"item991001", "item992001", "item993001", "item999001"}}));
    EXPECT_EQ(AttributeOf(FirstById(list, "item991001"), "class"), "cell");
    EXPECT_EQ(AttributeOf(FirstById(list, "item999001"), "class"), "cell on");
    EXPECT_EQ(PictureOf(list, "item992001"), "skill/power2.png") << "the picture for the skill's value";
    EXPECT_EQ(picker->Selected(), CHtmlPkSpell::kDefaultAction);
    EXPECT_EQ(Text(list, "itemname"), "防守");
    EXPECT_FALSE(Disabled(list, "useitem"));

    EXPECT_EQ(Text(bar->Page(), "timer"), "00:30");
    host.now += 1200;
    bar->OnTimer(ActivityTimer::kTick);
    EXPECT_EQ(Text(bar->Page(), "timer"), "00:28");

    ui_test::Pump();
    UpdateWindow(bar->Page());
    UpdateWindow(list);
    RECT both{};
    UnionRect(&both, &barRect, &pickerRect);
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(felbix_test::SaveScreen(both, FELBIX_SHOT_DIR "/pk-bar-skills.png", &pixels));

    host.now += CHtmlPkBar::kRoundTimeMs;
    bar->OnTimer(ActivityTimer::kDone);
    EXPECT_EQ(host.answers, std::vector<std::string>{"choose 999001"});
    EXPECT_TRUE(Gone(window));
    EXPECT_FALSE(IsWindow(pickerWindow)) << "the picker goes with its bar";
}

// The bar's commands in any case: cmd4 gives up; cmd1 to cmd3 turn the picker's pages (and bring
// it back when its window is gone); a choice through the picker answers the round.
TEST_F(FightWindowsTest, TheBarsCommandsAndAChoiceThroughThePicker)
{
    const struct {
        const char* id;
        std::vector<std::string> answers;
    } giveUps[] = {{"cmd4", {"choose 999002"}}, {"CmD4", {"choose 999002"}}};
    for (const auto& c : giveUps) {
        host.answers.clear();
        CHtmlPkBar* bar = OpenBar();
        ASSERT_NE(bar, nullptr);
        const HWND window = bar->m_hWnd;
        bar->OnCommand(c.id);
        bar->OnCommand("cmd4");
        EXPECT_TRUE(Gone(window)) << c.id;
        EXPECT_EQ(host.answers, c.answers) << c.id;
    }

    host.answers.clear();
    host.AddItem(21, 8001, false, 1);
    CHtmlPkBar* bar = OpenBar();
    ASSERT_NE(bar, nullptr);
    const HWND window = bar->m_hWnd;
    CHtmlPkSpell* picker = bar->Picker();
    const struct {
        const char* id;
        int page;
    } pages[] = {{"CMD3", CHtmlPkSpell::kTreasures},
                 {"cmd2", CHtmlPkSpell::kToys},
                 {"Cmd1", CHtmlPkSpell::kSkills},
                 {"timer", CHtmlPkSpell::kSkills}};
    for (const auto& c : pages) {
        bar->OnCommand(c.id);
        EXPECT_EQ(picker->Page(), c.page) << c.id;
        EXPECT_TRUE(Shown(picker->m_hWnd)) << c.id;
        // The page's button stands out on the bar.
        const std::string marked = "cmd" + std::to_string(c.page + 1);
        for (const char* button : {"cmd1", "cmd2", "cmd3"})
            EXPECT_EQ(AttributeOf(FirstById(bar->Page(), button), "class"), button == marked ? "cmd on" : "cmd")
                << c.id << " " << button;
        // No toys in the package: the table stays empty and the page adds no words of its own.
        std::string shown;
        WideToAnsi(dom::element::root_element(picker->PageWindow()).text().c_str(), shown);
        EXPECT_EQ(shown.find("没有可以用的"), std::string::npos) << c.id;
    }
    // A page turned without preselection offers nothing to use until a cell is chosen.
    EXPECT_EQ(picker->Selected(), 0);
    EXPECT_TRUE(Disabled(picker->PageWindow(), "useitem"));
    picker->OnCommand("useitem");
    ui_test::Pump();
    EXPECT_TRUE(host.answers.empty());

    // The picker's window gone, a command makes it again with the page it had.
    picker->DestroyWindow();
    ASSERT_FALSE(IsWindow(picker->m_hWnd));
    bar->OnCommand("cmd1");
    ASSERT_TRUE(Shown(picker->m_hWnd)) << picker->m_hWnd;
    HWND list = picker->PageWindow();
    EXPECT_EQ(TableRows(list).size(), 1u);
    picker->OnCommand("item992001");
    EXPECT_EQ(Text(list, "itemname"), "猛扑");
    EXPECT_EQ(Text(list, "itemdisp"), "猛扑的说明");
    EXPECT_EQ(AttributeOf(FirstById(list, "item992001"), "class"), "cell on");
    EXPECT_FALSE(Disabled(list, "useitem"));
    picker->OnCommand("useitem");
    EXPECT_TRUE(Gone(window));
    EXPECT_EQ(host.answers, std::vector<std::string>{"choose 992001"});
}

// The two item pages: items of their id range the pet's level allows, four to a row, hidden
// entries taking no place; an item chosen answers with its entry key; a pet whose level fell
// below the item's is told so and the round stays open.
TEST_F(FightWindowsTest, TheItemPagesListFourToARowWithoutHiddenEntries)
{
    const struct {
        int key, itemId;
        bool hidden;
        int level;
    } items[] = {{31, 3101, false, 1}, {32, 3102, true, 1},   {33, 3103, false, 2},  {34, 8001, false, 3},
                 {35, 3104, false, 4}, {36, 3105, false, 10}, {37, 3106, false, 30}, {38, 3107, false, 1},
                 {39, 3108, true, 1},  {40, 3109, false, 1},  {41, 5001, false, 1},  {42, 8010, false, 3}};
    for (const auto& item : items)
        host.AddItem(item.key, item.itemId, item.hidden, item.level);
    CHtmlPkBar* bar = OpenBar();
    ASSERT_NE(bar, nullptr);
    const HWND window = bar->m_hWnd;
    CHtmlPkSpell* picker = bar->Picker();
    HWND list = picker->PageWindow();

    bar->OnCommand("cmd2");
    EXPECT_EQ(TableRows(list),
              (std::vector<std::vector<std::string>>{{"item31", "item33", "item35", "item36"}, {"item38", "item40"}}));
    EXPECT_EQ(PictureOf(list, "item33"), "item/fight_sword.png");
    bar->OnCommand("cmd3");
    EXPECT_EQ(TableRows(list), (std::vector<std::vector<std::string>>{{"item34", "item42"}}));
    EXPECT_EQ(Text(list, "itemname"), "");
    bar->OnCommand("cmd2");

    ui_test::Pump();
    UpdateWindow(bar->Page());
    UpdateWindow(list);
    RECT both{}, barRect = ui_test::WindowRect(window), pickerRect = ui_test::WindowRect(picker->m_hWnd);
    UnionRect(&both, &barRect, &pickerRect);
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(felbix_test::SaveScreen(both, FELBIX_SHOT_DIR "/pk-bar-items.png", &pixels));

    picker->OnCommand("item36");
    EXPECT_EQ(Text(list, "itemname"), "道具3105");
    EXPECT_EQ(Text(list, "itemdisp"), "说明3105");
    host.level = 9;
    picker->OnCommand("useitem");
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_NE(shell.boxes[0].find("你的宠物等级太低了。"), std::string::npos) << shell.boxes[0];
    ui_test::Pump();
    EXPECT_TRUE(host.answers.empty());
    EXPECT_TRUE(IsWindow(window));

    // As a user clicks them.
    Click(list, "item35");
    EXPECT_EQ(Text(list, "itemname"), "道具3104");
    Click(list, "useitem");
    EXPECT_TRUE(Gone(window));
    EXPECT_EQ(host.answers, std::vector<std::string>{"choose 35"});
}

// The end of the fight closes bar and picker without an answer; dragging the bar hides the picker
// and docks it under the bar again on release.
TEST_F(FightWindowsTest, TheFightsEndClosesTheBarAndDraggingRedocksThePicker)
{
    CHtmlPkBar* bar = OpenBar();
    ASSERT_NE(bar, nullptr);
    const HWND window = bar->m_hWnd;
    CHtmlPkSpell* picker = bar->Picker();
    const HWND pickerWindow = picker->m_hWnd;

    bar->OnSkinDragStart();
    EXPECT_FALSE(IsWindowVisible(pickerWindow));
    bar->SetWindowPos(nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    bar->OnSkinDragEnd();
    EXPECT_TRUE(Shown(pickerWindow));
    const RECT barRect = ui_test::WindowRect(window), pickerRect = ui_test::WindowRect(pickerWindow);
    EXPECT_EQ(pickerRect.top, barRect.bottom - CHtmlPkBar::kPickerOverlap);
    EXPECT_LE(std::abs((pickerRect.left + pickerRect.right) - (barRect.left + barRect.right)), 1);

    // The close button does nothing: the bar waits for its choice.
    bar->OnCloseButton();
    ui_test::Pump();
    EXPECT_TRUE(IsWindow(window));

    OpenWindowSet::Instance().PostToAll(nullptr, WM_APP_PKEND, 0, 0);
    EXPECT_TRUE(Gone(window));
    EXPECT_FALSE(IsWindow(pickerWindow));
    EXPECT_TRUE(host.answers.empty());
}

// The openers show the windows.
TEST_F(FightWindowsTest, TheOpenersShowTheWindows)
{
    PetInfo challenger;
    challenger.jid = "fighter2@felbix.test/felbix";
    const size_t before = ShownSkins().size();
    OpenPkRequestWindow(&host, challenger, nullptr);
    OpenPkBarWindow(shell, &host, nullptr);
    // Prompt, bar and picker.
    EXPECT_EQ(ShownSkins().size(), before + 3);
    EXPECT_TRUE(host.answers.empty());
}

TEST(FightCells, TheTemplatesTwoPlaceholdersTakeTheIdAndThePicture)
{
    const struct {
        const char* cellTemplate;
        const char* out;
    } cases[] = {
        {"<td id=\"%s\"><img src=\"%s\"></td>", "<td id=\"item7\"><img src=\"a%s.png\"></td>"},
        {"<td id=\"%s\">%d</td>", "<td id=\"item7\">%d</td>"},
        {"%s", "item7"},
        {"%s %s %s", "item7 a%s.png %s"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FillPkCell(c.cellTemplate, "item7", "a%s.png"), c.out) << c.cellTemplate;
}

}  // namespace
}  // namespace game_test
