/*
 * Checks how arrays of timed keys sort, interpolate, wrap times and pass through an in-memory
 * archive. Add places a key by its time while Append keeps the order given, so the tests pick one
 * or the other by whether order matters to them. Evaluate tells by its result whether a value was
 * found and fills the caller's vector. The stored-form tests write an array and read its bytes,
 * whole or cut short, into another array that may already hold keys.
 */
#include <cmath>
#include <cstdint>
#include <vector>

#include "testing/gtest.h"

#include "foundation/data/ArchiveMem.h"
#include "gfx/draw/AnimKeyArray.h"

namespace {

// Goes through Add, so a test may list its keys in any order and still gets them sorted by time.
VectorKeyArray Keys(std::vector<VectorKey> keys)
{
    VectorKeyArray array;
    for (const VectorKey& key : keys)
        array.Add(key);
    return array;
}

TEST(AnimKeyArray, EvaluateVectorKeys)
{
    // Listed as 3, 1, 2 so that evaluation depends on the sorting. Only the key at 2 has a y and z
    // other than 0.
    const VectorKeyArray keys = Keys({{3, {30, 0, 0}}, {1, {10, 0, 0}}, {2, {20, 2, -2}}});
    const struct {
        float t;
        bool loop;
        bool found;
        float x;
    } cases[] = {
        {1.0f, false, true, 10},      // at the first key
        {1.5f, false, true, 15},      // between keys
        {2.0f, false, true, 20},      // at an inner key
        {2.25f, false, true, 22.5f},  //
        {0.0f, false, true, 10},      // before the range: clamped up to the first key
        {3.0f, false, true, 29.99f},  // at the end: 0.001 s before it
        {9.0f, false, true, 29.99f},  // past the end
        {4.5f, true, true, 15},       // wraps by the range end (3) to 1.5
        {3.0f, true, true, 10},       // the end wraps to 0, then up to the first key
        {7.5f, true, true, 15},       // two ends off
    };
    for (const auto& c : cases) {
        _vector3 v{};
        EXPECT_EQ(keys.Evaluate(c.t, c.loop, v), c.found) << c.t << " loop " << c.loop;
        // The end cases evaluate at 2.999, so x is 20 + 0.999 * 10 = 29.99.
        EXPECT_NEAR(v.x, c.x, 1e-3f) << c.t << " loop " << c.loop;
    }
    _vector3 v{};
    // 1.5 lies halfway between the keys at 1 and 2, so y is half of 2 and z half of -2.
    ASSERT_TRUE(keys.Evaluate(1.5f, false, v));
    EXPECT_NEAR(v.y, 1.0f, 1e-6f);
    EXPECT_NEAR(v.z, -1.0f, 1e-6f);
}

TEST(AnimKeyArray, TooFewKeysOrNoRangeGiveNoValue)
{
    // The 7s are a marker: an evaluation that finds nothing must leave the caller's vector as it
    // was.
    _vector3 v{7, 7, 7};
    EXPECT_FALSE(Keys({}).Evaluate(0.5f, false, v));
    EXPECT_FALSE(Keys({{1, {1, 1, 1}}}).Evaluate(1.0f, false, v));
    // A range ending at 0 or before gives nothing.
    EXPECT_FALSE(Keys({{-2, {1, 1, 1}}, {0, {2, 2, 2}}}).Evaluate(-1.0f, false, v));
    EXPECT_EQ(v.x, 7);
    // Not a number finds no key.
    EXPECT_FALSE(Keys({{0, {1, 1, 1}}, {1, {2, 2, 2}}}).Evaluate(std::nanf(""), false, v));
}

TEST(AnimKeyArray, EqualTimesGiveTheLaterKey)
{
    // Append rather than Add, so the test itself fixes which of the two keys at 1 is the later
    // one.
    VectorKeyArray keys;
    keys.Append({0, {0, 0, 0}});
    keys.Append({1, {5, 0, 0}});
    keys.Append({1, {9, 0, 0}});
    keys.Append({2, {20, 0, 0}});
    _vector3 v{};
    // At t = 1 the bracketing keys are the second 1 and 2, giving 9; the pair (1, 1) has f = 1.
    ASSERT_TRUE(keys.Evaluate(1.0f, false, v));
    EXPECT_NEAR(v.x, 9.0f, 1e-6f);
}

TEST(AnimKeyArray, WrapKeyTime)
{
    // With looping, -1 in 0..5 wraps up to 4 and 5 itself wraps to 0. Without it, 3 in 1..3 stops
    // at 2.999, 0.001 before the end.
    const struct {
        float t, start, end;
        bool loop, result;
        float expected;
    } cases[] = {
        {1, 0, 0, false, false, 0},     {1, 0, -1, true, false, 0}, {0.5f, 1, 3, false, true, 1},
        {3, 1, 3, false, true, 2.999f}, {2, 1, 3, false, true, 2},  {7, 0, 5, true, true, 2},
        {5, 0, 5, true, true, 0},       {-1, 0, 5, true, true, 4},  {1e30f, 0, 5, false, true, 4.999f},
    };
    for (const auto& c : cases) {
        // A marker no row expects, so a true result that wrote nothing would fail the comparison
        // below.
        float out = -42;
        EXPECT_EQ(WrapKeyTime(c.t, c.start, c.end, c.loop, out), c.result) << c.t;
        if (c.result) {
            EXPECT_NEAR(out, c.expected, 1e-4f) << c.t;
        }
    }
}

TEST(AnimKeyArray, AddSortsByTimeEvenWithNotANumber)
{
    // Not a number compares false with any time, which breaks a plain less-than ordering; it has
    // to go last and leave the others sorted.
    VectorKeyArray keys;
    for (float t : {2.0f, std::nanf(""), 0.0f, 1.0f})
        keys.Add({t, {t, 0, 0}});
    ASSERT_EQ(keys.GetCount(), 4u);
    EXPECT_EQ(keys[0].time, 0.0f);
    EXPECT_EQ(keys[1].time, 1.0f);
    EXPECT_EQ(keys[2].time, 2.0f);
    EXPECT_TRUE(std::isnan(keys[3].time));
}

// Takes the keys by non-const reference because SerializeKeys both reads and writes, with the
// archive deciding the direction.
std::vector<uint8_t> Write(StringKeyArray& keys)
{
    ArchiveMem out;
    out.Open(nullptr, false, 0);
    EXPECT_TRUE(SerializeKeys(out, keys));
    return std::vector<uint8_t>(out.Data(), out.Data() + out.Length());
}

TEST(AnimKeyArray, StringKeysStoredForm)
{
    StringKeyArray keys;
    keys.Add({2.0f, "wave"});
    keys.Add({0.0f, "a"});
    const std::vector<uint8_t> expected = {2, 0, 0, 0,                                      // count
                                           0, 0, 0, 0,    1, 0, 0, 0, 'a',                  // 0.0, "a"
                                           0, 0, 0, 0x40, 4, 0, 0, 0, 'w', 'a', 'v', 'e'};  // 2.0, "wave"
    const std::vector<uint8_t> bytes = Write(keys);
    EXPECT_EQ(bytes, expected);

    StringKeyArray read;
    // Reading replaces what the array held: the count below is 2, not 3.
    read.Add({5.0f, "old"});
    ArchiveMem in;
    in.Attach(bytes.data(), unsigned(bytes.size()));
    ASSERT_TRUE(SerializeKeys(in, read));
    ASSERT_EQ(read.GetCount(), 2u);
    EXPECT_EQ(read[0].value, "A");  // names compare without case
    EXPECT_EQ(read[1].time, 2.0f);
    EXPECT_EQ(read[1].value, "wave");
}

TEST(AnimKeyArray, ReadKeepsStoredOrder)
{
    VectorKeyArray keys;
    keys.Append({3, {1, 2, 3}});
    keys.Append({1, {4, 5, 6}});
    ArchiveMem out;
    out.Open(nullptr, false, 0);
    ASSERT_TRUE(SerializeKeys(out, keys));
    // A count of 4 bytes, then for each key a 4-byte time and three 4-byte floats.
    EXPECT_EQ(out.Length(), 4u + 2 * 16);
    VectorKeyArray read;
    ArchiveMem in;
    in.Attach(out.Data(), out.Length());
    ASSERT_TRUE(SerializeKeys(in, read));
    ASSERT_EQ(read.GetCount(), 2u);
    EXPECT_EQ(read[0].time, 3.0f);
    EXPECT_EQ(read[1].value.z, 6.0f);
}

TEST(AnimKeyArray, TruncatedFormsAreRefusedAndLeaveNoKeys)
{
    StringKeyArray strings;
    strings.Add({1, "walk"});
    const std::vector<uint8_t> bytes = Write(strings);
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        StringKeyArray read;
        // Put in first so that an empty array afterwards proves the failed read cleared it.
        read.Add({9, "kept?"});
        ArchiveMem in;
        in.Attach(bytes.data(), unsigned(cut));
        EXPECT_FALSE(SerializeKeys(in, read)) << cut;
        EXPECT_TRUE(read.IsEmpty()) << cut;
    }
    // A count far beyond the bytes that follow.
    const uint8_t huge[] = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    VectorKeyArray vectors;
    ArchiveMem in;
    in.Attach(huge, sizeof(huge));
    EXPECT_FALSE(SerializeKeys(in, vectors));
    EXPECT_TRUE(vectors.IsEmpty());
}

}  // namespace
