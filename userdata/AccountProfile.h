// The saved password of an account: "profile.dat" in the account's folder, a zip archive whose
// one entry of the same name holds one text. The password is kept protected for the current
// Windows user (data protection) as Base64 text, never as itself; files of earlier versions that
// hold the plain password are still read and are protected at once.
#pragma once

#include <string>

#include "userdata/UserDataPlaces.h"

class AccountProfile {
public:
    explicit AccountProfile(const UserDataPlaces& places) : places_(places) {}

    // An empty password stores an empty field (nothing saved). Creates the folder when missing.
    void WriteAccountProfile(const char* account, const char* password) const;
    // The saved password, cut to 255 bytes and terminated; the buffer is untouched when the
    // account has no readable profile.
    void ReadAccountProfile(const char* account, char buffer[256]) const;

    static constexpr const char* kFileName = "profile.dat";

    // The stored field of a password and back; Recover is false for a field that is not
    // protected data of this user (a plain password of an earlier version).
    static std::string Protect(const std::string& password);
    static bool Recover(const std::string& field, std::string& password);

private:
    UserDataPlaces places_;
};
