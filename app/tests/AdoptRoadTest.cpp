// The road of a new user, end to end in the program: registration from the login window, login
// with the new account, "进入游戏" without a pet and its box, the empty row of pet selection, the
// species window with the pet turning in 3D, the colour window, the adoption, the profile form, pet
// selection again with the new pet, and the pet on the desktop, signed in to the chat server. The
// loopback world keeps the account and the adopted pet and, as a deployment does, makes the chat
// account on the throw-away XMPP server beside it.
#include "app/tests/RoadDriver.h"
#include "app/tests/WalkDriver.h"

#include <cstdlib>

#include "foundation/sys/SysUtil.h"
#include "im/im_manager_t.h"
#include "outside/atlwtl/CAppModule.h"
#include "testing/DisplayStacking.h"
#include "testing/FixturePorts.h"
#include "testing/gtest.h"
#include "ui/tests/ScreenChecks.h"

// The program's module object, which the program itself defines beside its entry point.
WTL::CAppModule _Module;

namespace {

using road::Click;
using road::FindOnPage;
using road::PageWith;
using road::SetValue;

// Where the page skins put the turning pet: its offset on the skin window and its size.
constexpr int kAvatarX = 20, kAvatarY = 64, kAvatarSize = 256;

// The screen's picture of the preview area of the window that shows the page, as 0xRRGGBB.
std::vector<uint32_t> PreviewPixels(HWND page)
{
    std::vector<uint32_t> pixels;
    HWND skin = GetWindow(page, GW_OWNER);
    RECT rc{};
    if (!skin || !GetWindowRect(skin, &rc))
        return pixels;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kAvatarSize;
    info.bmiHeader.biHeight = -kAvatarSize;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, kAvatarSize, kAvatarSize, screen, rc.left + kAvatarX, rc.top + kAvatarY, SRCCOPY);
    GdiFlush();
    const auto* p = static_cast<const uint32_t*>(bits);
    pixels.assign(p, p + kAvatarSize * kAvatarSize);
    for (uint32_t& c : pixels)
        c &= 0xFFFFFF;
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// Pixels much darker than any of the species' light stage: the shaded pet.
int PetPixels(const std::vector<uint32_t>& pixels)
{
    int n = 0;
    for (uint32_t c : pixels) {
        const int luminance = (299 * int((c >> 16) & 0xFF) + 587 * int((c >> 8) & 0xFF) + 114 * int(c & 0xFF)) / 1000;
        n += luminance < 120 ? 1 : 0;
    }
    return n;
}

// A screenshot in the build folder, named after the display's mode (FELBIX_SHOT_TAG, "bare" without).
std::string ShotPath(const char* what)
{
    const char* tag = std::getenv("FELBIX_SHOT_TAG");
    return std::string(FELBIX_SHOT_DIR "/adopt-") + (tag && *tag ? tag : "bare") + "-" + what + ".png";
}

// The account the user registers, new on each run: a second run against the same world (the
// tests' servers live for a whole ctest run) registers an account of its own.
const std::string& NewUser()
{
    static const std::string name = "roadnew" + std::to_string(GetTickCount() % 1000000);
    return name;
}
constexpr const char* kNewPassword = "roadnew123";

// What the user does not see of the pet selection: the screen does not show the page's own pixels
// of the pet's row or of "进入游戏", or the display lists the page under its skin. Empty when all shows.
std::string SelectionNotShown(HWND page)
{
    std::string missing;
    for (const char* id : {"_ch0", "OK"}) {
        RECT box{};
        HTMLayoutGetElementLocation(FindOnPage(page, id), &box, VIEW_RELATIVE | BORDER_BOX);
        MapWindowPoints(page, nullptr, reinterpret_cast<POINT*>(&box), 2);
        if (!ui_test::ScreenShowsOwnPixels(page, box, ShotPath((std::string("after-box-") + id).c_str())))
            missing += std::string(missing.empty() ? "" : ", ") + id + " not on the screen";
    }
    HWND skin = GetWindow(page, GW_OWNER);
    if (!felbix_test::DisplayStacking().Above(page, skin))
        missing += std::string(missing.empty() ? "" : ", ") + "the page under the skin on the display";
    return missing;
}

// The text of an element of the page, in the program's narrow text.
std::string TextOn(HWND page, const char* id)
{
    std::string text;
    WideToAnsi(FindOnPage(page, id).text().c_str(), text);
    return text;
}

// One step per timer tick on the program's thread.
struct Adoption {
    enum Step {
        kRegister,
        kForm,
        kRegistered,
        kLogin,
        kNoPetAsked,
        kNoPetAnswered,
        kEmptyRow,
        kSpecies,
        kColours,
        kProfile,
        kSelect,
        kPet,
        kDone
    } step = kRegister;
    DWORD start = GetTickCount();
    std::string failure;
    int speciesPetPixels = 0, colourPetPixels = 0;
    bool registered = false, previewTurned = false, sawProfile = false, sawNewPet = false, selectionShown = false,
         sawPet = false;
    bool sawNoPetBox = false, selectionAfterBox = false;
    std::string afterBox;
    int ticks = 0;
    std::vector<uint32_t> firstPicture;

