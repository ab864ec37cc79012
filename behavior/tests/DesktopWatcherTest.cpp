// The desktop watcher over a scripted machine: the "process.txt" lines it keeps, the board values
// of running and foreground programs, the recycle bin's size, and the 2 s between checks.
#include <string>
#include <vector>

#include "behavior/DesktopWatcher.h"
#include "data/ZipBuilder.h"
#include "foundation/script/ScriptVal.h"
#include "foundation/data/tests/DataMgrFixture.h"
#include "testing/LogCapture.h"
#include "testing/gtest.h"

namespace {

// A machine whose clock, programs and recycle bin are plain fields. Tests change them between
// ticks of the watcher.
class FakeDesktop : public DesktopWatcher::Desktop {
public:
    uint32_t TimeGetTime() override { return now; }
    std::string GetForegroundProcessName() override { return foreground; }
    bool ListProcessNames(std::vector<std::string>& names) override
    {
        // The list is filled even when the call reports failure, so a watcher that ignored the
        // result would act on it. The recycle bin query below does the same.
        names = running;
        return listable;
    }
    bool QueryRecycleBinBytes(uint64_t& bytes) override
    {
        bytes = recycleBin;
        return recycleBinReadable;
    }

    uint32_t now = 1000;
    std::string foreground;
    std::vector<std::string> running;
    bool listable = true;
    uint64_t recycleBin = 0;
    bool recycleBinReadable = true;
};

// Mixes the forms the parser must take: spaces, a semicolon and a tab between pieces, three kinds
// of line end, and a comment after a slash. Seven lines have three pieces, but chat.exe occurs
// twice, which leaves six items.
const char* const kProcessTxt =
    "Pad.EXE padon anytime / the note pad\r\n"
    "\r\n"
    "game.exe;gameup\tactive\n"
    "mail.exe mailon anytime\r"
    "// a comment line\r\n"
    "two pieces\r\n"
    "one two three four\r\n"
    "odd.exe oddon Active\r\n"
    "write.exe writing active\r\n"
    "chat.exe chaton active\r\n"
    "CHAT.exe talking anytime\r\n";

class WatcherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LogCapture capturedLog;
        // Loading at time 1000 also starts the 2 s count for the first check.
        watcher.LoadText(kProcessTxt);
        loadLog = capturedLog.Take();
    }

    // A check 2 s after the last one.
    void Check()
    {
        desktop.now += DesktopWatcher::kCheckPeriodMs;
        watcher.Tick(values);
    }

    bool Has(const char* name) const
    {
        // Asks for a value that exists and equals 1. Present below accepts any value, so together
        // they tell a removed value from one set to 0.
        int32_t value = 0;
        const Packet::CKeyPair* found = values.Find(ic_string(name));
        return found && found->GetInt(value) && value == 1;
    }
    bool Present(const char* name) const { return values.Find(ic_string(name)) != nullptr; }

    FakeDesktop desktop;
    // Declared after desktop, whose address it takes, so the desktop is built first and destroyed
    // last.
    DesktopWatcher watcher{&desktop};
    ScriptVal values;
    std::string loadLog;
};

TEST_F(WatcherTest, ProcessTxtLinesOfThreePiecesDefineItemsByLowerCaseName)
{
    struct Case {
        const char* program;
        const char* value;
        const char* kind;
    } cases[] = {
        {"pad.exe", "padon", "anytime"}, {"game.exe", "gameup", "active"},   {"mail.exe", "mailon", "anytime"},
        {"odd.exe", "oddon", "Active"},  {"chat.exe", "talking", "anytime"}, {"write.exe", "writing", "active"},
    };
    const auto& items = watcher.GetItems();
    ASSERT_EQ(items.size(), std::size(cases));
    for (const Case& c : cases) {
        auto found = items.find(c.program);
        ASSERT_NE(found, items.end()) << c.program;
        EXPECT_EQ(found->second.programName, c.program);
        EXPECT_EQ(found->second.valueName, c.value) << c.program;
        EXPECT_EQ(found->second.kind, c.kind) << c.program;
    }
    // Comparing the whole output shows that this is the one warning: lines with two or four pieces
    // are skipped silently. The item with the odd kind is reported but kept.
    EXPECT_EQ(loadLog, "[CPP] watched warning : specified item has unknown type <odd.exe, Active>\n");
}

