// The message loop with its filters and idle handlers, and the application module's loops per
// thread.
#include <windows.h>

#include "outside/atlwtl/CAppModule.h"
#include "outside/atlwtl/CMessageLoop.h"
#include "outside/atlwtl/CWindowImpl.h"
#include "outside/atlwtl/tests/TestWindows.h"
#include "testing/gtest.h"

using atlwtl_test::Trace;

namespace {

// Records the application messages it receives.
class CReceiver : public ATL::CWindowImpl<CReceiver, ATL::CWindow, ATL::CWinTraits<WS_POPUP, 0>> {
public:
    // Must be set before the first application message arrives, because OnApp uses it unchecked.
    // The fixture does so before it creates the window.
    Trace* m_pTrace = nullptr;
    BEGIN_MSG_MAP(CReceiver)
        MESSAGE_RANGE_HANDLER(WM_APP, WM_APP + 99, OnApp)
    END_MSG_MAP()
    LRESULT OnApp(UINT uMsg, WPARAM, LPARAM, BOOL&)
    {
        m_pTrace->push_back("window " + std::to_string(uMsg - WM_APP));
        return 0;
    }
};

// Writes each application message to the trace as its name and number. It can also eat one message
// or unregister another filter while the loop is running.
class CFilter : public WTL::CMessageFilter {
public:
    CFilter(const char* name, Trace* pTrace) : m_name(name), m_pTrace(pTrace) {}

    // The initial 0 eats nothing, since PreTranslateMessage returns before the comparison for
    // messages below WM_APP.
    UINT m_eat = 0;                        // message to eat
    WTL::CMessageLoop* m_pLoop = nullptr;  // with m_pRemove: unregister that filter on WM_APP+1
    WTL::CMessageFilter* m_pRemove = nullptr;

    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        // Covers the same 100 messages as CReceiver. Others, such as paint or timer messages, pass
        // untraced and keep the expected traces exact.
        if (pMsg->message < WM_APP || pMsg->message > WM_APP + 99)
            return FALSE;
        m_pTrace->push_back(m_name + " " + std::to_string(pMsg->message - WM_APP));
        if (m_pRemove != nullptr && pMsg->message == WM_APP + 1)
            m_pLoop->RemoveMessageFilter(m_pRemove);
        // TRUE means the message is used up: the remaining filters and the window do not get it.
        return pMsg->message == m_eat;
    }

private:
    std::string m_name;
    Trace* m_pTrace;
};

// Ends the loop the first time the queue runs empty.
class CIdleQuit : public WTL::CIdleHandler {
public:
    explicit CIdleQuit(Trace* pTrace) : m_pTrace(pTrace) {}
    BOOL OnIdle() override
    {
        m_pTrace->push_back("idle");
        ::PostQuitMessage(7);
        // FALSE says that no further idle work is wanted.
        return FALSE;
    }

private:
    Trace* m_pTrace;
};

class MessageLoopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        receiver.m_pTrace = &trace;
        ASSERT_NE(receiver.Create(NULL, RECT{0, 0, 10, 10}), nullptr);
        // Empties the queue of anything left from creating the window, so that a test starts with
        // only the messages it posts.
        atlwtl_test::PumpMessages();
    }
    void TearDown() override { receiver.DestroyWindow(); }

    Trace trace;
    CReceiver receiver;
};

TEST_F(MessageLoopTest, FiltersRunNewestFirstBeforeDispatchAndCanEatAMessage)
{
    WTL::CMessageLoop loop;
    CFilter older("older", &trace);
    CFilter newer("newer", &trace);
    newer.m_eat = WM_APP + 2;
    CIdleQuit idle(&trace);
    ASSERT_TRUE(loop.AddMessageFilter(&older));
    ASSERT_TRUE(loop.AddMessageFilter(&newer));
    // Registering the same filter again succeeds but does not add it. Stored twice, it would write
    // "newer 1" two times.
    ASSERT_TRUE(loop.AddMessageFilter(&newer)) << "a second registration is kept once";
    ASSERT_TRUE(loop.AddIdleHandler(&idle));

    receiver.PostMessage(WM_APP + 1);
    receiver.PostMessage(WM_APP + 2);
    receiver.PostMessage(WM_APP + 3);
    // Run returns the exit code given to PostQuitMessage by the idle handler.
    EXPECT_EQ(loop.Run(), 7);

    // Message 1 passes both filters and reaches the window. Message 2 is eaten by the newer
    // filter, so neither the older one nor the window sees it. Message 3 passes again, and idle
    // comes only when the queue is empty.
    EXPECT_EQ(trace, (Trace{"newer 1", "older 1", "window 1", "newer 2", "newer 3", "older 3", "window 3", "idle"}));

    EXPECT_TRUE(loop.RemoveMessageFilter(&newer));
    // One removal was enough, which also shows that the second registration was not stored.
    EXPECT_FALSE(loop.RemoveMessageFilter(&newer));
}

