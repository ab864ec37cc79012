/*
 * Exercises a record with int keys, whose stream holds a four-byte key followed by a typed value
 * for each entry. Records are filled by setters or by Parse and compared through their encoded
 * bytes, while PoolSize, PoolInUse and the addresses of values show which pool slots were reused.
 * Entries, pool and cursor are separate state: Clear and Remove free slots without shrinking the
 * pool, and the next new key takes a free slot from the cursor on. The last test runs these
 * operations together against a std::map.
 */
#include "common/packet/CKeyVal.h"

#include "common/packet/tests/PacketTestUtil.h"
#include "testing/gtest.h"

#include <cstring>
#include <map>

using packet_test::Bytes;
using packet_test::Encode;
using packet_test::ThrowsError;
using Record = Packet::CKeyVal<int>;

namespace {

// int 5 under key 1, text "x" under key -1: key -1 comes first.
const Bytes kTwoEntries = {0xFF, 0xFF, 0xFF, 0xFF, 0x0B, 0x00, 0x02, 0x78, 0x00,
                           0x00, 0x00, 0x00, 0x01, 0x07, 0x00, 0x00, 0x00, 0x05};

}  // namespace

TEST(CKeyVal, SerializesInSignedKeyOrder)
{
    Record r;
    // Key 1 is inserted first but written second. Order follows the signed value, so -1 leads
    // although its bytes, FF FF FF FF, would sort last as unsigned.
    r.SetInt(1, 5);
    r.SetString(-1, "x");
    EXPECT_EQ(Encode(r), kTwoEntries);
    EXPECT_TRUE(Encode(Record()).empty());
}

TEST(CKeyVal, SetterOnPresentKeyChangesTagInPlace)
{
    Record r;
    r.SetInt(3, 5);
    // A present key is assigned through the pointer the map already holds, so no slot is claimed
    // and the pool stays at one value.
    r.SetFloat(3, 1.5f);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r.Find(3)->type, Packet::kTagFloat);
    EXPECT_EQ(r.PoolSize(), 1u);
    r.SetString(3, "t");
    std::string s;
    EXPECT_TRUE(r.GetString(3, s));
    EXPECT_EQ(s, "t");
}

TEST(CKeyVal, GettersOfAbsentOrUnconvertibleKeysKeepTheOutValue)
{
    Record r;
    r.SetInt(1, 4);
    int32_t i = 99;
    // The lookup gives null for key 2, which ends the getter before the out variable is passed on.
    EXPECT_FALSE(r.GetInt(2, i));
    EXPECT_EQ(i, 99);
    std::string s = "keep";
    EXPECT_FALSE(r.GetString(1, s));
    EXPECT_EQ(s, "keep");
    float f = 0;
    EXPECT_TRUE(r.GetFloat(1, f));
    EXPECT_EQ(f, 4.0f);
    // Stored as a long of -1, the value reads back as 0xFFFFFFFF through the unsigned getter.
    r.SetLong(5, -1);
    int32_t l = 0;
    uint32_t u = 0;
    unsigned char c = 0;
    EXPECT_TRUE(r.GetLong(5, l));
    EXPECT_TRUE(r.GetUInt(5, u));
    EXPECT_EQ(l, -1);
    EXPECT_EQ(u, 0xFFFFFFFFu);
    r.SetUChar(6, 7);
    r.SetULong(7, 8);
    r.SetUInt(8, 9);
    EXPECT_TRUE(r.GetUChar(6, c));
    EXPECT_EQ(c, 7);
    EXPECT_EQ(r.Find(7)->type, Packet::kTagULong);
    EXPECT_EQ(r.Find(8)->type, Packet::kTagUInt);
    EXPECT_EQ(r.Find(5)->type, Packet::kTagLong);
}

TEST(CKeyVal, ParseReusesPooledValues)
{
    Record r;
    // The keys rise in the order of insertion, so iterating the map below yields the values in
    // pool order and before[i] is slot i.
    r.SetInt(10, 1);
    r.SetInt(11, 2);
    r.SetInt(12, 3);
    std::vector<const Packet::CKeyPair*> before;
    for (const auto& e : r)
        before.push_back(e.second);

    // Parse clears first, which puts the cursor back to 0. The stream's key -1 then lands in slot
    // 0 and key 1 in slot 1, leaving slot 2 free.
    r.Parse(kTwoEntries.data(), kTwoEntries.size());
    EXPECT_EQ(r.size(), 2u);
    EXPECT_EQ(r.PoolSize(), 3u);
    EXPECT_EQ(r.PoolInUse(), 2u);
    EXPECT_EQ(r.Find(-1), before[0]);
    EXPECT_EQ(r.Find(1), before[1]);
    EXPECT_EQ(Encode(r), kTwoEntries);

    // The free third slot is handed out before any new value is made.
    r.SetInt(50, 5);
    EXPECT_EQ(r.PoolSize(), 3u);
    EXPECT_EQ(r.Find(50), before[2]);
}

