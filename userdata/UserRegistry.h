// The registry values of the local user data, under HKEY_LOCAL_MACHINE: the account that logs in
// automatically and the launcher's entry among the programs that start with Windows. Failed
// writes (no right to write there) are ignored.
#pragma once

#include <string>

#include "userdata/UserDataPlaces.h"

class UserRegistry {
public:
    explicit UserRegistry(const UserDataPlaces& places) : places_(places) {}

    static constexpr const char* kAutoLoginPath = "SOFTWARE\\felbix\\autologinuser";
    static constexpr const char* kAutoRunPath = "Software\\Microsoft\\Windows\\CurrentVersion\\Run\\felbix";

    // Empty when the value does not exist.
    void GetAutoLoginUser(std::string& out) const;
    // An empty name writes an empty value (no automatic login).
    void SetAutoLoginUser(const std::string& name) const;
    // The logged-in account, or none.
    void SetAutoLogin(bool on) const;

    bool IsAutoRunEnabled() const;
    // On: the launcher "start.exe" in the program folder; off: the value is removed.
    void SetAutoRun(bool on) const;

private:
    UserDataPlaces places_;
};
