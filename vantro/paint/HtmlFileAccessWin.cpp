/*
 * The Win32 HANDLE itself serves as the caller's opaque file, with a failed open turned into null.
 */
#include <windows.h>

#include "vantro/paint/HtmlFileAccess.h"

namespace html_file {

void* OpenRead(const char* path, int64_t& size)
{
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // CreateFileA reports failure as INVALID_HANDLE_VALUE, which is not null, so it has to be
    // translated.
    if (h == INVALID_HANDLE_VALUE)
        return nullptr;
    LARGE_INTEGER bytes;
    // A folder opens too, but has no size to read.
    if (!GetFileSizeEx(h, &bytes) || (GetFileAttributesA(path) & FILE_ATTRIBUTE_DIRECTORY)) {
        // If GetFileAttributesA fails it returns all bits set, so the directory bit reads as set
        // and the file is refused too.
        CloseHandle(h);
        return nullptr;
    }
    size = bytes.QuadPart;
    return h;
}

bool ReadAt(void* file, int64_t pos, void* dst, int len)
{
    LARGE_INTEGER at;
    at.QuadPart = pos;
    if (!SetFilePointerEx(static_cast<HANDLE>(file), at, nullptr, FILE_BEGIN))
        return false;
    // ReadFile succeeds with fewer bytes at the end of a file, so the count is compared as well.
    DWORD got = 0;
    return ReadFile(static_cast<HANDLE>(file), dst, static_cast<DWORD>(len), &got, nullptr) &&
           got == static_cast<DWORD>(len);
}

void Close(void* file)
{
    CloseHandle(static_cast<HANDLE>(file));
}

}  // namespace html_file
