/*
 * Makes a uniquely named folder and keeps two names for it, the program's with a backslash at the
 * end and the C library's with a slash. Files are written through the mapped name, and the
 * destructor removes the whole tree.
 */
#include "testing/TempFolder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "foundation/sys/SysFiles.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <filesystem>
#endif

namespace {

#ifdef _WIN32
// Deletes a folder this test made and everything in it, through Win32 (std::filesystem is not
// usable in this build). Only plain files and folders are created here.
void DeleteTree(const std::string& folder)
{
    WIN32_FIND_DATAA found;
    // The folder name must end with its separator, since the pattern is simply appended.
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            if (name == "." || name == "..")
                continue;
            std::string path = folder + name;
            // A reparse point is not descended into, so what it leads to outside the folder is
            // left alone.
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
                DeleteTree(path + "\\");
            } else {
                // DeleteFileA refuses a read-only file, so the attribute goes first.
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(path.c_str());
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    // Works only on an empty folder, hence after the contents.
    RemoveDirectoryA(folder.c_str());
}
#endif

}  // namespace

TempFolder::TempFolder()
{
#ifdef _WIN32
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    static int counter = 0;
    // An existing name makes CreateDirectoryA fail, and the next count is tried; the process id
    // keeps test programs running side by side apart.
    for (;;) {
        path_ = std::string(base) + "felbix" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++counter);
        if (CreateDirectoryA(path_.c_str(), nullptr))
            break;
    }
    path_ += '\\';
#else
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/felbixXXXXXX";
    const char* made = mkdtemp(pattern);
    path_ = made ? made : "/tmp/felbix-unavailable";
    path_ += '\\';
#endif
    // When the name cannot be mapped native_ stays empty, and the destructor then deletes nothing.
    native_ = NativeFilePath(path_);
    if (!native_.empty() && native_.back() != '/')
        native_ += '/';
}

TempFolder::~TempFolder()
{
    // Only ever a folder this object made: never anything when the name could not be mapped.
    if (native_.size() < 8 || native_.find("/felbix") == std::string::npos)
        return;
#ifdef _WIN32
    DeleteTree(path_);
#else
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(native_, ec);
#endif
}

std::string TempFolder::Native(const std::string& name) const
{
    return NativeFilePath(path_ + name);
}

void TempFolder::WriteFile(const std::string& name, const std::string& data) const
{
    std::ofstream out(Native(name), std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
}
