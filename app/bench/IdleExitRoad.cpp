// The program's side of idle_exit_bench: it runs the program from the launcher's command line,
// set up and taken down as the program's entry point does, against the servers whose ports it is
// given, and drives the road to the pet as the end-to-end tests do. With the pet on the desktop it leaves the
// program alone for the idle time (its own timer stopped), then quits as the user does: 退出 from
// the tray menu and 确定 in the question's box. It tells the driver on its output:
//   idle from / idle to            the idle time's start and end
//   closing at <ms>                the 确定 click, on the system's monotonic clock (BenchWallMs)
// and ends as the program ends, returning from its entry point.
//   idle_exit_road <game-server account port> <XMPP port> <idle ms, 0 for none>
// The XMPP server knows the account demo/demo123.
#include "app/tests/TownDriver.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/ProgramLife.h"
#include "outside/atlwtl/CAppModule.h"
#include "testing/BenchClock.h"
#include "testing/BenchWords.h"

// The program's module object, which the program itself defines beside its entry point.
WTL::CAppModule _Module;

namespace {

using road::FindOnPage;
using road::PageWith;

void Say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// The steps after the pet spoke, one per tick of the driver's timer.
struct Quitting {
    enum Step { kWaiting, kSettle, kIdle, kMenu, kMenuShown, kAsked, kClosed } step = kWaiting;
    DWORD idleMs = 0;
    DWORD since = 0;
    int seen = 0, waited = 0;
    std::string failure;
};

road::Road* gRoad = nullptr;
Quitting* gQuit = nullptr;
UINT_PTR gTimer = 0;

constexpr UINT kDriverMs = 100;
// Time for the desktop to settle after the pet's first words before the idle time begins.
constexpr DWORD kSettleMs = 2000;
// The tray menu's page and its quit item.
constexpr const char* kTrayMenuId = "setup";
constexpr const char* kQuitItem = "exit";

void CALLBACK OnDriverTimer(HWND, UINT, UINT_PTR, DWORD);

// The driver's thread timer, every ms from now on.
void Restart(UINT ms)
{
    if (gTimer)
        KillTimer(nullptr, gTimer);
    gTimer = SetTimer(nullptr, 0, ms, &OnDriverTimer);
}

void Step(Quitting& quit)
{
    switch (quit.step) {
    case Quitting::kWaiting: return;
    case Quitting::kSettle:
        if (GetTickCount() - quit.since < kSettleMs)
            return;
        if (quit.idleMs == 0) {
            quit.step = Quitting::kMenu;
            return;
        }
        // Nothing of this driver runs during the idle time: one timer message at its end.
        Say(kSayIdleFrom);
        quit.step = Quitting::kIdle;
        Restart(quit.idleMs);
        return;
    case Quitting::kIdle:
        Say(kSayIdleTo);
        Restart(kDriverMs);
        quit.step = Quitting::kMenu;
        return;
    case Quitting::kMenu:
        town::OpenTrayMenu();
        quit.step = Quitting::kMenuShown;
        quit.seen = quit.waited = 0;
        quit.since = GetTickCount();
        return;
    case Quitting::kMenuShown: {
        HWND menu = PageWith(kTrayMenuId);
        quit.seen = menu ? quit.seen + 1 : 0;
        // A menu asked for while the desktop was busy may not come: a user clicks again.
        if (!menu && ++quit.waited % 30 == 0)
            town::OpenTrayMenu();
        if (quit.seen < 3)
            return;
        walk::PostClick(menu, FindOnPage(menu, kQuitItem));
        quit.step = Quitting::kAsked;
        quit.seen = 0;
        return;
    }
    case Quitting::kAsked: {
        HWND box = PageWith(town::kBoxId);
        quit.seen = box ? quit.seen + 1 : 0;
        if (quit.seen < 3)
            return;
        char line[64];
        std::snprintf(line, sizeof line, "%s%.3f", kSayClosingAt, BenchWallMs());
        Say(line);
        walk::PostClick(box, FindOnPage(box, "OK"));
        quit.step = Quitting::kClosed;
        quit.since = GetTickCount();
        return;
    }
    case Quitting::kClosed:
        if (GetTickCount() - quit.since > 30000 && quit.failure.empty()) {
            quit.failure = "the program did not end after 确定";
            road::EndProgram();
        }
        return;
    }
}

void CALLBACK OnDriverTimer(HWND, UINT, UINT_PTR, DWORD)
{
    if (gRoad)
        gRoad->Tick();
    if (gQuit)
        Step(*gQuit);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: idle_exit_road <game-server account port> <XMPP port> <idle ms>\n");
        return 2;
    }
    road::ServerConfig config(std::atoi(argv[1]), std::atoi(argv[2]));
    road::Road driver;
    Quitting quit;
    quit.idleMs = static_cast<DWORD>(std::atoi(argv[3]));
    driver.onArrived = [&] {
        quit.step = Quitting::kSettle;
        quit.since = GetTickCount();
    };
    gRoad = &driver;
    gQuit = &quit;
    Restart(kDriverMs);
    RunProgram(GetModuleHandleA(nullptr), "-usr demo -pwd demo123 -clientType 1 -run", SW_SHOWNOACTIVATE);
    KillTimer(nullptr, gTimer);
    gTimer = 0;
    gRoad = nullptr;
    gQuit = nullptr;
    if (!driver.failure.empty() || !driver.sawBubble || !quit.failure.empty() || quit.step != Quitting::kClosed) {
        std::fprintf(stderr, "the road did not reach the pet and its end: %s%s (step %d)\n", driver.failure.c_str(),
                     quit.failure.c_str(), static_cast<int>(quit.step));
        return 1;
    }
    return 0;
}
