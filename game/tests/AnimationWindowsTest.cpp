// The animation player windows over a "ui.zip" of the test's own: CWinFlash plays pictures and a
// two-frame sequence into its bitmap, keeps what it played when a load fails, and passes movie
// commands to its owner; CPaperDoll shows a pet from a recording source over its species'
// background and turns it as the pointer drags.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "game/kit/CPaperDoll.h"
#include "game/kit/CWinFlash.h"
#include "game/kit/PaperDollHost.h"
#include "petrec/PetInfo.h"
#include "gfx/server/AvatarPreview.h"
#include "testing/PngFixture.h"
#include "testing/WaitFor.h"
#include "testing/gtest.h"
#include "ui/tests/HtmlWindowFixture.h"
#include "testing/ScreenShot.h"

namespace {

using ui_test::At;
using ui_test::HtmlWindowFixture;
using ui_test::Pump;

constexpr uint32_t kRed = 0xFFE02020;
constexpr uint32_t kBlue = 0xFF2040E0;

std::string Picture(int width, int height, uint32_t argb)
{
    return felbix_test::EncodePng(width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, argb));
}

void Put32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A frame sequence of whole-colour raw frames (blue, green, red, alpha bytes).
std::string Sequence(int width, int height, uint32_t frameMs, const std::vector<uint32_t>& colours)
{
    std::string out = "PFSQ";
    Put32(out, static_cast<uint32_t>(width));
    Put32(out, static_cast<uint32_t>(height));
    Put32(out, frameMs);
    Put32(out, static_cast<uint32_t>(colours.size()));
    for (uint32_t argb : colours) {
        out.push_back(0);
        Put32(out, static_cast<uint32_t>(width) * height * 4);
        for (int i = 0; i < width * height; ++i)
            Put32(out, argb);
    }
    return out;
}

// A red 64 x 48 menu movie whose right half (x 32 to 63) is the clickable area "shop".
std::string MenuMovie()
{
    std::string out = Sequence(64, 48, 100, {kRed}) + "AREA";
    Put32(out, 1);
    for (uint32_t v : {32u, 0u, 32u, 48u})
        Put32(out, v);
    out += std::string(1, 4) + "shop";
    return out;
}

// Blue, green and red of a pixel of a bottom-up 32-bit bitmap, as 0xRRGGBB.
uint32_t ColourAt(const uint8_t* pixels, SIZE size, int x, int y)
{
    const uint8_t* p = pixels + (static_cast<size_t>(size.cy - 1 - y) * size.cx + x) * 4;
    return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}

// Whether the screen comes to show the colour at the middle of the window.
bool ShowsOnScreen(HWND window, uint32_t argb)
{
    RECT rc{};
    GetWindowRect(window, &rc);
    const COLORREF want = RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
    return felbix_test::WaitUntil(
        [&] {
            HDC screen = GetDC(nullptr);
            const COLORREF c = GetPixel(screen, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
            ReleaseDC(nullptr, screen);
            return c == want;
        },
        [] { Pump(); });
}

// The owner of the popup players: records the movie commands that reach it.
struct Owner {
    static std::vector<std::string>* commands;
    static LRESULT CALLBACK Proc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (msg == kMovieCommandMessage && commands) {
            commands->push_back(std::string(reinterpret_cast<const char*>(wParam)) + " " +
                                reinterpret_cast<const char*>(lParam));
            return 0;
        }
        return DefWindowProcA(window, msg, wParam, lParam);
    }
    Owner()
    {
        WNDCLASSA wc{};
        wc.lpfnWndProc = &Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "FelbixTestPlayerOwner";
        RegisterClassA(&wc);
        window = CreateWindowExA(0, wc.lpszClassName, "owner", WS_POPUP, 40, 40, 200, 160, nullptr, nullptr,
                                 wc.hInstance, nullptr);
        commands = &heard;
    }
    ~Owner()
    {
        commands = nullptr;
        DestroyWindow(window);
    }
    HWND window = nullptr;
    std::vector<std::string> heard;
};
std::vector<std::string>* Owner::commands = nullptr;

