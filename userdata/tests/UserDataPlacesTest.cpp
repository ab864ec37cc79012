/*
 * Checks the rules for paths that the other user data code builds on: which account names may
 * become a folder, which data roots are acceptable, and when a path lies inside a folder. The
 * cases are literal paths, and no file or folder is made for them.
 */
#include "userdata/UserDataPlaces.h"

#include <string>

#include "testing/gtest.h"

TEST(UserDataPlaces, AccountFolderOnlyForCheckedNames)
{
    UserDataPlaces places;
    places.dataRoot = "C:\\users\\me\\AppData\\felbix\\";
    const char* refused[] = {"", "..", "..\\x", "abc\\..\\..", "abc/../x", "Abcd", "abc:d", "abcd.", "ab c"};
    // Not empty at first, so a refusal has to clear it rather than just return false.
    std::string folder = "unchanged";
    for (const char* name : refused) {
        EXPECT_FALSE(places.AccountFolder(name, folder)) << name;
        EXPECT_TRUE(folder.empty()) << name;
    }
    ASSERT_TRUE(places.AccountFolder("alice_01", folder));
    EXPECT_EQ(folder, "C:\\users\\me\\AppData\\felbix\\alice_01\\");

    places.dataRoot.clear();
    EXPECT_FALSE(places.AccountFolder("alice_01", folder));
    places.dataRoot = "C:\\felbix";  // no closing separator: the name would glue onto the root
    EXPECT_FALSE(places.AccountFolder("alice_01", folder));
}

TEST(UserDataPlaces, SafeDataRoot)
{
    // An accepted root is a drive letter in either case, a colon and a backslash, then at least
    // one folder and a closing backslash. Relative and network paths, forward slashes, empty parts
    // and "." or ".." parts are refused, even where the path would resolve to a proper folder.
    const std::pair<const char*, bool> cases[] = {
        {"C:\\users\\me\\AppData\\felbix\\", true},
        {"c:\\felbix\\", true},
        {"", false},
        {"C:\\", false},
        {"C:", false},
        {"felbix\\", false},
        {"\\felbix\\", false},
        {"\\\\server\\share\\", false},
        {"C:\\felbix", false},
        {"C:\\a\\..\\", false},
        {"C:\\a\\.\\", false},
        {"C:\\a\\..\\b\\", false},
        {"C:/felbix/", false},
        {"C:\\felbix/..\\", false},
        {"C:\\\\felbix\\", false},
    };
    for (const auto& c : cases) {
        UserDataPlaces places;
        places.dataRoot = c.first;
        EXPECT_EQ(places.IsSafeDataRoot(), c.second) << c.first;
    }
}

TEST(UserDataPlaces, InsideFolder)
{
    // The folder itself does not count as inside. Its closing backslash is required, as otherwise
    // "C:\root" would match "C:\rootx" as a mere prefix, and an empty folder would match every
    // path.
    EXPECT_TRUE(IsInsideFolder("C:\\root\\", "C:\\root\\a"));
    EXPECT_FALSE(IsInsideFolder("C:\\root\\", "C:\\root\\"));
    EXPECT_FALSE(IsInsideFolder("C:\\root\\", "C:\\root"));
    EXPECT_FALSE(IsInsideFolder("C:\\root\\", "C:\\rootx\\a"));
    EXPECT_FALSE(IsInsideFolder("C:\\root", "C:\\rootx"));
    EXPECT_FALSE(IsInsideFolder("", "C:\\a"));
}
