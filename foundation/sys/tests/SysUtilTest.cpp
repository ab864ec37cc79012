#include <windows.h>

#include <string>

#include "foundation/sys/SysDateTime.h"
#include "foundation/sys/SysUtil.h"
#include "testing/gtest.h"

namespace {

// The work area is the primary monitor without the taskbar, so its left and top need not be 0.
SysRect WorkArea()
{
    RECT r;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0);
    return SysRect{r.left, r.top, r.right, r.bottom};
}

// A popup without a border gets exactly the size asked for, which lets positions be compared to
// the pixel. Without WS_VISIBLE it stays hidden.
HWND Popup(int x, int y, int w, int h)
{
    return CreateWindowExA(0, "STATIC", "", WS_POPUP, x, y, w, h, nullptr, nullptr, nullptr, nullptr);
}

// A fresh folder under the temporary folder, removed with everything in it afterwards.
class TempFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        char base[MAX_PATH];
        GetTempPathA(MAX_PATH, base);
        // GetTempPathA ends its result with a backslash, so the name can follow directly. The
        // process id keeps test runs at the same time apart.
        folder_ = std::string(base) + "felbix_sysutil_" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(folder_.c_str(), nullptr);
    }
    // Cleans one level only: RemoveDirectoryA takes just empty folders, so a test has to empty the
    // subfolders it makes.
    void TearDown() override
    {
        std::string pattern = folder_ + "\\*";
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA(pattern.c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                std::string name = found.cFileName;
                // In a do-while loop, continue still evaluates the condition, so FindNextFileA
                // moves on to the next entry.
                if (name == "." || name == "..")
                    continue;
                std::string path = folder_ + "\\" + name;
                // DeleteFileA refuses read-only files, and a test that stops early may leave one.
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                // DeleteFileA fails on a folder, which is how subfolders get to RemoveDirectoryA.
                if (!DeleteFileA(path.c_str()))
                    RemoveDirectoryA(path.c_str());
            } while (FindNextFileA(search, &found));
            // An open search holds on to the folder, so it must end before the folder is removed.
            FindClose(search);
        }
        RemoveDirectoryA(folder_.c_str());
    }
    std::string folder_;
};

}  // namespace

TEST(SysUtil, OSVersionFromPlatformAndVersion)
{
    struct Case {
        DWORD platform, major, minor;
        int expected;
    };
    // The 9x platform is told apart by its minor version (0, 10, 90 give 1, 2, 3), NT by its major
    // one, where 5.1 and 10.0 both give 5. The unknown platform 7 gives 1.
    const Case cases[] = {
        {VER_PLATFORM_WIN32s, 3, 10, 0},        {VER_PLATFORM_WIN32_WINDOWS, 4, 10, 2},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 90, 3}, {VER_PLATFORM_WIN32_WINDOWS, 4, 0, 1},
        {VER_PLATFORM_WIN32_NT, 4, 0, 4},       {VER_PLATFORM_WIN32_NT, 5, 1, 5},
        {VER_PLATFORM_WIN32_NT, 10, 0, 5},      {7, 5, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OSVersionOf(c.platform, c.major, c.minor), c.expected) << c.platform << " " << c.major;
    EXPECT_EQ(GetOSVersion(), 5);  // the prefix reports an NT system
}

TEST(SysUtil, ForegroundWindowOfThisProcess)
{
    HWND window = CreateWindowExA(0, "STATIC", "front", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    SetForegroundWindow(window);
    // Windows may refuse to change the foreground window, so this is settled before the helper is
    // judged.
    ASSERT_EQ(GetForegroundWindow(), window);
    EXPECT_TRUE(IsOwnProcessForeground());
    DestroyWindow(window);
}

TEST(SysUtil, PlaceWindowNearMovesBesideTheReference)
{
    SysRect area = WorkArea();
    int cx = area.left + area.Width() / 2;
    int cy = area.top + area.Height() / 2;
    HWND reference = Popup(cx - 50, cy - 50, 100, 100);
    HWND bubble = Popup(0, 0, 60, 40);
    ASSERT_TRUE(reference && bubble);

    // -1 marks a point that was not written, which the case without room relies on below.
    POINT out = {-1, -1};
    PlaceWindowNear(reference, bubble, true, &out);
    // The bubble is centred over the reference and touches its top edge: cx - 60 / 2 across, and
    // the reference's top, cy - 50, less the bubble's height of 40.
    EXPECT_EQ(out.x, cx - 30);
    EXPECT_EQ(out.y, cy - 50 - 40);
    RECT r;
    GetWindowRect(bubble, &r);
    EXPECT_EQ(r.left, out.x);
    EXPECT_EQ(r.top, out.y);
    EXPECT_EQ(r.right - r.left, 60);

    // Without `move` only the position is reported.
    MoveWindow(bubble, 5, 5, 60, 40, FALSE);
    out = {-1, -1};
    PlaceWindowNear(reference, bubble, false, &out);
    EXPECT_EQ(out.x, cx - 30);
    GetWindowRect(bubble, &r);
    EXPECT_EQ(r.left, 5);

    // No side has room: nothing moves and nothing is reported.
    MoveWindow(reference, area.left, area.top, area.right, area.bottom, FALSE);
    out = {-1, -1};
    PlaceWindowNear(reference, bubble, true, &out);
    EXPECT_EQ(out.x, -1);
    GetWindowRect(bubble, &r);
    EXPECT_EQ(r.left, 5);

    DestroyWindow(bubble);
    DestroyWindow(reference);
}

TEST(SysUtil, ClampAndWrapUseTheWorkArea)
{
    SysRect area = WorkArea();
    int x = -10, y = 100000;
    ClampIntoWorkArea(&x, &y, 100, 50);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, area.Height() - 50);

    // One pixel past right - w, the smallest x that wraps; it comes back just outside the left
    // edge, while y is in range and stays.
    x = area.right - 100 + 1;
    y = area.top;
    WrapIntoWorkArea(&x, &y, 100, 50);
    EXPECT_EQ(x, area.left - 100);
    EXPECT_EQ(y, area.top);
}

