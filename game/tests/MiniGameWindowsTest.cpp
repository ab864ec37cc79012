// The mini-game list and the game window over the packed sample pages and game table, with the
// game played in our Flash control, against the loopback world (account gamer/gamer123, whose
// pet 741 may play and whose pet 742 is too tired to). The IM hub is a real one; the pet's visit
// state machine runs without an IM sign-in. Windows show without taking the foreground.
#include <windows.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/core/TextConv.h"
#include "foundation/data/tests/DataMgrFixture.h"
#include "foundation/sys/SysFiles.h"
#include "game/activity/CHtmlGame.h"
#include "game/activity/CHtmlGameWin.h"
#include "game/activity/OpenGameWindows.h"
#include "game/tests/GameShellFake.h"
#include "game/tests/PresentBehaviorServer.h"
#include "im/IMServer.h"
#include "net/CBusinessInterface.h"
#include "net/ProtocolIds.h"
#include "outside/flash/FlashControl.h"
#include "outside/htmlayout/DomElement.h"
#include "testing/FixturePorts.h"
#include "testing/ScreenShot.h"
#include "testing/WaitFor.h"
#include "testing/gtest.h"
#include "ui/PageBehaviors.h"
#include "ui/tests/HtmlWindowFixture.h"

namespace game_test {
namespace {

using felbix_test::WaitUntil;

// The hub's dialogs come from the game windows as the program makes them.
class GameDialogs : public IMServer::IMDialogCreator {
public:
    explicit GameDialogs(OpenGameWindows& games) : games_(games) {}
    IMDialog* Create(IMMsg* message) override { return games_.CreateGameWindow(message); }

private:
    OpenGameWindows& games_;
};

// Every activity reply, offered before the game list sees it.
struct ActivityReplies : ProtocolDispatcher::ProtocolHandle {
    std::vector<std::pair<int, int>> seen;  // reply id, result
    bool OnProtocol(int id, int result) override
    {
        if (id == kRepStartActivity || id == kRepEndActivity)
            seen.emplace_back(id, result);
        return false;
    }
    int Count(int id) const
    {
        return static_cast<int>(std::count_if(seen.begin(), seen.end(), [&](const auto& s) { return s.first == id; }));
    }
};

// The messages that reach the windows of a watched set, by hooks on the thread.
std::vector<HWND> gWatched;
std::vector<std::pair<HWND, UINT>> gReached;
HHOOK gSentHook = nullptr, gPostedHook = nullptr;

void Note(HWND window, UINT message)
{
    if (std::find(gWatched.begin(), gWatched.end(), window) != gWatched.end())
        gReached.emplace_back(window, message);
}
LRESULT CALLBACK SentHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code >= 0) {
        const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
        Note(sent->hwnd, sent->message);
    }
    return CallNextHookEx(gSentHook, code, wParam, lParam);
}
LRESULT CALLBACK PostedHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code >= 0 && wParam == PM_REMOVE) {
        const auto* posted = reinterpret_cast<const MSG*>(lParam);
        Note(posted->hwnd, posted->message);
    }
    return CallNextHookEx(gPostedHook, code, wParam, lParam);
}

class MiniGameWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterPageBehaviors();
        ASSERT_TRUE(data.CopySample(FELBIX_SAMPLE_DATA_DIR, "ui.zip"));
        ASSERT_TRUE(data.CopySample(FELBIX_SAMPLE_DATA_DIR, "config.zip"));
        CreateDir(data.dir.Path() + "data\\games");
        WriteMovie("quick.swf", u8"FELBIXGAME\ntitle=快快接\nseconds=2\nlevelup=20\n");
        WriteMovie("long.swf", u8"FELBIXGAME\ntitle=慢慢接\nseconds=600\n");
        data.Start();
        shell.accountPort = FixturePort("game_gameserver.ports", "world-account");
        ASSERT_NE(shell.accountPort, 0) << "the game server fixture is not running";
        shell.dispatcher = &dispatcher;
        shell.dataFolder = data.dir.Path() + "data\\";
        shell.mainWindow =
            CreateWindowExA(0, "STATIC", "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        hub = std::make_unique<IMServer>(shell.mainWindow);
        hub->AddDialogCreator(new GameDialogs(games));
        shell.hub = hub.get();
        // The pet's visit state machine without a sign-in: the pet is idle (offline).
        shell.StartIm();
        shell.Im()->StartVisitClient();
        PetInfo& pet = *shell.ImSession()->GetMyInfo();
        pet.level = 5;
        for (int i = 0; i < 12; ++i)
            pet.attributes[i] = 80;
    }
    void TearDown() override
    {
        if (hub)
            hub->Shutdown();
        hub.reset();
        PumpMessages();
        shell.EndIm();
        shell.ResetClient();
        DestroyWindow(shell.mainWindow);
    }

    void WriteMovie(const char* name, const std::string& text)
    {
        std::ofstream(data.dir.Native(std::string("data\\games\\") + name), std::ios::binary) << text;
    }

    // One step of the framework: a reply of the game server reaches the windows, then the waiting
    // messages, at most a bounded number (a running game's timer never lets the queue run dry).
    void Pump()
    {
        shell.client->Poll();
        PumpMessages();
    }
    static void PumpMessages()
    {
        MSG msg;
        for (int i = 0; i < 200 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    bool Until(const std::function<bool()>& done)
    {
        return WaitUntil(done, [this] { Pump(); });
    }

    // Account gamer logged in with that pet selected.
    void LogInGamer(int roleId = 741)
    {
        shell.ConnectGameServer();
        shell.client->Login("gamer", "gamer123", "felbix-1.0", 1);
        // The login is told as 256 once the map server took it too.
        struct Watch : ProtocolDispatcher::ProtocolHandle {
            int logins = 0;
            int selected = -1;
            bool OnProtocol(int id, int result) override
            {
                if (id == kRepLogin && result == 0)
                    ++logins;
                if (id == kRepSelectRole)
                    selected = result;
                return false;
            }
        } watch;
        bool asked = false;
        ASSERT_TRUE(Until([&] {
            // The pet's record comes with the list of pets; the selection makes it the client's.
            if (!asked && watch.logins == 1)
                asked = shell.client->GetRoles() && shell.client->SelectRole(roleId);
            return watch.selected == 0;
        }));
    }

    // The game list's row at that index clicked; the hub's game window when one opened.
    CHtmlGameWin* ClickGame(const std::string& id)
    {
        gameList.Open(nullptr);
        gameList.OnGameClick(id);
        Pump();
        return OpenGame();
    }
    CHtmlGameWin* OpenGame() const
    {
        for (const auto& dialog : hub->Dialogs())
            if (auto* game = dynamic_cast<CHtmlGameWin*>(dialog.get()); game && !game->closed)
                return game;
        return nullptr;
    }
    // A game window of the list's first row over a movie of the test.
    CHtmlGameWin* OpenMovie(const char* movie)
    {
        gameList.Open(nullptr);
        IMMsg message(0, std::u16string(), IMMsg::kGameWindow, 0);
        gameList.FillOpenMessage(0, message);
        message.Record().SetString(CHtmlGame::kKeyMovie, std::string("games\\") + movie);
        shell.OpenImDialog(message);
        Pump();
        return OpenGame();
    }
    static FlashControl* Control(CHtmlGameWin* window)
    {
        return window && window->Flash() ? static_cast<FlashControl*>(window->Flash()->GetControl()) : nullptr;
    }
    // A left click on the middle of a rectangle of the game's window.
    static void ClickIn(HWND window, const RECT& r)
    {
        const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(window, WM_LBUTTONUP, 0, at);
    }
    // Starts the game of the window and waits for the server's yes.
    void StartRound(CHtmlGameWin* window)
    {
        const int before = replies.Count(kRepStartActivity);
        ASSERT_TRUE(window->OnGameCommand("startgame", {}));
        ASSERT_TRUE(Until([&] { return replies.Count(kRepStartActivity) > before; }));
        ASSERT_TRUE(window->IsStarted());
    }
    // The hub deletes the dialogs closed before its tick.
    void HubTick()
    {
        Pump();
        hub->Tick();
        Pump();
    }
    int GainedCopper()
    {
        const std::vector<int32_t>* gains = nullptr;
        shell.client->GetGainedItems(gains);
        return gains && gains->size() > 3 ? (*gains)[3] : -1;
    }

    DataMgrFixture data;
    flash_test::PresentBehaviorServer behaviour;  // the movie's commands pass while it exists
    ProtocolDispatcher dispatcher;
    ActivityReplies replies;  // registered before the game list: sees every reply
    GameShellFake shell;
    OpenGameWindows games{shell};
    // The pet centre's game list, as the centre keeps it.
    CHtmlGame gameList{shell, nullptr};
    std::unique_ptr<IMServer> hub;
};

TEST_F(MiniGameWindowsTest, TheListShowsTheTableAndStartsTheGameTheClickedIdNames)
{
    ASSERT_NE(gameList.Open(nullptr), nullptr);
    CHtmlGame* list = &gameList;
    ASSERT_EQ(list->Games().size(), 2u);
    EXPECT_EQ(list->Games()[0].name, "接果果");
    EXPECT_EQ(list->Games()[0].movie, "games\\catch.swf");
    EXPECT_EQ(list->Games()[1].requiredLevel, 3);
    EXPECT_EQ(list->Games()[1].power, 20);
    ASSERT_TRUE(list->GetPageWindow());
    HWND page = list->GetPageWindow()->m_hWnd;
    HELEMENT root = nullptr;
    HTMLayoutGetRootElement(page, &root);
    const HELEMENT row = htmlayout::dom::element(root).find_by_attribute("id", L"1");
    EXPECT_NE(row, nullptr) << "the second game's row";
    PumpMessages();
    std::vector<uint32_t> shown;
    felbix_test::SaveScreen(ui_test::WindowRect(list->m_hWnd), FELBIX_SHOT_DIR "/minigame_list.png", &shown);

    // Ids that read as no row of the list: nothing opens and nothing is said.
    for (const char* id : {"-1", "2", "2x", "99999999999", "-99999999999"}) {
        list->OnGameClick(id);
        EXPECT_EQ(shell.openedDialogs, 0) << "\"" << id << "\"";
    }
    EXPECT_TRUE(shell.boxes.empty());

    // The pet's checks, in order, each with its box.
    PetInfo& pet = *shell.ImSession()->GetMyInfo();
    const struct {
        int level, stamina, fed;
        const char* box;
    } refused[] = {
        {2, 80, 80, "你的宠物等级太低了……"},
        {5, 19, 80, "你的宠物已经很累了，去给TA吃点补品吧。"},
        {5, 80, 10, "你的宠物看上去似乎很不开心，请好好照顾TA再试试看。"},
    };
    for (const auto& c : refused) {
        pet.level = static_cast<uint8_t>(c.level);
        pet.attributes[3] = c.stamina;
        pet.attributes[0] = pet.attributes[1] = pet.attributes[2] = c.fed;
        shell.boxes.clear();
        list->OnGameClick("1");
        ASSERT_EQ(shell.boxes.size(), 1u) << c.box;
        EXPECT_EQ(shell.boxes[0], c.box);
        EXPECT_EQ(shell.openedDialogs, 0);
    }

    // The pet fits: the list closes and the hub opens the game window with the row's values.
    pet.level = 5;
    pet.attributes[0] = pet.attributes[1] = pet.attributes[2] = pet.attributes[3] = 80;
    shell.boxes.clear();
    CHtmlGameWin* window = ClickGame("1");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_EQ(window->GameId(), 2);
    EXPECT_EQ(window->GameName(), "果园高手");
    EXPECT_EQ(window->MoviePath(), shell.dataFolder + "games\\orchard.swf");
    EXPECT_EQ(list->RunningGame(), window);
    EXPECT_TRUE(Until([&] { return !IsWindow(list->m_hWnd); })) << "the list closes itself";
    EXPECT_TRUE(shell.ImSession()->IsInState("st_gaming st_gaming2"));
    EXPECT_EQ(shell.board["gameid"], "2");
    EXPECT_EQ(shell.board["presence"], "3");

    // While a game runs, another is refused.
    list->OnGameClick("0");
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0], "要想玩别的游戏必须先中止当前正在玩的游戏哦！");
}

