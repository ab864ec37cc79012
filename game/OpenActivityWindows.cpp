#include "game/OpenActivityWindows.h"

#include <cstring>
#include <memory>

#include "foundation/core/Log.h"
#include "game/CHtmlJob.h"
#include "game/CHtmlPkSchool.h"
#include "game/CHtmlSchool.h"
#include "ui/OpenWindowSet.h"

namespace {

ActivityHost* gHost = nullptr;

struct ActivityWindows {
    std::unique_ptr<CHtmlJob> job;
    std::unique_ptr<CHtmlSchool> school;
    std::unique_ptr<CHtmlPkSchool> pkSchool;
};

ActivityWindows& Windows()
{
    // The windows erase themselves from the set of open windows when they go at the program's
    // end: the set is made first, so it goes last.
    OpenWindowSet::Instance();
    static ActivityWindows windows;
    return windows;
}

template <class W>
bool Open(std::unique_ptr<W>& window, GameShell& shell, const char* name)
{
    if (!gHost) {
        Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault, "%s: no activity host\n", name);
        return true;
    }
    if (!window)
        window = std::make_unique<W>(shell, *gHost);
    if (!window->CreateSubWindow(shell.MainWindow()))
        Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault, "%s: the window could not be made\n", name);
    return true;
}

}  // namespace

void InstallActivityHost(ActivityHost* host)
{
    gHost = host;
}

ActivityHost* InstalledActivityHost()
{
    return gHost;
}

bool OpenActivityWindow(GameShell& shell, const char* windowClass)
{
    if (!windowClass)
        return false;
    if (std::strcmp(windowClass, "CHtmlJob") == 0)
        return Open(Windows().job, shell, windowClass);
    if (std::strcmp(windowClass, "CHtmlSchool") == 0)
        return Open(Windows().school, shell, windowClass);
    if (std::strcmp(windowClass, "CHtmlPkSchool") == 0)
        return Open(Windows().pkSchool, shell, windowClass);
    return false;
}

bool OpenActivityPage(GameShell& shell, const char* word)
{
    if (!word)
        return false;
    if (std::strcmp(word, "work") == 0)
        return OpenActivityWindow(shell, "CHtmlJob");
    if (std::strcmp(word, "school") == 0)
        return OpenActivityWindow(shell, "CHtmlSchool");
    if (std::strcmp(word, "pkschool") == 0)
        return OpenActivityWindow(shell, "CHtmlPkSchool");
    return false;
}

void CloseActivityPages()
{
    ActivityWindows& windows = Windows();
    const HWND open[] = {windows.job ? windows.job->m_hWnd : nullptr, windows.school ? windows.school->m_hWnd : nullptr,
                         windows.pkSchool ? windows.pkSchool->m_hWnd : nullptr};
    for (HWND window : open) {
        if (window && ::IsWindow(window))
            ::DestroyWindow(window);
    }
}