TEST(CKeyVal, ClearRecyclesValuesInPoolOrder)
{
    Record r;
    r.SetInt(1, 1);
    r.SetString(2, "two");
    const Packet::CKeyPair* first = r.Find(1);
    r.Clear();
    EXPECT_TRUE(r.empty());
    // Slots are handed out by position, not by key or type: key 9 gets slot 0, which held the int
    // of key 1.
    r.SetFloat(9, 2.0f);
    EXPECT_EQ(r.Find(9), first);
    r.SetInt(8, 3);
    // Keys 9 and 8 have used up the two recycled slots, so this one adds a third.
    r.SetInt(7, 3);
    EXPECT_EQ(r.PoolSize(), 3u);
}

TEST(CKeyVal, ParseIgnoresShortRemainders)
{
    Bytes b = kTwoEntries;
    // Three bytes cannot hold a key, so reading stops there without an error.
    b.insert(b.end(), {0x01, 0x02, 0x03});
    Record r;
    r.Parse(b.data(), b.size());
    EXPECT_EQ(Encode(r), kTwoEntries);

    // Four bytes are a whole key with no room for a value, which also ends the stream quietly. The
    // two earlier entries are gone because Parse clears before it reads.
    Bytes four = {0x00, 0x00, 0x00, 0x01};
    r.Parse(four.data(), four.size());
    EXPECT_TRUE(r.empty());
}

TEST(CKeyVal, RepeatedKeyKeepsFirstValue)
{
    Bytes b = {0, 0, 0, 7, 0x07, 0, 0, 0, 1, 0, 0, 0, 7, 0x07, 0, 0, 0, 2};
    Record r;
    r.Parse(b.data(), b.size());
    int32_t v = 0;
    EXPECT_TRUE(r.GetInt(7, v));
    EXPECT_EQ(v, 1);
    EXPECT_EQ(r.size(), 1u);
    // Both values were parsed into slots before the map turned down the second key 7, so the slots
    // in use can outnumber the entries.
    EXPECT_EQ(r.PoolInUse(), 2u);
    r.SetInt(8, 3);  // the unreachable second value's slot stays taken
    EXPECT_EQ(r.PoolSize(), 3u);
}

TEST(CKeyVal, BadValueThrowsKeepsEarlierEntriesAndStaysUsable)
{
    // In each stream key 1 with int 5 is valid and the value of key 2 is refused, each time for a
    // different reason.
    const Bytes bad[] = {
        {0, 0, 0, 1, 0x07, 0, 0, 0, 5, 0, 0, 0, 2, 0x0D, 0, 0, 0, 0},            // tag 13
        {0, 0, 0, 1, 0x07, 0, 0, 0, 5, 0, 0, 0, 2, 0x0B, 0x00, 0x09, 'a', 0},    // length past the data
        {0, 0, 0, 1, 0x07, 0, 0, 0, 5, 0, 0, 0, 2, 0x0B, 0x00, 0x02, 'a', 'b'},  // text without NUL
        {0, 0, 0, 1, 0x07, 0, 0, 0, 5, 0, 0, 0, 2, 0x07, 0, 0},                  // value cut short
    };
    for (const auto& b : bad) {
        // The two passes take different branches of Parse: a fresh record builds values at the end
        // of the pool, a filled one parses over existing slots.
        for (bool reuse : {false, true}) {
            Record r;
            if (reuse) {
                r.SetInt(100, 1);
                r.SetInt(101, 1);
                r.SetInt(102, 1);
            }
            std::unique_ptr<uint8_t[]> exact(new uint8_t[b.size()]);
            std::copy(b.begin(), b.end(), exact.get());
            EXPECT_TRUE(ThrowsError([&] { r.Parse(exact.get(), b.size()); }));
            int32_t v = 0;
            EXPECT_TRUE(r.GetInt(1, v));
            EXPECT_EQ(v, 5);
            EXPECT_EQ(r.size(), 1u);
            // On a fresh record the throw skips Parse's last cursor update, leaving the cursor at
            // 0 while slot 0 is taken. This setter works because it steps over slots in use before
            // choosing one.
            r.SetString(2, "ok");
            r.SetInt(3, 3);
            Record copy(r);
            EXPECT_EQ(Encode(copy), Encode(r));
            EXPECT_EQ(r.size(), 3u);
        }
    }
}

// A text of length 0 takes its three bytes; the walk goes on after them, and the text is kept
// as the empty one.
TEST(CKeyVal, TextOfLengthZeroTakesThreeBytes)
{
    // The first entry takes 4 + 3 bytes, so the next key starts at offset 7. Stepping by the four
    // bytes the text is written in would start at offset 8 and read 00 00 02 07, key 519.
    const Bytes stream = {0, 0, 0, 1, 0x0B, 0x00, 0x00, 0, 0, 0, 2, 0x07, 0, 0, 0, 9};
    Record r;
    r.Parse(stream.data(), stream.size());
    std::string text = "old";
    ASSERT_TRUE(r.GetString(1, text));
    EXPECT_EQ(text, "");
    int32_t v = 0;
    ASSERT_TRUE(r.GetInt(2, v));
    EXPECT_EQ(v, 9);
    // One byte longer than the input, 17 against 16, because the empty text is written with its
    // NUL.
    EXPECT_EQ(Encode(r), (Bytes{0, 0, 0, 1, 0x0B, 0x00, 0x01, 0x00, 0, 0, 0, 2, 0x07, 0, 0, 0, 9}));
}

