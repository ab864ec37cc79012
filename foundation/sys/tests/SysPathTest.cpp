/*
 * Checks how a path string is cut into drive, folder, name and extension, and how the helpers for
 * single parts and for the closing backslash agree with that. The texts hold GBK characters whose
 * second byte equals a backslash, so a search byte by byte would cut them in half.
 */
#include "foundation/sys/SysPath.h"
#include "testing/gtest.h"

TEST(SysPath, SplitsAsTheRuntimeSplits)
{
    struct Case {
        const char* path;
        const char* drive;
        const char* dir;
        const char* name;
        const char* ext;
    };
    // The extension starts at the last dot after the last separator and keeps that dot, so "dir.d"
    // adds none and ".profile" is all extension with an empty name. Either slash separates
    // folders.
    const Case cases[] = {
        {"C:\\felbix\\data\\config.zip", "C:", "\\felbix\\data\\", "config", ".zip"},
        {"C:\\felbix\\data\\", "C:", "\\felbix\\data\\", "", ""},
        {"data/ui/login.htm", "", "data/ui/", "login", ".htm"},
        {"archive.tar.gz", "", "", "archive.tar", ".gz"},
        {"C:\\dir.d\\file", "C:", "\\dir.d\\", "file", ""},
        {".profile", "", "", "", ".profile"},
        {"file.", "", "", "file", "."},
        {"C:", "C:", "", "", ""},
        {"", "", "", "", ""},
        // "乗" is 0x81 0x5C in GBK: its trail byte is not a separator.
        {"C:\\乗\\a.b", "C:", "\\乗\\", "a", ".b"},
        {"D:\\用户\\乗", "D:", "\\用户\\", "乗", ""},
    };
    for (const Case& c : cases) {
        SysPathParts parts = SplitPath(c.path);
        EXPECT_EQ(parts.drive, c.drive) << c.path;
        EXPECT_EQ(parts.dir, c.dir) << c.path;
        EXPECT_EQ(parts.name, c.name) << c.path;
        EXPECT_EQ(parts.ext, c.ext) << c.path;
    }
}

TEST(SysPath, NameDirAndExtension)
{
    struct Case {
        const char* path;
        const char* fileName;
        const char* dir;
        const char* ext;
    };
    const Case cases[] = {
        {"C:\\felbix\\Felbix.exe", "Felbix.exe", "C:\\felbix\\", ".exe"},
        {"user\\CACHE\\1234.dat", "1234.dat", "user\\CACHE\\", ".dat"},
        {"Felbix.exe", "Felbix.exe", "", ".exe"},
        {"C:\\乗", "乗", "C:\\", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetFileNameFromPath(c.path), c.fileName) << c.path;
        // Unlike the dir of SplitPath, this one includes the drive.
        EXPECT_EQ(GetDirFromPath(c.path), c.dir) << c.path;
        EXPECT_EQ(GetExtFromPath(c.path), c.ext) << c.path;
    }
}

TEST(SysPath, AppendBackslashOnlyWhenMissing)
{
    struct Case {
        const char* path;
        const char* expected;
    };
    // An empty path stays empty, since a lone backslash would mean the root of the current drive.
    const Case cases[] = {
        {"C:\\felbix", "C:\\felbix\\"},
        {"C:\\felbix\\", "C:\\felbix\\"},
        {"C:\\乗", "C:\\乗\\"},  // ends in a GBK character whose trail byte is 0x5C
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string path = c.path;
        AppendBackslash(path);
        EXPECT_EQ(path, c.expected) << c.path;
    }
}
