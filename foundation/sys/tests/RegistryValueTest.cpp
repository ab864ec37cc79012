/*
 * Checks the typed registry values against the real registry: splitting of paths, binary
 * placements, text and flags. Tests write through one object and read through another or through
 * the raw API, so the data has to pass through the registry. They share one key, and the fixture
 * removes the values after each test so that the next one finds them missing.
 */
#include <windows.h>

#include <cstring>
#include <string>

#include "foundation/sys/RegistryValue.h"
#include "testing/gtest.h"

namespace {

// The program's own key, inside this test's Wine prefix; the values are removed afterwards.
class RegistryValue : public ::testing::Test {
protected:
    // Runs after a failed test too. The key itself stays, and a key that cannot be opened means
    // there is nothing to remove. A test that writes a value under a new name must add it to this
    // list.
    void TearDown() override
    {
        HKEY key;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\felbix", 0, KEY_WRITE, &key) == ERROR_SUCCESS) {
            for (const char* name : {"main", "chat", "autoaddfriend", "autologinuser", "testbig"})
                RegDeleteValueA(key, name);
            RegCloseKey(key);
        }
    }

    // Stores bytes through the plain API, for contents such as an oversized block or text without
    // a terminator. A failing ASSERT_EQ leaves only this helper, not the test that called it.
    static void WriteRaw(const char* name, DWORD type, const void* data, DWORD size)
    {
        HKEY key;
        ASSERT_EQ(
            RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\felbix", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
        RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
        RegCloseKey(key);
    }
};

bool IsZero(const WINDOWPLACEMENT& p)
{
    static const WINDOWPLACEMENT zero = {};
    // Comparing bytes is sound here because the structure is made of 4-byte fields without
    // padding.
    return std::memcmp(&p, &zero, sizeof(p)) == 0;
}

}  // namespace

TEST_F(RegistryValue, PathSplitsAtTheLastBackslash)
{
    struct Case {
        const char* path;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"SOFTWARE\\felbix\\autologinuser", "SOFTWARE\\felbix", "autologinuser"},
        {"Software\\Microsoft\\Windows\\CurrentVersion\\Run\\felbix",
         "Software\\Microsoft\\Windows\\CurrentVersion\\Run", "felbix"},
        {"felbix", "felbix", "felbix"},
    };
    for (const Case& c : cases) {
        RegUtil::registry_value value(c.path, HKEY_LOCAL_MACHINE);
        EXPECT_EQ(value.KeyPath(), c.key);
        EXPECT_EQ(value.ValueName(), c.value);
    }
}

