// The machine as the desktop watcher sees it under Windows. Processes are opened for limited query
// access only and asked for their image's name: nothing else of another process is read.
#include "behavior/DesktopWatcher.h"

#include <windows.h>
#include <psapi.h>
#include <shellapi.h>

namespace {

// The lower-cased base name of the process's executable; empty when it cannot be read.
std::string GetProcessBaseName(DWORD processId)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process)
        return std::string();
    char path[MAX_PATH] = {};
    DWORD length = MAX_PATH;
    const BOOL read = QueryFullProcessImageNameA(process, 0, path, &length);
    CloseHandle(process);
    if (!read || length == 0 || length >= MAX_PATH)
        return std::string();
    return DesktopWatcher::BaseName(std::string(path, length));
}

class WinDesktop : public DesktopWatcher::Desktop {
public:
    uint32_t TimeGetTime() override { return timeGetTime(); }

    std::string GetForegroundProcessName() override
    {
        HWND window = GetForegroundWindow();
        if (!window)
            return std::string();
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        return processId ? GetProcessBaseName(processId) : std::string();
    }

    bool ListProcessNames(std::vector<std::string>& names) override
    {
        DWORD ids[512] = {};
        DWORD bytes = 0;
        if (!EnumProcesses(ids, sizeof ids, &bytes))
            return false;
        const DWORD count = bytes / sizeof(DWORD);
        names.clear();
        names.reserve(count);
        for (DWORD i = 0; i < count && i < 512; ++i)
            names.push_back(GetProcessBaseName(ids[i]));
        return true;
    }

    bool QueryRecycleBinBytes(uint64_t& bytes) override
    {
        SHQUERYRBINFO info = {};
        info.cbSize = sizeof info;
        if (FAILED(SHQueryRecycleBinA(nullptr, &info)))
            return false;
        bytes = static_cast<uint64_t>(info.i64Size);
        return true;
    }
};

}  // namespace

DesktopWatcher::Desktop& ThisMachineDesktop()
{
    static WinDesktop desktop;
    return desktop;
}
