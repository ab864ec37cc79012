/*
 * Checks two value containers, one keyed by name and one by number, through their getters, and the
 * byte frame the first is stored as. Saved and Load both go through Serialize, and the state of
 * the archive picks the direction: opened with a null name it collects bytes, attached to bytes it
 * supplies them. FrameBytes pins the exact output for one value as kFrameA, and the loading test
 * then damages copies of that frame to see whether the old values are replaced, kept or cleared.
 */
#include <string>

#include "foundation/data/ArchiveMem.h"
#include "foundation/script/ScriptVal.h"
#include "foundation/script/ScriptValInt.h"
#include "foundation/data/SystemValues.h"
#include "testing/gtest.h"

namespace {

// The length is passed along with the pointer because a frame contains NUL bytes.
std::string Saved(ScriptVal& v)
{
    ArchiveMem mem;
    mem.Open(nullptr, false, 0);
    v.Serialize(mem);
    return std::string(reinterpret_cast<const char*>(mem.Data()), mem.Length());
}

void Load(ScriptVal& v, const std::string& bytes)
{
    ArchiveMem mem;
    mem.Attach(bytes.data(), static_cast<unsigned>(bytes.size()));
    v.Serialize(mem);
}

// A 12-byte header followed by the 7 data bytes that its first word announces, 19 in all. Without
// the explicit length the string would end at the first NUL, after one byte.
const std::string kFrameA(
    "\x07\0\0\0\xA5\xE7\x93\xBC\x07\0\0\0"
    "a\0\x07\0\0\0\x01",
    19);

}  // namespace

TEST(ScriptVal, GettersWithDefaultsAndCase)
{
    ScriptVal v;
    EXPECT_EQ(v.GetRefCount(), 0);
    v.SetFloat("f", 2.7f);
    v.SetString("Name", "pet");
    v.SetInt("Hunger", 3);
    EXPECT_EQ(v.GetInt("absent", 5), 5);
    // A float is converted by dropping its fraction, so 2.7 gives 2 and not the default. The text
    // in the next check is not converted, so there the default 5 comes back.
    EXPECT_EQ(v.GetInt("f", 5), 2);
    EXPECT_EQ(v.GetInt("name", 5), 5);
    EXPECT_EQ(v.GetInt("HUNGER", 0), 3);
    EXPECT_STREQ(v.GetString("hunger", "dflt"), "dflt");
    const char* name = v.GetString("NAME", "dflt");
    EXPECT_EQ(v.GetInt("Hunger", 0), 3);
    EXPECT_STREQ(name, "pet") << "valid after a later GetInt";
}

TEST(ScriptVal, FrameBytes)
{
    ScriptVal empty;
    EXPECT_EQ(Saved(empty), std::string("\0\0\0\0\x1C\xDF\x44\x21\0\0\0\0", 12));
    ScriptVal one;
    one.SetInt("a", 1);
    EXPECT_EQ(Saved(one), kFrameA);
}

TEST(ScriptVal, LoadingKeepsOrClearsAsTheFrameSays)
{
    // The two expected values together tell the outcomes apart: 1 and -1 is replaced, -1 and 9 is
    // kept, -1 and -1 is cleared.
    struct Case {
        const char* what;
        std::string bytes;
        int expectA;    // value of "a" afterwards, -1 when absent
        int expectOld;  // value of "old" afterwards, -1 when absent
    };
    std::string badCrc = kFrameA;
    badCrc[5] ^= 1;
    std::string badTag = kFrameA;
    // Byte 14 is in the data, just after "a" and its NUL. The CRC bytes stay as they were, and the
    // load is expected to fail only at the value, when "old" is already gone.
    badTag[14] = 0;
    std::string zero("\0\0\0\0\x1C\xDF\x44\x21\0\0\0\0", 12);
    // The header is whole, but only 4 of the 7 announced data bytes follow.
    std::string shortData = kFrameA.substr(0, 16);
    const Case cases[] = {
        {"good frame replaces", kFrameA, 1, -1}, {"wrong CRC keeps", badCrc, -1, 9},
        {"bad value clears", badTag, -1, -1},    {"length 0 keeps", zero, -1, 9},
        {"short data keeps", shortData, -1, 9},  {"too short for the header keeps", kFrameA.substr(0, 6), -1, 9},
    };
    for (const Case& c : cases) {
        ScriptVal v;
        v.SetInt("old", 9);
        Load(v, c.bytes);
        EXPECT_EQ(v.GetInt("a", -1), c.expectA) << c.what;
        EXPECT_EQ(v.GetInt("old", -1), c.expectOld) << c.what;
    }
}

TEST(SystemValues, FilledTableAndDefaults)
{
    ScriptValInt empty;
    EXPECT_EQ(empty.GetInt(kSysCacheLimitMb, 100), 100);
    EXPECT_EQ(empty.GetInt(kSysAutoAwayMinutes, 5), 5);

    ScriptValInt table;
    FillSystemValues(table, "C:\\AppData\\", "D:\\Game\\", "user");
    // The defaults here differ from the expected numbers, so a missing key cannot pass for a
    // filled one.
    EXPECT_EQ(table.GetInt(kSysCacheLimitMb, 0), 100);
    EXPECT_EQ(table.GetInt(kSysAutoAwayMinutes, 0), 5);
    EXPECT_STREQ(table.GetString(kSysSecondFolder, ""), "");
    EXPECT_EQ(table.GetInt(kSysHelperInt, 6), 6);
    EXPECT_FLOAT_EQ(table.GetFloat(kSysBubbleFloat, 0.0f), 0.0f);
    // The first folder argument leads to the root, user, cache and context paths, the second only
    // to the data folder.
    EXPECT_STREQ(table.GetString(kSysRootFolder, ""), "C:\\AppData\\felbix\\");
    EXPECT_STREQ(table.GetString(kSysUserFolder, ""), "C:\\AppData\\felbix\\user\\");
    EXPECT_STREQ(table.GetString(kSysDataFolder, ""), "D:\\Game\\data\\");
    EXPECT_STREQ(table.GetString(kSysCacheFolder, ""), "C:\\AppData\\felbix\\user\\CACHE\\");
    EXPECT_STREQ(table.GetString(kSysContextFile, ""), "C:\\AppData\\felbix\\user\\Context.dat");
    EXPECT_STREQ(table.GetString(kSysFirstMenuFile, ""), "firstmenu.txt");
    EXPECT_STREQ(table.GetString(kSysCacheLimitMb, "x"), "x") << "an int is not a text";
}
