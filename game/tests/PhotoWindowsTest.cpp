// The photo window and its result window on the packed sample pages, pictures and item table: the
// backgrounds the pet owns, paged both ways; the modes' files, rows and kinds through a recording
// photo source whose program folder is the test's own temp folder; and the result window, which
// opens only the account's own photo folder (the shell call is the source's, recorded, so no folder
// window opens). Windows show without activation.
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "data/ZipBuilder.h"
#include "foundation/core/TextConv.h"
#include "foundation/sys/SysFiles.h"
#include "game/kit/GameHosts.h"
#include "game/kit/PackageHost.h"
#include "game/kit/PaperDollHost.h"
#include "game/photo/CHtmlSavePic.h"
#include "game/photo/CHtmlShot.h"
#include "game/photo/OpenPhotoWindows.h"
#include "game/photo/PhotoHost.h"
#include "game/tests/GameShellFake.h"
#include "game/tests/GameTestHelpers.h"
#include "gfx/server/AvatarPreview.h"
#include "net/CBusinessInterface.h"
#include "petrec/PetInfo.h"
#include "testing/ScreenShot.h"
#include "testing/TempFolder.h"
#include "testing/WaitFor.h"
#include "testing/gtest.h"
#include "ui/PageBehaviors.h"
#include "ui/tests/HtmlWindowFixture.h"
#include "world/tables/ItemTables.h"

namespace {

using ui_test::HtmlWindowFixture;
using ui_test::Pump;

using game_test::SampleItems;

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The own pet's package, in package order; no pet while `hasPet` is false.
class FakePackage : public PackageHost {
public:
    bool hasPet = true;
    std::vector<int> itemIds;
    // The own pet as the IM session has it now.
    PetInfo own;

    bool HasOwnPet() override { return hasPet; }
    bool OwnPetRecord(PetInfo& out) override
    {
        if (hasPet)
            out = own;
        return hasPet;
    }
    int OwnPetLevel() override { return 10; }
    std::vector<PackageItem> PackageEntries(int category, int subType) override
    {
        std::vector<PackageItem> out;
        if (!hasPet || category != -1 || subType != -1)
            return out;
        int key = 100;
        for (int id : itemIds) {
            PackageItem entry;
            entry.entryId = ++key;
            entry.itemId = id;
            entry.count = 1;
            out.push_back(entry);
        }
        return out;
    }
    bool PackageEntry(int, PackageItem&) override { return false; }
    void ConsumeEntry(int) override {}
    bool FindOwnedItem(int, PackageItem&) override { return false; }
    bool BuddyVisiting() override { return false; }
    void PostDialogCommand(const char*) override {}
};

// The program folder is the test's temp folder. A saved photo is written as a small file of its
// kind, so that the next photo takes the next number.
class FakePhotos : public PhotoHost {
public:
    explicit FakePhotos(const TempFolder& dir) { places.programFolder = dir.Path(); }

    struct Saved {
        int row;
        std::string path;
        std::string background;
        bool animated;
    };
    UserDataPlaces places;
    int buddyRow = 3;
    std::vector<Saved> saved;
    std::vector<std::string> opened;

    UserDataPlaces PhotoPlaces() override { return places; }
    int PetRow(int actorKind) override { return actorKind == 1 ? 1 : actorKind == 2 ? buddyRow : 0; }
    bool SavePetPicture(int row, const std::string& path, const std::string& background, bool animated) override
    {
        saved.push_back({row, path, background, animated});
        std::ofstream(NativeFilePath(path), std::ios::binary) << (animated ? "GIF89a" : "photo");
        return true;
    }
    void OpenFolder(const std::string& folder) override { opened.push_back(folder); }
};

// The preview shows the background without a pet; the items each pet asked for wears are kept.
class EmptyDoll : public PaperDollHost {
public:
    std::vector<std::vector<int>> worn;