TEST_F(TempFolder, FoldersAndFiles)
{
    std::string sub = folder_ + "\\sub";
    EXPECT_FALSE(PathExists(sub));
    EXPECT_TRUE(CreateDir(sub));
    EXPECT_FALSE(CreateDir(sub));  // exists already
    EXPECT_TRUE(PathExists(sub));
    EXPECT_TRUE(PathExists(sub + "\\"));  // the trailing backslash is ignored
    EXPECT_FALSE(PathExists("C"));
    EXPECT_FALSE(PathExists(""));

    std::string file = sub + "\\locked.dat";
    HANDLE h = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_READONLY, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // The handle was opened without sharing and would itself block a deletion. Once it is closed,
    // only the read-only attribute can make DeleteFileA fail.
    CloseHandle(h);
    EXPECT_TRUE(PathExists(file));
    EXPECT_FALSE(DeleteFileA(file.c_str()));  // read-only
    ForceDeleteFile(file);
    EXPECT_FALSE(PathExists(file));

    // A GBK name whose trail byte is 0x5C ("乗") round-trips through the folder helpers.
    std::string chinese = folder_ + "\\乗";
    EXPECT_TRUE(CreateDir(chinese));
    // Only the real backslash may be dropped here; taking the trail byte for one as well would cut
    // the character in half.
    EXPECT_TRUE(PathExists(chinese + "\\"));
    std::string withSlash = chinese;
    AppendBackslash(withSlash);
    EXPECT_EQ(withSlash, chinese + "\\");
}

TEST(SysUtil, TempFileNameMakesAnEmptyFile)
{
    // The old text must be replaced, not kept or added to.
    std::string name = "stale";
    ASSERT_TRUE(MakeTempFileName(name));
    EXPECT_TRUE(PathExists(name));
    std::string file = GetFileNameFromPath(name);
    EXPECT_EQ(file.substr(0, 3), "TEM");
    EXPECT_EQ(GetExtFromPath(name), ".tmp");
    std::string other;
    // The first file still exists at this point, so the second name has to differ.
    ASSERT_TRUE(MakeTempFileName(other));
    EXPECT_NE(other, name);
    ForceDeleteFile(name);
    ForceDeleteFile(other);
    EXPECT_FALSE(PathExists(name));
}

TEST(SysUtil, ProgramFolderHoldsTheProgram)
{
    std::string dir = GetExeDir();
    // ASSERT, because back() on an empty string is undefined.
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '\\');
    EXPECT_TRUE(PathExists(dir));
    // The test library is built beside the program.
    EXPECT_TRUE(PathExists(dir + "FoundationTestLib.dll"));
}

TEST(SysUtil, SpecialFoldersOfTheUser)
{
    std::string appData = GetSpecialFolder(kFolderAppData);
    std::string documents = GetSpecialFolder(kFolderDocuments);
    std::string desktop = GetSpecialFolder(kFolderDesktop);
    // The id 9 ends up at the desktop folder too.
    std::string other = GetSpecialFolder(9);
    for (const std::string& folder : {appData, documents, desktop}) {
        ASSERT_FALSE(folder.empty());
        EXPECT_EQ(folder.back(), '\\') << folder;
        EXPECT_TRUE(PathExists(folder)) << folder;
        EXPECT_NE(folder, GetExeDir()) << folder;
    }
    EXPECT_NE(appData, documents);
    EXPECT_NE(appData, desktop);
    EXPECT_EQ(other, desktop);
}

TEST(SysDateTime, NowIsTheLocalTime)
{
    // Now must lie between two readings of the local clock, so no tolerance is needed. A UTC time
    // would miss the range by the zone's offset.
    SYSTEMTIME before, after;
    GetLocalTime(&before);
    SysDateTime now = SysDateTime::Now();
    GetLocalTime(&after);
    // Built with milliseconds, the resolution Now has, so the bounds also hold when all three
    // readings fall into the same one.
    SysDateTime first(before.wYear, before.wMonth, before.wDay, before.wHour, before.wMinute, before.wSecond,
                      before.wMilliseconds);
    SysDateTime last(after.wYear, after.wMonth, after.wDay, after.wHour, after.wMinute, after.wSecond,
                     after.wMilliseconds);
    EXPECT_EQ(now.status, SysTimeSpan::kValid);
    EXPECT_GE(now.ticks, first.ticks);
    EXPECT_LE(now.ticks, last.ticks);
    EXPECT_EQ(now.ticks % 10000, 0);  // milliseconds only
}
