// A window of another program for tests that watch or move other programs' windows: the helper
// program built beside the tests (foreign_window_helper), started with a title of its own; ended
// (or killed) at the end.
#pragma once

#include <windows.h>

#include <string>

#include "testing/WaitFor.h"

namespace felbix_test {

inline void PumpMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

struct ForeignWindow {
    explicit ForeignWindow(const char* name) : title(std::string(name) + " " + std::to_string(GetCurrentProcessId())) {}
    ForeignWindow(const ForeignWindow&) = delete;
    ForeignWindow& operator=(const ForeignWindow&) = delete;

    // Starts the helper and waits for its window (and, when asked, for it to be in the foreground).
    bool Start(bool inFront)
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
        return WaitUntil(
            [this, inFront] {
                window = FindWindowA("FelbixForeignWindow", title.c_str());
                return window != nullptr && (!inFront || GetForegroundWindow() == window);
            },
            PumpMessages);
    }
    bool Close()
    {
        if (window)
            PostMessageA(window, WM_CLOSE, 0, 0);
        return WaitUntil([this] { return WaitForSingleObject(info.hProcess, 0) == WAIT_OBJECT_0; }, PumpMessages);
    }
    ~ForeignWindow()
    {
        if (!info.hProcess)
            return;
        if (WaitForSingleObject(info.hProcess, 0) != WAIT_OBJECT_0)
            TerminateProcess(info.hProcess, 1);
        CloseHandle(info.hProcess);
        CloseHandle(info.hThread);
    }

    std::string title;
    PROCESS_INFORMATION info = {};
    HWND window = nullptr;
};

}  // namespace felbix_test
