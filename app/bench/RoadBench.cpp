// The program with the pet on the desktop: the time from start to the login window (Wine's own
// start and the floors below excluded), the time from 进入游戏 to the pet drawn on the desktop, the
// CPU time of the framework's 100 ms tick over a minute (median and 99th percentile, thread CPU
// time) and the resident memory then, with its largest parts; then a buddy visits (a second IM
// controller in this process signs in as "pal", becomes the program's buddy and drops in) and the
// same figures are taken over a minute of the visit; then the buddy leaves and drops in once more.
// Each visit's time from its start to the visiting pet drawn is taken too. It runs the program in
// its own process from the launcher's command line against the servers whose ports it is given,
// and drives the road to the pet as the end-to-end test does.
//   road_bench <game-server account port> <XMPP port>
// The XMPP server knows the accounts demo/demo123 and pal/pal123.
#include "app/tests/RoadDriver.h"

#include <dlfcn.h>
#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/AppMessages.h"
#include "app/ProgramLife.h"
#include "app/tests/RoadVisit.h"
#include "outside/atlwtl/CAppModule.h"
#include "testing/BenchClock.h"
#include "testing/BenchFigure.h"
#include "testing/BenchRounds.h"
#include "testing/BenchWords.h"

// The program's module object, which the program itself defines beside its entry point.
WTL::CAppModule _Module;

namespace {

double ResidentMb()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1)
            break;
    std::fclose(status);
    return kb / 1024.0;
}

// The resident memory of this process by what is mapped: each file by its name, anonymous memory
// and the heap apart, grouped into our modules, Wine's, the system's libraries, fonts and the rest.
void PrintResidentParts(const char* when)
{
    std::FILE* smaps = std::fopen("/proc/self/smaps", "r");
    if (!smaps)
        return;
    std::map<std::string, long> byName;
    std::string name;
    char line[1024];
    while (std::fgets(line, sizeof line, smaps)) {
        unsigned long from = 0, to = 0;
        int used = 0;
        long kb = 0;
        if (std::sscanf(line, "%lx-%lx %*s %*s %*s %*s %n", &from, &to, &used) == 2 && used > 0) {
            name = line + used;
            while (!name.empty() && (name.back() == '\n' || name.back() == ' '))
                name.pop_back();
            if (name.empty())
                name = "[anonymous]";
        } else if (std::sscanf(line, "Rss: %ld kB", &kb) == 1) {
            byName[name] += kb;
        }
    }
    std::fclose(smaps);
    std::map<std::string, long> groups;
    for (const auto& [file, kb] : byName) {
        const std::string base = file.substr(file.find_last_of('/') + 1);
        const char* group = "other files";
        if (file[0] == '[')
            group = file == "[heap]" ? "the C heap" : file == "[anonymous]" ? "anonymous memory" : "other";
        else if (file.find("/build/") != std::string::npos)
            group = "our modules and data";
        else if (file.find("/wine/") != std::string::npos)
            group = "Wine's modules";
        else if (base.find(".so") != std::string::npos)
            group = "system libraries";
        else if (file.find("/fonts/") != std::string::npos)
            group = "fonts";
        groups[group] += kb;
    }
    // The C heap's own account: what the program holds, what it freed but the heap kept.
    const struct mallinfo2 heap = mallinfo2();
    std::printf(
        "C heap %s: %.1f MB taken from the system (%.1f MB in large blocks of their own), %.1f MB in use, "
        "%.1f MB free inside it\n",
        when, (heap.arena + heap.hblkhd) / 1048576.0, heap.hblkhd / 1048576.0,
        (heap.uordblks + heap.hblkhd) / 1048576.0, heap.fordblks / 1048576.0);
    std::printf("resident memory %s by kind:", when);
    for (const auto& [group, kb] : groups)
        std::printf(" %s %.1f MB;", group.c_str(), kb / 1024.0);
    std::printf("\n");
    std::vector<std::pair<long, std::string>> largest;
    for (const auto& [file, kb] : byName)
        largest.emplace_back(kb, file);
    std::sort(largest.rbegin(), largest.rend());
    std::printf("resident memory %s, largest parts:", when);
    for (size_t i = 0; i < largest.size() && i < 12; ++i)
        std::printf(" %s %.1f MB;", largest[i].second.substr(largest[i].second.find_last_of('/') + 1).c_str(),
                    largest[i].first / 1024.0);
    std::printf("\n");
    std::fflush(stdout);
}