// Made under the pet centre, as the centre makes it: an element whose id is no number reads as
// the first row, and opening the game closes the centre with its list.
TEST_F(MiniGameWindowsTest, OpeningAGameClosesThePetCentre)
{
    const HWND centre = CreateWindowExA(0, "STATIC", "centre", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                        GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(centre, nullptr);
    ASSERT_NE(gameList.CreateAsChild(centre), nullptr);
    PetInfo& pet = *shell.ImSession()->GetMyInfo();
    pet.level = 5;
    pet.attributes[0] = pet.attributes[1] = pet.attributes[2] = pet.attributes[3] = 80;
    gameList.OnGameClick("hint");
    Pump();
    CHtmlGameWin* window = OpenGame();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GameId(), 1);
    EXPECT_TRUE(Until([&] { return !IsWindow(centre) && !IsWindow(gameList.m_hWnd); }));
    EXPECT_TRUE(IsWindow(window->m_hWnd)) << "the game window is not the centre's";
}

TEST_F(MiniGameWindowsTest, APlayedRoundFromStartToQuitSendsTheScore)
{
    ASSERT_NO_FATAL_FAILURE(LogInGamer());
    CHtmlGameWin* window = OpenMovie("quick.swf");
    ASSERT_NE(window, nullptr);
    FlashControl* control = Control(window);
    ASSERT_NE(control, nullptr);
    MiniGame* game = control->Game();
    ASSERT_NE(game, nullptr) << "the movie is our game";
    HWND field = window->FlashChild();
    ASSERT_NE(field, nullptr) << "the game's window is the Flash window's first child";
    ASSERT_EQ(field, control->GameWindow());

    PumpMessages();
    std::vector<uint32_t> shown;
    felbix_test::SaveScreen(ui_test::WindowRect(window->m_hWnd), FELBIX_SHOT_DIR "/minigame_title.png", &shown);

    // The player presses "开始游戏": the game asks the server for the start.
    ClickIn(field, game->StartButton());
    ASSERT_EQ(game->GetScreen(), MiniGame::Screen::kPlaying);
    ASSERT_TRUE(Until([&] { return replies.Count(kRepStartActivity) == 1; }));
    EXPECT_TRUE(window->IsStarted());

    // Fruit falls straight into the basket; the round ends by itself and the score goes out.
    RECT client{};
    GetClientRect(field, &client);
    SendMessageA(field, WM_MOUSEMOVE, 0, MAKELPARAM(client.right / 2, client.bottom / 2));
    for (int i = 0; i < 3; ++i)
        game->Drop(MiniGame::Kind::kApple, game->BasketX(), 0.9f);
    ASSERT_TRUE(Until([&] { return game->Score() > 0; }));
    PumpMessages();
    felbix_test::SaveScreen(ui_test::WindowRect(window->m_hWnd), FELBIX_SHOT_DIR "/minigame_playing.png", &shown);
    ASSERT_TRUE(Until([&] { return replies.Count(kRepEndActivity) == 1; }));
    EXPECT_EQ(game->GetScreen(), MiniGame::Screen::kOver);
    EXPECT_EQ(replies.seen.back().second, 0);
    EXPECT_FALSE(window->IsStarted());
    EXPECT_EQ(GainedCopper(), game->Score()) << "the server paid exactly the score";
    EXPECT_NE(shell.board["actresult"].find("铜：+" + std::to_string(game->Score())), std::string::npos)
        << shell.board["actresult"];
    PumpMessages();
    felbix_test::SaveScreen(ui_test::WindowRect(window->m_hWnd), FELBIX_SHOT_DIR "/minigame_over.png", &shown);

    // "退出游戏" closes the window without a second end request.
    ClickIn(field, game->QuitButton());
    HubTick();
    EXPECT_EQ(OpenGame(), nullptr);
    EXPECT_TRUE(hub->Dialogs().empty()) << "deleted on the hub's tick";
    EXPECT_TRUE(shell.ImSession()->IsInState("st_idle st_idle2"));
    EXPECT_EQ(shell.board.count("gameid"), 0u);
    Pump();
    EXPECT_EQ(replies.Count(kRepEndActivity), 1);
}

