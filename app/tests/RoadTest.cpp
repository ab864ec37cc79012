// The road into the game, end to end: the program runs in this process from the launcher's
// command line against the loopback game server (world mode) and a throw-away XMPP server; a
// driver on the program's own thread types the sample account into the login window, enters the
// game with the first pet, and waits for the pet on the desktop to act and speak in a bubble.
#include "net/CBusinessInterface.h"

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/FrameworkServer.h"
#include "app/MainServer.h"
#include "app/RunClient.h"
#include "foundation/core/TextConv.h"
#include "gfx/server/GfxServer.h"
#include "gfx/server/SceneViewerBase.h"
#include "im/im_manager_t.h"
#include "outside/htmlayout/DomElement.h"
#include "testing/FixturePorts.h"
#include "testing/gtest.h"
#include "ui/tests/ScreenShot.h"

namespace {

int ProsodyPort()
{
    std::FILE* file = std::fopen(FELBIX_ROAD_PROSODY_DIR "/port", "rb");
    if (!file)
        return 0;
    int port = 0;
    if (std::fscanf(file, "%d", &port) != 1)
        port = 0;
    std::fclose(file);
    return port;
}

// The folder of this test, which is the program's folder.
std::string ProgramFolder()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    folder.resize(folder.find_last_of("\\/") + 1);
    return folder;
}

dom::element FindOnPage(HWND page, const char* id)
{
    std::u16string wide;
    AnsiToWide(id, wide);
    return dom::element::root_element(page).find_by_attribute("id", reinterpret_cast<const wchar_t*>(wide.c_str()));
}

struct PageFind {
    const char* id;
    HWND page = nullptr;
};

BOOL CALLBACK FindPage(HWND w, LPARAM data)
{
    auto* find = reinterpret_cast<PageFind*>(data);
    HELEMENT root = nullptr;
    if (IsWindowVisible(w) && HTMLayoutGetRootElement(w, &root) == HLDOM_OK && root != nullptr &&
        FindOnPage(w, find->id).is_valid()) {
        find->page = w;
        return FALSE;
    }
    return TRUE;
}

// The visible page window of this thread that holds an element with that id.
HWND PageWith(const char* id)
{
    PageFind find{id};
    EnumThreadWindows(GetCurrentThreadId(), &FindPage, reinterpret_cast<LPARAM>(&find));
    return find.page;
}

void Click(HWND page, const dom::element& e)
{
    RECT box{};
    HTMLayoutGetElementLocation(e, &box, VIEW_RELATIVE | BORDER_BOX);
    const LPARAM at = MAKELPARAM((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    SendMessageA(page, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(page, WM_LBUTTONUP, 0, at);
}

void SetValue(const dom::element& e, const char* text)
{
    std::u16string wide;
    AnsiToWide(text, wide);
    dom::element(e).set_value(json::value(reinterpret_cast<const wchar_t*>(wide.c_str())));
}

// Whether a pet row shows a visible viewer of the kind.
bool RowShows(int kind)
{
    GfxServer* gfx = GfxServer::Instance();
    if (!gfx)
        return false;
    for (int row = 0; row < gfx->GetRowCount(); ++row) {
        const GfxServer::PetRow* pets = gfx->GetRow(row);
        if (!pets)
            continue;
        for (const GfxServer::ViewerEntry& entry : pets->viewers)
            if (entry.kind == kind && entry.viewer && entry.viewer->IsVisible())
                return true;
    }
    return false;
}

// The driver: one step per timer tick on the program's thread.
struct Road {
    enum Step { kLogin, kSelect, kPet, kDone } step = kLogin;
    bool sawLogin = false, sawSelection = false, sawPet = false, sawBubble = false;
    DWORD start = GetTickCount();
    DWORD petSince = 0;
    std::string failure;

    void Tick()
    {
        // A generous limit: the road takes seconds, the pet's first words less than a minute.
        if (step != kDone && GetTickCount() - start > 180000) {
            failure = "gave up at step " + std::to_string(step);
            Finish();
            return;
        }
        switch (step) {
        case kLogin: {
            HWND page = PageWith("action_login");
            if (!page)
                return;
            sawLogin = true;
            SetValue(FindOnPage(page, "username").child(0), "demo");
            SetValue(FindOnPage(page, "passwd"), "demo123");
            Click(page, FindOnPage(page, "action_login"));
            step = kSelect;
            return;
        }
        case kSelect: {
            HWND page = PageWith("_ch0");
            if (!page || !FindOnPage(page, "_ch0").get_state(STATE_CURRENT))
                return;
            sawSelection = true;
            Click(page, FindOnPage(page, "OK"));
            step = kPet;
            return;
        }
        case kPet: {
            FrameworkServer* framework = FrameworkServer::Instance();
            if (!framework || !framework->HasOwnAvatar() || !RowShows(GfxServer::kKind3D))
                return;
            sawPet = true;
            if (!RowShows(GfxServer::kKindBubble))
                return;
            sawBubble = true;
            RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
            std::vector<uint32_t> pixels;
            ui_test::SaveScreen(screen, FELBIX_SHOT_DIR "/road-pet-on-desktop.png", &pixels);
            Finish();
            return;
        }
        case kDone: return;
        }
    }
    void Finish()
    {
        step = kDone;
        if (MainServer* server = MainServer::Instance())
            PostMessageA(server->GetMainWindow(), 0x1401, 0, 0);
    }
};

Road* gRoad = nullptr;

void CALLBACK OnDriverTimer(HWND, UINT, UINT_PTR, DWORD)
{
    if (gRoad)
        gRoad->Tick();
}

TEST(Road, FromTheCommandLineThroughLoginAndPetSelectionToThePetOnTheDesktop)
{
    const int accountPort = FixturePort("road_gameserver.ports", "world-account");
    const int imPort = ProsodyPort();
    ASSERT_NE(accountPort, 0);
    ASSERT_NE(imPort, 0);
    // The servers' addresses where the program reads them, beside it in the build.
    const std::string config = ProgramFolder() + "update.cfg";
    std::string before;
    bool existed = false;
    {
        std::ifstream in(config, std::ios::binary);
        existed = in.good();
        before.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    {
        std::ofstream out(config, std::ios::binary);
        out << "svr_ip=127.0.0.1\nsvr_port=" << accountPort << "\nimsvr_ip=127.0.0.1\nimsvr_port=" << imPort << "\n";
    }

    Road road;
    gRoad = &road;
    const UINT_PTR timer = SetTimer(nullptr, 0, 250, &OnDriverTimer);
    RunClient("-usr demo -pwd demo123 -clientType 1 -run", SW_SHOWNOACTIVATE);
    KillTimer(nullptr, timer);
    gRoad = nullptr;
    if (existed)
        std::ofstream(config, std::ios::binary) << before;
    else
        DeleteFileA(config.c_str());

    EXPECT_EQ(road.failure, "");
    EXPECT_TRUE(road.sawLogin) << "the login window showed";
    EXPECT_TRUE(road.sawSelection) << "pet selection showed the account's pet";
    EXPECT_TRUE(road.sawPet) << "the pet came onto the desktop";
    EXPECT_TRUE(road.sawBubble) << "the pet spoke in a bubble";
}

}  // namespace
