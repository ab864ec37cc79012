// Where the local user data lives. The configuration fills it: the data root ("felbix\" in the
// user's application-data folder, ending in '\'; empty when unknown), the account that is logged
// in and the program's folder (ending in '\'; empty when the program path has no '\').
#pragma once

#include <string>

struct UserDataPlaces {
    std::string dataRoot;
    std::string accountName;
    std::string programFolder;

    // The folder of an account: the data root and the account name, ending in '\'. The name
    // becomes part of a path, so a name that fails CheckUserName (".." and the like) gives
    // nothing; so does an empty data root.
    bool AccountFolder(const std::string& account, std::string& out) const;
    // As AccountFolder, and the root and the folder are created when missing.
    bool MakeAccountFolder(const std::string& account, std::string& out) const;

    // A data root that may be walked and emptied: a drive path "X:\...\" below the drive's root,
    // without "." or ".." parts and without '/'.
    bool IsSafeDataRoot() const;
};

// `path` lies strictly inside `folder` (which ends in '\'): it starts with the folder and is
// longer than it.
bool IsInsideFolder(const std::string& folder, const std::string& path);
