// Photos in the program, end to end: the account "snapper1" enters the game with its pet and puts
// on the straw hat of its wardrobe in place of the yellow one; the photo commands open the photo
// window over the pet, which wears the straw hat alone, "next" chooses one of the pet's backgrounds,
// "savepic" saves an animated GIF and then a still picture through the graphics server, and the
// result window's "opendir" opens the photo folder. The photos go to a temp folder of the test's
// own: its photo source is the program's with that folder as the program folder, and it records
// the folder it is asked to open instead of calling the shell.
#include "app/tests/RoadDriver.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "app/Neighbours.h"
#include "app/tests/FolderPhotos.h"
#include "foundation/core/CmdDispatcher.h"
#include "foundation/core/CmdObject.h"
#include "foundation/sys/SysFiles.h"
#include "foundation/sys/SysUtil.h"
#include "game/photo/CHtmlShot.h"
#include "game/photo/OpenPhotoWindows.h"
#include "game/photo/PhotoHost.h"
#include "gfx/draw/DrawAvatar.h"
#include "gfx/server/AvatarPreview.h"
#include "outside/atlwtl/CAppModule.h"
#include "testing/FixturePorts.h"
#include "testing/TempFolder.h"
#include "testing/gtest.h"

// The program's module object, which the program itself defines beside its entry point.
WTL::CAppModule _Module;

