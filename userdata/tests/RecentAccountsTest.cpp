#include "userdata/RecentAccounts.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/data/ArchiveZip.h"
#include "foundation/sys/SysFiles.h"
#include "testing/TempFolder.h"
#include "testing/gtest.h"

namespace {

class RecentAccountsTest : public ::testing::Test {
protected:
    RecentAccountsTest() { places.dataRoot = temp.Path() + "felbix\\"; }

    std::vector<std::string> Load() const
    {
        std::vector<std::string> names;
        RecentAccounts(places).LoadAccountList(names);
        return names;
    }

    // An "accounts.dat" with the given count and names, as an earlier run may have left it.
    void WriteFile(uint32_t count, const std::vector<std::string>& names) const
    {
        CreateDir(places.dataRoot);
        ArchiveZip zip;
        ASSERT_TRUE(zip.Open((places.dataRoot + "accounts.dat").c_str(), false, 0));
        ASSERT_TRUE(zip.NewEntry("accounts.dat"));
        const uint8_t bytes[4] = {uint8_t(count), uint8_t(count >> 8), uint8_t(count >> 16), uint8_t(count >> 24)};
        zip.Write(bytes, 4);
        for (const std::string& n : names)
            WriteString(zip, n);
        zip.Close();
    }

    // Makes the entry's headers (local and central) declare more bytes than its data holds, as a
    // file cut short may: reading then runs out before the entry's declared end.
    void DeclareLongerEntry(uint32_t size) const
    {
        std::string bytes;
        {
            std::ifstream in(temp.Native("felbix\\accounts.dat"), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        size_t central = bytes.find(std::string("PK\x01\x02", 4));
        ASSERT_EQ(bytes.compare(0, 4, std::string("PK\x03\x04", 4)), 0);
        ASSERT_NE(central, std::string::npos);
        for (size_t at : {size_t(22), central + 24}) {
            ASSERT_LE(at + 4, bytes.size());
            for (int i = 0; i < 4; ++i)
                bytes[at + i] = static_cast<char>(size >> (8 * i));
        }
        temp.WriteFile("felbix\\accounts.dat", bytes);
    }

    TempFolder temp;
    UserDataPlaces places;
};

using Names = std::vector<std::string>;

}  // namespace

TEST_F(RecentAccountsTest, MostRecentFirstThroughRoundTrips)
{
    RecentAccounts accounts(places);
    EXPECT_EQ(Load(), Names());
    accounts.AddRecentAccount("alice");
    accounts.AddRecentAccount("bob");
    accounts.AddRecentAccount("carol");
    EXPECT_EQ(Load(), (Names{"carol", "bob", "alice"}));
    // A name from the middle moves to the front and is kept once.
    accounts.AddRecentAccount("bob");
    EXPECT_EQ(Load(), (Names{"bob", "carol", "alice"}));
    // Names are stored lower-cased, and one typed with capitals replaces its entry.
    accounts.AddRecentAccount("ALICE");
    EXPECT_EQ(Load(), (Names{"alice", "bob", "carol"}));
}

TEST_F(RecentAccountsTest, ReadsWhatItCanOfAnOddFile)
{
    // The count says three; only two names follow. Blanks around names go; a blank name is skipped.
    WriteFile(3, {"  dave \t", "   "});
    EXPECT_EQ(Load(), Names{"dave"});
    WriteFile(0xFFFFFFFF, {"erin", "frank"});
    EXPECT_EQ(Load(), (Names{"erin", "frank"}));
    // Adding keeps what could be read.
    RecentAccounts(places).AddRecentAccount("gina");
    EXPECT_EQ(Load(), (Names{"gina", "erin", "frank"}));
}

TEST_F(RecentAccountsTest, EntryEndingBeforeItsDeclaredSizeStopsAtTheEnd)
{
    // A count far beyond the names, in an entry whose data ends early: loading stops at the
    // first name it cannot read and keeps the names before it.
    WriteFile(0xFFFFFFFF, {"erin", "frank"});
    DeclareLongerEntry(4096);
    EXPECT_EQ(Load(), (Names{"erin", "frank"}));
    RecentAccounts(places).AddRecentAccount("gina");
    EXPECT_EQ(Load(), (Names{"gina", "erin", "frank"}));
}

TEST_F(RecentAccountsTest, FileThatIsNoArchiveGivesNothingAndIsReplaced)
{
    CreateDir(places.dataRoot);
    temp.WriteFile("felbix\\accounts.dat", "not a zip archive");
    EXPECT_EQ(Load(), Names());
    RecentAccounts(places).AddRecentAccount("hank");
    EXPECT_EQ(Load(), Names{"hank"});
}

TEST_F(RecentAccountsTest, NothingWithoutADataRoot)
{
    UserDataPlaces none;
    RecentAccounts accounts(none);
    accounts.AddRecentAccount("alice");
    std::vector<std::string> names;
    accounts.LoadAccountList(names);
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(PathExists("accounts.dat"));
}