    void Finish()
    {
        step = kDone;
        road::EndProgram();
    }
    void Tick()
    {
        if (step != kDone && GetTickCount() - start > 120000) {
            failure = "gave up at step " + std::to_string(step) + " (pet pixels " + std::to_string(speciesPetPixels) +
                      ", " + std::to_string(colourPetPixels) + ")";
            std::system("import -window root " FELBIX_SHOT_DIR "/adopt-gave-up.png");
            Finish();
            return;
        }
        switch (step) {
        case kRegister:
            // "注册新帐号" on the login window.
            if (HWND page = PageWith("action_login")) {
                Click(page, FindOnPage(page, "regaccount"));
                step = kForm;
            }
            return;
        case kForm: {
            // The form, once the server's code is drawn: the user types what the picture shows.
            HWND page = PageWith("reguseracc");
            if (!page)
                return;
            std::string code;
            if (const wchar_t* shown = FindOnPage(page, "vercode").get_attribute("vcode"))
                WideToAnsi(reinterpret_cast<const char16_t*>(shown), code);
            if (code.empty())
                return;
            const std::pair<const char*, const char*> fields[] = {
                {"username", NewUser().c_str()}, {"passwd1", kNewPassword},       {"passwd2", kNewPassword},
                {"realname", "张小明"},          {"prcid", "110101198001011234"}, {"email", "roadnew@example.com"},
                {"regvericode", code.c_str()},
            };
            for (const auto& [id, value] : fields)
                SetValue(FindOnPage(page, id), value);
            Click(page, FindOnPage(page, "reguseracc"));
            step = kRegistered;
            return;
        }
        case kRegistered:
            if (HWND page = PageWith("reguseracc")) {
                if (!registered && TextOn(page, "username_error") == "注册成功,转到登陆页面") {
                    registered = true;
                    std::system("import -window root " FELBIX_SHOT_DIR "/adopt-registered.png");
                }
            } else if (registered && PageWith("action_login")) {
                step = kLogin;
            }
            return;
        case kLogin:
            if (road::LogIn(NewUser().c_str(), kNewPassword))
                step = kNoPetAsked;
            return;
        case kNoPetAsked: {
            // "进入游戏" without a pet asks for one; pressed until the box comes (a press before
            // the pets arrived is not heard). Posted: the box runs its loop from the program's.
            if (HWND box = PageWith("msg")) {
                std::string text;
                WideToAnsi(FindOnPage(box, "msg").text().c_str(), text);
                sawNoPetBox = text == "请选择宠物";
                std::system(("import -window root " + ShotPath("no-pet-box")).c_str());
                walk::PostClick(box, FindOnPage(box, "OK"));
                step = kNoPetAnswered;
                ticks = 0;
            } else if (HWND page = PageWith("_ch0"); page && ++ticks % 4 == 1) {
                walk::PostClick(page, FindOnPage(page, "OK"));
            }
            return;
        }
        case kNoPetAnswered: {
            // Once the box is answered, the user sees the selection's row and button again, and the
            // display lists the page above its skin; a picture not yet right is looked at again
            // for a while.
            HWND page = PageWith("_ch0");
            if (PageWith("msg") || !page)
                return;
            afterBox = SelectionNotShown(page);
            if (!afterBox.empty() && ++ticks < 20)
                return;
            selectionAfterBox = afterBox.empty();
            std::system(("import -window root " + ShotPath("after-no-pet-box")).c_str());
            step = kEmptyRow;
            return;
        }
        case kEmptyRow: {
            // The row of an account without a pet, pressed until the species window opens: a press
            // before the pets arrived is not heard, and the list tells only of a row that becomes
            // current.
            if (PageWith("catboy")) {
                step = kSpecies;
                return;
            }
            if (HWND page = PageWith("_ch0")) {
                FindOnPage(page, "_ch0").set_state(0, STATE_CURRENT | STATE_EXPANDED);
                Click(page, FindOnPage(page, "_ch0"));
            }
            return;
        }
        case kSpecies: {
            HWND page = PageWith("catboy");
            if (!page)
                return;
            if (!FindOnPage(page, "cowgirl").get_state(STATE_CURRENT)) {
                Click(page, FindOnPage(page, "cowgirl"));
                return;
            }
            // The cow girl stands in the preview before the user goes on.
            speciesPetPixels = PetPixels(PreviewPixels(page));
            if (speciesPetPixels < 2000)
                return;
            SetValue(FindOnPage(page, "petname"), "NiuNiu");
            std::system("import -window root " FELBIX_SHOT_DIR "/adopt-species-window.png");
            Click(page, FindOnPage(page, "next"));
            step = kColours;
            return;
        }
        case kColours: {
            HWND page = PageWith("finish");
            if (!page)
                return;
            if (firstPicture.empty()) {
                Click(page, FindOnPage(page, "theme2"));
                firstPicture = PreviewPixels(page);
                return;
            }
            const std::vector<uint32_t> now = PreviewPixels(page);
            colourPetPixels = PetPixels(now);
            // The pet moves: its picture changes by itself while nothing is pressed.
            previewTurned = previewTurned || (colourPetPixels >= 2000 && now != firstPicture);
            if (!previewTurned)
                return;
            std::system("import -window root " FELBIX_SHOT_DIR "/adopt-colour-window.png");
            Click(page, FindOnPage(page, "finish"));
            step = kProfile;
            return;
        }
        case kProfile: {
            HWND page = PageWith("Nick");
            if (!page)
                return;
            sawProfile = true;
            // For people to look at: the form as it opens, its place lists filled.
            std::system(("import -window root " + ShotPath("profile-form")).c_str());
            SetValue(FindOnPage(page, "Nick"), "road");
            Click(page, FindOnPage(page, "OK"));
            step = kSelect;
            return;
        }
        case kSelect: {
            HWND page = road::SelectionWithFirstRow();
            if (!page)
                return;
            std::string name;
            WideToAnsi(FindOnPage(page, "name").text().c_str(), name);
            sawNewPet = name == "niuniu";
            // The user sees the list and its button, not the skin alone: the screen shows the page's
            // own pixels of the pet's row and of 进入游戏.
            bool shown = true;
            for (const char* id : {"_ch0", "OK"}) {
                RECT box{};
                HTMLayoutGetElementLocation(FindOnPage(page, id), &box, VIEW_RELATIVE | BORDER_BOX);
                MapWindowPoints(page, nullptr, reinterpret_cast<POINT*>(&box), 2);
                shown = shown && ui_test::ScreenShowsOwnPixels(page, box, ShotPath(id));
            }
            if (!shown)
                return;
            std::vector<uint32_t> pixels;
            RECT whole{};
            GetWindowRect(GetWindow(page, GW_OWNER), &whole);
            felbix_test::SaveScreen(whole, ShotPath("pet-selection").c_str(), &pixels);
            selectionShown = true;
            Click(page, FindOnPage(page, "OK"));
            step = kPet;
            return;
        }
        case kPet: {
            // On the desktop with its chat account: the sign-in the new account's login secret passed.
            im_manager_t* im = im_manager_t::Instance();
            if (!road::OwnPetShows() || !im || !im->IsLoggedIn())
                return;
            sawPet = true;
            std::system("import -window root " FELBIX_SHOT_DIR "/adopt-pet-on-desktop.png");
            Finish();
            return;
        }
        case kDone: return;
        }
    }
};

TEST(AdoptRoad, ANewUserRegistersAdoptsAPetAndEntersTheGameWithIt)
{
    // A second run (under a window manager) has servers of its own, named with this suffix: the
    // world keeps the pet the first run adopted.
    const char* suffix = std::getenv("FELBIX_ADOPT_FIXTURE_SUFFIX");
    const std::string own = suffix ? suffix : "";
    const int accountPort = FixturePort(("adopt_gameserver" + own + ".ports").c_str(), "world-account");
    const int imPort = ProsodyPort((FELBIX_ADOPT_PROSODY_DIR + own).c_str());
    ASSERT_NE(accountPort, 0);
    ASSERT_NE(imPort, 0);
    road::ServerConfig config(accountPort, imPort);
    // The login window remembers the account; the list goes back as it was, so a later run of
    // the program in this prefix does not offer the test's account.
    road::KeptFile recentAccounts(GetSpecialFolder(kFolderAppData) + "felbix\\accounts.dat");

    Adoption driver;
    road::RunDriven(("-usr " + NewUser() + " -pwd " + kNewPassword + " -clientType 1 -run").c_str(), 250,
                    [&] { driver.Tick(); });

    EXPECT_EQ(driver.failure, "");
    EXPECT_TRUE(driver.registered) << "the registration went through";
    EXPECT_GE(driver.speciesPetPixels, 2000) << "the species window shows the pet in 3D";
    EXPECT_TRUE(driver.sawNoPetBox) << "进入游戏 without a pet asks for one with \"请选择宠物\"";
    EXPECT_TRUE(driver.selectionAfterBox) << "after the box: " << driver.afterBox;
    EXPECT_TRUE(driver.previewTurned) << "the colour window's pet moves";
    EXPECT_TRUE(driver.sawProfile) << "a first pet leads to the profile form";
    EXPECT_TRUE(driver.sawNewPet) << "pet selection shows the adopted pet";
    EXPECT_TRUE(driver.selectionShown) << "pet selection's page shows over its skin";
    EXPECT_TRUE(driver.sawPet) << "the adopted pet came onto the desktop, signed in to the chat server";
}

}  // namespace
