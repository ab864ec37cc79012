#include "userdata/UserDataCleaner.h"

#include <windows.h>

#include "foundation/sys/SysFiles.h"

#include "common/native/begin.h"
#include <sys/stat.h>
#include "common/native/end.h"

namespace {

// Deep enough for any folder the program makes; a deeper tree is left as it is.
constexpr int kMaxDepth = 32;

// A link of any kind: a reparse point, or (Wine shows host links as plain entries) a symbolic
// link of the host's file system. Unknown counts as a link: then it is left alone.
bool IsLink(const std::string& path, DWORD attributes)
{
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return true;
    std::string native = NativeFilePath(path);
    if (native.empty())
        return true;
    struct stat st;
    if (lstat(native.c_str(), &st) != 0)
        return true;
    return S_ISLNK(st.st_mode);
}

// Deletes the files in `folder` (inside `boundary`, both ending in '\') and in its subfolders.
void DeleteFilesBelow(const std::string& boundary, const std::string& folder, int depth)
{
    if (depth > kMaxDepth || (folder != boundary && !IsInsideFolder(boundary, folder)))
        return;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        std::string name = found.cFileName;
        if (name.empty() || name == "." || name == "..")
            continue;
        std::string path = folder + name;
        if (!IsInsideFolder(boundary, path) || IsLink(path, found.dwFileAttributes))
            continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            DeleteFilesBelow(boundary, path + '\\', depth + 1);
        } else {
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA(path.c_str());
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

}  // namespace

void UserDataCleaner::ClearAllUserData() const
{
    if (!places_.IsSafeDataRoot() || IsLink(places_.dataRoot.substr(0, places_.dataRoot.size() - 1), 0))
        return;
    DeleteFilesBelow(places_.dataRoot, places_.dataRoot, 0);
    // Only an empty folder can be removed; the recent-account list went with the files.
    RemoveDirectoryA(places_.dataRoot.c_str());
}

void UserDataCleaner::ClearUserProfileDir() const
{
    std::string folder;
    if (!places_.IsSafeDataRoot() || !places_.AccountFolder(places_.accountName, folder))
        return;
    if (IsLink(folder.substr(0, folder.size() - 1), 0))
        return;
    DeleteFilesBelow(folder, folder, 0);
}

bool UserDataCleaner::WriteUserDat(const std::string& name) const
{
    // Only the relogin command calls this, always to forget the file.
    if (!name.empty() || places_.dataRoot.empty())
        return false;
    ForceDeleteFile(places_.dataRoot + "user.dat");
    return true;
}
