// Where the user's photos of the pet go: "screensave\<account>" in the program folder.
#pragma once

#include <string>

#include "userdata/UserDataPlaces.h"

class ScreenshotPaths {
public:
    explicit ScreenshotPaths(const UserDataPlaces& places) : places_(places) {}

    // The photo folder of the logged-in account (no '\' at the end), both folders created when
    // missing; empty without a program folder or with an account name that is no folder name.
    void GetScreenshotDir(std::string& out) const;
    // A new picture name in that folder for today's date in coordinated universal time.
    void MakeScreenshotPath(std::string& out) const;
    // As above for the given date: "<year><month><day><counter %02d>.jpg", the counter the first
    // from 0 for which no picture of that name exists as ".jpg", ".png" or ".gif".
    void MakeScreenshotPath(std::string& out, int year, int month, int day) const;

private:
    UserDataPlaces places_;
};
