// The process, window and desktop calls of the shell itself: the running shell (its main window,
// its command dispatcher), the windows the command handlers keep, the hot key, the autorun value,
// the foreground, the blocking wait, the working set, deleting user data and the
// placeholder user. ProgramDesktop makes them for real; tests fake them, so that the shell's logic
// runs in the native build too and nothing touches the machine.
#pragma once

#include <string>

#include "foundation/core/WindowTypes.h"

class CmdDispatcher;
class ScriptValInt;

class DesktopFace {
public:
    virtual ~DesktopFace() = default;

    // The running shell: the main dialog's window (null while the main server is not running),
    // the framework's command dispatcher (null while the framework has none) and whether the
    // framework started.
    virtual HWND MainWindow() = 0;
    virtual CmdDispatcher* Dispatcher() = 0;
    virtual bool FrameworkRunning() = 0;
    // The framework's system value table (data folders, idle minutes, ...); null while it has none.
    virtual ScriptValInt* SystemValues() = 0;

    // Windows.
    virtual bool IsWindow(HWND window) = 0;
    virtual void ShowWindow(HWND window, int show) = 0;
    virtual void DestroyWindow(HWND window) = 0;
    // Posts the message, retrying while the queue is full; false when it could not be posted.
    virtual bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual HWND ActiveWindow() = 0;
    // The cursor's screen position.
    virtual void CursorPos(int* x, int* y) = 0;
    // The program's string-table text of that id; empty when there is none.
    virtual std::string LoadString(int id) = 0;
    // The tip text of that key in the program's message file ("%s"/"%d" where its arguments go);
    // empty when there is none.
    virtual std::string TipText(const char* key) = 0;

    virtual void RegisterShowHotkey(HWND window, bool enable) = 0;
    // Registers the launcher to start with Windows (the first run's registry write).
    virtual void SetAutoRun(bool enable) = 0;
    virtual bool IsOwnProcessForeground() = 0;
    // Blocks the calling thread, handling no window message (the exit request's logout wait).
    virtual void SleepBlocking(DWORD milliseconds) = 0;
    // Returns the process's resident pages to the system.
    virtual void TrimWorkingSet() = 0;
    // Deletes all saved accounts and their folders.
    virtual void ClearAllUserData() = 0;
    // Logs the user out and in again as the placeholder user "user", forgetting the last name.
    virtual void SwitchToPlaceholderUser() = 0;
};
