// Start-up: the time from process start (before the Wine loader is executed) to the login window
// on the screen, beside the same time for a floor program of ours that only makes and shows one
// window under the same prefix, both measured in the same run, round after round, interleaved.
// A native program: it starts each program itself and watches the X display for the window it
// waits for being mapped (Wine maps a layered window only once its first picture is set), so
// nothing in the programs measures itself.
//   start_bench [--list] <rounds> <program.exe.so> <floor.exe.so>
// Run it from the programs' folder with the Wine environment of scripts/lib.sh; --list prints
// every window each program maps, with its time, instead of the figures.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "testing/BenchClock.h"
#include "testing/BenchFigure.h"
#include "testing/BenchInterleave.h"
#include "testing/BenchWords.h"

namespace {

struct Program {
    const char* label;
    std::vector<std::string> args;  // after wine64
    // How many windows of at least kShownSide pixels a side it has mapped once it is shown.
    int windows;
};

// Smaller windows (the main dialog's 1 x 1 window that owns the tray icon) are not what a user sees.
constexpr int kShownSide = 32;

class MapWatch {
public:
    MapWatch() : display_(XOpenDisplay(nullptr))
    {
        if (display_ == nullptr)
            return;
        root_ = DefaultRootWindow(display_);
        XSelectInput(display_, root_, SubstructureNotifyMask);
        pidAtom_ = XInternAtom(display_, "_NET_WM_PID", False);
        nameAtom_ = XInternAtom(display_, "_NET_WM_NAME", False);
        utf8Atom_ = XInternAtom(display_, "UTF8_STRING", False);
        XSync(display_, False);
    }
    ~MapWatch()
    {
        if (display_ != nullptr)
            XCloseDisplay(display_);
    }
    bool Ok() const { return display_ != nullptr; }

    void Drain()
    {
        XSync(display_, False);
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
        }
    }

    // The next window mapped until the deadline; false at the deadline.
    bool NextMap(double deadline, Window& window)
    {
        for (;;) {
            while (XPending(display_) > 0) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type == MapNotify) {
                    window = event.xmap.window;
                    return true;
                }
            }
            const double left = deadline - BenchWallMs();
            if (left <= 0)
                return false;
            pollfd fd = {ConnectionNumber(display_), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(left) + 1);
        }
    }

    long Pid(Window window)
    {
        long pid = -1;
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display_, window, pidAtom_, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                               &data) == Success &&
            data != nullptr && count == 1 && format == 32)
            pid = *reinterpret_cast<long*>(data);
        if (data != nullptr)
            XFree(data);
        return pid;
    }

    std::string Name(Window window)
    {
        std::string name;
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display_, window, nameAtom_, 0, 1024, False, utf8Atom_, &type, &format, &count, &after,
                               &data) == Success &&
            data != nullptr && format == 8)
            name.assign(reinterpret_cast<char*>(data), count);
        if (data != nullptr)
            XFree(data);
        return name;
    }

    bool Size(Window window, int& width, int& height)
    {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(display_, window, &a))
            return false;
        width = a.width;
        height = a.height;
        return true;
    }

private:
    ::Display* display_;
    Window root_ = 0;
    Atom pidAtom_ = 0, nameAtom_ = 0, utf8Atom_ = 0;
};

pid_t Launch(const Program& program)
{
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    // The programs' own output would only mix with the figures.
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>("wine64"));
    for (const std::string& arg : program.args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execvp("wine64", argv.data());
    _exit(127);
}

// One start of the program: milliseconds from before the loader's start to its window mapped, or
// a negative value when it did not show within the limit.
double StartOnce(MapWatch& display, const Program& program, bool list)
{
    constexpr double kLimitMs = 30000;
    display.Drain();
    const double start = BenchWallMs();
    const pid_t pid = Launch(program);
    if (pid < 0)
        return -1;
    double shown = -1;
    const double deadline = start + kLimitMs;
    Window window;
    int seen = 0;
    while (display.NextMap(list ? std::min(deadline, start + 4000) : deadline, window)) {
        const double at = BenchWallMs() - start;
        int width = 0, height = 0;
        if (display.Pid(window) != pid || !display.Size(window, width, height))
            continue;
        if (list)
            std::printf("  %s: %8.1f ms  mapped %dx%d \"%s\"\n", program.label, at, width, height,
                        display.Name(window).c_str());
        if (width >= kShownSide && height >= kShownSide && ++seen == program.windows && !list) {
            shown = at;
            break;
        }
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    // The Wine server lets the killed process's objects (the single-instance mutex) go once it
    // notices; the next start must not see them.
    usleep(500 * 1000);
    return shown;
}

}  // namespace

int main(int argc, char** argv)
{
    bool list = false;
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "--list") == 0) {
        list = true;
        first = 2;
    }
    if (argc - first != 3) {
        std::fprintf(stderr, "usage: start_bench [--list] <rounds> <program.exe.so> <floor.exe.so>\n");
        return 2;
    }
    const int rounds = std::max(1, std::atoi(argv[first]));
    MapWatch display;
    if (!display.Ok()) {
        std::fprintf(stderr, "start_bench: no X display\n");
        return 1;
    }
    // The launcher's command line, as scripts/run starts the program. The login window is two
    // windows: its page and, over it, its layered skin, mapped once its picture is set.
    const Program program = {
        "program", {argv[first + 1], "-usr", "demo", "-pwd", "demo123", "-clientType", "1", "-run"}, 2};
    const Program floor = {"floor", {argv[first + 2]}, 1};

    const InterleavedSamples shown = RunInterleavedRounds(rounds, program, floor, [&](const Program& p, int round) {
        const double ms = StartOnce(display, p, list);
        if (list)
            return 0.0;
        if (ms < 0) {
            std::fprintf(stderr, "start_bench: %s showed no window within the limit\n", p.label);
            return -1.0;
        }
        std::printf("round %d: %s %.1f ms\n", round + 1, p.label, ms);
        return ms;
    });
    if (!shown.ok)
        return 1;
    if (list)
        return 0;
    const double programMedian = BenchMedian(shown.program), floorMedian = BenchMedian(shown.floor);
    std::printf(
        "start to login window: median %.1f ms over %d rounds; floor median %.1f ms; goal %.1f ms "
        "(1.5 x floor + 150 ms)\n",
        programMedian, rounds, floorMedian, 1.5 * floorMedian + 150);
    // Against Wine's own floor: a Winelib process that only shows a window pays the same loader,
    // server and display costs, so the ratio is what the program adds on top.
    PrintFigure(kFigureStart, programMedian, "ms", "floor program's window shown", floorMedian);
    return 0;
}