// The C heap's live blocks by call stack, written when the counting wrapper (HeapSites.c) is
// preloaded: scripts/bench with FELBIX_HEAP_SITES=1.
void DumpHeapSites(const char* stage)
{
    using Dump = void (*)(const char*);
    if (Dump dump = reinterpret_cast<Dump>(dlsym(RTLD_DEFAULT, "heapsites_dump")))
        dump(stage);
}

struct Percentiles {
    double median = 0, p99 = 0, max = 0;
};

Percentiles Of(std::vector<double> values)
{
    Percentiles p;
    if (values.empty())
        return p;
    std::sort(values.begin(), values.end());
    p.median = values[values.size() / 2];
    p.p99 = values[values.size() * 99 / 100];
    p.max = values.back();
    return p;
}

// A minute of 100 ms ticks; a second in a smoke run.
const int kTicks = BenchRounds(600, 10);

// The floors the figures stand beside, measured in this process before the program starts: the
// resident memory once one bare window shows (Wine with this program's modules mapped), and the
// CPU time a 100 ms tick of a bare message loop costs this thread.
double gFloorMb = 0;
Percentiles gFloorTick;

// Whether a row of the graphics server has a 3D scene plugged: its tick pushes a frame.
int RowsPlaying3D()
{
    int rows = 0;
    if (GfxServer* gfx = GfxServer::Instance())
        for (int row = 0; row < gfx->GetRowCount(); ++row)
            if (const GfxServer::PetRow* pets = gfx->GetRow(row))
                for (const GfxServer::ViewerEntry& entry : pets->viewers)
                    if (entry.kind == GfxServer::kKind3D && entry.scene != nullptr) {
                        ++rows;
                        break;
                    }
    return rows;
}

// One minute of the framework's tick, run by the benchmark in place of the main server's timer.
struct TickPhase {
    const char* name = "";
    // Its figures: the median and the 99th percentile.
    const char* medianFigure = "";
    const char* p99Figure = "";
    std::vector<double> ms;
    std::vector<double> with3D, without3D;
    int mostRows = 0;

    void Tick()
    {
        FrameworkServer* framework = FrameworkServer::Instance();
        if (!framework)
            return;
        const int rows = RowsPlaying3D();
        const double before = BenchThreadCpuMs();
        framework->Tick();
        const double spent = BenchThreadCpuMs() - before;
        ms.push_back(spent);
        (rows > 0 ? with3D : without3D).push_back(spent);
        mostRows = std::max(mostRows, rows);
    }
    bool Done() const { return static_cast<int>(ms.size()) >= kTicks; }

    void Print() const
    {
        const Percentiles all = Of(ms), frames = Of(with3D), still = Of(without3D);
        std::printf("tick CPU time %s over %d ticks: median %.3f ms, p99 %.3f ms, max %.3f ms\n", name, kTicks,
                    all.median, all.p99, all.max);
        std::printf(
            "  %zu ticks pushed a 3D frame (median %.3f ms, p99 %.3f ms), %zu did not (median %.3f ms, "
            "p99 %.3f ms); at most %d rows played 3D at once\n",
            with3D.size(), frames.median, frames.p99, without3D.size(), still.median, still.p99, mostRows);
        // A bare message loop's 100 ms tick is what any tick costs this thread at least.
        PrintFigure(medianFigure, all.median, "ms", "a bare 100 ms message-loop tick, median", gFloorTick.median);
        PrintFigure(p99Figure, all.p99, "ms", "a bare 100 ms message-loop tick, 99th percentile", gFloorTick.p99);
    }
};

road::Road* gRoad = nullptr;
road::Visit* gVisit = nullptr;
TickPhase gPet, gVisiting;
TickPhase* gPhase = nullptr;
UINT_PTR gTickTimer = 0;
double gPetMb = 0, gVisitMb = 0;

// The buddy's client answers as a real one would: each behaviour the program sends the buddy comes
// back as the buddy's, so the program receives, decodes and plays behaviours during the visit.
size_t gEchoed = 0;

