/*
 * Gives each desktop call a fixed neutral answer: null, false, zero or an empty text, and makes
 * the actions do nothing. No state is kept, so the order of calls does not matter.
 */
#include "app/ProgramDesktop.h"

// Without Windows there is no desktop: no windows, no running shell, nothing in the foreground.

HWND ProgramDesktop::MainWindow()
{
    return nullptr;
}
CmdDispatcher* ProgramDesktop::Dispatcher()
{
    return nullptr;
}
bool ProgramDesktop::FrameworkRunning()
{
    // With this desktop installed, UIHelper::PostEvent deletes its events and GetHotkeyKey returns
    // its default.
    return false;
}
ScriptValInt* ProgramDesktop::SystemValues()
{
    return nullptr;
}
bool ProgramDesktop::IsWindow(HWND)
{
    return false;
}
void ProgramDesktop::ShowWindow(HWND, int) {}
void ProgramDesktop::DestroyWindow(HWND) {}
bool ProgramDesktop::PostMessage(HWND, UINT, WPARAM, LPARAM)
{
    // False tells the caller that no message was posted.
    return false;
}
HWND ProgramDesktop::ActiveWindow()
{
    return nullptr;
}

// Both places are written, so the caller never reads unset coordinates; neither pointer may be
// null.
void ProgramDesktop::CursorPos(int* x, int* y)
{
    *x = 0;
    *y = 0;
}

std::string ProgramDesktop::LoadString(int)
{
    return std::string();
}
std::string ProgramDesktop::TipText(const char*)
{
    return std::string();
}
void ProgramDesktop::RegisterShowHotkey(HWND, bool) {}
void ProgramDesktop::SetAutoRun(bool) {}
bool ProgramDesktop::IsOwnProcessForeground()
{
    return false;
}
// Returns at once, so code that waits runs through without delay.
void ProgramDesktop::SleepBlocking(DWORD) {}
void ProgramDesktop::TrimWorkingSet() {}
void ProgramDesktop::ClearAllUserData() {}
void ProgramDesktop::SwitchToPlaceholderUser() {}