TEST_F(WatcherTest, ARunningProgramHoldsItsValueUntilNoProcessOfItRuns)
{
    desktop.running = {"pad.exe", "other.exe", ""};
    Check();
    EXPECT_TRUE(Has("padon"));
    // Two processes of one program hold one value, and the end of one of them must not remove it.
    desktop.running = {"pad.exe", "pad.exe"};
    Check();
    EXPECT_TRUE(Has("padon"));
    desktop.running = {"pad.exe"};
    Check();
    EXPECT_TRUE(Has("padon"));
    desktop.running = {"mail.exe"};
    Check();
    EXPECT_FALSE(Present("padon")) << "removed, never set to 0";
    EXPECT_TRUE(Has("mailon"));
    // A failed listing changes nothing.
    desktop.listable = false;
    desktop.running.clear();
    Check();
    EXPECT_TRUE(Has("mailon"));
    desktop.listable = true;
    Check();
    EXPECT_FALSE(Present("mailon"));
}

TEST_F(WatcherTest, TheForegroundProgramSetsOnlyActiveValues)
{
    desktop.foreground = "game.exe";
    Check();
    EXPECT_TRUE(Has("gameup"));
    // Switching to another active program within one check.
    desktop.foreground = "write.exe";
    // A single check both removes the old program's value and sets the new one's.
    Check();
    EXPECT_FALSE(Present("gameup"));
    EXPECT_TRUE(Has("writing"));
    // An unlisted window only removes the value.
    desktop.foreground = "shell.exe";
    Check();
    EXPECT_FALSE(Present("writing"));
    // The later line made chat.exe an anytime program.
    desktop.foreground = "chat.exe";
    Check();
    // Neither value appears: "chaton" was replaced along with its line, and "talking" depends on
    // the program running, not on its being in front.
    EXPECT_FALSE(Present("chaton"));
    EXPECT_FALSE(Present("talking"));
    // Running alone does not make an active program's value, nor being in front an anytime one's.
    desktop.running = {"game.exe"};
    desktop.foreground = "pad.exe";
    Check();
    EXPECT_FALSE(Present("gameup"));
    EXPECT_FALSE(Present("padon"));
    // A kind spelt otherwise never matches.
    desktop.running = {"odd.exe"};
    desktop.foreground = "odd.exe";
    Check();
    EXPECT_FALSE(Present("oddon"));
}

TEST_F(WatcherTest, TheRecycleBinIsKeptInWholeMegabytes)
{
    struct Case {
        uint64_t bytes;
        // 5000000 / 1048576 is 4.77 and is cut to 4; one byte under a megabyte gives 0.
        bool readable;
        uint32_t garbage;
    } cases[] = {
        {5000000, true, 4}, {1048575, true, 0}, {1048576, true, 1}, {5000000, false, 0}, {0, true, 0},
    };
    for (const Case& c : cases) {
        desktop.recycleBin = c.bytes;
        desktop.recycleBinReadable = c.readable;
        Check();
        // Starts at a number no case expects, so a value that was not written would show. A size
        // of 0 is stored, whereas a program's value is removed.
        uint32_t garbage = 99;
        EXPECT_TRUE(values.GetUInt(ic_string("garbage"), garbage)) << c.bytes;
        // The unreadable case follows a size of 1 and must give 0, so neither the old size nor the
        // bytes filled in by the failed query may be used.
        EXPECT_EQ(garbage, c.garbage) << c.bytes;
        EXPECT_EQ(watcher.GetRecycleBinSize(), c.garbage) << c.bytes;
    }
}

