// Deleting the saved local data: the settings window's "clear my data", the UI command
// "clearbuffer" and the relogin command. Files are deleted one by one with the file-system
// calls (no command line is ever built from a path); links are never followed, and nothing
// outside the folder being cleared is touched.
#pragma once

#include <string>

#include "userdata/UserDataPlaces.h"

class UserDataCleaner {
public:
    explicit UserDataCleaner(const UserDataPlaces& places) : places_(places) {}

    // Every file in the data root and below it (read-only, hidden and system files too), then
    // the root itself when that left it empty. Folders below the root stay.
    void ClearAllUserData() const;
    // Every file in the logged-in account's folder and below it.
    void ClearUserProfileDir() const;
    // With an empty name deletes "user.dat" in the data root and returns true.
    bool WriteUserDat(const std::string& name) const;

private:
    UserDataPlaces places_;
};
