// The pet status panel over a fixture pet: the page is filled on creation, a second refresh
// updates only what has no placeholder, the refresh broadcast reloads the page, and the panel hides
// on its timer and when it loses the activation to another window.
#include <windows.h>

#include <memory>
#include <string>

#include "data/ZipBuilder.h"
#include "outside/htmlayout/AnsiText.h"
#include "outside/htmlayout/DomElement.h"
#include "testing/gtest.h"
#include "ui/CHtmlPetStatus.h"
#include "ui/UIProgram.h"
#include "ui/tests/HtmlWindowFixture.h"

namespace ui_test {
namespace {

using htmlayout::dom::element;

// The page mixes two kinds of elements. Those with a "$" name in their text can be filled only
// while that name is still there. The progress bars, the four "text..." spans and "qingxu" have
// none and are written by id, so each refresh can change them. The "old mood" text shows whether
// the mood was really overwritten.
std::string StatusPage()
{
    return std::string(std::string("<html><head>") + kSkinBlocks +
                       "</head><body>"
                       "<div id=petnick>$nickname</div><div id=chenghao>[$chenghao]</div>"
                       "<div id=leveltype><span>Lv $level</span> <span>$petype</span></div>"
                       "<div id=petstat>$petstatus $lefttime</div>"
                       "<progress id=tili></progress><progress id=qingjie></progress>"
                       "<progress id=wenbao></progress><progress id=jiankang></progress><progress id=exp></progress>"
                       "<div id=apDiv1><span id=percent>$jinyan%</span><span id=texttili></span>"
                       "<span id=textwenbao></span><span id=textqingjie></span><span id=textjiankang></span></div>"
                       "<div id=addtion0>$addtionstat</div><div id=addtion1>$addtiontime</div>"
                       "<div id=qingxu>old mood</div></body></html>");
}

// Stands in for the pet behind the panel. Tests change the public record between refreshes and
// read the counter to see how often the panel asked.
class FixturePet : public PetStatusHost {
public:
    void GetPetStatus(PetStatusFacts& facts) override
    {
        facts = pet;
        ++calls;
    }
    PetStatusFacts pet;
    int calls = 0;
};

// Every bar has its own pair of values, 10/20 up to 13/23, so two mixed-up bars can't pass
// unnoticed. 30 of 120 still needed means 90 gained, or 75 percent. The "<b>" in the nickname must
// come out as text and not as markup.
PetStatusFacts SamplePet()
{
    PetStatusFacts pet;
    pet.species = 3;
    pet.nickname = std::string("咪咪<b>");
    pet.level = 7;
    pet.satiety = 10;
    pet.satietyMax = 20;
    pet.cleanliness = 11;
    pet.cleanlinessMax = 21;
    pet.health = 12;
    pet.healthMax = 22;
    pet.stamina = 13;
    pet.staminaMax = 23;
    pet.expStillNeeded = 30;
    pet.expSpan = 120;
    pet.statusText = std::string("心情不错");
    pet.power = 25;
    return pet;
}

class PetStatus : public ::testing::Test {
protected:
    PetStatus() : fixture({{"petstatu.htm", StatusPage()}})
    {
        ZipBuilder config;
        // A power of 25 is above 20, so the mood is that of 40. The repeated line for 40 must not
        // win over the first one.
        config.Add("ui.txt", std::string("[emotion]\n; thresholds\n20=低落\n40=不错\n40=repeated\n"));
        config.Save(fixture.dir.Native("data\\config.zip"));
        source.pet = SamplePet();
    }

    // Asked for on each call, because some tests destroy the window and create it again, which
    // makes an earlier handle useless.
    HWND Page() const { return panel.GetPageWindow()->m_hWnd; }
    std::string Text(const char* id)
    {
        return htmlayout::U16ToAnsi(
            element::root_element(Page())
                .find_by_attribute("id", reinterpret_cast<const wchar_t*>(htmlayout::AnsiToU16(id).c_str()))
                .text());
    }
    std::string Attribute(const char* id, const char* name)
    {
        // The converted id is a temporary that lives until the end of this statement, so its
        // pointer must not be kept for later use.
        element e = element::root_element(Page()).find_by_attribute(
            "id", reinterpret_cast<const wchar_t*>(htmlayout::AnsiToU16(id).c_str()));
        const wchar_t* v = e.get_attribute(name);
        return v ? htmlayout::U16ToAnsi(htmlayout::U16(reinterpret_cast<const WCHAR*>(v))) : "<none>";
    }
    std::string Bar(const char* id) { return Attribute(id, "value") + "/" + Attribute(id, "maxvalue"); }

