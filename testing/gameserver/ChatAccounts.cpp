/*
 * Runs the control program once per account, feeding the secret through a pipe and judging the
 * result by the exit status. Register does one account from start to reaped process; RegisterAll
 * calls it from several threads that draw the next account from a shared counter. Register
 * therefore keeps its pipe and process id in locals.
 */
#include "testing/gameserver/ChatAccounts.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace gameserver {

namespace {

bool WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        // A pipe may take only part of the text, so the rest is offered again from where it
        // stopped.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

ChatAccounts::ChatAccounts(std::string config, std::string domain, std::string program)
    : config_(std::move(config)), domain_(std::move(domain)), program_(std::move(program))
{
}

bool ChatAccounts::Register(const std::string& name, const std::string& secret) const
{
    // A program that ends before it read its input must not end the server with SIGPIPE.
    static std::once_flag ignorePipe;
    // The signal setting belongs to the whole process, so once is enough; a write to an ended
    // program then fails with an error and WriteAll returns false.
    std::call_once(ignorePipe, [] { std::signal(SIGPIPE, SIG_IGN); });

    int input[2];
    // Close-on-exec matters because other threads spawn at the same time: a program that inherited
    // this write end would keep the input from ever reaching its end.
    if (::pipe2(input, O_CLOEXEC) != 0) {
        std::perror("gameserver: pipe");
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy made as descriptor 0 does not carry close-on-exec, so it stays open in the program.
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    // Its prompts go nowhere; its complaints to the server's error output.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> words = {program_, "--config", config_, "register", name, domain_};
    // argv points into the strings of words, which must stay unchanged until the spawn is done.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(&word[0]);
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, program_.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    if (spawned != 0) {
        std::fprintf(stderr, "gameserver: cannot start %s for the chat account of %s\n", program_.c_str(),
                     name.c_str());
        ::close(input[1]);
        return false;
    }
    // The secret, then its confirmation.
    const bool written = WriteAll(input[1], secret + "\n" + secret + "\n");
    ::close(input[1]);

    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    pid_t ended = 0;
    // With WNOHANG, 0 means still running, the pid means ended, and -1 means the wait failed.
    while ((ended = ::waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // After the kill a blocking wait collects the process, so no zombie remains.
    if (ended == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        std::fprintf(stderr, "gameserver: %s did not make the chat account of %s in time\n", program_.c_str(),
                     name.c_str());
        return false;
    }
    // The exit status is meaningful only after a normal exit, so WIFEXITED is tested first; an end
    // by a signal counts as failure.
    if (ended < 0 || !written || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "gameserver: %s could not make the chat account of %s\n", program_.c_str(), name.c_str());
        return false;
    }
    return true;
}

bool ChatAccounts::RegisterAll(const std::vector<std::pair<std::string, std::string>>& accounts) const
{
    if (accounts.empty())
        return true;
    // The first alone: it makes the server's data folders, which the others then only use.
    bool all = Register(accounts[0].first, accounts[0].second);
    // Starts at 1 because account 0 is done; each next++ hands an index to exactly one worker.
    std::atomic<size_t> next{1};
    std::atomic<bool> failed{false};
    // hardware_concurrency may return 0, which would leave no workers. With 4 cores and 3 accounts
    // the result is 3.
    const size_t workers = std::min<size_t>({8, std::max(1u, std::thread::hardware_concurrency()), accounts.size()});
    std::vector<std::thread> threads;
    for (size_t i = 0; i < workers; ++i) {
        threads.emplace_back([&] {
            for (size_t at = next++; at < accounts.size(); at = next++) {
                // A failure is only noted, so the remaining accounts are still tried.
                if (!Register(accounts[at].first, accounts[at].second))
                    failed = true;
            }
        });
    }
    // The threads use locals of this function by reference, so they must all end before it
    // returns.
    for (std::thread& t : threads)
        t.join();
    return all && !failed;
}

}  // namespace gameserver
