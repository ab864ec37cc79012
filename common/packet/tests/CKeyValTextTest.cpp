// The record keyed by text that compares without the case of ASCII letters.
#include "common/packet/CKeyVal.h"

#include "common/packet/tests/PacketTestUtil.h"
#include "testing/gtest.h"

#include <cstring>
#include <set>

using packet_test::Bytes;
using packet_test::Encode;
using packet_test::ThrowsError;
using Record = Packet::CKeyVal<ic_string>;

namespace {

std::vector<std::string> Keys(const Record& r)
{
    std::vector<std::string> keys;
    for (const auto& e : r)
        keys.emplace_back(e.first.data(), e.first.size());
    return keys;
}

}  // namespace

TEST(CKeyValText, KeysMatchWithoutCaseAndKeepTheirFirstSpelling)
{
    Record r;
    r.SetInt("Level", 3);
    int32_t v = 0;
    EXPECT_TRUE(r.GetInt("LEVEL", v));
    EXPECT_EQ(v, 3);
    r.SetInt("level", 4);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(Keys(r), std::vector<std::string>{"Level"});
    EXPECT_TRUE(r.GetInt("lEvEl", v));
    EXPECT_EQ(v, 4);
}

TEST(CKeyValText, KeysOrderByUpperCasedBytesPrefixFirst)
{
    Record r;
    r.SetInt("B", 1);
    r.SetInt("ab", 2);
    r.SetInt("a", 3);
    r.SetInt("_", 4);  // '_' (0x5F) sorts after 'A'..'Z' once letters are upper-cased
    EXPECT_EQ(Keys(r), (std::vector<std::string>{"a", "ab", "B", "_"}));
}

// Only a to z fold: bytes of 128 and above (GBK) are compared by value, never case-mapped, even
// where a Latin-1 locale would pair them (0xE0/0xC0).
TEST(CKeyValText, BytesAbove127AreNeverFolded)
{
    Record r;
    r.SetInt("\xE0", 1);
    r.SetInt("\xC0", 2);
    r.SetInt("宠物", 3);  // GBK bytes
    r.SetInt("宠物a", 4);
    int32_t v = 0;
    EXPECT_EQ(r.size(), 4u);
    EXPECT_TRUE(r.GetInt("\xE0", v));
    EXPECT_EQ(v, 1);
    EXPECT_TRUE(r.GetInt("宠物A", v));
    EXPECT_EQ(v, 4);
    // By byte value: the GBK lead byte 0xB3 sorts before 0xC0, and 0xC0 before 0xE0.
    EXPECT_EQ(Keys(r), (std::vector<std::string>{"宠物", "宠物a", "\xC0", "\xE0"}));
    EXPECT_TRUE(ic_char_traits<char>::find("x\xE0y", 3, '\xC0') == nullptr);
    EXPECT_STREQ(ic_char_traits<char>::find("xAy", 3, 'a'), "Ay");
}

TEST(CKeyValText, SerializesKeyBytesAndNul)
{
    Record r;
    r.SetInt("hp", 7);
    EXPECT_EQ(Encode(r), (Bytes{0x68, 0x70, 0x00, 0x07, 0x00, 0x00, 0x00, 0x07}));
    EXPECT_TRUE(Encode(Record()).empty());
}

TEST(CKeyValText, ParseRestoresWhatSerializeWrote)
{
    Record r;
    r.SetInt("hp", -5);
    r.SetFloat("Speed", 2.5f);
    r.SetString("名字", "小猫");
    r.SetUChar("u", 200);
    Bytes bytes = Encode(r);

    Record back;
    back.SetInt("stale", 1);
    back.Parse(bytes);
    EXPECT_EQ(Keys(back), Keys(r));
    EXPECT_EQ(Encode(back), bytes);
    std::string name;
    EXPECT_TRUE(back.GetString("名字", name));
    EXPECT_EQ(name, "小猫");
    int32_t stale = 0;
    EXPECT_FALSE(back.GetInt("stale", stale));
}

TEST(CKeyValText, ParseEdgeCases)
{
    Record r;
    r.SetInt("keep", 1);
    r.Parse(Bytes{});  // an empty array changes nothing
    EXPECT_EQ(r.size(), 1u);

    const Bytes noNul = {'a', 'b', 'c'};
    r.Parse(noNul);
    EXPECT_TRUE(r.empty());

    // A repeated key keeps its first value.
    const Bytes twice = {'k', 0, 0x07, 0, 0, 0, 1, 'K', 0, 0x07, 0, 0, 0, 2};
    r.Parse(twice);
    int32_t v = 0;
    ASSERT_EQ(r.size(), 1u);
    EXPECT_TRUE(r.GetInt("k", v));
    EXPECT_EQ(v, 1);

    // A key whose NUL is the last byte has no value: the parse fails, earlier entries stay.
    const Bytes cut = {'a', 0, 0x07, 0, 0, 0, 9, 'b', 0};
    EXPECT_TRUE(ThrowsError([&] { r.Parse(cut); }));
    EXPECT_EQ(Keys(r), std::vector<std::string>{"a"});
}

TEST(CKeyValText, RemoveFreesTheValueForTheNextSetter)
{
    Record r;
    r.SetInt("a", 1);
    r.SetInt("b", 2);
    r.SetInt("c", 3);
    const Packet::CKeyPair* freed = r.Find("B");
    r.Remove("b");
    EXPECT_EQ(r.Find("b"), nullptr);
    r.Remove("absent");
    r.SetInt("d", 4);
    EXPECT_EQ(r.PoolSize(), 3u);
    EXPECT_EQ(r.Find("d"), freed);
    int32_t v = 0;
    EXPECT_TRUE(r.GetInt("c", v));
    EXPECT_EQ(v, 3);
}

// Slots taken over by Parse are in use: after the cursor moves back, no value the map still holds
// is handed out again.
TEST(CKeyValText, RemoveAfterParseNeverSharesALiveValue)
{
    Record source;
    source.SetInt("first", 1);
    source.SetInt("second", 2);
    Record r;
    r.Parse(Encode(source));
    r.Remove("first");
    r.SetInt("x", 10);
    r.SetInt("y", 20);
    ASSERT_EQ(r.size(), 3u);
    std::set<const Packet::CKeyPair*> values;
    for (const auto& e : r)
        values.insert(e.second);
    EXPECT_EQ(values.size(), 3u);
    int32_t v = 0;
    EXPECT_TRUE(r.GetInt("second", v));
    EXPECT_EQ(v, 2);
    EXPECT_EQ(r.PoolInUse(), 3u);
}

TEST(CKeyValText, DumpListsEveryEntryByTag)
{
    Record r;
    r.SetInt("n", 2);
    r.SetString("name", "abc");
    EXPECT_EQ(r.Dump(""), "n : 2\nname : abc\n");

    // 8- and 16-bit numbers print unsigned, 32-bit ones signed; a byte block prints its key only,
    // without a line end.
    Record all;
    all.Parse(Bytes{'a',  0,   0x02, 200,  'b',  0,    0x05, 0xFF, 0xFF, 0xFF, 0xFF, 'c',  0,    0x04, 0x80,
                    0x01, 'd', 0,    0x09, 0x00, 0x00, 0xC0, 0x3F, 'e',  0,    0x0C, 0x00, 0x01, 0x7F});
    EXPECT_EQ(all.Dump("        "),
              "        a : 200\n        b : -1\n        c : 32769\n        d : 1.500000\n        e : ");
}
