/*
 * Runs a timer against a recording owner and checks the ids it delivers through OnTimer. Nothing
 * arrives by itself: WaitUntil and KeepsHolding are given PumpMessages, which empties the thread's
 * message queue, so ticks come while a test waits. The first test replaces the clock with a
 * variable, the second uses the timer's own clock and stops it early.
 */
#include "ui/CSimpleTimer.h"

#include <windows.h>

#include <memory>
#include <vector>

#include "testing/WaitFor.h"
#include "testing/gtest.h"

namespace {

using felbix_test::WaitUntil;

void PumpMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

struct Recorder : aux::CSimpleTimer::Owner {
    void OnTimer(int id) override
    {
        ids.push_back(id);
        // The id is stored before the timer goes, so kDone is still the last entry once the owner
        // has deleted it.
        if (deleteOnDone && id == aux::CSimpleTimer::kDone)
            timer.reset();
    }
    int Count(int id) const
    {
        int n = 0;
        for (int i : ids)
            n += i == id;
        return n;
    }
    std::vector<int> ids;
    bool deleteOnDone = false;
    std::unique_ptr<aux::CSimpleTimer> timer;
};

// 128 comes once the whole duration has passed, 129 at every tick before and after it; the owner
// may delete the timer from inside its handler.
TEST(SimpleTimerTest, TicksAndEndsOnceThenMayBeDeletedByItsOwner)
{
    Recorder owner;
    owner.deleteOnDone = true;
    uint32_t now = 5000;
    owner.timer = std::make_unique<aux::CSimpleTimer>(owner, 200, 20, [&now] { return now; });
    EXPECT_EQ(owner.timer->StartTime(), 5000u);
    EXPECT_EQ(owner.timer->Duration(), 200u);
    // 300 past the start at 5000 and beyond the duration of 200, so the end is due without really
    // waiting for it.
    now = 5300;
    EXPECT_EQ(owner.timer->Now(), 5300u);
    ASSERT_TRUE(WaitUntil([&] { return owner.timer == nullptr; }, PumpMessages));
    EXPECT_EQ(owner.Count(aux::CSimpleTimer::kDone), 1);
    EXPECT_GE(owner.Count(aux::CSimpleTimer::kTick), 1);
    EXPECT_EQ(owner.ids.back(), aux::CSimpleTimer::kDone);
}

TEST(SimpleTimerTest, StoppedTimerSendsNothingMore)
{
    Recorder owner;
    aux::CSimpleTimer timer(owner, 60, 10);
    ASSERT_TRUE(WaitUntil([&] { return owner.Count(aux::CSimpleTimer::kTick) >= 1; }, PumpMessages));
    timer.Stop();
    PumpMessages();
    const size_t seen = owner.ids.size();
    EXPECT_TRUE(felbix_test::KeepsHolding([&] { return owner.ids.size() == seen; }, felbix_test::milliseconds(150),
                                          PumpMessages));
    EXPECT_EQ(owner.Count(aux::CSimpleTimer::kDone), 0);
}

}  // namespace
