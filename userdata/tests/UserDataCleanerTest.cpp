/*
 * Checks that deleting user data removes what it should and never reaches outside the data root,
 * on a real folder tree. The fixture builds the tree anew for each test, including symbolic links
 * that lead out of the root. Each test then runs a cleaner and looks at which files are left. The
 * paths given to the cleaner come from the places object, so the refusal tests alter a copy of it.
 */
#include "userdata/UserDataCleaner.h"

#include <windows.h>

#include <string>

#include "foundation/sys/SysFiles.h"
#include "testing/TempFolder.h"
#include "testing/gtest.h"

#include "common/native/begin.h"
#include <unistd.h>
#include "common/native/end.h"

namespace {

// A data root inside the test's temporary folder, with two accounts and a folder outside the
// root that links inside it point at.
class UserDataCleanerTest : public ::testing::Test {
protected:
    // Each folder is listed after its parent, so the parent exists when the folder is made, and
    // the files follow once all folders are there.
    UserDataCleanerTest()
    {
        root = temp.Path() + "felbix\\";
        places.dataRoot = root;
        places.accountName = "alice";
        for (const char* folder :
             {"felbix", "felbix\\alice", "felbix\\alice\\sub", "felbix\\bob", "felbix\\bob\\deep", "outside"})
            CreateDir(temp.Path() + folder);
        for (const char* file :
             {"felbix\\accounts.dat", "felbix\\user.dat", "felbix\\alice\\profile.dat", "felbix\\alice\\uisetting.ini",
              "felbix\\alice\\sub\\note.txt", "felbix\\bob\\profile.dat", "felbix\\bob\\deep\\cache.dat",
              "outside\\keep.txt", "outside\\keep2.txt"})
            temp.WriteFile(file, "data");
        // Windows refuses to delete a read-only file, so the cleaner has to clear that attribute
        // first. Hidden and system files must be found and deleted like the others.
        SetFileAttributesA((root + "alice\\profile.dat").c_str(), FILE_ATTRIBUTE_READONLY);
        SetFileAttributesA((root + "alice\\uisetting.ini").c_str(), FILE_ATTRIBUTE_HIDDEN);
        SetFileAttributesA((root + "bob\\deep\\cache.dat").c_str(), FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY);
        // Read-only on purpose: a cleaner that cleared attributes through a link would leave its
        // trace here, even if it deleted nothing.
        SetFileAttributesA((temp.Path() + "outside\\keep2.txt").c_str(), FILE_ATTRIBUTE_READONLY);
        // Links of the host's file system inside the root: to the outside folder, from the root
        // and from inside an account, and to a file outside.
        EXPECT_EQ(symlink(temp.Native("outside").c_str(), temp.Native("felbix\\link").c_str()), 0);
        EXPECT_EQ(symlink(temp.Native("outside").c_str(), temp.Native("felbix\\alice\\link").c_str()), 0);
        EXPECT_EQ(symlink(temp.Native("outside\\keep2.txt").c_str(), temp.Native("felbix\\filelink").c_str()), 0);
    }

    // Takes a path relative to the temporary folder, not to the data root, so that it can name
    // files outside the root as well.
    bool Exists(const std::string& name) const { return PathExists(temp.Path() + name); }

    void ExpectOutsideUntouched() const
    {
        EXPECT_TRUE(Exists("outside\\keep.txt"));
        EXPECT_TRUE(Exists("outside\\keep2.txt"));
        // Not even the attributes of a file that a link names change.
        EXPECT_TRUE(GetFileAttributesA((temp.Path() + "outside\\keep2.txt").c_str()) & FILE_ATTRIBUTE_READONLY);
    }

    TempFolder temp;
    std::string root;
    UserDataPlaces places;
};

}  // namespace

TEST_F(UserDataCleanerTest, ClearAllDeletesEveryFileBelowTheRootOnly)
{
    UserDataCleaner(places).ClearAllUserData();
    for (const char* gone :
         {"felbix\\accounts.dat", "felbix\\user.dat", "felbix\\alice\\profile.dat", "felbix\\alice\\uisetting.ini",
          "felbix\\alice\\sub\\note.txt", "felbix\\bob\\profile.dat", "felbix\\bob\\deep\\cache.dat"})
        EXPECT_FALSE(Exists(gone)) << gone;
    // Folders stay, so the root is not empty and stays too.
    EXPECT_TRUE(Exists("felbix\\alice\\sub"));
    EXPECT_TRUE(Exists("felbix\\bob\\deep"));
    EXPECT_TRUE(Exists("felbix"));
    ExpectOutsideUntouched();
}

