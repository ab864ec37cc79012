/*
 * Checks the saved password of an account from two sides: through AccountProfile, and by opening
 * "profile.dat" as an archive to see what is really stored. Each test has its own temporary folder
 * with the data root inside it. Read fills its buffer with 'z' beforehand, so a result of 255 z's
 * shows that the reader left the buffer alone.
 */
#include "userdata/AccountProfile.h"

#include <cstring>
#include <string>

#include "foundation/data/ArchiveZip.h"
#include "foundation/sys/SysFiles.h"
#include "testing/TempFolder.h"
#include "testing/gtest.h"

namespace {

class AccountProfileTest : public ::testing::Test {
protected:
    // The root is only named here; tests that place files by hand create it first.
    AccountProfileTest() { places.dataRoot = temp.Path() + "felbix\\"; }

    std::string Read(const char* account) const
    {
        char buffer[256];
        std::memset(buffer, 'z', sizeof buffer);
        // Keeps the buffer a terminated string even when the reader writes nothing.
        buffer[255] = '\0';
        AccountProfile(places).ReadAccountProfile(account, buffer);
        return buffer;
    }

    std::string StoredField(const char* account) const
    {
        ArchiveZip zip;
        // Tells a missing archive or entry apart from a stored empty field.
        std::string field = "<none>";
        if (zip.Open((places.dataRoot + account + "\\profile.dat").c_str(), true, 0) &&
            zip.OpenEntry("profile.dat", nullptr))
            ReadString(zip, field);
        return field;
    }

    void WriteLegacy(const char* account, const std::string& field) const
    {
        CreateDir(places.dataRoot);
        CreateDir(places.dataRoot + account);
        ArchiveZip zip;
        // A failed assertion leaves only this helper; the calling test runs on.
        ASSERT_TRUE(zip.Open((places.dataRoot + account + "\\profile.dat").c_str(), false, 0));
        ASSERT_TRUE(zip.NewEntry("profile.dat"));
        WriteString(zip, field);
        zip.Close();
    }

    TempFolder temp;
    UserDataPlaces places;
};

const std::string kUntouched(255, 'z');

}  // namespace

TEST_F(AccountProfileTest, ProtectedPasswordReadsBack)
{
    AccountProfile profile(places);
    profile.WriteAccountProfile("alice", "s3cret!pw");
    EXPECT_EQ(Read("alice"), "s3cret!pw");
    std::string field = StoredField("alice");
    EXPECT_FALSE(field.empty());
    EXPECT_EQ(field.find("s3cret"), std::string::npos);
    // The field is Base64 text.
    EXPECT_EQ(field.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);

    // An empty password forgets the saved one.
    profile.WriteAccountProfile("alice", "");
    EXPECT_EQ(StoredField("alice"), "");
    EXPECT_EQ(Read("alice"), "");
}

TEST_F(AccountProfileTest, PlainPasswordOfAnEarlierVersionIsReadAndProtectedAtOnce)
{
    WriteLegacy("bobby", "oldpass1");
    EXPECT_EQ(Read("bobby"), "oldpass1");
    // No write call lies between the read above and this look at the file, so the read itself must
    // have replaced the plain text.
    std::string field = StoredField("bobby");
    EXPECT_NE(field, "oldpass1");
    EXPECT_EQ(field.find("oldpass1"), std::string::npos);
    std::string recovered;
    ASSERT_TRUE(AccountProfile::Recover(field, recovered));
    EXPECT_EQ(recovered, "oldpass1");
    EXPECT_EQ(Read("bobby"), "oldpass1");
}

TEST_F(AccountProfileTest, LongPasswordIsCutToTheBuffer)
{
    std::string longPassword(300, 'p');
    AccountProfile(places).WriteAccountProfile("carol", longPassword.c_str());
    // Of the 300 characters 255 fit, and the terminator takes the last of the 256 bytes.
    EXPECT_EQ(Read("carol"), std::string(255, 'p'));
}

TEST_F(AccountProfileTest, MissingOrUnreadableProfileLeavesTheBuffer)
{
    EXPECT_EQ(Read("nobody"), kUntouched);
    CreateDir(places.dataRoot);
    CreateDir(places.dataRoot + "dave");
    temp.WriteFile("felbix\\dave\\profile.dat", "not an archive");
    EXPECT_EQ(Read("dave"), kUntouched);
    UserDataPlaces none;
    char buffer[256] = "keep";
    AccountProfile(none).ReadAccountProfile("alice", buffer);
    EXPECT_STREQ(buffer, "keep");
}

TEST_F(AccountProfileTest, HostileAccountNamesBuildNoPath)
{
    AccountProfile profile(places);
    // "Evil" is refused for its capital letter alone; the other names contain "..".
    for (const char* name : {"..\\x", "..", "..\\..\\evil", "abc\\..\\..\\x", "Evil"}) {
        profile.WriteAccountProfile(name, "password1");
        EXPECT_EQ(Read(name), kUntouched) << name;
    }
    // Joined to the root, "..\x" would resolve to "x" beside "felbix", and ".." would put
    // "profile.dat" there.
    EXPECT_FALSE(PathExists(temp.Path() + "x"));
    EXPECT_FALSE(PathExists(temp.Path() + "felbix\\x"));
    EXPECT_FALSE(PathExists(temp.Path() + "profile.dat"));
}