    bool FindSpecies(int, SpeciesPreview& out) override
    {
        out = SpeciesPreview{"skin/win_bg.png", "idle", "cat.cfg"};
        return true;
    }
    AvatarPreview* CreatePreview(const PetInfo& pet, const std::string&, const std::string&) override
    {
        std::vector<int> items;
        for (int32_t item : pet.equippedItems)
            if (item != 0)
                items.push_back(item);
        worn.push_back(items);
        return new AvatarPreview(nullptr, nullptr);
    }
};

// The colour of the sample forest background at (128, 20), in its sky.
COLORREF ForestSky()
{
    return RGB(0xb0, 0xda, 0xae);
}

// The screen's colour at a point of a window.
COLORREF ScreenAt(HWND window, int x, int y)
{
    RECT rc{};
    GetWindowRect(window, &rc);
    HDC screen = GetDC(nullptr);
    const COLORREF c = GetPixel(screen, rc.left + x, rc.top + y);
    ReleaseDC(nullptr, screen);
    return c;
}

// A left click on an element, as the page's "command" behaviour reports it.
void Click(HWND window, const std::string& id)
{
    PageElementNotify record{};
    for (size_t i = 0; i < id.size() && i + 1 < kPageElementIdChars; ++i)
        record.id[i] = static_cast<WCHAR>(id[i]);
    record.code = kElementClick;
    SendMessageA(window, kPageElementMessage, kElementClick, reinterpret_cast<LPARAM>(&record));
}

// Today's photo name without its number and extension, as the program makes it (UTC date).
std::string TodaysBase(const std::string& folder)
{
    std::time_t now = std::time(nullptr);
    std::tm utc = {};
    gmtime_r(&now, &utc);
    return folder + "\\" + std::to_string(utc.tm_year + 1900) + std::to_string(utc.tm_mon + 1) +
           std::to_string(utc.tm_mday);
}

class PhotoWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterPageBehaviors();
        // The movies beside the pages, as the program's data folder has them.
        for (const char* archive : {"SkinSWF.zip", "SkinSWFS.zip"}) {
            const std::string bytes = ReadFile(std::string(FELBIX_SAMPLE_DATA_DIR "/") + archive);
            ASSERT_FALSE(bytes.empty()) << archive;
            std::ofstream(ui.dir.Native(std::string("data\\") + archive), std::ios::binary) << bytes;
        }
        shell.items = SampleItems();
        // Rows just outside the backgrounds' block.
        for (int id : {515000, 516001}) {
            ItemInfo outside = shell.items[515001];
            outside.id = id;
            shell.items[id] = outside;
        }
        places.places.accountName = "snapper1";
    }
    void TearDown() override
    {
        ForgetPhotoWindow();
        if (CHtmlSavePic* result = CHtmlSavePic::Latest())
            result->DestroyWindow();
        Pump();
    }

    // A photo command: the kept window made anew in that mode, shown without activation.
    CHtmlShot& Open(const char* mode)
    {
        GameHosts hosts;
        hosts.photos = &places;
        hosts.packages = &package;
        hosts.dolls = &doll;
        HWND window = OpenPhotoWindow(shell, hosts, mode, nullptr);
        EXPECT_NE(window, nullptr) << mode;
        KeptPhotoWindow()->SetResultShow(SW_SHOWNOACTIVATE);
        ShowWindow(window, SW_SHOWNOACTIVATE);
        Pump();
        return *KeptPhotoWindow();
    }
    static std::vector<int> Ids(const CHtmlShot& shot)
    {
        std::vector<int> ids;
        for (const ItemInfo& item : shot.Backgrounds())
            ids.push_back(item.id);
        return ids;
    }
    static std::string Shown(const CHtmlShot& shot) { return shot.Doll() ? shot.Doll()->GetMoviePath() : "<none>"; }
    std::string Folder() const { return ui.dir.Path() + "screensave\\snapper1"; }

    HtmlWindowFixture ui{FELBIX_SAMPLE_DATA_DIR "/ui.zip"};
    game_test::GameShellFake shell;
    FakePackage package;
    FakePhotos places{ui.dir};
    EmptyDoll doll;
};