TEST_F(MiniGameWindowsTest, TheMoviesCommandsAndTheirEdges)
{
    ASSERT_NO_FATAL_FAILURE(LogInGamer());
    CHtmlGameWin* window = OpenMovie("long.swf");
    ASSERT_NE(window, nullptr);
    const uint32_t crc = window->GameCrc();
    EXPECT_EQ(crc, window->GameCrc()) << "read anew, the same file gives the same id";
    EXPECT_NE(crc, 0u);

    // Before a start, a score sends nothing; unknown commands are not taken.
    EXPECT_TRUE(window->OnGameCommand("lastscore", {"50"}));
    EXPECT_FALSE(window->OnGameCommand("StartGame", {}));
    EXPECT_FALSE(window->OnGameCommand("fscommand", {}));
    EXPECT_TRUE(window->OnGameCommand("levelup", {}));
    EXPECT_EQ(shell.events.back(), "msgtip gamelevelup");
    ASSERT_NO_FATAL_FAILURE(StartRound(window));

    // Without exactly one argument the game stays started.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{}, {"1", "2"}}) {
        EXPECT_TRUE(window->OnGameCommand("lastscore", bad));
        EXPECT_TRUE(window->IsStarted());
    }
    Pump();
    EXPECT_EQ(replies.Count(kRepEndActivity), 0);

    // One argument ends the round, read as a decimal number: its leading number, held within 32
    // bits, 0 without one. The loopback world pays the score within 0 to 100000 in copper.
    const struct {
        const char* score;
        int paid;
    } scores[] = {
        {"12x", 12},
        {"abc", 0},
        {"4294967396", 100000},  // held at INT32_MAX, not wrapped to 100
        {"-4294967196", 0},      // held at INT32_MIN, not wrapped to 100
    };
    int ended = 0;
    for (const auto& c : scores) {
        SCOPED_TRACE(c.score);
        if (!window->IsStarted()) {
            ASSERT_NO_FATAL_FAILURE(StartRound(window));
        }
        EXPECT_TRUE(window->OnGameCommand("lastscore", {c.score}));
        EXPECT_FALSE(window->IsStarted());
        ++ended;
        ASSERT_TRUE(Until([&] { return replies.Count(kRepEndActivity) == ended; }));
        EXPECT_EQ(replies.seen.back().second, 0);
        EXPECT_EQ(GainedCopper(), c.paid);
    }

    ASSERT_NO_FATAL_FAILURE(StartRound(window));
    ASSERT_TRUE(window->OnGameCommand("lastscore", {"120"}));
    EXPECT_FALSE(window->IsStarted());
    ++ended;
    ASSERT_TRUE(Until([&] { return replies.Count(kRepEndActivity) == ended; }));
    EXPECT_EQ(replies.seen.back().second, 0);
    EXPECT_EQ(GainedCopper(), 120);
    EXPECT_NE(shell.board["actresult"].find("经验：+12\n"), std::string::npos) << shell.board["actresult"];

    // A second score and the quit after it send nothing more.
    EXPECT_TRUE(window->OnGameCommand("lastscore", {"300"}));
    EXPECT_TRUE(window->OnGameCommand("quitgame", {}));
    EXPECT_TRUE(window->closed);
    HubTick();
    EXPECT_EQ(replies.Count(kRepEndActivity), ended);
}

