/*
 * Takes one client run from the command line to the loop's exit code. The switch is checked first,
 * then the single instance; only then are the loop and the dialog made, and they are taken down in
 * a fixed order.
 */
#include "app/RunClient.h"

#include <windows.h>
#include <mmsystem.h>

#include <memory>

#include "app/CMainDlg.h"
#include "app/LaunchOptions.h"
#include "foundation/core/Log.h"
#include "outside/atlwtl/CAppModule.h"

extern WTL::CAppModule _Module;

const char kSingleInstanceMutex[] = "控制Felbix一个实例";

int RunClient(const char* commandLine, int showCommand)
{
    const DWORD start = timeGetTime();
    ParseCommandLine(commandLine);
    if (!HasRunSwitch(commandLine))
        return 0;

    // The handle stays open for the life of the process: the name exists while this instance runs.
    CreateMutexA(nullptr, FALSE, kSingleInstanceMutex);
    // The error code must be read right after CreateMutexA, before another call can overwrite it.
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        if (HWND running = FindWindowA(nullptr, "felbix"))
            SetForegroundWindow(running);
        return -1;
    }

    WTL::CMessageLoop loop;
    // Registered before the dialog is created, so code running during creation can find this
    // thread's loop through the module.
    _Module.AddMessageLoop(&loop);
    auto dialog = std::make_unique<CMainDlg>();
    if (dialog->Create(nullptr, 0) == nullptr) {
        _Module.RemoveMessageLoop();
        return 0;
    }
    Log(LogLevel::kInfo, LogTag::kCpp, ConsoleColor::kDefault, "Start Client Total : %lu ms\n\n",
        static_cast<unsigned long>(timeGetTime() - start));
    dialog->ShowWindow(showCommand);
    const int result = loop.Run();
    _Module.RemoveMessageLoop();
    dialog.reset();
    return result;
}