void EchoBehaviours(road::Visit& visit)
{
    if (visit.step != road::Visit::kStaying || !visit.palSession)
        return;
    std::vector<std::string>& calls = visit.palSession->calls;
    for (; gEchoed < calls.size(); ++gEchoed)
        if (calls[gEchoed].compare(0, 4, "BEH ") == 0)
            visit.pal->SendBoxMsg(visit.OwnAddress(), "DROPIN.BEH", calls[gEchoed].substr(4));
}

bool gVisitMeasured = false;

void CALLBACK OnDriverTimer(HWND, UINT, UINT_PTR, DWORD)
{
    if (gRoad)
        gRoad->Tick();
    if (gVisit) {
        gVisit->Tick();
        EchoBehaviours(*gVisit);
        // A visit lasts until its visiting pet is drawn (or a minute without), the first also
        // until its minute was measured.
        const bool measured = gVisit->visitsMade == 2 || gVisitMeasured;
        if (measured && (gVisit->drawn || GetTickCount() - gVisit->agreedAt > 60000))
            gVisit->Leave();
    }
}

// From 进入游戏 to the own pet drawn, watched more finely than the driver's tick.
double gEnterAt = 0, gEnterToPetMs = -1;
UINT_PTR gPetWatch = 0;

void CALLBACK OnPetWatch(HWND, UINT, UINT_PTR, DWORD)
{
    if (!road::OwnPetShows())
        return;
    gEnterToPetMs = BenchWallMs() - gEnterAt;
    KillTimer(nullptr, gPetWatch);
    gPetWatch = 0;
}

void CALLBACK OnBenchTick(HWND, UINT, UINT_PTR, DWORD)
{
    if (!gRoad)
        return;
    // Between the two minutes (while the buddy signs in and drops in) the tick runs unmeasured.
    if (!gPhase) {
        if (FrameworkServer* framework = FrameworkServer::Instance())
            framework->Tick();
        return;
    }
    gPhase->Tick();
    if (!gPhase->Done())
        return;
    if (gPhase == &gPet) {
        gPetMb = ResidentMb();
        PrintResidentParts("with the pet on the desktop");
        DumpHeapSites("desktop");
        gPhase = nullptr;
        // The buddy drops in; the ticks of the visit are counted once its session started.
        gVisit->Begin();
        return;
    }
    gVisitMb = ResidentMb();
    PrintResidentParts("during the visit");
    DumpHeapSites("visit");
    gPhase = nullptr;
    gVisitMeasured = true;
}

// The floor of memory: one bare window shown and its messages handled.
LRESULT CALLBACK BareWindowProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    return DefWindowProcA(window, message, w, l);
}

double OneWindowResidentMb()
{
    WNDCLASSA type = {};
    type.lpfnWndProc = &BareWindowProc;
    type.hInstance = GetModuleHandleA(nullptr);
    type.lpszClassName = "RoadBenchFloor";
    RegisterClassA(&type);
    HWND window = CreateWindowExA(0, type.lpszClassName, "floor", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                  type.hInstance, nullptr);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    UpdateWindow(window);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&message);
    const double mb = ResidentMb();
    DestroyWindow(window);
    UnregisterClassA(type.lpszClassName, type.hInstance);
    return mb;
}

// The floor of the tick: this thread's CPU time from one 100 ms timer message of a bare message
// loop to the next.
std::vector<double> gBareTicks;
double gBareLast = 0;

void CALLBACK OnBareTick(HWND, UINT, UINT_PTR, DWORD)
{
    const double now = BenchThreadCpuMs();
    if (gBareLast > 0)
        gBareTicks.push_back(now - gBareLast);
    gBareLast = BenchThreadCpuMs();
}

