/*
 * Turns account names into folder paths and judges whether the data root may be emptied. Apart
 * from creating folders, the work is done on the text of the paths; the disk is not asked.
 */
#include "userdata/UserDataPlaces.h"

#include <cctype>

#include "userdata/InputChecks.h"
#include "foundation/sys/SysFiles.h"
#include "foundation/sys/SysPath.h"

bool UserDataPlaces::AccountFolder(const std::string& account, std::string& out) const
{
    out.clear();
    if (dataRoot.empty() || !EndsWithBackslash(dataRoot))
        return false;
    if (!IsPlainFolderName(account))
        return false;
    out = dataRoot + account + '\\';
    return true;
}

bool UserDataPlaces::MakeAccountFolder(const std::string& account, std::string& out) const
{
    if (!AccountFolder(account, out))
        return false;
    CreateDir(dataRoot);
    CreateDir(out);
    return true;
}

bool UserDataPlaces::IsSafeDataRoot() const
{
    const std::string& root = dataRoot;
    // Three characters are the bare drive root, such as "C:\", which must not be emptied.
    if (root.size() <= 3 || !std::isalpha(static_cast<unsigned char>(root[0])) || root[1] != ':' || root[2] != '\\')
        return false;
    if (!EndsWithBackslash(root) || root.find('/') != std::string::npos)
        return false;
    // Byte search: a GBK trail byte 0x5C can only make this refuse more, never less.
    return root.find("\\.\\") == std::string::npos && root.find("\\..\\") == std::string::npos &&
           root.find("\\\\", 2) == std::string::npos;
}

bool IsInsideFolder(const std::string& folder, const std::string& path)
{
    // The closing '\' keeps siblings out: "C:\ab\" is no prefix of "C:\abc\x". Bytes are compared,
    // so case matters.
    return !folder.empty() && EndsWithBackslash(folder) && path.size() > folder.size() &&
           path.compare(0, folder.size(), folder) == 0;
}