TEST_F(MessageLoopTest, FilterCanUnregisterAnotherWhileMessagesPass)
{
    WTL::CMessageLoop loop;
    CFilter older("older", &trace);
    CFilter newer("newer", &trace);
    newer.m_pLoop = &loop;
    newer.m_pRemove = &older;
    loop.AddMessageFilter(&older);
    loop.AddMessageFilter(&newer);

    receiver.PostMessage(WM_APP + 1);
    receiver.PostMessage(WM_APP + 2);
    ::PostQuitMessage(0);
    // Windows delivers WM_QUIT only after the posted messages, so both still pass through the loop
    // although the quit was requested before Run.
    EXPECT_EQ(loop.Run(), 0);
    // "older" is missing even for message 1: the newer filter runs first and removes it before its
    // turn in the same pass.
    EXPECT_EQ(trace, (Trace{"newer 1", "window 1", "newer 2", "window 2"}));
}

// Shared by the test and its worker thread. The two events order the access: the worker fills in
// loop and addedOnThread before it signals registered, and the test looks at them only after that.
struct ThreadLoopCheck {
    WTL::CAppModule* module;
    HANDLE registered;
    HANDLE release;
    WTL::CMessageLoop* loop;
    BOOL addedOnThread;
    BOOL removedOnThread;
};

// Registers a loop for its own thread, then waits so that the test can look it up while the thread
// is alive.
DWORD WINAPI RegisterLoopOnThread(LPVOID param)
{
    ThreadLoopCheck* check = static_cast<ThreadLoopCheck*>(param);
    WTL::CMessageLoop loop;
    // Points to a local of this function, so it is valid only until the test sets release.
    check->loop = &loop;
    check->addedOnThread = check->module->AddMessageLoop(&loop);
    ::SetEvent(check->registered);
    ::WaitForSingleObject(check->release, INFINITE);
    // RemoveMessageLoop takes no thread id and acts for the calling thread, so the worker has to
    // remove its own loop.
    check->removedOnThread = check->module->RemoveMessageLoop();
    return 0;
}

TEST(AppModule, KeepsOneMessageLoopPerThread)
{
    WTL::CAppModule module;
    ASSERT_EQ(module.Init(NULL, ::GetModuleHandle(NULL)), S_OK);
    WTL::CMessageLoop mine;
    WTL::CMessageLoop another;
    EXPECT_EQ(module.GetMessageLoop(), nullptr);
    ASSERT_TRUE(module.AddMessageLoop(&mine));
    EXPECT_FALSE(module.AddMessageLoop(&another)) << "the thread has its loop already";
    EXPECT_EQ(module.GetMessageLoop(), &mine);

    ThreadLoopCheck check = {
        &module, ::CreateEventA(NULL, TRUE, FALSE, NULL), ::CreateEventA(NULL, TRUE, FALSE, NULL), nullptr, FALSE,
        FALSE};
    DWORD threadId = 0;
    const HANDLE thread = ::CreateThread(NULL, 0, RegisterLoopOnThread, &check, 0, &threadId);
    ASSERT_NE(thread, nullptr);
    // The wait is limited to ten seconds, so a worker that never signals fails the test instead of
    // hanging it.
    ASSERT_EQ(::WaitForSingleObject(check.registered, 10000), WAIT_OBJECT_0);
    EXPECT_TRUE(check.addedOnThread);
    // Given an id, the lookup finds another thread's loop; without one it uses the calling thread,
    // which still has its own.
    EXPECT_EQ(module.GetMessageLoop(threadId), check.loop);
    EXPECT_EQ(module.GetMessageLoop(), &mine);
    ::SetEvent(check.release);
    ::WaitForSingleObject(thread, 10000);
    // Read after waiting for the thread to end, when the worker has written its result.
    EXPECT_TRUE(check.removedOnThread);
    EXPECT_EQ(module.GetMessageLoop(threadId), nullptr);
    ::CloseHandle(thread);
    ::CloseHandle(check.registered);
    ::CloseHandle(check.release);

    EXPECT_TRUE(module.RemoveMessageLoop());
    // The first call took this thread's entry away, so there is nothing left to remove.
    EXPECT_FALSE(module.RemoveMessageLoop());
    EXPECT_EQ(module.GetMessageLoop(), nullptr);
    module.Term();
}

}  // namespace