Percentiles BareLoopTick()
{
    constexpr int kBareTicks = 50;
    const UINT_PTR timer = SetTimer(nullptr, 0, kTickMilliseconds, &OnBareTick);
    MSG message;
    while (static_cast<int>(gBareTicks.size()) < kBareTicks && GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    KillTimer(nullptr, timer);
    return Of(gBareTicks);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: road_bench <game-server account port> <XMPP port>\n");
        return 2;
    }
    // The floors first, while this process is as fresh as a one-window program.
    gFloorMb = OneWindowResidentMb();
    gFloorTick = BareLoopTick();
    std::printf("a bare 100 ms message-loop tick: median %.3f ms, p99 %.3f ms\n", gFloorTick.median, gFloorTick.p99);
    const double start = BenchWallMs();
    road::ServerConfig config(std::atoi(argv[1]), std::atoi(argv[2]));
    road::Road driver;
    road::Visit visit;
    visit.imPort = std::atoi(argv[2]);
    gPet.name = "with the pet on the desktop";
    gPet.medianFigure = kFigurePetTickMedian;
    gPet.p99Figure = kFigurePetTickP99;
    gVisiting.name = "during a buddy's visit";
    gVisiting.medianFigure = kFigureVisitTickMedian;
    gVisiting.p99Figure = kFigureVisitTickP99;
    double loginMs = 0;
    driver.onLoginShown = [&] {
        loginMs = BenchWallMs() - start;
        std::printf("start to login window: %.0f ms; resident memory then %.1f MB\n", loginMs, ResidentMb());
        std::fflush(stdout);
        DumpHeapSites("login");
    };
    driver.onEnter = [&] {
        gEnterAt = BenchWallMs();
        gPetWatch = SetTimer(nullptr, 0, 10, &OnPetWatch);
    };
    driver.onArrived = [&] {
        std::printf("resident memory when the pet spoke: %.1f MB\n", ResidentMb());
        DumpHeapSites("pet");
        // From now on the benchmark runs the tick in place of the main server's timer.
        if (MainServer* server = MainServer::Instance())
            KillTimer(server->GetHwnd(), kTickTimer);
        gPhase = &gPet;
        gTickTimer = SetTimer(nullptr, 0, kTickMilliseconds, &OnBenchTick);
    };
    // The first visit is measured for a minute; the second only until its visiting pet is drawn.
    visit.visits = 2;
    visit.greets = true;
    visit.onStaying = [&] {
        if (visit.visitsMade == 1)
            gPhase = &gVisiting;
    };
    visit.onDone = [&] { driver.Finish(); };
    gRoad = &driver;
    gVisit = &visit;
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, &OnDriverTimer);
    RunProgram(GetModuleHandleA(nullptr), "-usr demo -pwd demo123 -clientType 1 -run", SW_SHOWNOACTIVATE);
    KillTimer(nullptr, timer);
    if (gTickTimer)
        KillTimer(nullptr, gTickTimer);
    if (gPetWatch)
        KillTimer(nullptr, gPetWatch);
    gRoad = nullptr;
    gVisit = nullptr;
    if (!driver.failure.empty() || !driver.sawBubble) {
        std::fprintf(stderr, "the road did not reach the pet: %s\n", driver.failure.c_str());
        return 1;
    }
    if (gEnterToPetMs < 0) {
        std::fprintf(stderr, "%s", u8"the pet was not seen drawn after 进入游戏\n");
        return 1;
    }
    // Both stages show a window the program builds from its data: the login window at start,
    // the pet's first clip after 进入游戏.
    PrintFigure(kFigureEnterToPet, gEnterToPetMs, "ms", "start to login window, the same run", loginMs);
    gPet.Print();
    // A Winelib process that shows one window is what any program here costs at least.
    PrintFigure(kFigurePetMemory, gPetMb, "MB", "this process with one bare window shown, before the program",
                gFloorMb);
    if (!visit.failure.empty() || !gVisiting.Done()) {
        std::fprintf(stderr, "the visit did not run its minute: %s\n", visit.failure.c_str());
        return 1;
    }
    gVisiting.Print();
    PrintFigure(kFigureVisitMemory, gVisitMb, "MB", "this process with one bare window shown, before the program",
                gFloorMb);
    if (visit.drawnMs.size() != 2) {
        std::fprintf(stderr, "the visiting pet was not drawn on both visits (%zu)\n", visit.drawnMs.size());
        return 1;
    }
    // Every visit of a session alike: the second beside the first.
    PrintFigure(kFigureSecondVisit, visit.drawnMs[1], "ms", "the first visit: its start to the visiting pet drawn",
                visit.drawnMs[0]);
    return 0;
}