// A movie's numbers: in range they are taken, anything else (beyond int too, which must not wrap
// into range) keeps the default.
TEST(MiniGameMovie, ValuesOutOfRangeKeepTheirDefaults)
{
    const MiniGame::Settings defaults;
    const struct {
        const char* line;
        int seconds;
        int levelStep;
    } cases[] = {
        {"seconds=30", 30, defaults.levelStep},
        {"levelup= 250 ", defaults.seconds, 250},
        {"seconds=600", 600, defaults.levelStep},
        {"seconds=601", defaults.seconds, defaults.levelStep},
        {"seconds=0", defaults.seconds, defaults.levelStep},
        {"levelup=4294967306", defaults.seconds, defaults.levelStep},
        {"seconds=-4294967290", defaults.seconds, defaults.levelStep},
        {"seconds=99999999999999999999", defaults.seconds, defaults.levelStep},
        {"seconds=30x", defaults.seconds, defaults.levelStep},
        {"levelup=", defaults.seconds, defaults.levelStep},
    };
    for (const auto& c : cases) {
        MiniGame::Settings settings;
        ASSERT_TRUE(MiniGame::Parse(std::string("FELBIXGAME\n") + c.line + "\r\n", settings)) << c.line;
        EXPECT_EQ(settings.seconds, c.seconds) << c.line;
        EXPECT_EQ(settings.levelStep, c.levelStep) << c.line;
    }
}

