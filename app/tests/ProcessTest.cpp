// The real program: the "-run" gate and the single instance across two processes.
#include <windows.h>

#include <string>

#include "app/RunClient.h"
#include "testing/WaitFor.h"
#include "testing/gtest.h"

namespace {

// The program beside this test.
std::string ProgramPath()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    folder.resize(folder.find_last_of("\\/") + 1);
    return folder + "Felbix.exe.so";
}

struct Process {
    PROCESS_INFORMATION info = {};
    bool started = false;

    explicit Process(const std::string& arguments)
    {
        std::string line = "\"" + ProgramPath() + "\" " + arguments;
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        started =
            CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info) != FALSE;
    }
    ~Process()
    {
        if (!started)
            return;
        if (WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(info.hProcess, 1);
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    }
    // The exit code, or STILL_ACTIVE when the process did not end within the wait.
    DWORD Wait(DWORD milliseconds)
    {
        WaitForSingleObject(info.hProcess, milliseconds);
        DWORD code = STILL_ACTIVE;
        GetExitCodeProcess(info.hProcess, &code);
        return code;
    }
};

// A window's class and process, for failure messages.
std::string Describe(HWND window)
{
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return std::string(name) + " of process " + std::to_string(process);
}

bool MutexExists()
{
    HANDLE mutex = OpenMutexA(SYNCHRONIZE, FALSE, kSingleInstanceMutex);
    if (mutex == nullptr)
        return false;
    CloseHandle(mutex);
    return true;
}

HWND MakeTopWindow(const char* title)
{
    return CreateWindowExA(0, "STATIC", title, WS_POPUP | WS_VISIBLE, 10, 10, 60, 40, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

TEST(RunClientGate, WithoutRunReturnsAtOnceAndMakesNothing)
{
    EXPECT_EQ(RunClient("-usr demo -pwd demo123 -clientType 1", SW_SHOW), 0);
    EXPECT_EQ(RunClient("-usr demo -pwd demo123 -clientType 1 -runx", SW_SHOW), 0);
    EXPECT_EQ(RunClient("", SW_SHOW), 0);
    EXPECT_FALSE(MutexExists());
}

TEST(SingleInstance, SecondInstanceBringsTheFirstForwardAndExitsWithMinusOne)
{
    const char* launch = "-usr demo -pwd demo123 -clientType 1 -run";
    Process first(launch);
    ASSERT_TRUE(first.started);
    // The first instance is up once its mutex exists and its main dialog was made.
    HWND firstDialog = nullptr;
    felbix_test::WaitUntil([&] {
        if (MutexExists())
            firstDialog = FindWindowA("#32770", "\"felbix\"");
        return firstDialog != nullptr;
    });
    ASSERT_NE(firstDialog, nullptr) << "mutex " << MutexExists() << " exit " << first.Wait(0);
    // Its start goes on after the dialog (the servers, their windows): the dialog waits for input
    // before the login window comes up and takes the foreground. Wait for that window, so nothing
    // the first instance does later takes the foreground from the windows below.
    WaitForInputIdle(first.info.hProcess, 15000);
    ASSERT_TRUE(felbix_test::WaitUntil([&] {
        HWND front = GetForegroundWindow();
        DWORD owner = 0;
        GetWindowThreadProcessId(front, &owner);
        return front != nullptr && front != firstDialog && owner == first.info.dwProcessId;
    })) << "the first instance's login window never took the foreground";

    // The pet status panel of a running instance carries the title "Felbix"; this window stands
    // in for it, and another window has the foreground.
    HWND panel = MakeTopWindow("Felbix");
    HWND other = MakeTopWindow("other");
    ASSERT_NE(panel, nullptr);
    // Activation reaches a window through its own thread's queue: pump it until it arrives. The
    // other window must have the foreground before the second instance starts, or its late
    // activation could land after the panel's.
    const auto pump = [] {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    };
    SetForegroundWindow(other);
    // The first instance's windows may still be settling: ask again until the other window keeps it.
    ASSERT_TRUE(felbix_test::WaitUntil(
        [&] {
            if (GetForegroundWindow() == other)
                return true;
            SetForegroundWindow(other);
            return false;
        },
        pump))
        << "the foreground stays with " << Describe(GetForegroundWindow());

    Process second(launch);
    ASSERT_TRUE(second.started);
    EXPECT_EQ(second.Wait(15000), static_cast<DWORD>(-1));
    felbix_test::WaitUntil([&] { return GetForegroundWindow() == panel; }, pump);
    EXPECT_EQ(GetForegroundWindow(), panel) << "the foreground is with " << Describe(GetForegroundWindow());
    EXPECT_TRUE(IsWindow(firstDialog));

    // The confirmed exit request ends the first instance normally.
    PostMessageA(firstDialog, 0x1401, 0, 0);
    EXPECT_EQ(first.Wait(15000), 0u);
    EXPECT_FALSE(MutexExists());
    DestroyWindow(other);
    DestroyWindow(panel);
}

}  // namespace
