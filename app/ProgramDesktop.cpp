#include "app/ProgramDesktop.h"

#include "app/MainServer.h"
#include "app/UIHelper.h"
#include "app/userdata/UserDataCleaner.h"
#include "app/userdata/UserRegistry.h"
#include "foundation/data/SystemValues.h"
#include "foundation/script/ScriptServer.h"
#include "foundation/sys/SysUtil.h"

namespace {

// The data root is the configuration's (empty before it ran: then nothing is touched).
UserDataPlaces ProgramPlaces()
{
    UserDataPlaces places;
    places.programFolder = GetExeDir();
    if (ScriptServer* script = ScriptServer::Instance())
        places.dataRoot = script->GetSysValues().GetString(kSysRootFolder, "");
    return places;
}

}  // namespace

void ProgramDesktop::RegisterShowHotkey(HWND window, bool enable)
{
    UIHelper::RegisterShowHotkey(window, enable);
}

void ProgramDesktop::SetAutoRun(bool enable)
{
    UserRegistry(ProgramPlaces()).SetAutoRun(enable);
}

bool ProgramDesktop::IsOwnProcessForeground()
{
    return ::IsOwnProcessForeground();
}

void ProgramDesktop::WaitHandlingMessages(DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // The loop that owns the quit must still see it.
                PostQuitMessage(static_cast<int>(msg.wParam));
                return;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        const DWORD spent = GetTickCount() - start;
        if (spent >= milliseconds)
            return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - spent, QS_ALLINPUT);
    }
}

void ProgramDesktop::TrimWorkingSet()
{
    SetProcessWorkingSetSize(GetCurrentProcess(), static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-1));
}

void ProgramDesktop::ClearAllUserData()
{
    UserDataCleaner(ProgramPlaces()).ClearAllUserData();
}

void ProgramDesktop::SwitchToPlaceholderUser()
{
    if (MainServer* server = MainServer::Instance())
        server->SwitchUser("user");
    UserDataCleaner(ProgramPlaces()).WriteUserDat(std::string());
}