    // The order of these members matters: the fixture with its data folder is built first, and the
    // panel, which holds a pointer to the source, is built last and destroyed first.
    HtmlWindowFixture fixture;
    FixturePet source;
    CHtmlPetStatus panel{&source};
};

TEST_F(PetStatus, CreationFillsThePageFromThePet)
{
    ASSERT_NE(panel.Create(nullptr), nullptr);
    EXPECT_TRUE(GetWindowLongPtrA(panel.m_hWnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    // Creating the window asks the source exactly once, without a separate call to Refresh.
    EXPECT_EQ(source.calls, 1);
    EXPECT_EQ(Text("petnick"), std::string("咪咪<b>"));
    // The sample pet sets nothing for this field, so the placeholder becomes empty and the
    // brackets around it stay.
    EXPECT_EQ(Text("chenghao"), "[]");
    EXPECT_EQ(Text("leveltype"), std::string("Lv 7 嘟贝"));
    // The trailing blank is the page's own, between the status and the time left, which is empty
    // here.
    EXPECT_EQ(Text("petstat"), std::string("成长中 "));
    EXPECT_EQ(Bar("tili"), "13/23");
    EXPECT_EQ(Bar("qingjie"), "11/21");
    EXPECT_EQ(Bar("wenbao"), "10/20");
    EXPECT_EQ(Bar("jiankang"), "12/22");
    EXPECT_EQ(Bar("exp"), "90/120");
    EXPECT_EQ(Text("percent"), "75%");
    EXPECT_EQ(Text("texttili"), "13/23");
    EXPECT_EQ(Text("textwenbao"), "10/20");
    EXPECT_EQ(Text("textqingjie"), "11/21");
    EXPECT_EQ(Text("textjiankang"), "12/22");
    EXPECT_EQ(Text("addtion0"), "");
    EXPECT_EQ(Text("addtion1"), "");
    // Power 25 falls under the threshold 40 of the mood file written by the fixture.
    EXPECT_EQ(Text("qingxu"), std::string("不错"));
}

TEST_F(PetStatus, SecondRefreshUpdatesOnlyWhatHasNoPlaceholder)
{
    ASSERT_NE(panel.Create(nullptr), nullptr);
    source.pet.nickname = "other";
    source.pet.level = 8;
    source.pet.species = 7;
    source.pet.statusText = "hungry";
    source.pet.stamina = 1;
    source.pet.health = 2;
    source.pet.expStillNeeded = 60;
    source.pet.power = 50;  // above every threshold
    // Creation already used up the placeholders, so the new nickname, level, species and status
    // find nothing to replace. Only the elements written by id follow the pet.
    panel.Refresh();
    EXPECT_EQ(Text("petnick"), std::string("咪咪<b>"));
    EXPECT_EQ(Text("leveltype"), std::string("Lv 7 嘟贝"));
    EXPECT_EQ(Text("petstat"), std::string("成长中 "));
    EXPECT_EQ(Text("percent"), "75%");
    EXPECT_EQ(Bar("tili"), "1/23");
    // 120 - 60 gives 60 gained; the percent text above still says 75 because its placeholder is
    // gone.
    EXPECT_EQ(Bar("exp"), "60/120");
    EXPECT_EQ(Text("texttili"), "1/23");
    EXPECT_EQ(Text("textjiankang"), "2/22");
    // 50 is above the largest threshold, 40, so the mood is cleared and the old one does not
    // linger.
    EXPECT_EQ(Text("qingxu"), "");

    // The refresh broadcast reloads the page: the placeholders are back and filled anew.
    SendMessageA(panel.m_hWnd, kHtmlRefreshMessage, 0, 0);
    // The values set before the plain refresh appear only now, since the fresh page has its
    // placeholders again. The percent below becomes 60 * 100 / 120 = 50.
    EXPECT_EQ(Text("petnick"), "other");
    EXPECT_EQ(Text("leveltype"), std::string("Lv 8 不存在"));
    EXPECT_EQ(Text("petstat"), "hungry ");
    EXPECT_EQ(Text("percent"), "50%");
}

TEST_F(PetStatus, SpeciesIsThePanelsOwnNameOfTheIndex)
{
    const struct {
        int species;
        std::string shown;
    } cases[] = {{0, "Lv 7 Tiboo"}, {1, "Lv 7 Tibee"}, {3, "Lv 7 嘟贝"}, {5, "Lv 7 牛妞"}, {9, "Lv 7 不存在"}};
    for (const auto& c : cases) {
        // The species is written through a placeholder, so each case needs a newly created window;
        // the panel object itself is used again after DestroyWindow.
        source.pet.species = c.species;
        ASSERT_NE(panel.Create(nullptr), nullptr);
        EXPECT_EQ(Text("leveltype"), c.shown) << c.species;
        panel.DestroyWindow();
    }
}

TEST_F(PetStatus, ShownPanelStaysWhileThePointerIsOnItAndGoesSoonAfterItLeaves)
{
    ASSERT_NE(panel.Create(nullptr), nullptr);
    RECT page{};
    ::GetWindowRect(Page(), &page);
    // The pointer goes to the middle of the page before the panel is shown, so the countdown to
    // hiding starts with the pointer already on it.
    SetCursorPos((page.left + page.right) / 2, (page.top + page.bottom) / 2);
    panel.ShowTip(SW_SHOWNOACTIVATE);
    ASSERT_TRUE(panel.IsWindowVisible());
    // Resting on the page, the pointer sends the panel's skin nothing; the panel stays.
    EXPECT_TRUE(felbix_test::KeepsHolding([&] { return panel.IsWindowVisible() != FALSE; },
                                          felbix_test::milliseconds(1500), [] { Pump(); }));
    // Picks a point off the page: if the page starts right of x = 50, the corner at 5, 5 is left
    // of it; otherwise a point far to the lower right is taken.
    SetCursorPos(page.left > 50 ? 5 : 1200, page.left > 50 ? 5 : 1000);
    EXPECT_TRUE(felbix_test::WaitUntil([&] { return !panel.IsWindowVisible(); }, [] { Pump(); }));
    // The page is a window of its own, so its visibility is checked separately from the panel's.
    EXPECT_FALSE(IsWindowVisible(Page()));
}

TEST_F(PetStatus, HidesOnItsTimerAndWhenAnotherWindowTakesTheActivation)
{
    ASSERT_NE(panel.Create(nullptr), nullptr);
    // The timer hides the panel only with the pointer off it.
    const RECT rc = WindowRect(panel.m_hWnd);
    SetCursorPos(rc.left > 50 ? 5 : 1200, rc.left > 50 ? 5 : 1000);
    panel.ShowWindow(SW_SHOWNOACTIVATE);
    ASSERT_TRUE(panel.IsWindowVisible());
    // Other timers are not the panel's.
    SendMessageA(panel.m_hWnd, WM_TIMER, 7, 0);
    // SendMessageA returns after the message has been handled, so the result can be checked at
    // once without pumping.
    EXPECT_TRUE(panel.IsWindowVisible());
    // The timer's message arrives only while messages are pumped, which the wait below does
    // between its checks.
    panel.ArmHideTimer();
    EXPECT_TRUE(felbix_test::WaitUntil([&] { return !panel.IsWindowVisible(); }, [] { Pump(); }));
    EXPECT_FALSE(IsWindowVisible(Page()));

    panel.ShowWindow(SW_SHOWNOACTIVATE);
    // Losing the activation to its own page keeps it; to another window hides it.
    SendMessageA(panel.m_hWnd, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(Page()));
    // For WM_ACTIVATE the last parameter names the other window involved, here the one gaining the
    // activation. The 0 sent next stands for no known window and counts as another one.
    EXPECT_TRUE(panel.IsWindowVisible());
    SendMessageA(panel.m_hWnd, WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_FALSE(panel.IsWindowVisible());

    // Closing keeps the object and its last place; the window can be made again.
    panel.ShowWindow(SW_SHOWNOACTIVATE);
    // The place is read before closing, because the window is gone afterwards and only the panel
    // object can still tell it.
    const RECT before = WindowRect(panel.m_hWnd);
    SendMessageA(panel.m_hWnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(panel.m_hWnd));
    EXPECT_EQ(panel.GetPosition().x, before.left);
    EXPECT_EQ(panel.GetPosition().y, before.top);
    EXPECT_NE(panel.Create(nullptr), nullptr);
}

TEST(PetStatusPanelFace, TheFaceMakesAPanelOverTheSourceItIsGiven)
{
    HtmlWindowFixture fixture({{"petstatu.htm", StatusPage()}});
    FixturePet source;
    source.pet = SamplePet();
    UIProgram ui(nullptr, &source);
    // The caller owns the panel. Declared after the source and the program object, it is destroyed
    // before both of them.
    std::unique_ptr<PetStatusPanel> panel(ui.NewPetStatusPanel());
    ASSERT_NE(panel, nullptr);
    HWND window = panel->Create(nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(source.calls, 1);
    // ShowTip passes on the show command it is given, so SW_HIDE leaves the window hidden.
    panel->ShowTip(SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(window));
}

}  // namespace
}  // namespace ui_test
