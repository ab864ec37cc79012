// The Wine build's file helpers that SysUtil does not already give.
#include "foundation/sys/SysFiles.h"

#include "foundation/core/TextConv.h"

#include <windows.h>

// Converts the name to UTF-16 and lets Wine map it through its drive setup to a Unix path.
std::string NativeFilePath(const std::string& path)
{
    std::u16string wide;
    AnsiToWide(path.c_str(), wide);
    // Nothing came out of a name that was not empty: the conversion failed.
    if (wide.empty() && !path.empty())
        return std::string();
    char* unixName = wine_get_unix_file_name(reinterpret_cast<const WCHAR*>(wide.c_str()));
    if (!unixName)
        return std::string();
    std::string out = unixName;
    // Wine allocates the name on the process heap and the caller owns it, so it is copied first
    // and then freed there.
    HeapFree(GetProcessHeap(), 0, unixName);
    return out;
}

bool ListFolder(const std::string& folder, const std::string& pattern, std::vector<SysDirItem>& out)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + pattern).c_str(), &found);
    // A pattern that matches nothing also ends here and returns false.
    if (search == INVALID_HANDLE_VALUE)
        return false;
    // The search call has already filled in the first item, so it is handled before the next is
    // asked for.
    do {
        if (lstrcmpA(found.cFileName, ".") == 0 || lstrcmpA(found.cFileName, "..") == 0)
            continue;
        SysDirItem item;
        item.name = found.cFileName;
        item.attributes = found.dwFileAttributes;
        // High part 1 and low part 0 mean 4294967296 bytes.
        item.size = (uint64_t(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
        item.accessTime = static_cast<int64_t>((uint64_t(found.ftLastAccessTime.dwHighDateTime) << 32) |
                                               found.ftLastAccessTime.dwLowDateTime);
        item.writeTime = static_cast<int64_t>((uint64_t(found.ftLastWriteTime.dwHighDateTime) << 32) |
                                              found.ftLastWriteTime.dwLowDateTime);
        out.push_back(item);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return true;
}