TEST_F(UserDataCleanerTest, ClearAllRemovesARootThatEndsEmpty)
{
    // Uses a root of its own, since the subfolders of the fixture's root would keep that one from
    // ending up empty.
    UserDataPlaces flat;
    flat.dataRoot = temp.Path() + "flat\\";
    CreateDir(flat.dataRoot);
    temp.WriteFile("flat\\accounts.dat", "data");
    temp.WriteFile("flat\\user.dat", "data");
    UserDataCleaner(flat).ClearAllUserData();
    EXPECT_FALSE(Exists("flat"));
}

TEST_F(UserDataCleanerTest, ClearProfileDeletesOnlyTheAccountsFiles)
{
    UserDataCleaner(places).ClearUserProfileDir();
    for (const char* gone :
         {"felbix\\alice\\profile.dat", "felbix\\alice\\uisetting.ini", "felbix\\alice\\sub\\note.txt"})
        EXPECT_FALSE(Exists(gone)) << gone;
    // The account's subfolder stays although the file in it is gone: only files are deleted here.
    // The other account and the files directly in the root are not touched.
    for (const char* kept : {"felbix\\accounts.dat", "felbix\\user.dat", "felbix\\bob\\profile.dat",
                             "felbix\\bob\\deep\\cache.dat", "felbix\\alice\\sub"})
        EXPECT_TRUE(Exists(kept)) << kept;
    ExpectOutsideUntouched();
}

TEST_F(UserDataCleanerTest, HostileNamesAndRootsDeleteNothing)
{
    // The data root is a good one here, so the name alone must stop the deletion. Some of these
    // would lead to a real folder if they were let through: "alice\..\bob" resolves to bob's, and
    // "Alice" to alice's on a file system that ignores case.
    const char* names[] = {"..", "..\\outside", "..\\..", "", "Alice", "alice\\..\\bob", "alice/../bob", "bob\\."};
    for (const char* name : names) {
        UserDataPlaces hostile = places;
        hostile.accountName = name;
        UserDataCleaner(hostile).ClearUserProfileDir();
    }
    // The account name is good here, so the root alone must stop both calls. The first root
    // resolves to the temporary folder and the second to the real data root, yet both are refused
    // for their "..". The next two lack a closing backslash, then come a relative and an empty
    // root, and the last is the first three characters of the temporary path, its bare drive root.
    const std::string roots[] = {temp.Path() + "felbix\\..\\",
                                 temp.Path() + "felbix\\alice\\..\\",
                                 temp.Path() + "felbix",
                                 temp.Path() + "felbix/",
                                 "felbix\\",
                                 "",
                                 temp.Path().substr(0, 3)};
    for (const std::string& r : roots) {
        UserDataPlaces hostile = places;
        hostile.dataRoot = r;
        UserDataCleaner(hostile).ClearAllUserData();
        UserDataCleaner(hostile).ClearUserProfileDir();
    }
    for (const char* kept : {"felbix\\accounts.dat", "felbix\\alice\\profile.dat", "felbix\\bob\\profile.dat",
                             "felbix\\bob\\deep\\cache.dat"})
        EXPECT_TRUE(Exists(kept)) << kept;
    ExpectOutsideUntouched();
}

TEST_F(UserDataCleanerTest, UserDatIsOnlyDeleted)
{
    UserDataCleaner cleaner(places);
    // A name that is not empty is refused and leaves the file alone. Only the empty name deletes
    // user.dat, and that counts as success.
    EXPECT_FALSE(cleaner.WriteUserDat("alice"));
    EXPECT_TRUE(Exists("felbix\\user.dat"));
    EXPECT_TRUE(cleaner.WriteUserDat(""));
    EXPECT_FALSE(Exists("felbix\\user.dat"));
    EXPECT_TRUE(Exists("felbix\\accounts.dat"));
}
