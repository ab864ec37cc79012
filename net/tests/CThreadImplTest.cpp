// The connection threads' wrapper: a thread started at once, stopped by its flag and a join, and
// started again after it was stopped or ended by itself (the receiver ends when the server hangs
// up, and the next connect starts it anew).
#include "net/CThreadImpl.h"

#include "testing/WaitFor.h"
#include "testing/gtest.h"

#include <atomic>
#include <chrono>
#include <thread>

using felbix_test::KeepsHolding;
using felbix_test::WaitUntil;
using std::chrono::milliseconds;

namespace {

// Counts its turns until stopped, or ends by itself after `endAfter` turns.
class Worker : public PublicLib::CThreadImpl<Worker> {
public:
    ~Worker() override { Stop(); }
    unsigned ThreadMain()
    {
        while (!StopRequested()) {
            if (turns.fetch_add(1) + 1 >= endAfter)
                return 2;
            std::this_thread::sleep_for(milliseconds(1));
        }
        return 1;
    }
    std::atomic<int> turns{0};
    int endAfter = 1 << 30;  // set only while no thread runs
};

}  // namespace

TEST(ConnectionThread, StopSetsTheFlagAndWaitsForTheEnd)
{
    Worker worker;
    ASSERT_TRUE(worker.Start());
    ASSERT_TRUE(WaitUntil([&] { return worker.turns.load() > 0; }));
    EXPECT_TRUE(worker.IsThreadRunning());
    EXPECT_TRUE(worker.Stop());
    EXPECT_FALSE(worker.IsThreadRunning());
    const int stoppedAt = worker.turns.load();
    EXPECT_TRUE(KeepsHolding([&] { return worker.turns.load() == stoppedAt; }, milliseconds(50)));
    EXPECT_FALSE(worker.Stop()) << "no thread left to stop";
}

TEST(ConnectionThread, AThreadThatEndedByItselfIsReplacedByTheNextStart)
{
    Worker worker;
    worker.endAfter = 3;
    ASSERT_TRUE(worker.Start());
    ASSERT_TRUE(WaitUntil([&] { return !worker.IsThreadRunning(); }));
    EXPECT_EQ(worker.turns.load(), 3);

    worker.endAfter = 1 << 30;
    ASSERT_TRUE(worker.Start());
    EXPECT_TRUE(WaitUntil([&] { return worker.turns.load() > 3; }));
    EXPECT_TRUE(worker.IsThreadRunning());
    EXPECT_TRUE(worker.Stop());
}
