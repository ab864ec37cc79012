// The new-pet windows over the sample pages against the loopback world: a new account chooses a
// species and a name, colours its pet and adopts it; a pet is recoloured as the package's
// "chgcolor" opens the colour window; the ways back. The shell, the new-pet table and the paper
// doll's source are recording fakes. Every window shows without taking the activation, so these
// tests need no foreground.
#include <windows.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "foundation/core/TextConv.h"
#include "game/account/CHtmlLogin.h"
#include "game/account/CHtmlRegPet.h"
#include "game/account/CHtmlRetPet2.h"
#include "game/account/NewPetHost.h"
#include "game/kit/PaperDollHost.h"
#include "game/tests/GameShellFake.h"
#include "game/tests/GameTestHelpers.h"
#include "game/tests/WorldWindowTest.h"
#include "gfx/server/AvatarPreview.h"
#include "net/CBusinessInterface.h"
#include "net/ProtocolIds.h"
#include "net/RoleRecord.h"
#include "outside/htmlayout/DomElement.h"
#include "testing/FixturePorts.h"
#include "testing/ScreenShot.h"
#include "testing/WaitFor.h"
#include "testing/gtest.h"
#include "ui/OpenWindowSet.h"
#include "ui/PageBehaviors.h"
#include "ui/PageHelpers.h"
#include "ui/tests/HtmlWindowFixture.h"

namespace game_test {
namespace {

namespace dom = htmlayout::dom;

using felbix_test::WaitUntil;
using ui_test::At;

constexpr int kColourValues = 32;

// The new-pet table, model texts, slot names and colour dialog of a test: every species has a row
// whose themes are numbered so that each colour tells where it came from.
class FakeNewPets : public NewPetHost {
public:
    bool FindNewPet(int petType, NewPetRow& out) override
    {
        if (petType < 0 || petType > 5)
            return false;
        out.intro = "intro " + std::to_string(petType);
        for (int t = 0; t < NewPetRow::kThemes; ++t) {
            out.presets[t] = "regpet/preset" + std::to_string(petType) + "_" + std::to_string(t + 1) + ".png";
            for (int c = 0; c < NewPetRow::kColours; ++c)
                out.themes[t][c] = Theme(petType, t, c);
        }
        return true;
    }
    bool FindSpeciesTexts(int petType, SpeciesTexts& out) override
    {
        static const char* const kSpecies[] = {"小猫", "小猫", "小狗", "小狗", "小牛", "小牛"};
        if (petType < 0 || petType > 5)
            return false;
        out.species = kSpecies[petType];
        out.sexWord = petType % 2 ? "母" : "公";
        out.sexText = petType % 2 ? "女孩" : "男孩";
        return true;
    }
    std::string ColourSlotName(int slot) override { return "slot" + std::to_string(slot); }
    bool ChooseColour(HWND, uint32_t& colour) override
    {
        asked.push_back(colour);
        if (!answer)
            return false;
        colour = *answer;
        return true;
    }
    static uint32_t Theme(int petType, int theme, int slot)
    {
        return static_cast<uint32_t>(0x100000 * (petType + 1) + 0x1000 * (theme + 1) + slot);
    }

