// The desktop watcher on the real desktop under Wine: a helper program starts, comes to the front
// and ends, and the watcher's values follow it.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "behavior/DesktopWatcher.h"
#include "foundation/script/ScriptVal.h"
#include "testing/WaitFor.h"
#include "testing/gtest.h"

namespace {

const char* const kHelper = "foreign_window_helper.exe";

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// The helper program beside this test: a window of its own, brought to the front.
struct HelperProcess {
    PROCESS_INFORMATION info = {};
    HWND window = nullptr;
    std::string title = "felbix watcher helper " + std::to_string(GetCurrentProcessId());

    bool Start()
    {
        char path[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, path, MAX_PATH);
        std::string folder(path);
        folder.resize(folder.find_last_of("\\/") + 1);
        std::string line = "\"" + folder + "foreign_window_helper.exe.so\" " + title;
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
            return false;
        return felbix_test::WaitUntil(
            [this] {
                window = FindWindowA("FelbixForeignWindow", title.c_str());
                return window != nullptr;
            },
            Pump);
    }
    bool Close()
    {
        if (window)
            PostMessageA(window, WM_CLOSE, 0, 0);
        return felbix_test::WaitUntil([this] { return WaitForSingleObject(info.hProcess, 0) == WAIT_OBJECT_0; }, Pump);
    }
    ~HelperProcess()
    {
        if (!info.hProcess)
            return;
        if (WaitForSingleObject(info.hProcess, 0) != WAIT_OBJECT_0)
            TerminateProcess(info.hProcess, 1);
        CloseHandle(info.hProcess);
        CloseHandle(info.hThread);
    }
};

bool Holds(const ScriptVal& values, const char* name)
{
    int32_t value = 0;
    const Packet::CKeyPair* found = values.Find(ic_string(name));
    return found && found->GetInt(value) && value == 1;
}

TEST(DesktopWatcherOnWine, TheProcessListNamesThisTestProgram)
{
    std::vector<std::string> names;
    ASSERT_TRUE(ThisMachineDesktop().ListProcessNames(names));
    EXPECT_NE(std::find(names.begin(), names.end(), "behavior_tests.exe"), names.end());
}

TEST(DesktopWatcherOnWine, AWatchedProgramIsSeenRunningAndInFrontUntilItEnds)
{
    DesktopWatcher running;
    running.LoadText(std::string("Foreign_Window_Helper.EXE helperruns anytime / the test's helper\r\n"));
    DesktopWatcher front;
    front.LoadText(std::string(kHelper) + " helperfront active\r\n");
    ScriptVal runningValues;
    ScriptVal frontValues;
    auto tick = [&] {
        Pump();
        running.Tick(runningValues);
        front.Tick(frontValues);
    };
    tick();
    ASSERT_FALSE(Holds(runningValues, "helperruns"));

    HelperProcess helper;
    ASSERT_TRUE(helper.Start());
    EXPECT_TRUE(felbix_test::WaitUntil([&] { return Holds(runningValues, "helperruns"); }, tick));
    EXPECT_TRUE(felbix_test::WaitUntil([&] { return Holds(frontValues, "helperfront"); }, tick));
    EXPECT_FALSE(Holds(frontValues, "helperruns"));
    EXPECT_FALSE(Holds(runningValues, "helperfront"));

    ASSERT_TRUE(helper.Close());
    EXPECT_TRUE(felbix_test::WaitUntil([&] { return runningValues.Find(ic_string("helperruns")) == nullptr; }, tick));
    EXPECT_TRUE(felbix_test::WaitUntil([&] { return frontValues.Find(ic_string("helperfront")) == nullptr; }, tick));
}

}  // namespace