TEST_F(PhotoWindowsTest, BackgroundsAreThePetsOwnAndPageBothWays)
{
    struct Case {
        const char* what;
        std::vector<int> package;
        std::vector<int> backgrounds;
        // Clicks and the background each leaves chosen and shown.
        std::vector<std::pair<const char*, const char*>> steps;
    };
    const Case cases[] = {
        {"three, among other items and the ids just outside the block",
         {515001, 9501, 515000, 515003, 516001, 515005},
         {515001, 515003, 515005},
         {{"prev", "bg_party.swf"},
          {"next", "bg_beach.swf"},
          {"next", "bg_night.swf"},
          {"NEXT", "bg_party.swf"},
          {"next", "bg_beach.swf"}}},
        {"three, starting forward: the second one first",
         {515002, 515004, 515005},
         {515002, 515004, 515005},
         {{"next", "bg_snow.swf"}}},
        {"one", {9501, 515004}, {515004}, {{"next", "bg_snow.swf"}, {"prev", "bg_snow.swf"}, {"next", "bg_snow.swf"}}},
        {"none", {9501, 8001}, {}, {{"next", "mark.swf"}, {"prev", "mark.swf"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ForgetPhotoWindow();
        package.itemIds = c.package;
        CHtmlShot& shot = Open("shot");
        EXPECT_EQ(Ids(shot), c.backgrounds);
        EXPECT_EQ(shot.BackgroundName(), "mark.swf");
        EXPECT_EQ(Shown(shot), "mark.swf");
        for (const auto& [click, name] : c.steps) {
            Click(shot.m_hWnd, click);
            EXPECT_EQ(shot.BackgroundName(), name) << click;
            EXPECT_EQ(Shown(shot), name) << click;
        }
    }

    // Without an own pet there are no backgrounds.
    ForgetPhotoWindow();
    package.hasPet = false;
    EXPECT_TRUE(Open("shot").Backgrounds().empty());
}

TEST_F(PhotoWindowsTest, ThePreviewWearsWhatThePetWearsNow)
{
    // Pet selection left its copy in avatar 0 with the yellow hat; the straw hat was put on since.
    shell.avatar0.equippedItems[0] = 31;
    shell.avatar0.equippedItems[9] = 9513;
    package.own = shell.avatar0;
    package.own.equippedItems[0] = 3003;
    Open("shot");
    EXPECT_EQ(doll.worn, (std::vector<std::vector<int>>{{3003, 9513}}));

    // Taken off again: the next opening shows the pet without it.
    package.own.equippedItems[0] = 0;
    Open("shotani");
    ASSERT_EQ(doll.worn.size(), 2u);
    EXPECT_EQ(doll.worn[1], (std::vector<int>{9513}));
}

TEST_F(PhotoWindowsTest, TheChoiceIsKeptAcrossOpeningsAndTheListForTheRun)
{
    package.itemIds = {515001, 515002, 515003};
    CHtmlShot& shot = Open("shot");
    Click(shot.m_hWnd, "next");
    ASSERT_EQ(shot.BackgroundName(), "bg_forest.swf");
    // The preview composes the chosen background (a still picture shows at once).
    HDC composed = shot.Doll()->GetCompositionDC();
    ASSERT_NE(composed, nullptr);
    EXPECT_EQ(GetPixel(composed, 128, 20), ForestSky());
    // It stands over the page's empty stage, where the avatar part puts it.
    EXPECT_TRUE(felbix_test::WaitUntil([&] { return ScreenAt(shot.Preview(), 128, 20) == ForestSky(); }, Pump));
    RECT stage = ui_test::WindowRect(shot.Preview());
    EXPECT_EQ(stage.left - ui_test::WindowRect(shot.m_hWnd).left, 20);
    EXPECT_EQ(stage.top - ui_test::WindowRect(shot.m_hWnd).top, 58);
    EXPECT_EQ(stage.right - stage.left, 256);
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(
        felbix_test::SaveScreen(ui_test::WindowRect(shot.m_hWnd), FELBIX_SHOT_DIR "/photo-window.png", &pixels));

    // Dragging the window pauses the preview until the button is released.
    SendMessageA(shot.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, ui_test::At(150, 410));
    EXPECT_FALSE(shot.Doll()->IsDrawing());
    SendMessageA(shot.m_hWnd, WM_LBUTTONUP, 0, ui_test::At(150, 410));
    EXPECT_TRUE(shot.Doll()->IsDrawing());

    // A background bought since does not join; the next opening keeps the choice and shows it, as
    // the photo will have it, and "next" goes on from it.
    package.itemIds.push_back(515004);
    HWND first = shot.m_hWnd;
    CHtmlShot& again = Open("shotani");
    EXPECT_EQ(&again, &shot);
    EXPECT_FALSE(IsWindow(first) && first != again.m_hWnd);
    EXPECT_EQ(again.Mode(), "shotani");
    EXPECT_EQ(Ids(again), (std::vector<int>{515001, 515002, 515003}));
    EXPECT_EQ(Shown(again), "bg_forest.swf");
    EXPECT_EQ(again.BackgroundName(), "bg_forest.swf");
    Click(again.m_hWnd, "next");
    EXPECT_EQ(Shown(again), "bg_night.swf");

    // Another account's session lists that account's own backgrounds.
    places.places.accountName = "snapper2";
    package.itemIds = {515005};
    CHtmlShot& other = Open("shot");
    EXPECT_EQ(Ids(other), (std::vector<int>{515005}));
    EXPECT_EQ(other.BackgroundName(), "mark.swf");

    // "cancel" closes the window and keeps the object.
    Click(other.m_hWnd, "cancel");
    Pump();
    EXPECT_EQ(other.m_hWnd, nullptr);
    EXPECT_EQ(KeptPhotoWindow(), &other);
}

TEST_F(PhotoWindowsTest, EachModeSavesItsKindOfFileOfItsPetUnderTheNextFreeNumber)
{
    package.itemIds = {515001, 515003};
    const std::string base = TodaysBase(Folder());
    struct Case {
        const char* mode;
        int buddyRow;
        // Made before the photo: a picture of another kind takes its number too.
        const char* existing;
        const char* file;  // "" when nothing is saved
        int row;
        bool animated;
    };
    const Case cases[] = {
        {"shot", 3, nullptr, "00.jpg", 1, false},
        {"shotani", 3, nullptr, "01.gif", 1, true},
        {"shot2", 3, "02.png", "03.jpg", 3, false},
        {"shotani2", 4, nullptr, "04.gif", 4, true},
        {"shotanismall", 3, nullptr, "05.gif", 1, true},
        {"shotanismall2", 3, nullptr, "06.gif", 1, true},
        // No buddy visits: nothing is saved, and the user is told so instead of where it went.
        {"shot2", 0, nullptr, "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        if (c.existing)
            std::ofstream(NativeFilePath(base + c.existing)) << "taken";
        places.buddyRow = c.buddyRow;
        places.saved.clear();
        shell.boxes.clear();
        CHtmlShot& shot = Open(c.mode);
        Click(shot.m_hWnd, "next");
        Click(shot.m_hWnd, "savepic");
        Pump();
        if (*c.file) {
            ASSERT_EQ(places.saved.size(), 1u);
            EXPECT_EQ(places.saved[0].path, base + c.file);
            EXPECT_EQ(places.saved[0].row, c.row);
            EXPECT_EQ(places.saved[0].animated, c.animated);
            EXPECT_EQ(places.saved[0].background, shot.BackgroundName());
            EXPECT_TRUE(PathExists(base + c.file));
        } else {
            EXPECT_TRUE(places.saved.empty());
        }
        EXPECT_EQ(shot.PhotoFolder(), Folder());
        EXPECT_EQ(shot.m_hWnd, nullptr) << "the photo window closes";
        if (!*c.file) {
            EXPECT_EQ(shell.boxes, (std::vector<std::string>{CHtmlShot::kNotSaved}));
            EXPECT_EQ(CHtmlSavePic::Latest(), nullptr) << "no result window says a photo was saved";
            continue;
        }
        EXPECT_TRUE(shell.boxes.empty());
        CHtmlSavePic* result = CHtmlSavePic::Latest();
        ASSERT_NE(result, nullptr);
        ASSERT_TRUE(IsWindow(result->m_hWnd));
        EXPECT_EQ(game_test::TextOf(game_test::FirstById(result->GetPageWindow()->m_hWnd, "path")), Folder());
        if (std::string(c.mode) == "shotani") {
            std::vector<uint32_t> pixels;
            EXPECT_TRUE(felbix_test::SaveScreen(ui_test::WindowRect(result->m_hWnd), FELBIX_SHOT_DIR "/photo-saved.png",
                                                &pixels));
        }
        Click(result->m_hWnd, "ok");
        Pump();
        EXPECT_EQ(CHtmlSavePic::Latest(), nullptr) << "any click closes the result window";
    }
    EXPECT_TRUE(places.opened.empty());
}

TEST_F(PhotoWindowsTest, OpenDirOpensOnlyTheAccountsOwnPhotoFolder)
{
    struct Case {
        const char* account;
        bool opens;
    };
    const Case cases[] = {
        {"snapper1", true}, {"snapper_2", true}, {"pal", true},       {"..", false},         {"..\\..\\windows", false},
        {"a/../b", false},  {"", false},         {"snap per", false}, {"C:\\photos", false}, {"1snapper", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account);
        places.places.accountName = c.account;
        places.opened.clear();
        shell.boxes.clear();
        // The folder the page shows is not the one opened: markup in it shows as text.
        CHtmlSavePic* result = CHtmlSavePic::Open(shell, &places, "C:\\<b>elsewhere</b>");
        ASSERT_NE(result, nullptr);
        result->ShowWindow(SW_SHOWNOACTIVATE);
        EXPECT_EQ(game_test::TextOf(game_test::FirstById(result->GetPageWindow()->m_hWnd, "path")),
                  "C:\\<b>elsewhere</b>");
        Click(result->m_hWnd, "opendir");
        Pump();
        EXPECT_EQ(CHtmlSavePic::Latest(), nullptr);
        if (c.opens) {
            EXPECT_EQ(places.opened, (std::vector<std::string>{ui.dir.Path() + "screensave\\" + c.account}));
            EXPECT_TRUE(shell.boxes.empty());
        } else {
            EXPECT_TRUE(places.opened.empty());
            EXPECT_EQ(shell.boxes, (std::vector<std::string>{"找不到照片文件夹。"}));
        }
    }
    // Nothing was made outside the program's photo folder.
    EXPECT_FALSE(PathExists(ui.dir.Path() + "windows"));
    EXPECT_FALSE(PathExists(ui.dir.Path() + "b"));
}

}  // namespace