TEST_F(MiniGameWindowsTest, ARefusedStartLeavesTheGameUnstarted)
{
    ASSERT_NO_FATAL_FAILURE(LogInGamer(742));
    CHtmlGameWin* window = OpenMovie("long.swf");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->OnGameCommand("startgame", {}));
    EXPECT_TRUE(window->IsStarted()) << "until the server answers";
    ASSERT_TRUE(Until([&] { return replies.Count(kRepStartActivity) == 1; }));
    EXPECT_NE(replies.seen.back().second, 0);
    EXPECT_FALSE(window->IsStarted());
    EXPECT_TRUE(window->OnGameCommand("lastscore", {"40"}));
    EXPECT_TRUE(window->OnGameCommand("quitgame", {}));
    HubTick();
    EXPECT_EQ(replies.Count(kRepEndActivity), 0) << "nothing to end";
}

// Only the movie ends a started round ("lastscore", "quitgame"): a close of the dialog any other
// way sends no end request and leaves the round to the server.
TEST_F(MiniGameWindowsTest, OnlyTheMovieEndsTheStartedGame)
{
    ASSERT_NO_FATAL_FAILURE(LogInGamer());
    const struct {
        const char* how;
        std::function<void(CHtmlGameWin*)> close;
    } ways[] = {
        {"the hub closes the dialog", [](CHtmlGameWin* w) { w->Close(); }},
        {"a close message to the window", [](CHtmlGameWin* w) { PostMessageA(w->m_hWnd, WM_CLOSE, 0, 0); }},
        {"the window destroyed", [](CHtmlGameWin* w) { DestroyWindow(w->m_hWnd); }},
    };
    for (const auto& way : ways) {
        CHtmlGameWin* window = OpenMovie("long.swf");
        ASSERT_NE(window, nullptr) << way.how;
        ASSERT_NO_FATAL_FAILURE(StartRound(window));
        const uint32_t crc = window->GameCrc();
        HWND handle = window->m_hWnd;
        way.close(window);
        HubTick();
        EXPECT_TRUE(hub->Dialogs().empty()) << way.how;
        EXPECT_FALSE(IsWindow(handle)) << way.how;
        EXPECT_TRUE(shell.ImSession()->IsInState("st_idle st_idle2")) << way.how;
        EXPECT_TRUE(felbix_test::KeepsHolding([&] { return replies.Count(kRepEndActivity) == 0; },
                                              felbix_test::milliseconds(400), [this] { Pump(); }))
            << way.how << ": no end request";
        // The round is still the server's; ended here so that the next way can start one.
        shell.client->EndActivity(CHtmlGame::kActivityKind, crc, 0);
        ASSERT_TRUE(Until([&] { return replies.Count(kRepEndActivity) == 1; })) << way.how;
        EXPECT_EQ(replies.seen.back().second, 0) << way.how << ": the server's round was still running";
        replies.seen.clear();
    }

    // The skin's close button only says how to leave; the game goes on.
    CHtmlGameWin* window = OpenMovie("long.swf");
    ASSERT_NE(window, nullptr);
    ASSERT_NO_FATAL_FAILURE(StartRound(window));
    shell.boxes.clear();
    window->OnCloseButton();
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0], "tip:IDS_TIP_CLOSEGAME");
    HubTick();
    EXPECT_EQ(OpenGame(), window);
    EXPECT_TRUE(window->IsStarted());
    // The movie's own way out ends it.
    EXPECT_TRUE(window->OnGameCommand("quitgame", {}));
    ASSERT_TRUE(Until([&] { return replies.Count(kRepEndActivity) == 1; }));
    EXPECT_EQ(replies.seen.back().second, 0);
}

