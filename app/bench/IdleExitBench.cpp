// Idle and exit: the CPU time the program and its prefix's wineserver spend with the pet on the
// desktop and nothing happening, and the time from the user's 确定 to 你确定要退出么 to the
// program's process gone; each beside the same for the floor program (one bare window and its
// message loop; its close to its end), measured in the same run, the two interleaved round after
// round. A native program: it starts the programs, reads what they say on their output (the idle
// time's start and end, the moment of the close on the system's monotonic clock), takes the CPU
// times from /proc and watches for the process's end, so nothing in the programs measures itself.
// The idle time is measured in the first round, the exit in every round.
//   idle_exit_bench <rounds> <idle ms> <account port> <XMPP port> <idle_exit_road.exe.so> <floor.exe.so>
// Run it from the programs' folder with the Wine environment of scripts/lib.sh (WINEPREFIX names
// the prefix whose wineserver is measured, and it must be running).
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

// The user and system CPU time of a process in milliseconds, all its threads; negative when it is
// not there.
double ProcessCpuMs(pid_t pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    std::FILE* stat = std::fopen(path, "r");
    if (!stat)
        return -1;
    char line[1024] = {};
    const bool read = std::fgets(line, sizeof line, stat) != nullptr;
    std::fclose(stat);
    // The name in parentheses may hold spaces: the fields are counted from its end.
    const char* after = read ? std::strrchr(line, ')') : nullptr;
    unsigned long user = 0, system = 0;
    if (!after || std::sscanf(after + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &system) != 2)
        return -1;
    return (user + system) * 1000.0 / sysconf(_SC_CLK_TCK);
}

// The wineserver of the prefix: the process of that name whose working folder is the prefix's
// server folder, which Wine names after the prefix's device and inode ("server-<dev>-<inode>",
// in hex).
pid_t PrefixWineserver()
{
    const char* prefix = std::getenv("WINEPREFIX");
    struct stat st {};
    if (!prefix || stat(prefix, &st) != 0)
        return -1;
    DIR* proc = opendir("/proc");
    if (!proc)
        return -1;
    pid_t found = -1;
    while (dirent* entry = readdir(proc)) {
        const pid_t pid = std::atoi(entry->d_name);
        if (pid <= 0)
            continue;
        char path[64], name[64] = {}, folder[512] = {};
        std::snprintf(path, sizeof path, "/proc/%d/comm", static_cast<int>(pid));
        if (std::FILE* comm = std::fopen(path, "r")) {
            if (!std::fgets(name, sizeof name, comm))
                name[0] = '\0';
            std::fclose(comm);
        }
        // "wineserver64" where the 64-bit one runs.
        if (std::strncmp(name, "wineserver", 10) != 0)
            continue;
        std::snprintf(path, sizeof path, "/proc/%d/cwd", static_cast<int>(pid));
        if (readlink(path, folder, sizeof folder - 1) <= 0)
            continue;
        const char* base = std::strrchr(folder, '/');
        unsigned long long dev = 0, inode = 0;
        if (base && std::sscanf(base, "/server-%llx-%llx", &dev, &inode) == 2 &&
            dev == static_cast<unsigned long long>(st.st_dev) && inode == static_cast<unsigned long long>(st.st_ino)) {
            found = pid;
            break;
        }
    }
    closedir(proc);
    return found;
}

struct Program {
    const char* label;
    std::vector<std::string> args;  // after wine64; the idle time is appended
    // The idle time of a round that does not measure it: the floor's window shows a while before
    // it closes, as the program's desktop settles before its quit.
    int restMs;
};

struct Run {
    bool ok = false;
    // CPU time in per cent of one core over the idle time (when measured): the program's, the
    // wineserver's.
    double idleProgram = -1, idleServer = -1;
    // From the close (确定, or the floor's own close) to the process's end.
    double closeToEndMs = -1;
};