class AnimationWindowsTest : public ::testing::Test {
protected:
    AnimationWindowsTest()
        : ui({{"anim/red.png", Picture(32, 24, kRed)},
              {"anim/blue.png", Picture(16, 16, kBlue)},
              {"anim/broken.png", "\x89PNG not really"},
              {"anim/blink.fsq", Sequence(8, 8, 40, {kRed, kBlue})},
              {"anim/menu.fsq", MenuMovie()}})
    {
    }

    // A popup player owned by the test's owner window, shown without taking the focus.
    HWND MakePopup(CWinFlash& player, int width = 64, int height = 48)
    {
        RECT rc{300, 200, 300 + width, 200 + height};
        HWND window = player.Create(owner.window, rc, nullptr, WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
        if (window)
            ShowWindow(window, SW_SHOWNOACTIVATE);
        return window;
    }

    HtmlWindowFixture ui;
    Owner owner;
};

TEST_F(AnimationWindowsTest, PlaysAPictureAndKeepsItWhenALoadFails)
{
    CWinFlash player;
    ASSERT_NE(MakePopup(player), nullptr);
    EXPECT_TRUE(player.IsDrawing());
    EXPECT_EQ(player.GetPlayer(), nullptr);
    Pump();  // the empty window has painted

    ASSERT_TRUE(player.LoadMovie("anim/red.png", "ui.zip"));
    // A loaded picture shows at once, without waiting for another reason to repaint.
    EXPECT_TRUE(ShowsOnScreen(player.m_hWnd, kRed));
    ASSERT_NE(player.GetPixels(), nullptr);
    EXPECT_EQ(player.GetBitmapSize().cx, 64);
    EXPECT_EQ(player.GetBitmapSize().cy, 48);
    EXPECT_EQ(player.GetMovieWidth(), 32);
    EXPECT_EQ(player.GetMovieHeight(), 24);
    EXPECT_EQ(ColourAt(player.GetPixels(), player.GetBitmapSize(), 32, 24), kRed & 0xFFFFFF);
    PeltoPlayer* first = player.GetPlayer();
    ASSERT_NE(first, nullptr);

    struct Case {
        const char* entry;
        const char* archive;
        bool loads;
    };
    // Failures leave the red picture; the same entry name, even from another archive, is not
    // loaded again.
    const Case cases[] = {
        {"anim/missing.png", "ui.zip", false},
        {"anim/broken.png", "ui.zip", false},
        {"anim/red.png", "ui.zip", true},
        {"anim/red.png", "other.zip", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(player.LoadMovie(c.entry, c.archive), c.loads) << c.entry << " " << c.archive;
        EXPECT_EQ(player.GetPlayer(), first) << c.entry;
        EXPECT_EQ(player.GetMoviePath(), "anim/red.png") << c.entry;
        EXPECT_EQ(ColourAt(player.GetPixels(), player.GetBitmapSize(), 10, 10), kRed & 0xFFFFFF) << c.entry;
    }

    // Another picture replaces the player and draws into the same bitmap.
    ASSERT_TRUE(player.LoadMovie("anim/blue.png", "ui.zip"));
    EXPECT_NE(player.GetPlayer(), first);
    EXPECT_EQ(player.GetBitmapSize().cx, 64);
    EXPECT_EQ(ColourAt(player.GetPixels(), player.GetBitmapSize(), 60, 40), kBlue & 0xFFFFFF);

    // What the window shows is the bitmap.
    EXPECT_TRUE(ShowsOnScreen(player.m_hWnd, kBlue));
    std::vector<uint32_t> shown;
    EXPECT_TRUE(
        felbix_test::SaveScreen(ui_test::WindowRect(player.m_hWnd), FELBIX_SHOT_DIR "/game_flash_blue.png", &shown));

    player.DestroyWindow();
    EXPECT_EQ(player.GetPlayer(), nullptr);
    EXPECT_EQ(player.GetPixels(), nullptr);
    EXPECT_EQ(player.GetMoviePath(), "");
}

TEST_F(AnimationWindowsTest, PlaysTheFramesOfASequenceAndShowsThem)
{
    CWinFlash player;
    ASSERT_NE(MakePopup(player, 96, 72), nullptr);
    ASSERT_TRUE(player.LoadMovie("anim/blink.fsq", "ui.zip"));
    EXPECT_EQ(player.GetFrameCount(), 2);
    EXPECT_EQ(player.GetFrameMs(), 40);
    const SIZE size = player.GetBitmapSize();
    bool sawRed = false;
    bool sawBlue = false;
    ASSERT_TRUE(felbix_test::WaitUntil(
        [&] {
            const uint32_t c = ColourAt(player.GetPixels(), size, 48, 36);
            sawRed = sawRed || c == (kRed & 0xFFFFFF);
            sawBlue = sawBlue || c == (kBlue & 0xFFFFFF);
            return sawRed && sawBlue;
        },
        [] { Pump(); }));

    // Hidden, the timer draws nothing, for as long as three frames would take.
    ShowWindow(player.m_hWnd, SW_HIDE);
    const uint32_t before = ColourAt(player.GetPixels(), size, 48, 36);
    EXPECT_TRUE(felbix_test::KeepsHolding([&] { return ColourAt(player.GetPixels(), size, 48, 36) == before; },
                                          felbix_test::milliseconds(3 * player.GetFrameMs()),
                                          [&] { player.OnTimer(); }));
    player.DestroyWindow();
}

TEST_F(AnimationWindowsTest, MouseMessagesWithoutAPlayerAreHandledQuietly)
{
    CWinFlash player;
    ASSERT_NE(MakePopup(player), nullptr);
    for (UINT msg : {UINT(WM_MOUSEMOVE), UINT(WM_LBUTTONDOWN), UINT(WM_LBUTTONUP), UINT(WM_RBUTTONDOWN), UINT(0x20E)})
        EXPECT_EQ(SendMessageA(player.m_hWnd, msg, 0, At(5, 5)), 0) << msg;
    EXPECT_EQ(player.GetPlayer(), nullptr);
    player.DestroyWindow();
}

TEST_F(AnimationWindowsTest, MovieCommandsReachTheOwnerOfAPopupOnly)
{
    struct Case {
        const char* what;
        bool paperDoll;
        bool popup;
        bool reaches;
    };
    const Case cases[] = {
        {"popup player", false, true, true},
        {"child player", false, false, false},
        {"popup paper doll", true, true, false},
    };
    for (const Case& c : cases) {
        owner.heard.clear();
        CWinFlash flash;
        CPaperDoll doll(nullptr);
        CWinFlash& player = c.paperDoll ? doll : flash;
        RECT rc{0, 0, 40, 30};
        HWND window = c.popup ? MakePopup(player) : player.Create(owner.window, rc);
        ASSERT_NE(window, nullptr) << c.what;
        EXPECT_EQ(SendMessageA(window, kMovieCommandMessage, reinterpret_cast<WPARAM>("startgame"),
                               reinterpret_cast<LPARAM>("3")),
                  0);
        EXPECT_EQ(owner.heard, c.reaches ? std::vector<std::string>{"startgame 3"} : std::vector<std::string>{})
            << c.what;
        player.DestroyWindow();
    }
}

// A popup player plays a menu movie without taking the activation: the area under the mouse lights
// up until the mouse leaves, and a click on it reaches the owner as the movie's command.
TEST_F(AnimationWindowsTest, AMenuMovieLightsItsAreaAndSendsItsClick)
{
    CWinFlash player;
    ASSERT_NE(MakePopup(player), nullptr);
    ASSERT_TRUE(player.LoadMovie("anim/menu.fsq", "ui.zip"));
    EXPECT_EQ(SendMessageA(player.m_hWnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(owner.window),
                           MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
              MA_NOACTIVATE);
    const uint32_t plain = ColourAt(player.GetPixels(), player.GetBitmapSize(), 48, 24);
    SendMessageA(player.m_hWnd, WM_MOUSEMOVE, 0, At(48, 24));
    EXPECT_NE(ColourAt(player.GetPixels(), player.GetBitmapSize(), 48, 24), plain) << "lit under the mouse";
    EXPECT_EQ(ColourAt(player.GetPixels(), player.GetBitmapSize(), 10, 24), plain) << "outside the area";
    SendMessageA(player.m_hWnd, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(ColourAt(player.GetPixels(), player.GetBitmapSize(), 48, 24), plain) << "the mouse left";

    SendMessageA(player.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
    SendMessageA(player.m_hWnd, WM_LBUTTONUP, 0, At(10, 10));
    EXPECT_TRUE(owner.heard.empty()) << "a click beside the area";
    SendMessageA(player.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, At(40, 30));
    SendMessageA(player.m_hWnd, WM_LBUTTONUP, 0, At(60, 5));
    EXPECT_EQ(owner.heard, std::vector<std::string>{"fscommand shop"});
    player.DestroyWindow();
}

// ---- the paper doll ----

class Source : public PaperDollHost {
public:
    bool FindSpecies(int petType, SpeciesPreview& out) override
    {
        if (petType != 1 && petType != 2)
            return false;
        // Species 2 stands on a still picture.
        out = SpeciesPreview{petType == 1 ? "anim/blink.fsq" : "anim/red.png", "idle", "cat.cfg"};
        return true;
    }
    AvatarPreview* CreatePreview(const PetInfo& pet, const std::string& animation, const std::string& model) override
    {
        asked.push_back(std::to_string(pet.petType) + " " + animation + " " + model);
        return fail ? nullptr : new AvatarPreview(nullptr, nullptr);
    }
    std::vector<std::string> asked;
    bool fail = false;
};

class PaperDollTest : public AnimationWindowsTest {
protected:
    PaperDollTest() = default;
    ~PaperDollTest() override
    {
        if (doll.m_hWnd)
            doll.DestroyWindow();
    }
    void SetUp() override { ASSERT_NE(MakePopup(doll, 120, 100), nullptr); }
    PetInfo Pet(int type)
    {
        PetInfo pet;
        pet.petType = static_cast<uint8_t>(type);
        return pet;
    }
    void Drag(UINT msg, int x, int y)
    {
        SendMessageA(doll.m_hWnd, msg, msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, At(x, y));
    }

    Source source;
    CPaperDoll doll{&source};
};

// The model's picture stands x pixels from the area's left and bottomMargin pixels above its
// bottom, whatever the sizes of both.
TEST(PaperDollPlacement, TheModelStandsAtXAndTheBottomMargin)
{
    const struct {
        RECT client;
        SIZE model;
        int x, bottomMargin;
        POINT at;
    } cases[] = {
        {{0, 0, 256, 256}, {256, 256}, 0, 0, {0, 0}},        // the photo window's area
        {{0, 0, 196, 222}, {256, 256}, -30, 4, {-30, -38}},  // the mirror's offsets
        {{0, 0, 170, 212}, {256, 256}, -43, 0, {-43, -44}},  // the pet information's equipment tab
        {{0, 0, 300, 300}, {256, 256}, 10, 20, {10, 24}},    // a larger area
        {{5, 7, 105, 107}, {100, 100}, -3, -2, {2, 9}},
    };
    for (const auto& c : cases) {
        const POINT at = CPaperDoll::ModelOrigin(c.client, c.model, c.x, c.bottomMargin);
        EXPECT_EQ(at.x, c.at.x) << c.client.right;
        EXPECT_EQ(at.y, c.at.y) << c.client.right;
    }
}

TEST_F(PaperDollTest, ShowsOnlyPetsWithASpeciesRowAndAPreview)
{
    EXPECT_FALSE(doll.SetPet(Pet(4), 15, 3, false));  // no row
    EXPECT_TRUE(source.asked.empty());
    source.fail = true;
    EXPECT_FALSE(doll.SetPet(Pet(1), 15, 3, false));  // no preview
    EXPECT_EQ(doll.GetPreview(), nullptr);
    EXPECT_EQ(doll.GetPlayer(), nullptr);
    source.fail = false;
    ASSERT_TRUE(doll.SetPet(Pet(1), 15, 3, false));
    EXPECT_EQ(source.asked.back(), "1 idle cat.cfg");
    EXPECT_NE(doll.GetPreview(), nullptr);
    EXPECT_EQ(doll.GetMoviePath(), "anim/blink.fsq");
    // The background plays into the picture the window paints.
    ASSERT_NE(doll.GetCompositionDC(), nullptr);
    ASSERT_TRUE(felbix_test::WaitUntil(
        [&] {
            const COLORREF c = GetPixel(doll.GetCompositionDC(), 60, 50);
            return c == RGB(0xE0, 0x20, 0x20) || c == RGB(0x20, 0x40, 0xE0);
        },
        [] { Pump(); }));
}

// A still background reports no new frame after its load: the picture the window paints starts
// with it at once, not black, even while the preview draws nothing.
TEST_F(PaperDollTest, AStillBackgroundShowsAtOnce)
{
    ASSERT_TRUE(doll.SetPet(Pet(2), 15, 3, false));
    ASSERT_NE(doll.GetCompositionDC(), nullptr);
    EXPECT_EQ(GetPixel(doll.GetCompositionDC(), 60, 50), RGB(0xE0, 0x20, 0x20));
}

TEST_F(PaperDollTest, DraggingTurnsThePetByTheHorizontalDistance)
{
    // Without a pet a press starts no drag.
    Drag(WM_LBUTTONDOWN, 10, 20);
    EXPECT_FALSE(doll.IsDragging());
    Drag(WM_LBUTTONUP, 10, 20);

    ASSERT_TRUE(doll.SetPet(Pet(1), 15, 3, false));
    AvatarPreview* preview = doll.GetPreview();
    Drag(WM_LBUTTONDOWN, 10, 20);
    EXPECT_TRUE(doll.IsDragging());
    struct Step {
        int x, y;
        float degrees;
    };
    const Step steps[] = {
        {50, 20, 50.0f},                      // 40 pixels right
        {50, 90, 50.0f},                      // up and down change nothing
        {10, 20, 0.0f},                       // back where it began
        {-30, 20, -50.0f}, {350, 5, 425.0f},  // not wrapped
    };
    for (const Step& s : steps) {
        Drag(WM_MOUSEMOVE, s.x, s.y);
        EXPECT_FLOAT_EQ(preview->GetRotation(), s.degrees) << s.x << "," << s.y;
    }
    Drag(WM_LBUTTONUP, 350, 5);
    EXPECT_FALSE(doll.IsDragging());
    Drag(WM_MOUSEMOVE, 0, 0);
    EXPECT_FLOAT_EQ(preview->GetRotation(), 425.0f);
}

TEST_F(PaperDollTest, KeepViewKeepsTheTurnOfThePetShownBefore)
{
    ASSERT_TRUE(doll.SetPet(Pet(1), 15, 3, false));
    Drag(WM_LBUTTONDOWN, 10, 20);
    Drag(WM_MOUSEMOVE, 34, 20);
    Drag(WM_LBUTTONUP, 34, 20);
    ASSERT_FLOAT_EQ(doll.GetPreview()->GetRotation(), 30.0f);

    ASSERT_TRUE(doll.SetPet(Pet(1), 15, 3, true));
    EXPECT_FLOAT_EQ(doll.GetPreview()->GetRotation(), 30.0f);
    ASSERT_TRUE(doll.SetPet(Pet(1), 15, 3, false));
    EXPECT_FLOAT_EQ(doll.GetPreview()->GetRotation(), 0.0f);
    EXPECT_FLOAT_EQ(doll.GetPreview()->GetTime(), 0.0f);
}

}  // namespace