TEST_F(RegistryValue, WindowPlacementRoundTrips)
{
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof(placement);
    placement.flags = WPF_SETMINPOSITION;
    placement.showCmd = SW_SHOWNORMAL;
    placement.ptMinPosition = {-1, -2};
    placement.ptMaxPosition = {3, 4};
    placement.rcNormalPosition = {100, 120, 420, 600};

    RegUtil::registry_binary<WINDOWPLACEMENT>("Software\\felbix\\main", HKEY_LOCAL_MACHINE).Write(placement);
    RegUtil::registry_binary<WINDOWPLACEMENT> value("Software\\felbix\\main", HKEY_LOCAL_MACHINE);
    EXPECT_TRUE(value.Exists());
    WINDOWPLACEMENT read = value.Read();
    EXPECT_EQ(std::memcmp(&read, &placement, sizeof(placement)), 0);

    // Stored as 44 bytes of REG_BINARY.
    DWORD type = 0, size = 0;
    EXPECT_EQ(RegGetValueA(HKEY_LOCAL_MACHINE, "Software\\felbix", "main", RRF_RT_ANY, &type, nullptr, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    // Three 4-byte fields, two points of 8 bytes and a rectangle of 16 make 44.
    EXPECT_EQ(size, 44u);
}

TEST_F(RegistryValue, MissingOrOversizedPlacementReadsAsZeroes)
{
    RegUtil::registry_binary<WINDOWPLACEMENT> chat("Software\\felbix\\chat", HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(chat.Exists());
    EXPECT_TRUE(IsZero(chat.Read()));
    // Here the key is missing as well, not just the value; both cases must read the same.
    EXPECT_TRUE(IsZero(RegUtil::registry_binary<WINDOWPLACEMENT>("Software\\nokey\\chat", HKEY_LOCAL_MACHINE).Read()));

    char big[60];
    std::memset(big, 0x5A, sizeof(big));
    // 60 bytes against the 44 expected: the value must be rejected whole, since a cut-off read
    // would show 0x5A bytes instead of zeroes.
    WriteRaw("testbig", REG_BINARY, big, sizeof(big));
    EXPECT_TRUE(
        IsZero(RegUtil::registry_binary<WINDOWPLACEMENT>("Software\\felbix\\testbig", HKEY_LOCAL_MACHINE).Read()));
}

TEST_F(RegistryValue, TextRoundTripsAndIsRemoved)
{
    const std::string path = "SOFTWARE\\felbix\\autologinuser";
    RegUtil::registry_string<std::string> user(path, HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(user.Exists());
    EXPECT_EQ(user.Read(), "");

    // Text outside ASCII must survive the code page conversion that the narrow registry functions
    // perform.
    user.Write("宠物主人");
    EXPECT_TRUE(user.Exists());
    EXPECT_EQ(RegUtil::registry_string<std::string>(path, HKEY_LOCAL_MACHINE).Read(), "宠物主人");

    // An empty text is still a stored value: Read gives the same as for a missing one, and only
    // Exists tells them apart.
    user.Write("");
    EXPECT_TRUE(user.Exists());
    EXPECT_EQ(user.Read(), "");

    user.Remove();
    EXPECT_FALSE(user.Exists());
    EXPECT_EQ(user.Read(), "");
    user.Remove();  // removing a missing value does nothing
}

TEST_F(RegistryValue, TextWithoutATerminatorStopsAtItsEnd)
{
    // The size of 3 leaves out the terminating zero, so the reader has to end the text by the
    // stored size.
    WriteRaw("autologinuser", REG_SZ, "abc", 3);
    EXPECT_EQ(RegUtil::registry_string<std::string>("SOFTWARE\\felbix\\autologinuser", HKEY_LOCAL_MACHINE).Read(),
              "abc");
    // Six bytes: ab, a zero, cd and the literal's own zero. The text ends at the first zero
    // although more data follows.
    WriteRaw("autologinuser", REG_SZ, "ab\0cd", 6);
    EXPECT_EQ(RegUtil::registry_string<std::string>("SOFTWARE\\felbix\\autologinuser", HKEY_LOCAL_MACHINE).Read(),
              "ab");
}

TEST_F(RegistryValue, BoolReadsAsAStreamReadsIt)
{
    const std::string path = "SOFTWARE\\felbix\\autoaddfriend";
    RegUtil::registry_string<bool> flag(path, HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(flag.Exists());
    EXPECT_FALSE(flag.Read());  // a missing value reads false; callers test Exists first

    struct Case {
        const char* text;
        bool expected;
    };
    // A stream without boolalpha accepts only 0 and 1, so "true" and "yes" fail. "2" fails as
    // well, and although a standard stream stores true in that case, the value must read false.
    const Case cases[] = {{"1", true}, {"0", false}, {"true", false}, {"yes", false}, {"", false}, {"2", false}};
    RegUtil::registry_string<std::string> text(path, HKEY_LOCAL_MACHINE);
    for (const Case& c : cases) {
        text.Write(c.text);
        // The flag object was made before these writes, so Exists and Read must look at the
        // registry each time and not keep an earlier answer.
        EXPECT_TRUE(flag.Exists());
        EXPECT_EQ(flag.Read(), c.expected) << '"' << c.text << '"';
    }
}
