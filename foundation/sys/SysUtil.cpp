/*
 * Wraps Win32 calls for the Windows version, window placement, files and folders. For placement
 * the code reads the rectangles, leaves the arithmetic to the functions of SysWorkArea and applies
 * the answer. Failures come back as false, an empty string or a fallback value, and a failed
 * placement leaves the caller's output as it was.
 */
#include "foundation/sys/SysUtil.h"

#include <shlobj.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "foundation/sys/SysLibCache.h"

namespace {

SysRect ToSysRect(const RECT& r)
{
    return SysRect{r.left, r.top, r.right, r.bottom};
}

SysRect WorkArea()
{
    // Read anew for each placement, so a moved taskbar or a new screen resolution counts at once.
    RECT r = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0);
    return ToSysRect(r);
}

}  // namespace

int OSVersionOf(DWORD platformId, DWORD major, DWORD minor)
{
    switch (platformId) {
    case VER_PLATFORM_WIN32s: return 0;
    case VER_PLATFORM_WIN32_WINDOWS: return minor == 10 ? 2 : minor == 90 ? 3 : 1;
    case VER_PLATFORM_WIN32_NT: return major >= 5 ? 5 : 4;
    default: return 1;
    }
}

int GetOSVersion()
{
    OSVERSIONINFOA info = {};
    // GetVersionExA recognises the structure by this size and fails when it is not set beforehand.
    info.dwOSVersionInfoSize = sizeof(info);
    if (!GetVersionExA(&info))
        return 1;
    return OSVersionOf(info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion);
}

bool IsOwnProcessForeground()
{
    HWND foreground = GetForegroundWindow();
    // While activation passes from one window to another there may be no foreground window at all.
    if (!foreground)
        return false;
    DWORD process = 0;
    GetWindowThreadProcessId(foreground, &process);
    return process == GetCurrentProcessId();
}

void PlaceWindowNear(HWND reference, HWND window, bool move, POINT* out)
{
    RECT ref = {};
    if (GetWindowRect(reference, &ref))
        PlaceWindowNear(ref, window, move, out);
}

void PlaceWindowNear(const RECT& ref, HWND window, bool move, POINT* out)
{
    RECT own = {};
    if (!GetWindowRect(window, &own))
        return;
    int w = own.right - own.left;
    int h = own.bottom - own.top;
    SysPoint at;
    // Without room neither the window nor *out changes, so a caller that needs to know must preset
    // *out.
    if (!ChooseNearPosition(WorkArea(), ToSysRect(ref), w, h, &at))
        return;
    if (move)
        MoveWindow(window, at.x, at.y, w, h, TRUE);
    if (out)
        *out = POINT{at.x, at.y};
}

void ClampIntoWorkArea(int* x, int* y, int w, int h)
{
    ClampIntoArea(WorkArea(), x, y, w, h);
}

void WrapIntoWorkArea(int* x, int* y, int w, int h)
{
    WrapIntoArea(WorkArea(), x, y, w, h);
}

bool CreateDir(const std::string& path)
{
    return CreateDirectoryA(path.c_str(), nullptr) != FALSE;
}

void ForceDeleteFile(const std::string& path)
{
    // DeleteFileA refuses a read-only file, so the attributes are reset first. Both results are
    // ignored: a missing or locked file goes unreported.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(path.c_str());
}

bool PathExists(const std::string& path)
{
    if (path.size() <= 1)
        return false;
    std::string probe = path;
    // FindFirstFileA fails on a name that ends in a backslash, so "C:\data\" is searched as
    // "C:\data".
    if (EndsWithBackslash(probe))
        probe.pop_back();
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(probe.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    return true;
}

bool MakeTempFileName(std::string& name)
{
    name.clear();
    char folder[MAX_PATH + 1] = {};
    DWORD length = GetTempPathA(MAX_PATH, folder);
    // For a buffer that is too small the call returns the size it needs, which is above MAX_PATH,
    // and the folder text is then unusable.
    if (length == 0 || length > MAX_PATH)
        return false;
    char file[MAX_PATH + 1] = {};
    // The 0 lets the system pick a unique name and create the file, so the caller owns an existing
    // file and must delete it.
    if (GetTempFileNameA(folder, "TEMPFILE", 0, file) == 0)
        return false;
    name = file;
    return true;
}

std::string GetExeDir()
{
    char path[MAX_PATH + 1] = {};
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A path that was cut off reports the full buffer size, so MAX_PATH counts as a failure too.
    if (length == 0 || length >= MAX_PATH)
        return std::string();
    return GetDirFromPath(std::string(path, length));
}

std::string GetSpecialFolder(int kind)
{
    using LocationFn = HRESULT(WINAPI*)(HWND, int, LPITEMIDLIST*);
    using PathFn = BOOL(WINAPI*)(LPCITEMIDLIST, LPSTR);
    using FreeFn = void(WINAPI*)(LPITEMIDLIST);

    // The program folder is the answer until the shell supplies a path; each failure below simply
    // leaves it in place.
    std::string folder = GetExeDir();
    auto location = ProcAs<LocationFn>(GetDllProc("Shell32.dll", "SHGetSpecialFolderLocation"));
    auto pathOf = ProcAs<PathFn>(GetDllProc("Shell32.dll", "SHGetPathFromIDListA"));
    auto freeList = ProcAs<FreeFn>(GetDllProc("Shell32.dll", "ILFree"));
    if (location && pathOf) {
        int id = kind == kFolderAppData ? CSIDL_APPDATA : kind == kFolderDocuments ? CSIDL_PERSONAL : CSIDL_DESKTOP;
        LPITEMIDLIST list = nullptr;
        if (SUCCEEDED(location(nullptr, id, &list)) && list) {
            char path[MAX_PATH + 1] = {};
            if (pathOf(list, path))
                folder = path;
            // The item list is the shell's allocation and ours to free.
            if (freeList)
                freeList(list);
        }
    }
    // Comes after the last call through the three function pointers, which must not be used once
    // the library is released.
    FreeCachedDll("Shell32.dll");
    AppendBackslash(folder);
    return folder;
}

void ReturnFreeHeapToSystem()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