    std::vector<uint32_t> asked;
    const uint32_t* answer = nullptr;
};

// A paper-doll source that records which pets it was asked to show.
class FakeDollSource : public PaperDollHost {
public:
    bool FindSpecies(int petType, SpeciesPreview& out) override
    {
        out = SpeciesPreview{"regpet/bg" + std::to_string(petType) + ".png", "idle", "cat_adult.cfg"};
        return petType >= 0 && petType <= 5;
    }
    AvatarPreview* CreatePreview(const PetInfo& pet, const std::string&, const std::string&) override
    {
        shown.push_back(pet);
        return new AvatarPreview(nullptr, nullptr);
    }
    std::vector<PetInfo> shown;
};

HELEMENT ById(HWND page, const char* id)
{
    std::u16string wide;
    AnsiToWide(id, wide);
    return dom::element::root_element(page).find_by_attribute("id", reinterpret_cast<const wchar_t*>(wide.c_str()));
}

std::string Text(HELEMENT e)
{
    std::string out;
    WideToAnsi(dom::element(e).text().c_str(), out);
    return out;
}

std::string Attribute(HELEMENT e, const char* name)
{
    return game_test::AttributeOf(e, name);
}

// The colour a swatch shows: its "color" child's "bgcolor".
std::string Swatch(HWND page, int slot)
{
    HELEMENT swatch = ById(page, ("p" + std::to_string(slot)).c_str());
    return swatch ? Attribute(dom::element(swatch).find_by_attribute("id", L"color"), "bgcolor") : std::string();
}

void SetValue(HELEMENT e, const char* text)
{
    std::u16string wide;
    AnsiToWide(text, wide);
    dom::element(e).set_value(json::value(wide));
}

// A press and release of the left button at the middle of the element, as a user clicks it.
void Click(HWND page, const char* id)
{
    RECT box{};
    HTMLayoutGetElementLocation(ById(page, id), &box, VIEW_RELATIVE | BORDER_BOX);
    const LPARAM at = At((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    SendMessageA(page, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(page, WM_LBUTTONUP, 0, at);
}

BOOL CALLBACK CollectSkin(HWND w, LPARAM out)
{
    if (IsWindowVisible(w) && (GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_LAYERED))
        reinterpret_cast<std::vector<HWND>*>(out)->push_back(w);
    return TRUE;
}

// The skin windows of this thread on the screen.
std::vector<HWND> OpenSkinWindows()
{
    std::vector<HWND> found;
    EnumThreadWindows(GetCurrentThreadId(), &CollectSkin, reinterpret_cast<LPARAM>(&found));
    return found;
}

class PetWindowsTest : public game_test::WorldWindowTest {
protected:
    void SetUp() override
    {
        WorldWindowTest::SetUp();
        CRegdata::chosenType = -1;
        CRegdata::chosenName.clear();
        CRegdata::chosenColors = {};
        shell.avatar0 = PetInfo();
    }
    void TearDown() override
    {
        for (HWND w : OpenSkinWindows())
            DestroyWindow(w);
        ui_test::Pump();
        shell.ResetClient();
    }

    // The account logged in on both servers with its pets fetched, as pet selection leaves it.
    void LogIn(const char* name, const char* password)
    {
        // The map server's login ends the road in; the listener hears it as the login's 256.
        struct Watch : ProtocolDispatcher::ProtocolHandle {
            bool onMap = false;
            bool OnProtocol(int id, int result) override { return id == kRepLogin && result == 0 && (onMap = true); }
        } watch;
        shell.ConnectGameServer();
        shell.client->Login(name, password, CHtmlLogin::kClientString, 1);
        ASSERT_TRUE(Until([&] { return watch.onMap; })) << name;
        ASSERT_TRUE(Roles() != nullptr);
    }
    // The role list after a fresh request 102.
    RoleList* Roles()
    {
        struct Watch : ProtocolDispatcher::ProtocolHandle {
            bool done = false;
            bool OnProtocol(int id, int) override { return id == kRepGetRoles && (done = true); }
        } watch;
        shell.client->GetRoles();
        RoleList* roles = nullptr;
        if (Until([&] { return watch.done; }))
            shell.client->GetRoleList(roles);
        return roles;
    }
    void SelectRole(int roleId)
    {
        struct Watch : ProtocolDispatcher::ProtocolHandle {
            int result = -1;
            bool OnProtocol(int id, int r) override { return id == kRepSelectRole && ((result = r), true); }
        } watch;
        shell.client->SelectRole(roleId);
        ASSERT_TRUE(Until([&] { return watch.result >= 0; }));
        ASSERT_EQ(watch.result, 0);
    }
    static HWND Page(CWinHtmlT<CHtmlRegPet>& w) { return w.GetPageWindow()->m_hWnd; }
    static HWND Page(CWinHtmlT<CHtmlRetPet2>& w) { return w.GetPageWindow()->m_hWnd; }
    static std::array<uint32_t, 8> Theme(int petType, int theme)
    {
        std::array<uint32_t, 8> colours{};
        for (int c = 0; c < 8; ++c)
            colours[c] = FakeNewPets::Theme(petType, theme, c);
        return colours;
    }

    FakeNewPets pets;
    FakeDollSource dolls;
};

// GBK names keep their double-byte characters whole: 0xB1 0x4D ("盡") ends in the byte of 'M'.
TEST(NewPetNames, OnlyLatinCapitalsAreFolded)
{
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"Wang Cai", "wang cai"},
        {"\xB1\x4D"
         "AB",
         "\xB1\x4D"
         "ab"},
        {"\xC3\xA8Mi\xD0\xA1", "\xC3\xA8mi\xD0\xA1"},
        {"\x81\x5A"
         "Z",
         "\x81\x5A"
         "z"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CRegdata::FoldAsciiLower(c.typed), c.kept) << c.typed;
    EXPECT_EQ(CRegdata::ColourText(0x00563412), "#123456") << "red first";
}

// A new account: species, name, colours from a theme and the dialog, a refused name, back to the
// species window, and the adoption that leads on to the profile form; the world keeps the pet
// with the chosen colours.
TEST_F(PetWindowsTest, ANewAccountAdoptsAPetWithItsChosenColours)
{
    LogIn("petnew", "petnew123");
    ASSERT_TRUE(Roles()->empty());

    CHtmlRegPet* species = CHtmlRegPet::Open(shell, &pets, &dolls, nullptr, SW_SHOWNOACTIVATE);
    ASSERT_NE(species, nullptr);
    HWND page = Page(*species);
    // Nothing chosen before: the cat boy, its texts, the own pet and the preview.
    EXPECT_EQ(CRegdata::chosenType, 0);
    EXPECT_TRUE(dom::element(ById(page, "catboy")).get_state(STATE_CURRENT));
    EXPECT_EQ(Text(ById(page, "type")), "小猫");
    EXPECT_EQ(Text(ById(page, "sex")), "男孩");
    EXPECT_EQ(Text(ById(page, "intro")), "intro 0");
    ASSERT_NE(species->Preview().Window(), nullptr);
    EXPECT_TRUE(IsWindowVisible(species->Preview().Window()));
    ASSERT_EQ(dolls.shown.size(), 1u);
    EXPECT_EQ(dolls.shown[0].petType, 0);

    // The dog boy, chosen from the list as a user presses it.
    shell.events.clear();
    shell.avatar0.colours[4] = 0x00112233;
    Click(page, "dogboy");
    EXPECT_EQ(CRegdata::chosenType, 2);
    EXPECT_EQ(shell.avatar0.petType, 2);
    EXPECT_EQ(Text(ById(page, "type")), "小狗");
    EXPECT_EQ(Text(ById(page, "intro")), "intro 2");
    EXPECT_EQ(shell.board["pettype"], "小狗");
    EXPECT_EQ(shell.board["petsex"], "公");
    EXPECT_EQ(shell.events, (std::vector<std::string>{"reg1"}));
    EXPECT_EQ(CRegdata::chosenColors[4], 0x00112233u) << "the pet keeps its colours";
    EXPECT_EQ(dolls.shown.back().petType, 2);
    // The same again changes nothing.
    const size_t previews = dolls.shown.size();
    Click(page, "dogboy");
    EXPECT_EQ(shell.events.size(), 1u);
    EXPECT_EQ(dolls.shown.size(), previews);

    // Without a name the window stays.
    species->Next();
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{"请填写宠物的名称"}));
    EXPECT_TRUE(shell.commands.empty());
    // A name the world refuses: seventeen characters.
    SetValue(ById(page, "petname"), "ABCDEFGHIJKLMNOPQ");
    Click(page, "next");
    EXPECT_EQ(CRegdata::chosenName, "abcdefghijklmnopq") << "capitals are stored in lower case";
    EXPECT_EQ(shell.board["regpetname"], "abcdefghijklmnopq");
    EXPECT_EQ(shell.commands, (std::vector<std::string>{"buypet2"}));
    ASSERT_TRUE(Until([&] { return OpenSkinWindows().empty(); }));

    CHtmlRetPet2* colours = CHtmlRetPet2::Open(shell, &pets, &dolls, nullptr, SW_SHOWNOACTIVATE);
    ASSERT_NE(colours, nullptr);
    HWND page2 = Page(*colours);
    EXPECT_TRUE(colours->FirstPet());
    EXPECT_FALSE(colours->ChangeColorMode());
    EXPECT_EQ(Text(ById(page2, "nickname")), "abcdefghijklmnopq");
    EXPECT_EQ(Text(ById(page2, "p6t")), "slot6");
    EXPECT_EQ(Attribute(ById(page2, "preset2"), "src"), "regpet/preset2_2.png");
    EXPECT_EQ(Swatch(page2, 4), "#332211");

    // The swatches light up one after the other, then all go out again.
    EXPECT_TRUE(Until([&] { return dom::element(ById(page2, "p7")).get_state(STATE_HOVER); }));
    EXPECT_TRUE(Until([&] {
        for (int i = 0; i < 8; ++i)
            if (dom::element(ById(page2, ("p" + std::to_string(i)).c_str())).get_state(STATE_HOVER))
                return false;
        return true;
    }));

    // A theme, then one slot from the colour dialog; a cancelled dialog changes nothing.
    shell.events.clear();
    Click(page2, "theme2");
    EXPECT_EQ(CRegdata::chosenColors, Theme(2, 1));
    EXPECT_EQ(Swatch(page2, 0), CRegdata::ColourText(FakeNewPets::Theme(2, 1, 0)));
    EXPECT_EQ(shell.events, (std::vector<std::string>{"reg3changecolor"}));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(static_cast<uint32_t>(shell.avatar0.colours[i]), FakeNewPets::Theme(2, 1, i)) << "the own pet";
    Click(page2, "p3");
    EXPECT_EQ(pets.asked, (std::vector<uint32_t>{FakeNewPets::Theme(2, 1, 3)})) << "the dialog starts at the slot";
    EXPECT_EQ(CRegdata::chosenColors[3], FakeNewPets::Theme(2, 1, 3));
    const uint32_t picked = 0x00563412;
    pets.answer = &picked;
    Click(page2, "p3");
    EXPECT_EQ(CRegdata::chosenColors[3], picked);
    EXPECT_EQ(Swatch(page2, 3), "#123456");
    EXPECT_EQ(static_cast<uint32_t>(dolls.shown.back().colours[3]), picked) << "the preview shows the new colour";
    // Random colours never reach 255 in a channel.
    for (int round = 0; round < 20; ++round) {
        colours->OnCommand("RAND");
        for (uint32_t c : CRegdata::chosenColors)
            for (int shift : {0, 8, 16})
                EXPECT_LT((c >> shift) & 0xFF, 255u);
    }
    // What the user sees last is what the pet keeps.
    const std::array<uint32_t, 8> chosen = CRegdata::chosenColors;

    // The refused name: the reason is shown, the buttons come back, and the window stays.
    Click(page2, "finish");
    EXPECT_TRUE(colours->Pending());
    EXPECT_TRUE(dom::element(ById(page2, "finish")).get_state(STATE_DISABLED));
    colours->OnCommand("finish");  // a second press sends nothing more
    ASSERT_TRUE(Until([&] { return !shell.resultCodes.empty(); }));
    EXPECT_EQ(shell.resultCodes, (std::vector<int>{21}));
    EXPECT_FALSE(colours->Pending());
    EXPECT_FALSE(dom::element(ById(page2, "finish")).get_state(STATE_DISABLED));
    EXPECT_TRUE(IsWindow(colours->m_hWnd));

    // Back one window: the species window shows the earlier choice again.
    shell.commands.clear();
    Click(page2, "prev");
    EXPECT_EQ(shell.commands, (std::vector<std::string>{"buypet"}));
    ASSERT_TRUE(Until([&] { return OpenSkinWindows().empty(); }));
    species = CHtmlRegPet::Open(shell, &pets, &dolls, nullptr, SW_SHOWNOACTIVATE);
    ASSERT_NE(species, nullptr);
    page = Page(*species);
    EXPECT_TRUE(dom::element(ById(page, "dogboy")).get_state(STATE_CURRENT));
    EXPECT_EQ(Text(ById(page, "type")), "小狗");
    std::string typed;
    GetValueTextById(page, "petname", typed);
    EXPECT_EQ(typed, "abcdefghijklmnopq");
    SetValue(ById(page, "petname"), "Wang\xB1\x4D");
    Click(page, "next");
    ASSERT_TRUE(Until([&] { return OpenSkinWindows().empty(); }));

    colours = CHtmlRetPet2::Open(shell, &pets, &dolls, nullptr, SW_SHOWNOACTIVATE);
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(CRegdata::chosenColors, chosen) << "the colours survive between the windows";
    HWND window = colours->m_hWnd;
    shell.commands.clear();
    Click(Page(*colours), "finish");
    ASSERT_TRUE(Until([&] { return !IsWindow(window); }));
    EXPECT_EQ(shell.commands, (std::vector<std::string>{"regaccount2"})) << "a first pet goes on to the profile form";
    EXPECT_EQ(CRegdata::chosenType, -1);
    EXPECT_EQ(CRegdata::chosenName, "");

    RoleList* roles = Roles();
    ASSERT_EQ(roles->size(), 1u);
    const RoleRecord& pet = roles->front();
    EXPECT_EQ(pet.petType, 2);
    EXPECT_EQ(pet.name, "wang\xB1\x4D");
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(static_cast<uint32_t>(pet.values[kColourValues + i]), chosen[i]) << i;
}

// The package's "chgcolor": the account's name, the selected pet's type and colours; "finish" recolours it
// (request 362, never an adoption) and the world keeps the colours. Without a selected pet the
// world refuses and the window says so and closes.
TEST_F(PetWindowsTest, ChangeColourRecoloursTheSelectedPet)
{
    LogIn("petpaint", "petpaint123");
    {
        CHtmlRetPet2* refused = CHtmlRetPet2::OpenChangeColor(shell, &pets, &dolls, nullptr, SW_SHOWNOACTIVATE);
        ASSERT_NE(refused, nullptr);
        HWND window = refused->m_hWnd;
        Click(Page(*refused), "finish");
        ASSERT_TRUE(Until([&] { return !IsWindow(window); }));
        EXPECT_EQ(shell.boxes, (std::vector<std::string>{"美容失败"}));
    }
    SelectRole(731);
    shell.boxes.clear();
    // Pet selection's copy wears the yellow hat; the straw hat was put on since.
    shell.avatar0.equippedItems[0] = 31;
    shell.client->selectedRole->values[16] = 3003;
    CHtmlRetPet2* colours = CHtmlRetPet2::OpenChangeColor(shell, &pets, &dolls, nullptr, SW_SHOWNOACTIVATE);
    ASSERT_NE(colours, nullptr);
    HWND page = Page(*colours);
    EXPECT_TRUE(colours->ChangeColorMode());
    ASSERT_FALSE(dolls.shown.empty());
    EXPECT_EQ(dolls.shown.back().equippedItems[0], 3003) << "the preview wears what the pet wears now";
    EXPECT_EQ(dolls.shown.back().experience, shell.client->selectedRole->experience);
    EXPECT_EQ(Text(ById(page, "nickname")), "petpaint") << "the account's login name";
    EXPECT_EQ(CRegdata::chosenName, "petpaint");
    EXPECT_EQ(CRegdata::chosenType, 2);
    EXPECT_EQ(Swatch(page, 0), "#FF8040");
    EXPECT_EQ(dolls.shown.back().petType, 2);
    Click(page, "theme3");
    HWND window = colours->m_hWnd;
    Click(page, "finish");
    ASSERT_TRUE(Until([&] { return !IsWindow(window); }));
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_TRUE(shell.resultCodes.empty());
    EXPECT_TRUE(shell.commands.empty()) << "no pet selection after a recolouring";
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(static_cast<uint32_t>(shell.client->selectedRole->values[kColourValues + i]),
                  FakeNewPets::Theme(2, 2, i))
            << "the client keeps the answer's colours";
    RoleList* roles = Roles();
    ASSERT_EQ(roles->size(), 1u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(static_cast<uint32_t>(roles->front().values[kColourValues + i]), FakeNewPets::Theme(2, 2, i));
}

// The ways back: the species window's "prev" and close button lead to pet selection; the colour
// window's go one window back or to pet selection, and in change-colour mode simply close.
TEST_F(PetWindowsTest, TheWaysBack)
{
    const struct {
        const char* what;
        bool speciesWindow;
        bool changeColour;
        bool closeButton;
        std::vector<std::string> commands;
    } cases[] = {
        {"species prev", true, false, false, {"selectpet"}}, {"species close", true, false, true, {"selectpet"}},
        {"colours prev", false, false, false, {"buypet"}},   {"colours close", false, false, true, {"selectpet"}},
        {"change-colour prev", false, true, false, {}},      {"change-colour close", false, true, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        shell.commands.clear();
        CRegdata::chosenType = 3;
        HWND window = nullptr;
        if (c.speciesWindow) {
            CHtmlRegPet* w = CHtmlRegPet::Open(shell, &pets, &dolls, nullptr, SW_SHOWNOACTIVATE);
            ASSERT_NE(w, nullptr);
            window = w->m_hWnd;
            c.closeButton ? w->OnCloseButton() : Click(Page(*w), "prev");
        } else {
            CHtmlRetPet2* w = c.changeColour
                                  ? CHtmlRetPet2::OpenChangeColor(shell, &pets, &dolls, nullptr, SW_SHOWNOACTIVATE)
                                  : CHtmlRetPet2::Open(shell, &pets, &dolls, nullptr, SW_SHOWNOACTIVATE);
            ASSERT_NE(w, nullptr);
            window = w->m_hWnd;
            c.closeButton ? w->OnCloseButton() : Click(Page(*w), "prev");
        }
        ASSERT_TRUE(Until([&] { return !IsWindow(window); }));
        EXPECT_EQ(shell.commands, c.commands);
        if (c.speciesWindow || c.closeButton) {
            EXPECT_EQ(CRegdata::chosenType, -1);
        }
    }
}

}  // namespace
}  // namespace game_test
