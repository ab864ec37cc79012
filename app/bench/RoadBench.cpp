// The program with the pet on the desktop: the time from start to the login window (Wine's own
// start excluded: from entering main), the CPU time of the framework's 100 ms tick over a minute
// (median and 99th percentile, thread CPU time) and the resident memory then. It runs the
// program in its own process from the launcher's command line against the servers whose ports
// it is given, and drives the road to the pet as the end-to-end test does.
//   road_bench <game-server account port> <XMPP port>
#include "app/tests/RoadDriver.h"

#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/AppMessages.h"
#include "app/RunClient.h"
#include "outside/atlwtl/CAppModule.h"

// The program's module object, which the program itself defines beside its entry point.
WTL::CAppModule _Module;

namespace {

double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

double WallMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

long ResidentKb()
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
    return kb;
}

constexpr int kTicks = 600;  // a minute of 100 ms ticks

road::Road* gRoad = nullptr;
std::vector<double> gTickMs;
UINT_PTR gTickTimer = 0;

void CALLBACK OnDriverTimer(HWND, UINT, UINT_PTR, DWORD)
{
    if (gRoad)
        gRoad->Tick();
}

void CALLBACK OnBenchTick(HWND, UINT, UINT_PTR, DWORD)
{
    FrameworkServer* framework = FrameworkServer::Instance();
    if (!framework || !gRoad)
        return;
    const double before = ThreadCpuMs();
    framework->Tick();
    gTickMs.push_back(ThreadCpuMs() - before);
    if (static_cast<int>(gTickMs.size()) < kTicks)
        return;
    KillTimer(nullptr, gTickTimer);
    std::vector<double> sorted = gTickMs;
    std::sort(sorted.begin(), sorted.end());
    std::printf("tick CPU time over %d ticks: median %.3f ms, p99 %.3f ms, max %.3f ms\n", kTicks,
                sorted[sorted.size() / 2], sorted[sorted.size() * 99 / 100], sorted.back());
    std::printf("resident memory with the pet on the desktop: %.1f MB\n", ResidentKb() / 1024.0);
    std::fflush(stdout);
    gRoad->Finish();
}

}  // namespace

int main(int argc, char** argv)
{
    const double start = WallMs();
    if (argc != 3) {
        std::fprintf(stderr, "usage: road_bench <game-server account port> <XMPP port>\n");
        return 2;
    }
    road::ServerConfig config(std::atoi(argv[1]), std::atoi(argv[2]));
    road::Road driver;
    driver.onLoginShown = [&] {
        std::printf("start to login window: %.0f ms\n", WallMs() - start);
        std::fflush(stdout);
    };
    driver.onArrived = [&] {
        std::printf("resident memory when the pet spoke: %.1f MB\n", ResidentKb() / 1024.0);
        // From now on the benchmark runs the tick in place of the main server's timer.
        if (MainServer* server = MainServer::Instance())
            KillTimer(server->GetHwnd(), kTickTimer);
        gTickTimer = SetTimer(nullptr, 0, kTickMilliseconds, &OnBenchTick);
    };
    gRoad = &driver;
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, &OnDriverTimer);
    RunClient("-usr demo -pwd demo123 -clientType 1 -run", SW_SHOWNOACTIVATE);
    KillTimer(nullptr, timer);
    gRoad = nullptr;
    if (!driver.failure.empty() || !driver.sawBubble) {
        std::fprintf(stderr, "the road did not reach the pet: %s\n", driver.failure.c_str());
        return 1;
    }
    return 0;
}