namespace {

using road::Click;
namespace dom = htmlayout::dom;
using road::FindOnPage;
using road::PageWith;

void DoubleClick(HWND page, const dom::element& e)
{
    RECT box{};
    HTMLayoutGetElementLocation(e, &box, VIEW_RELATIVE | BORDER_BOX);
    const LPARAM at = MAKELPARAM((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    SendMessageA(page, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    SendMessageA(page, WM_LBUTTONUP, 0, at);
}

std::string Bytes(const std::string& path)
{
    std::ifstream in(NativeFilePath(path), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void PostCommand(const char* word, int kind = kCmdUI)
{
    FrameworkServer* framework = FrameworkServer::Instance();
    if (CmdDispatcher* dispatcher = framework ? framework->GetCmdDispatcher() : nullptr)
        dispatcher->PostCmd(new CmdObject(word, kind));
}

// The meshes the photo window's preview of the pet wears; empty without one.
std::vector<std::string> PreviewMeshes()
{
    std::vector<std::string> names;
    CHtmlShot* shot = KeptPhotoWindow();
    AvatarPreview* preview = shot && shot->Doll() ? shot->Doll()->GetPreview() : nullptr;
    if (DrawAvatar* avatar = preview ? preview->GetAvatar() : nullptr)
        for (const DrawAvatar::ModelMeshInfo& mesh : avatar->GetMeshInfos())
            names.push_back(mesh.name);
    return names;
}

bool Wears(const std::vector<std::string>& meshes, const char* name)
{
    return std::find(meshes.begin(), meshes.end(), name) != meshes.end();
}

// One step per timer tick on the program's thread.
struct PhotoRoad {
    enum Step { kLogin, kSelect, kPet, kWardrobe, kWorn, kWindow, kSaved, kStill, kStillSaved, kDone } step = kLogin;
    explicit PhotoRoad(road::FolderPhotos& photos) : photos(photos) {}
    road::FolderPhotos& photos;
    DWORD start = GetTickCount();
    int waited = 0;
    std::string failure;
    bool sawWindow = false;
    std::vector<std::string> previewMeshes;
    std::vector<std::string> resultTexts;

    void Finish()
    {
        step = kDone;
        road::EndProgram();
    }
    static std::string Text(HWND page, const char* id)
    {
        std::string text;
        WideToAnsi(FindOnPage(page, id).text().c_str(), text);
        return text;
    }
    void Tick()
    {
        if (step != kDone && GetTickCount() - start > 150000) {
            failure = "gave up at step " + std::to_string(step);
            std::system("import -window root " FELBIX_SHOT_DIR "/photo-road-gave-up.png");
            Finish();
            return;
        }
        switch (step) {
        case kLogin:
            if (road::LogIn("snapper1", "snap123"))
                step = kSelect;
            return;
        case kSelect:
            if (HWND page = road::SelectionWithFirstRow()) {
                Click(page, FindOnPage(page, "OK"));
                step = kPet;
            }
            return;
        case kPet:
            if (!road::OwnPetShows())
                return;
            // The pet centre's wardrobe; a double click on the straw hat puts it on.
            PostCommand("yigui", kCmdDialog);
            step = kWardrobe;
            return;
        case kWardrobe:
            if (HWND page = PageWith("useitem8206")) {
                const dom::element hat = FindOnPage(page, "useitem8206");
                Click(page, hat);
                DoubleClick(page, hat);
                step = kWorn;
            }
            return;
        case kWorn: {
            HWND box = PageWith("msg");
            if (!box || !FindOnPage(box, "OK").is_valid())
                return;
            Click(box, FindOnPage(box, "OK"));
            PostCommand("shotani");
            step = kWindow;
            return;
        }
        case kWindow: {
            HWND page = PageWith("savepic");
            if (!page)
                return;
            sawWindow = true;
            // The pet's preview has a few frames to come up.
            if (++waited < 8)
                return;
            if (waited == 8) {
                previewMeshes = PreviewMeshes();
                Click(page, FindOnPage(page, "next"));
                return;
            }
            std::system("import -window root " FELBIX_SHOT_DIR "/photo-road-window.png");
            Click(page, FindOnPage(page, "savepic"));
            waited = 0;
            step = kSaved;
            return;
        }
        case kSaved: {
            HWND page = PageWith("opendir");
            // The page paints a moment after it shows.
            if (!page || ++waited < 3)
                return;
            resultTexts.push_back(Text(page, "path"));
            std::system("import -window root " FELBIX_SHOT_DIR "/photo-road-saved.png");
            Click(page, FindOnPage(page, "opendir"));
            PostCommand("shot");
            waited = 0;
            step = kStill;
            return;
        }
        case kStill: {
            HWND page = PageWith("savepic");
            if (!page || PageWith("opendir") || ++waited < 4)
                return;
            Click(page, FindOnPage(page, "savepic"));
            step = kStillSaved;
            return;
        }
        case kStillSaved: {
            HWND page = PageWith("opendir");
            if (!page)
                return;
            resultTexts.push_back(Text(page, "path"));
            Click(page, FindOnPage(page, "ok"));
            Finish();
            return;
        }
        case kDone: return;
        }
    }
};

TEST(PhotoRoad, APhotoAndAnAnimatedGifOfThePetGoToTheAccountsPhotoFolder)
{
    const int accountPort = FixturePort("photo_gameserver.ports", "world-account");
    const int imPort = ProsodyPort(FELBIX_PHOTO_PROSODY_DIR);
    ASSERT_NE(accountPort, 0);
    ASSERT_NE(imPort, 0);
    road::ServerConfig config(accountPort, imPort);
    road::KeptFile recentAccounts(GetSpecialFolder(kFolderAppData) + "felbix\\accounts.dat");
    TempFolder dir;
    road::FolderPhotos photos(dir);

    PhotoRoad driver(photos);
    // The game windows take the test's photos in place of the program's.
    Neighbours::Install(&photos);
    road::RunDriven("-usr snapper1 -pwd snap123 -clientType 1 -run", 250, [&] { driver.Tick(); });
    Neighbours::Install(static_cast<PhotoHost*>(nullptr));

    EXPECT_EQ(driver.failure, "");
    EXPECT_TRUE(driver.sawWindow);
    // The preview wears the hat put on, and nothing of the one taken off.
    EXPECT_TRUE(Wears(driver.previewMeshes, "hat_straw.cmf")) << ::testing::PrintToString(driver.previewMeshes);
    EXPECT_FALSE(Wears(driver.previewMeshes, "hat_red.cmf")) << ::testing::PrintToString(driver.previewMeshes);
    const std::string folder = dir.Path() + "screensave\\snapper1";
    EXPECT_EQ(driver.resultTexts, (std::vector<std::string>{folder, folder}));
    EXPECT_EQ(photos.opened, (std::vector<std::string>{folder}));

    std::vector<SysDirItem> files;
    ASSERT_TRUE(ListFolder(folder + "\\", "*.*", files));
    std::string gif, jpg;
    for (const SysDirItem& file : files) {
        const std::string path = folder + "\\" + file.name;
        if (file.name.size() > 4 && file.name.compare(file.name.size() - 4, 4, ".gif") == 0)
            gif = path;
        if (file.name.size() > 4 && file.name.compare(file.name.size() - 4, 4, ".jpg") == 0)
            jpg = path;
    }
    ASSERT_FALSE(gif.empty()) << "an animated GIF was saved";
    ASSERT_FALSE(jpg.empty()) << "a still picture was saved";
    EXPECT_EQ(Bytes(gif).compare(0, 6, "GIF89a"), 0);
    EXPECT_EQ(Bytes(jpg).compare(0, 2, "\xFF\xD8"), 0);
    // Copies for people to look at, beside the other screenshots.
    std::ofstream(FELBIX_SHOT_DIR "/photo-road.gif", std::ios::binary) << Bytes(gif);
    std::ofstream(FELBIX_SHOT_DIR "/photo-road.jpg", std::ios::binary) << Bytes(jpg);
}

}  // namespace
