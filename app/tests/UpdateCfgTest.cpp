// "update.cfg" as the program reads it: the account dispatcher for the login, and the updater's
// folder at start.
#include "app/UpdateCfg.h"
#include "testing/gtest.h"

namespace {

// One row of the account table: the raw bytes of the file and the address and port that must come
// out of them; the name only labels a failure.
struct AccountCase {
    const char* name;
    std::string bytes;
    const char* address;
    const char* port;
};

TEST(UpdateCfg, AccountServerTable)
{
    // Keys must match whole and in case, so "SVR_IP" and "svr_ipx" both miss and the defaults
    // stay. A blank first line does not end this reading, unlike the updater's.
    const AccountCase cases[] = {
        {"missing file", "", kDefaultAccountServer, "8888"},
        {"spaces and CR stripped", "svr_ip=   10.0.0.5  \r\nsvr_port=9000\r\n", "10.0.0.5", "9000"},
        {"last value wins", "svr_ip=a.example\nsvr_ip=b.example\nsvr_port=1\nsvr_port=2\n", "b.example", "2"},
        {"default port", "svr_ip=game.example\n", "game.example", "8888"},
        {"empty first line", "\nsvr_ip=1.2.3.4\nsvr_port=7000\n", "1.2.3.4", "7000"},
        {"tab separates pieces", "version=3\tsvr_port=6000", kDefaultAccountServer, "6000"},
        {"keys compare with case", "SVR_IP=x\nsvr_ipx=y\n", kDefaultAccountServer, "8888"},
        {"value keeps later equals", "svr_ip=a=b\n", "a=b", "8888"},
    };
    for (const AccountCase& c : cases) {
        // Made anew for each row, so a value read from one row cannot satisfy the next.
        AccountServerSetting setting;
        ReadAccountServer(c.bytes, setting);
        EXPECT_EQ(setting.address, c.address) << c.name;
        EXPECT_EQ(setting.port, c.port) << c.name;
    }
}

TEST(UpdateCfg, StartReadingStopsAtTheFirstEmptyLine)
{
    EXPECT_TRUE(ReadUpdaterLines("\nsvr_ip=1.2.3.4\n").empty());
    // A line holding only a carriage return counts as empty too.
    EXPECT_TRUE(ReadUpdaterLines("\r\nversion=1\n").empty());
    // "noequals" yields no pair, the url splits at its first equals sign only, and the blank line
    // hides "dir": two pairs remain.
    const auto pairs = ReadUpdaterLines("version=5\nnoequals\nurl=http://x/?a=b\r\n\ndir=C:\\late\n");
    // Stops the test here on a wrong count, since the lines below index both pairs.
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].first, "version");
    EXPECT_EQ(pairs[0].second, "5");
    EXPECT_EQ(pairs[1].first, "url");
    EXPECT_EQ(pairs[1].second, "http://x/?a=b");
}

TEST(UpdateCfg, OnlyDirWithADriveIsCreated)
{
    EXPECT_EQ(UpdaterFoldersToCreate("dir= \tC:\\felbix\\update \r\n"), std::vector<std::string>{"C:\\felbix\\update"});
    EXPECT_TRUE(UpdaterFoldersToCreate("dir=relative\\path\n").empty());
    EXPECT_TRUE(UpdaterFoldersToCreate("Dir=C:\\x\n").empty());
    // The blank first line ends the reading before "dir" is reached.
    EXPECT_TRUE(UpdaterFoldersToCreate("\ndir=C:\\x\n").empty());
}

}  // namespace
