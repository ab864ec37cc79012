// The accounts that logged in recently: "accounts.dat" in the data root, a zip archive whose one
// entry of the same name holds a 32-bit count and the names, most recent first.
#pragma once

#include <string>
#include <vector>

#include "userdata/UserDataPlaces.h"

class RecentAccounts {
public:
    explicit RecentAccounts(const UserDataPlaces& places) : places_(places) {}

    // Appends the stored names in order, without surrounding blanks; blank names are skipped.
    // Nothing without a data root or a readable file.
    void LoadAccountList(std::vector<std::string>& out) const;
    // Puts the lower-cased name first and drops its other entries, then rewrites the file.
    void AddRecentAccount(const std::string& name) const;

    static constexpr const char* kFileName = "accounts.dat";

private:
    UserDataPlaces places_;
};
