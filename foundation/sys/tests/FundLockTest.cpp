/*
 * Checks the lock and its guard with a second thread that tries to enter. Each test passes a
 * Shared on its own stack to that thread, so it has to wait for the thread to end before it
 * returns.
 */
#include <windows.h>

#include <atomic>

#include "foundation/sys/FundLock.h"
#include "testing/gtest.h"

namespace {

using Lock = fund::lock::critical_section;
using Guard = fund::lock::scoped_lock<fund::lock::critical_section>;

struct Shared {
    Lock lock;
    std::atomic<bool> entered{false};
    // A manual-reset event that starts unsignalled; once set it stays set, even if the thread
    // signals before the test begins to wait.
    HANDLE started = CreateEventA(nullptr, TRUE, FALSE, nullptr);
};

DWORD WINAPI EnterFromAnotherThread(LPVOID arg)
{
    auto* shared = static_cast<Shared*>(arg);
    // Signalled before the lock is requested. The other way round, the first test would wait
    // forever for the event while holding the lock the thread needs.
    SetEvent(shared->started);
    Guard guard(shared->lock);
    shared->entered = true;
    return 0;
}

}  // namespace

TEST(FundLock, RecursiveForItsOwnerAndExclusiveForOthers)
{
    Shared shared;
    HANDLE thread = nullptr;
    {
        Guard outer(shared.lock);
        {
            Guard inner(shared.lock);  // the owning thread enters again
        }
        // Started after the inner guard has left, so the wait below also shows that one leave does
        // not undo both enters.
        thread = CreateThread(nullptr, 0, EnterFromAnotherThread, &shared, 0, nullptr);
        ASSERT_NE(thread, nullptr);
        WaitForSingleObject(shared.started, INFINITE);
        // Still held by the outer guard: the other thread must wait.
        EXPECT_EQ(WaitForSingleObject(thread, 100), static_cast<DWORD>(WAIT_TIMEOUT));
        EXPECT_FALSE(shared.entered);
    }
    // Leaving the scope released it.
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_TRUE(shared.entered);
    CloseHandle(thread);
    CloseHandle(shared.started);
}

TEST(FundLock, GuardLeavesOnAnException)
{
    Lock lock;
    try {
        Guard guard(lock);
        throw 1;
    } catch (int) {
    }
    Shared shared;
    HANDLE thread = CreateThread(nullptr, 0, EnterFromAnotherThread, &shared, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_TRUE(shared.entered);
    CloseHandle(thread);
    CloseHandle(shared.started);
}