TEST_F(MiniGameWindowsTest, ShutDownWithTheGameOpenDeletesTheWindowAfterItsClose)
{
    ASSERT_NO_FATAL_FAILURE(LogInGamer());
    CHtmlGameWin* window = OpenMovie("long.swf");
    ASSERT_NE(window, nullptr);
    ASSERT_NO_FATAL_FAILURE(StartRound(window));
    const uint32_t crc = window->GameCrc();
    HWND skin = window->m_hWnd;
    gWatched = {skin, window->GetPageWindow()->m_hWnd, window->Flash()->GetHwnd(), window->FlashChild()};
    gReached.clear();
    gSentHook = SetWindowsHookExA(WH_CALLWNDPROC, &SentHook, nullptr, GetCurrentThreadId());
    gPostedHook = SetWindowsHookExA(WH_GETMESSAGE, &PostedHook, nullptr, GetCurrentThreadId());

    // The hub closes the dialog (its close is posted to the window) and deletes it at once.
    hub->Shutdown();
    const std::vector<std::pair<HWND, UINT>> beforeDeletion = gReached;
    gReached.clear();
    EXPECT_TRUE(hub->Dialogs().empty());
    for (HWND w : gWatched)
        EXPECT_FALSE(IsWindow(w)) << "gone with the object";
    // The close sends no end request: the round is the movie's to end.
    const bool noEnd = felbix_test::KeepsHolding([&] { return replies.Count(kRepEndActivity) == 0; },
                                                 felbix_test::milliseconds(400), [this] { Pump(); });
    UnhookWindowsHookEx(gSentHook);
    UnhookWindowsHookEx(gPostedHook);
    EXPECT_TRUE(noEnd) << "no end request at the shut-down";
    EXPECT_TRUE(gReached.empty()) << "message " << (gReached.empty() ? 0 : gReached[0].second)
                                  << " reached a deleted game window";
    // The object was whole while its window handled the close and went.
    const auto closeAt = std::find(beforeDeletion.begin(), beforeDeletion.end(), std::make_pair(skin, UINT(WM_CLOSE)));
    const auto goneAt =
        std::find(beforeDeletion.begin(), beforeDeletion.end(), std::make_pair(skin, UINT(WM_NCDESTROY)));
    EXPECT_NE(closeAt, beforeDeletion.end()) << "the window handled its close";
    EXPECT_NE(goneAt, beforeDeletion.end());
    EXPECT_LT(closeAt - beforeDeletion.begin(), goneAt - beforeDeletion.begin());
    gWatched.clear();
    EXPECT_TRUE(shell.ImSession()->IsInState("st_idle st_idle2"));
    // The round is still the server's; ended here for the tests after this one.
    shell.client->EndActivity(CHtmlGame::kActivityKind, crc, 0);
    ASSERT_TRUE(Until([&] { return replies.Count(kRepEndActivity) == 1; }));
    EXPECT_EQ(replies.seen.back().second, 0);
}

}  // namespace
}  // namespace game_test