TEST(CKeyVal, WhatParsedCopiesToTheSameBytes)
{
    // A copy goes through the stream form: whatever a parse kept, refused part-way or not, must
    // be written in a form that parses back to it.
    const Bytes streams[] = {
        kTwoEntries,
        {0, 0, 0, 1, 0x0B, 0x00, 0x01, 0x00},  // the empty text
        {0, 0, 0, 1, 0x0B, 0x00, 0x00, 0x00},  // a text of length 0, last
        {0, 0, 0, 1, 0x07, 0, 0, 0, 5, 0, 0, 0, 2, 0x0B, 0x00, 0x00, 0x00, 0x00},
        {0, 0, 0, 1, 0x0C, 0x00, 0x00, 0, 0, 0, 2, 0x0C, 0x00, 0x00},  // empty byte blocks
    };
    for (const Bytes& b : streams) {
        Record r;
        try {
            r.Parse(b.data(), b.size());
        } catch (const char*) {
        }
        const Bytes written = Encode(r);
        // The copy constructor serializes and parses again, so a form the record cannot read back
        // would throw here; catching it lets the failure name the stream.
        bool copied = !ThrowsError([&] {
            Record copy(r);
            EXPECT_EQ(Encode(copy), written) << testing::PrintToString(b);
        });
        EXPECT_TRUE(copied) << testing::PrintToString(b);
    }
}

TEST(CKeyVal, OversizedTextIsRefusedAndChangesNothing)
{
    Record r;
    r.SetInt(1, 1);
    // The length is checked before the map or pool is touched: a present key keeps its int, and in
    // the next line an absent key gains neither entry nor slot.
    EXPECT_TRUE(ThrowsError([&] { r.SetString(1, std::string(65535, 'a')); }));
    EXPECT_TRUE(ThrowsError([&] { r.SetString(2, std::string(65535, 'a')); }));
    EXPECT_EQ(r.size(), 1u);
    EXPECT_EQ(r.PoolSize(), 1u);
    int32_t v = 0;
    EXPECT_TRUE(r.GetInt(1, v));
    EXPECT_EQ(v, 1);
    r.SetString(2, std::string(65534, 'a'));
    EXPECT_EQ(r.Find(2)->EncodedSize(), 65538u);
}

TEST(CKeyVal, CopyHasSameEntriesAndOneValuePerEntry)
{
    Record r;
    r.SetInt(3, 1);
    r.SetInt(4, 1);
    r.SetInt(5, 1);
    // Leaves three free slots, of which the two setters below fill two.
    r.Clear();
    r.SetString(-8, "neg");
    r.SetFloat(2, 0.5f);
    Record copy(r);
    EXPECT_EQ(Encode(copy), Encode(r));
    // The source still has three slots, but the copy is built from the stream into an empty pool
    // and gets one per entry.
    EXPECT_EQ(copy.PoolSize(), 2u);
    Record assigned;
    assigned.SetInt(1, 1);
    // Assignment parses over the target: key 1 disappears, its slot is reused for key -8, and key
    // 2 gets a new one.
    assigned = r;
    EXPECT_EQ(Encode(assigned), Encode(r));
}

// Many entries set, removed, parsed over and copied in turn read back as a plain map of the same
// operations says: the record's own storage of entries and values recycles without mixing them.
TEST(CKeyVal, LongUseMatchesAPlainMap)
{
    Record r;
    std::map<int, int32_t> model;
    for (int round = 0; round < 4; ++round) {
        for (int k = 0; k < 300; ++k) {
            // 37 and 500 share no factor, so the 300 steps of a round give 300 different keys
            // between -250 and 249. The shift by 11 changes which keys are hit in the next round.
            int key = (k * 37 + round * 11) % 500 - 250;
            r.SetInt(key, k + round);
            model[key] = k + round;
        }
        // Some of these keys are not present, so Remove is also run on absent keys, where it does
        // nothing.
        for (int k = round; k < 500; k += 3) {
            r.Remove(k - 250);
            model.erase(k - 250);
        }
        const Bytes written = Encode(r);
        Record parsed;
        // 9999 lies outside the model's key range, so an entry that survived the Parse would show
        // up in the size.
        parsed.SetInt(9999, 1);
        parsed.Parse(written.data(), written.size());
        r.Parse(written.data(), written.size());  // over itself, reusing every value
        const Record copy(r);
        const Record* records[] = {&r, &parsed, &copy};
        for (const Record* rec : records) {
            // Must be an assert: the loop below advances m once per record entry and would run
            // past the model's end if the record had more.
            ASSERT_EQ(rec->size(), model.size()) << round;
            auto m = model.begin();
            for (const auto& e : *rec) {
                int32_t v = 0;
                EXPECT_EQ(e.first, m->first);
                EXPECT_TRUE(e.second->GetInt(v));
                EXPECT_EQ(v, m->second);
                ++m;
            }
        }
    }
}