// Runs the program once; measures the idle time when idleMs > 0.
Run RunOnce(const Program& program, int idleMs, pid_t server)
{
    Run run;
    int out[2];
    if (pipe(out) != 0)
        return run;
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid < 0)
        return run;
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<std::string> args = program.args;
        args.push_back(std::to_string(idleMs > 0 ? idleMs : program.restMs));
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>("wine64"));
        for (std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execvp("wine64", argv.data());
        _exit(127);
    }
    close(out[1]);
    // A road to the pet takes seconds; with the idle time, the limit grows by that.
    const double deadline = BenchWallMs() + 180000 + idleMs;
    std::string pending;
    double idleFrom = 0, programFrom = 0, serverFrom = 0, closingAt = -1;
    bool open = true, ended = false;
    int status = 0;
    while (!ended && BenchWallMs() < deadline) {
        // Once the close is seen the end is watched to the millisecond.
        pollfd fd = {out[0], POLLIN, 0};
        const int waited = poll(&fd, open ? 1 : 0, closingAt >= 0 ? 1 : 50);
        if (waited > 0 && open) {
            char buffer[4096];
            const ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n <= 0) {
                open = false;
            } else {
                pending.append(buffer, static_cast<size_t>(n));
                for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
                    // The program's own log shares the output: a word is looked for anywhere in a line.
                    const std::string line = pending.substr(0, end);
                    const size_t closing = line.find(kSayClosingAt);
                    if (line.find(kSayIdleFrom) != std::string::npos && idleMs > 0) {
                        idleFrom = BenchWallMs();
                        programFrom = ProcessCpuMs(pid);
                        serverFrom = ProcessCpuMs(server);
                    } else if (line.find(kSayIdleTo) != std::string::npos && idleFrom > 0) {
                        const double wall = BenchWallMs() - idleFrom;
                        run.idleProgram = (ProcessCpuMs(pid) - programFrom) * 100.0 / wall;
                        run.idleServer = (ProcessCpuMs(server) - serverFrom) * 100.0 / wall;
                    } else if (closing != std::string::npos) {
                        closingAt = std::atof(line.c_str() + closing + sizeof kSayClosingAt - 1);
                    }
                }
            }
        }
        if (waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            if (closingAt >= 0)
                run.closeToEndMs = BenchWallMs() - closingAt;
        }
    }
    close(out[0]);
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        std::fprintf(stderr, "idle_exit_bench: %s did not end within the limit\n", program.label);
    }
    run.ok = ended && WIFEXITED(status) && WEXITSTATUS(status) == 0 && run.closeToEndMs >= 0 &&
             (idleMs == 0 || run.idleProgram >= 0);
    // The Wine server lets the ended process's objects (the single-instance mutex) go once it
    // notices; the next start must not see them.
    usleep(500 * 1000);
    return run;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 7) {
        std::fprintf(stderr,
                     "usage: idle_exit_bench <rounds> <idle ms> <account port> <XMPP port> "
                     "<idle_exit_road.exe.so> <floor.exe.so>\n");
        return 2;
    }
    const int rounds = std::max(1, std::atoi(argv[1]));
    const int idleMs = std::max(1, std::atoi(argv[2]));
    const pid_t server = PrefixWineserver();
    if (server < 0) {
        std::fprintf(stderr, "idle_exit_bench: no wineserver runs for WINEPREFIX\n");
        return 1;
    }
    const Program program = {"program", {argv[5], argv[3], argv[4]}, 0};
    const Program floor = {"floor", {argv[6]}, 1000};

    Run programIdle, floorIdle;
    const InterleavedSamples closeToEnd =
        RunInterleavedRounds(rounds, program, floor, [&](const Program& p, int round) {
            const Run run = RunOnce(p, round == 0 ? idleMs : 0, server);
            if (!run.ok) {
                std::fprintf(stderr, "idle_exit_bench: %s failed in round %d\n", p.label, round + 1);
                return -1.0;
            }
            if (round == 0) {
                (&p == &program ? programIdle : floorIdle) = run;
                std::printf("idle over %.0f s: %s %.2f %% of a core, its wineserver %.2f %%\n", idleMs / 1000.0,
                            p.label, run.idleProgram, run.idleServer);
            }
            std::printf("round %d: %s, its close to its end %.1f ms\n", round + 1, p.label, run.closeToEndMs);
            return run.closeToEndMs;
        });
    if (!closeToEnd.ok)
        return 1;
    // Against a bare window's: a Winelib process with one window and its message loop pays the
    // same timers, server and display costs at rest, and the same teardown at its end.
    PrintFigure(kFigureIdleCpu, programIdle.idleProgram + programIdle.idleServer, "% of a core",
                "a bare window's message loop and its wineserver", floorIdle.idleProgram + floorIdle.idleServer);
    PrintFigure(kFigureExit, BenchMedian(closeToEnd.program), "ms",
                "a bare window's close to its process's end, median", BenchMedian(closeToEnd.floor));
    return 0;
}
