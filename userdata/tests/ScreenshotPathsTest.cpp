/*
 * Checks where screenshots are saved and how their names are numbered, using real files in a
 * temporary folder. The first test occupies some counters, asks for a path again and expects the
 * lowest one left. The second expects an empty result when no folder can be formed.
 */
#include "userdata/ScreenshotPaths.h"

#include <string>

#include "foundation/sys/SysFiles.h"
#include "testing/TempFolder.h"
#include "testing/gtest.h"

TEST(ScreenshotPaths, FirstFreeCounterOverEveryPictureKind)
{
    TempFolder temp;
    UserDataPlaces places;
    places.programFolder = temp.Path();
    places.accountName = "pet_owner";
    ScreenshotPaths shots(places);

    std::string dir;
    shots.GetScreenshotDir(dir);
    EXPECT_EQ(dir, temp.Path() + "screensave\\pet_owner");
    EXPECT_TRUE(PathExists(dir));

    std::string path;
    shots.MakeScreenshotPath(path, 2026, 3, 7);
    // The name is the year, month and day without zero padding, then the counter: 2026, 3, 7 and
    // counter 0 give 20263700.
    EXPECT_EQ(path, dir + "\\20263700.jpg");
    temp.WriteFile("screensave\\pet_owner\\20263700.jpg", "jpg");
    temp.WriteFile("screensave\\pet_owner\\20263701.png", "png");
    temp.WriteFile("screensave\\pet_owner\\20263703.gif", "gif");
    shots.MakeScreenshotPath(path, 2026, 3, 7);
    // Counters 0, 1 and 3 are taken by a jpg, a png and a gif, so the gap at 2 comes next. Once
    // that is filled too, the answer jumps over 3 to 4.
    EXPECT_EQ(path, dir + "\\20263702.jpg");
    temp.WriteFile("screensave\\pet_owner\\20263702.jpg", "jpg");
    shots.MakeScreenshotPath(path, 2026, 3, 7);
    EXPECT_EQ(path, dir + "\\20263704.jpg");

    // Today's name has the same form.
    shots.MakeScreenshotPath(path);
    EXPECT_EQ(path.compare(0, dir.size() + 1, dir + "\\"), 0);
    EXPECT_EQ(path.substr(path.size() - 4), ".jpg");
}

TEST(ScreenshotPaths, NoFolderWithoutProgramFolderOrForAHostileName)
{
    TempFolder temp;
    UserDataPlaces places;
    places.accountName = "pet_owner";
    // Starts non-empty, so the check below shows that a refused call clears its output.
    std::string out = "x";
    ScreenshotPaths(places).GetScreenshotDir(out);
    EXPECT_TRUE(out.empty());

    places.programFolder = temp.Path();
    for (const char* name : {"..\\..\\x", "..", "", "a\\b\\c"}) {
        places.accountName = name;
        out = "x";
        ScreenshotPaths(places).MakeScreenshotPath(out, 2026, 1, 1);
        EXPECT_TRUE(out.empty()) << name;
    }
    EXPECT_FALSE(PathExists(temp.Path() + "screensave\\..\\..\\x"));
}