TEST_F(WatcherTest, ChecksRunAtMostEveryTwoSeconds)
{
    desktop.running = {"pad.exe"};
    desktop.now += 1999;
    watcher.Tick(values);
    EXPECT_FALSE(Present("padon")) << "1999 ms after loading";
    // 1999 + 1 = 2000 ms, so a check is due at exactly the period.
    desktop.now += 1;
    watcher.Tick(values);
    EXPECT_TRUE(Has("padon"));
    desktop.running.clear();
    desktop.now += 1999;
    watcher.Tick(values);
    EXPECT_TRUE(Has("padon"));
    // Across the wrap of the timer.
    desktop.now = 0xFFFFFFFFu - 500;
    watcher.Tick(values);
    EXPECT_FALSE(Present("padon"));
    desktop.running = {"pad.exe"};
    // The elapsed time is an unsigned difference that stays right across the wrap. The last check
    // was at 2^32 - 501, so time 1000 is 1501 ms later and too early, and 1500 is 2001 ms later
    // and due.
    desktop.now = 1000;
    watcher.Tick(values);
    EXPECT_FALSE(Present("padon")) << "1501 ms after the last check";
    desktop.now = 1500;
    watcher.Tick(values);
    EXPECT_TRUE(Has("padon"));
}

// The lookup ignores case and follows the loaded lines: "chaton" is not private because the later
// chat.exe line replaced it. "garbage" is private although no line names it.
TEST_F(WatcherTest, ItsValuesAreThoseOfThisMachine)
{
    for (const char* name : {"padon", "PADON", "gameup", "garbage", "Garbage", "talking"})
        EXPECT_TRUE(DesktopWatcher::IsPrivateValue(name)) << name;
    for (const char* name : {"name", "chaton", "level", ""})
        EXPECT_FALSE(DesktopWatcher::IsPrivateValue(name)) << name;
}

TEST(WatcherNames, BaseNamesAreLowerCase)
{
    // Both kinds of slash end a directory part, and the whole extension is kept, even a double
    // one.
    EXPECT_EQ(DesktopWatcher::BaseName("C:\\Program Files\\Pad\\Pad.EXE"), "pad.exe");
    EXPECT_EQ(DesktopWatcher::BaseName("/usr/lib/wine/Note.exe.so"), "note.exe.so");
    EXPECT_EQ(DesktopWatcher::BaseName("GAME.EXE"), "game.exe");
    EXPECT_EQ(DesktopWatcher::BaseName(""), "");
}

TEST(WatcherLoad, ReadsProcessTxtFromTheDataArchives)
{
    DataMgrFixture data;
    ZipBuilder zip;
    zip.Add("process.txt", "Pad.exe padon anytime\r\n", ZipBuilder::kDeflated, DataMgrServer::kDefaultArchivePassword);
    // The archive must be on disk before data.Start, which opens the data the watcher then loads
    // from.
    ASSERT_TRUE(zip.Save(data.Data("config.zip")));
    data.Start();
    FakeDesktop desktop;
    DesktopWatcher watcher(&desktop);
    watcher.Load(data.data->GetResourceMgr());
    ASSERT_EQ(watcher.GetItems().size(), 1u);
    EXPECT_EQ(watcher.GetItems().begin()->second.valueName, "padon");

    // Without the entry the watcher keeps only the recycle bin.
    DataMgrFixture empty;
    // The first data manager is stopped before the second starts, so the two do not run at once.
    data.Stop();
    empty.Start();
    DesktopWatcher bare(&desktop);
    bare.Load(empty.data->GetResourceMgr());
    EXPECT_TRUE(bare.GetItems().empty());
    ScriptVal values;
    // More than the 2000 ms period, so the next Tick does a check.
    desktop.now += 5000;
    desktop.recycleBin = 3 * 1048576;
    bare.Tick(values);
    uint32_t garbage = 0;
    EXPECT_TRUE(values.GetUInt(ic_string("garbage"), garbage));
    EXPECT_EQ(garbage, 3u);
}

}  // namespace
