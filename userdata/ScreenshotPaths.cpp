/*
 * Builds names for new pet photos in two steps: the folder is made first, then names are tried
 * against the disk until one is free. An empty folder string carries failure from the first step
 * to the second. No picture is created here, so asking twice before saving gives the same name.
 */
#include "userdata/ScreenshotPaths.h"

#include <cstdio>
#include <ctime>

#include "userdata/InputChecks.h"
#include "foundation/sys/SysFiles.h"
#include "foundation/sys/SysPath.h"

void ScreenshotPaths::GetScreenshotDir(std::string& out) const
{
    out.clear();
    if (places_.programFolder.empty() || !EndsWithBackslash(places_.programFolder))
        return;
    // The account name becomes a folder name.
    if (!IsPlainFolderName(places_.accountName))
        return;
    std::string shots = places_.programFolder + "screensave\\";
    CreateDir(shots);
    out = shots + places_.accountName;
    CreateDir(out);
}

void ScreenshotPaths::MakeScreenshotPath(std::string& out) const
{
    std::time_t now = std::time(nullptr);
    std::tm utc = {};
    gmtime_r(&now, &utc);
    MakeScreenshotPath(out, utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
}

void ScreenshotPaths::MakeScreenshotPath(std::string& out, int year, int month, int day) const
{
    std::string dir;
    GetScreenshotDir(dir);
    out.clear();
    if (dir.empty())
        return;
    for (int counter = 0;; ++counter) {
        char name[64];
        // Month and day are unpadded: 2024, 3, 7 and counter 0 give "20243700". 11 January and 1
        // November share a prefix, and the counter keeps them apart.
        std::snprintf(name, sizeof name, "%d%d%d%02d", year, month, day, counter);
        std::string base = dir + '\\' + name;
        if (!PathExists(base + ".jpg") && !PathExists(base + ".png") && !PathExists(base + ".gif")) {
            out = base + ".jpg";
            return;
        }
    }
}
