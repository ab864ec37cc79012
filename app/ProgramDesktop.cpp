/*
 * Carries out the shell's desktop calls with Win32 and the two running servers. The servers are
 * looked up afresh on each call, so a call made before they exist or after they are gone gets null
 * or false instead of an old pointer. The user data actions build their places anew each time from
 * the program folder and the current system values.
 */
#include "app/ProgramDesktop.h"

#include "app/FrameworkServer.h"
#include "app/MainServer.h"
#include "app/UIHelper.h"
#include "app/UserMessages.h"
#include "userdata/UserDataCleaner.h"
#include "userdata/UserRegistry.h"
#include "foundation/sys/WndObject.h"
#include "foundation/data/SystemValues.h"
#include "foundation/script/ScriptValInt.h"
#include "foundation/sys/SysUtil.h"

namespace {

// The data root is the configuration's (empty before it ran: then nothing is touched).
UserDataPlaces ProgramPlaces(ScriptValInt* values)
{
    UserDataPlaces places;
    places.programFolder = GetExeDir();
    if (values != nullptr)
        places.dataRoot = values->GetString(kSysRootFolder, "");
    return places;
}

}  // namespace

HWND ProgramDesktop::MainWindow()
{
    MainServer* server = MainServer::Instance();
    return server != nullptr ? server->GetMainWindow() : nullptr;
}

CmdDispatcher* ProgramDesktop::Dispatcher()
{
    FrameworkServer* framework = FrameworkServer::Instance();
    return framework != nullptr ? framework->GetCmdDispatcher() : nullptr;
}

bool ProgramDesktop::FrameworkRunning()
{
    FrameworkServer* framework = FrameworkServer::Instance();
    // An existing framework is not enough: it counts as running only once it is initialised.
    return framework != nullptr && framework->IsInitialised();
}

ScriptValInt* ProgramDesktop::SystemValues()
{
    FrameworkServer* framework = FrameworkServer::Instance();
    return framework != nullptr ? framework->GetSystemValues() : nullptr;
}

bool ProgramDesktop::IsWindow(HWND window)
{
    // The leading :: picks the Win32 function; without it the method would call itself.
    return window != nullptr && ::IsWindow(window);
}

void ProgramDesktop::ShowWindow(HWND window, int show)
{
    ::ShowWindow(window, show);
}

void ProgramDesktop::DestroyWindow(HWND window)
{
    ::DestroyWindow(window);
}

bool ProgramDesktop::PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return PostMessageRetry(window, message, wParam, lParam);
}

HWND ProgramDesktop::ActiveWindow()
{
    return ::GetActiveWindow();
}

void ProgramDesktop::CursorPos(int* x, int* y)
{
    // The point starts at zero, so a failed query still gives the caller 0, 0.
    POINT cursor = {0, 0};
    ::GetCursorPos(&cursor);
    *x = cursor.x;
    *y = cursor.y;
}

std::string ProgramDesktop::LoadString(int id)
{
    // An id beyond the table's 16 bits would wrap round to another text: it has none.
    char text[1024] = {};
    // Only the low 16 bits of an id are used, so 65537 would fetch text 1. The buffer starts
    // zeroed, so a refused or missing id gives an empty string, and longer texts are cut at 1,023
    // bytes.
    if (id >= 0 && id <= 0xFFFF)
        ::LoadStringA(::GetModuleHandleA(nullptr), static_cast<UINT>(id), text, sizeof(text));
    return text;
}

std::string ProgramDesktop::TipText(const char* key)
{
    return GetTipText(key);
}

void ProgramDesktop::RegisterShowHotkey(HWND window, bool enable)
{
    UIHelper::RegisterShowHotkey(window, enable);
}

void ProgramDesktop::SetAutoRun(bool enable)
{
    UserRegistry(ProgramPlaces(SystemValues())).SetAutoRun(enable);
}

bool ProgramDesktop::IsOwnProcessForeground()
{
    // Calls the free function of the same name; the :: keeps it from recursing.
    return ::IsOwnProcessForeground();
}

void ProgramDesktop::SleepBlocking(DWORD milliseconds)
{
    ::Sleep(milliseconds);
}

void ProgramDesktop::TrimWorkingSet()
{
    // Minus one for both sizes asks Windows to take as many pages as it can out of the working
    // set; they come back when touched.
    SetProcessWorkingSetSize(GetCurrentProcess(), static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-1));
}

void ProgramDesktop::ClearAllUserData()
{
    UserDataCleaner(ProgramPlaces(SystemValues())).ClearAllUserData();
}

void ProgramDesktop::SwitchToPlaceholderUser()
{
    // The switch comes before the write below. Without a main server only the switch is skipped,
    // and the user file is still written with an empty string.
    if (MainServer* server = MainServer::Instance())
        server->SwitchUser("user");
    UserDataCleaner(ProgramPlaces(SystemValues())).WriteUserDat(std::string());
}
