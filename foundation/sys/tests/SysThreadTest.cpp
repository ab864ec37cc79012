// The program's threads: SysThread (created suspended, resumed, joined) and the wrapper CThreadImpl
// (started at once, stopped by its flag and a join), each against a body on the other thread.
#include <atomic>
#include <chrono>
#include <thread>

#include "foundation/sys/CThreadImpl.h"
#include "foundation/sys/SysThread.h"
#include "testing/WaitFor.h"
#include "testing/gtest.h"

using felbix_test::KeepsHolding;
using felbix_test::WaitUntil;
using std::chrono::milliseconds;

namespace {

struct Handover {
    std::atomic<bool> started{false};
    std::atomic<bool> release{false};
    // Plain on purpose: the thread writes it, the test reads it only after the join.
    int result = 0;
};

unsigned WaitForRelease(void* arg)
{
    auto* h = static_cast<Handover*>(arg);
    h->started.store(true);
    while (!h->release.load())
        std::this_thread::sleep_for(milliseconds(1));
    h->result = 42;
    return 0;
}

unsigned WriteResult(void* arg)
{
    static_cast<Handover*>(arg)->result = 7;
    return 0;
}

// Counts its turns until stopped.
class Poller : public CThreadImpl<Poller> {
public:
    ~Poller() override { Stop(); }
    unsigned ThreadMain()
    {
        while (!stop) {
            turns.fetch_add(1);
            std::this_thread::sleep_for(milliseconds(1));
        }
        return 0;
    }
    std::atomic<int> turns{0};
};

}  // namespace

TEST(SysThread, RunsNothingUntilResumedAndHandsItsWorkOverAtTheJoin)
{
    Handover h;
    SysThread thread;
    ASSERT_TRUE(thread.CreateSuspended(&WaitForRelease, &h));
    EXPECT_TRUE(thread.HasHandle());
    EXPECT_TRUE(KeepsHolding([&] { return !h.started.load(); }, milliseconds(100))) << "ran while suspended";
    EXPECT_TRUE(thread.IsRunning()) << "a suspended thread has not ended";

    ASSERT_TRUE(thread.Resume());
    ASSERT_TRUE(WaitUntil([&] { return h.started.load(); }));
    EXPECT_TRUE(thread.IsRunning());
    h.release.store(true);
    thread.Join();
    EXPECT_EQ(h.result, 42);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_TRUE(thread.HasHandle()) << "an ended thread is kept until closed";
    thread.Close();
    EXPECT_FALSE(thread.HasHandle());
    EXPECT_FALSE(thread.Resume());
}

TEST(SysThread, DestroyingANeverResumedThreadRunsItAndWaitsForIt)
{
    Handover h;
    {
        SysThread thread;
        ASSERT_TRUE(thread.CreateSuspended(&WriteResult, &h));
    }
    EXPECT_EQ(h.result, 7);
}

TEST(CThreadImpl, StopEndsThePollingBodyAndStartRunsItAgain)
{
    Poller poller;
    ASSERT_TRUE(poller.Start());
    ASSERT_TRUE(WaitUntil([&] { return poller.turns.load() > 0; }));
    EXPECT_TRUE(poller.IsThreadRunning());

    poller.Stop();
    EXPECT_FALSE(poller.HasThread());
    EXPECT_FALSE(poller.IsThreadRunning());
    const int stoppedAt = poller.turns.load();
    EXPECT_TRUE(KeepsHolding([&] { return poller.turns.load() == stoppedAt; }, milliseconds(50)));
    poller.Stop();  // nothing left to stop

    ASSERT_TRUE(poller.Start());
    EXPECT_TRUE(WaitUntil([&] { return poller.turns.load() > stoppedAt; }));
    poller.Stop();
    EXPECT_FALSE(poller.HasThread());
}
