/*
 * Pins the byte form of one typed value and the conversions its getters make. The form is a tag
 * byte, a two-byte big-endian length for text (0x0B) and byte blocks (0x0C), then the payload.
 * Values come from constructors, setters or raw bytes, and most checks compare the whole encoded
 * form, so a wrong tag, length or leftover byte shows up. The refusal tests pair two rules:
 * EncodedLength answers 0 for bytes that hold no whole value, and a failed parse or setter throws
 * and leaves the old value as it was.
 */
#include "common/packet/CKeyPair.h"

#include "common/packet/tests/PacketTestUtil.h"
#include "testing/gtest.h"

#include <cstring>
#include <limits>
#include <memory>

using Packet::CKeyPair;
using packet_test::Bytes;
using packet_test::Encode;
using packet_test::ThrowsError;

namespace {

// The bytes go away once the call is over, so tests that read the returned value also depend on it
// holding its own copy of the payload.
CKeyPair Parsed(Bytes b)
{
    return CKeyPair(b.data(), b.size());
}

}  // namespace

TEST(CKeyPair, EncodesEachCreatedTag)
{
    // The cast picks the constructor: a plain 200 is an int and would be stored in four bytes
    // under tag 0x07.
    CKeyPair uc((unsigned char)200);
    EXPECT_EQ(Encode(uc), (Bytes{0x02, 0xC8}));
    EXPECT_EQ(Encode(CKeyPair(int32_t(1))), (Bytes{0x07, 0, 0, 0, 1}));
    EXPECT_EQ(Encode(CKeyPair(uint32_t(0x01020304))), (Bytes{0x08, 1, 2, 3, 4}));
    // Long and int values are both int32_t here, so a constructor could not tell them apart; the
    // named factory is what selects tag 0x05 instead of 0x07.
    EXPECT_EQ(Encode(CKeyPair::FromLong(-2)), (Bytes{0x05, 0xFF, 0xFF, 0xFF, 0xFE}));
    EXPECT_EQ(Encode(CKeyPair::FromULong(258)), (Bytes{0x06, 0, 0, 1, 2}));
    // 1.0f is 0x3F800000. Floats are written low byte first, unlike the integers above, which are
    // big-endian.
    EXPECT_EQ(Encode(CKeyPair(1.0f)), (Bytes{0x09, 0x00, 0x00, 0x80, 0x3F}));
    // The length counts the closing NUL: three letters and the NUL make 4, and with the tag and
    // two length bytes the size is 7.
    EXPECT_EQ(Encode(CKeyPair("abc")), (Bytes{0x0B, 0x00, 0x04, 'a', 'b', 'c', 0x00}));
    EXPECT_EQ(CKeyPair("abc").EncodedSize(), 7u);
}

TEST(CKeyPair, SetterReplacesTagAndPayload)
{
    CKeyPair v(int32_t(7));
    v.SetFloat(1.0f);
    EXPECT_EQ(Encode(v), (Bytes{0x09, 0x00, 0x00, 0x80, 0x3F}));
    v.SetString("x");
    // Going from a text to a single byte must shrink the payload too; the two-byte encoding shows
    // that nothing of the text is left.
    v.SetUChar(1);
    EXPECT_EQ(Encode(v), (Bytes{0x02, 0x01}));
}

// Each row: an encoded value and what every getter reads from it.
struct Conversion {
    // Becomes the suffix of the test's name, so it must be unique among the rows and hold only
    // letters, digits and underscores.
    const char* name;
    Bytes encoded;
    int32_t asInt;
    uint32_t asUInt;
    // The low eight bits of the integer reading: 0x1234 gives 0x34 and -2 gives 254.
    unsigned asUChar;
    // Four-byte integers reach the floating getters as unsigned numbers. A stored int of -1 is
    // therefore 4294967295 as a double, and the nearest float to that is 4294967296.
    float asFloat;
    double asDouble;
};

class CKeyPairConversion : public testing::TestWithParam<Conversion> {};

TEST_P(CKeyPairConversion, GettersConvert)
{
    const Conversion& c = GetParam();
    CKeyPair v = Parsed(c.encoded);
    int32_t i = 0;
    uint32_t u = 0;
    unsigned char uc = 0;
    float f = 0;
    double d = 0;
    int32_t l = 0;
    uint32_t ul = 0;
    // The getters are asserted before the comparisons, so a refused conversion stops the row
    // instead of comparing the zeros set above.
    ASSERT_TRUE(v.GetInt(i));
    ASSERT_TRUE(v.GetUInt(u));
    ASSERT_TRUE(v.GetUChar(uc));
    ASSERT_TRUE(v.GetFloat(f));
    ASSERT_TRUE(v.GetDouble(d));
    ASSERT_TRUE(v.GetLong(l));
    ASSERT_TRUE(v.GetULong(ul));
    EXPECT_EQ(i, c.asInt);
    EXPECT_EQ(l, c.asInt);
    EXPECT_EQ(u, c.asUInt);
    EXPECT_EQ(ul, c.asUInt);
    EXPECT_EQ(uc, c.asUChar);
    EXPECT_EQ(f, c.asFloat);
    EXPECT_EQ(d, c.asDouble);
}

// Of the two narrow signed tags only int8 extends its sign: 0xFF reads as -1, but int16 0xFFFF
// reads as 65535. Floats are cut toward zero, so -2.9f gives -2, which as unsigned is 4294967294.
INSTANTIATE_TEST_SUITE_P(
    Tags, CKeyPairConversion,
    testing::Values(
        Conversion{"int8_minus1", {0x01, 0xFF}, -1, 4294967295u, 255, -1.0f, -1.0},
        Conversion{"uint8_200", {0x02, 0xC8}, 200, 200, 200, 200.0f, 200.0},
        Conversion{"int16_minus1_not_sign_extended", {0x03, 0xFF, 0xFF}, 65535, 65535, 255, 65535.0f, 65535.0},
        Conversion{"uint16_0x1234", {0x04, 0x12, 0x34}, 0x1234, 0x1234, 0x34, 4660.0f, 4660.0},
        Conversion{"long_minus1", {0x05, 0xFF, 0xFF, 0xFF, 0xFF}, -1, 4294967295u, 255, 4294967296.0f, 4294967295.0},
        Conversion{"int_minus1", {0x07, 0xFF, 0xFF, 0xFF, 0xFF}, -1, 4294967295u, 255, 4294967296.0f, 4294967295.0},
        Conversion{"uint_0x01020304", {0x08, 1, 2, 3, 4}, 0x01020304, 0x01020304, 4, 16909060.0f, 16909060.0},
        // 2.9f and -2.9f: 0x4039999A and 0xC039999A, little-endian in the payload
        Conversion{"float_2_9", {0x09, 0x9A, 0x99, 0x39, 0x40}, 2, 2, 2, 2.9f, double(2.9f)},
        Conversion{"float_minus_2_9", {0x09, 0x9A, 0x99, 0x39, 0xC0}, -2, 4294967294u, 254, -2.9f, double(-2.9f)},
        // double 2.5 = 0x4004000000000000
        Conversion{"double_2_5", {0x0A, 0, 0, 0, 0, 0, 0, 0x04, 0x40}, 2, 2, 2, 2.5f, 2.5}),
    [](const testing::TestParamInfo<Conversion>& info) { return std::string(info.param.name); });

TEST(CKeyPair, OutOfRangeFloatsConvertWithoutUndefinedBehaviour)
{
    int32_t i = 0;
    // 1e30 is far outside int32_t, where a plain C++ cast is undefined. The getter must still
    // succeed, but the number it delivers is left open here.
    EXPECT_TRUE(CKeyPair(1e30f).GetInt(i));
    float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(CKeyPair(nan).GetInt(i));
    // For NaN the result is fixed: it reads as 0.
    EXPECT_EQ(i, 0);
}

TEST(CKeyPair, TextAndBlobRefuseNumericGettersAndKeepOutValue)
{
    CKeyPair text("abc");
    int32_t i = 42;
    float f = 1.5f;
    EXPECT_FALSE(text.GetInt(i));
    EXPECT_FALSE(text.GetFloat(f));
    EXPECT_EQ(i, 42);
    EXPECT_EQ(f, 1.5f);

    // A byte block is neither number nor text, so both kinds of getter must refuse it and leave
    // the caller's variable alone.
    CKeyPair blob = Parsed({0x0C, 0x00, 0x02, 0xAA, 0xBB});
    EXPECT_FALSE(blob.GetInt(i));
    std::string s = "keep";
    EXPECT_FALSE(blob.GetString(s));
    EXPECT_FALSE(CKeyPair(int32_t(5)).GetString(s));
    EXPECT_EQ(s, "keep");
    EXPECT_EQ(Encode(blob), (Bytes{0x0C, 0x00, 0x02, 0xAA, 0xBB}));
}

TEST(CKeyPair, TextGetterStopsAtFirstNulAndEmptyTextRoundTrips)
{
    std::string s;
    // The length of 4 covers 'a', NUL, 'b', NUL. The getter reads up to the first NUL, although
    // the payload keeps all four bytes.
    CKeyPair v = Parsed({0x0B, 0x00, 0x04, 'a', 0x00, 'b', 0x00});
    ASSERT_TRUE(v.GetString(s));
    EXPECT_EQ(s, "a");

    // The empty text is its NUL alone, as the setter writes it.
    CKeyPair empty = Parsed({0x0B, 0x00, 0x01, 0x00, 0x99});
    // Preset so that a getter which succeeds without writing its result would be caught.
    s = "x";
    ASSERT_TRUE(empty.GetString(s));
    EXPECT_EQ(s, "");
    EXPECT_EQ(Encode(empty), (Bytes{0x0B, 0x00, 0x01, 0x00}));
    EXPECT_EQ(Encode(empty), Encode(CKeyPair("")));
}

TEST(CKeyPair, WhatParsesSerializesToTheSameBytes)
{
    // These forms come back byte for byte. A text of length 0 is not among them, because it is
    // written back one byte longer.
    const Bytes encodings[] = {
        {0x01, 0xFF},
        {0x03, 0x80, 0x01},
        {0x06, 0xFF, 0xFF, 0xFF, 0xFF},
        {0x0A, 1, 2, 3, 4, 5, 6, 7, 8},
        {0x0B, 0x00, 0x01, 0x00},
        {0x0B, 0x00, 0x04, 'a', 0x00, 'b', 0x00},  // a NUL inside stays in the payload
        {0x0C, 0x00, 0x00},
        {0x0C, 0x00, 0x02, 0x00, 0xFF},
    };
    for (const Bytes& e : encodings) {
        Bytes stream = e;
        stream.push_back(0x0B);  // a following value's first byte is not taken
        CKeyPair v(stream.data(), stream.size());
        Bytes out = Encode(v);
        EXPECT_EQ(out, e) << testing::PrintToString(e);
        CKeyPair again(out.data(), out.size());
        EXPECT_EQ(Encode(again), e) << testing::PrintToString(e);
        CKeyPair copy(v);
        EXPECT_EQ(Encode(copy), e) << testing::PrintToString(e);
    }
}

TEST(CKeyPair, TextLimit)
{
    // 65534 letters and the NUL make 65535, the largest number two length bytes can hold. The tag
    // and the length bytes bring the size to 65538.
    CKeyPair v(std::string(65534, 'a'));
    EXPECT_EQ(v.EncodedSize(), 65538u);
    CKeyPair keep(int32_t(9));
    // One letter more would need a length of 65536. The setter must refuse before it touches the
    // tag or payload, so the 9 is still readable afterwards.
    EXPECT_TRUE(ThrowsError([&] { keep.SetString(std::string(65535, 'a')); }));
    int32_t i = 0;
    EXPECT_TRUE(keep.GetInt(i));
    EXPECT_EQ(i, 9);
    EXPECT_TRUE(ThrowsError([] { CKeyPair t(std::string(70000, 'b')); }));
}

struct LengthCase {
    Bytes bytes;
    // Size of the whole value with its tag and length bytes, or 0 when the data does not start
    // with a complete valid value.
    size_t expected;
};

TEST(CKeyPair, EncodedLengthReadsNothingBeyondTheData)
{
    const LengthCase cases[] = {
        {{}, 0},
        {{0x00, 1, 2}, 0},  // tag 0
        {{0x0D, 1, 2}, 0},  // tag 13
        {{0x01}, 0},
        {{0x01, 0x05}, 2},
        {{0x03, 0x05}, 0},
        {{0x04, 0x05, 0x06}, 3},
        {{0x07, 0x00, 0x00, 0x00}, 0},
        {{0x07, 0x00, 0x00, 0x00, 0x01}, 5},
        {{0x0A, 0, 0, 0, 0, 0, 0, 0}, 0},
        {{0x0A, 0, 0, 0, 0, 0, 0, 0, 0}, 9},
        {{0x0B, 0x00, 0x02, 0x41, 0x42}, 0},  // last payload byte not NUL
        {{0x0B, 0x00, 0x02, 0x41, 0x00}, 5},
        {{0x0B, 0x00, 0x05, 0x41, 0x00}, 0},  // length runs past the data
        {{0x0B, 0x00, 0x00}, 0},
        // A length of 0: the NUL tested is the length's own low byte, and a fourth byte must follow.
        {{0x0B, 0x00, 0x00, 0x77}, 3},
        {{0x0B, 0x00, 0x00, 0x00}, 3},
        {{0x0B, 0x00, 0x01, 0x00}, 4},
        {{0x0C, 0x00, 0x00}, 3},
        {{0x0C, 0xFF, 0xFF, 0x01}, 0},
        {{0x0C, 0x00}, 0},
    };
    for (const auto& c : cases) {
        // Copy into an exact-size heap block so the sanitizer catches any read past the end.
        std::unique_ptr<uint8_t[]> exact(new uint8_t[c.bytes.size() + (c.bytes.empty() ? 1 : 0)]);
        // The size passed below is the case's own, so the empty case hands over a valid pointer
        // with a size of 0.
        std::copy(c.bytes.begin(), c.bytes.end(), exact.get());
        EXPECT_EQ(CKeyPair::EncodedLength(exact.get(), c.bytes.size()), c.expected) << testing::PrintToString(c.bytes);
    }
}

TEST(CKeyPair, BadInputThrowsAndLeavesValueUnchanged)
{
    // The text with length 0 is refused here only because nothing follows it; with a fourth byte
    // present the same three bytes parse as the empty text.
    const Bytes bad[] = {
        {},
        {0x00, 0x01},
        {0x0D, 0x00, 0x00, 0x00, 0x01},
        {0x07, 0x00, 0x00},
        {0x0B, 0x00, 0x03, 'a', 'b'},
        {0x0B, 0x00, 0x02, 'a', 'b'},
        {0x0B, 0x00, 0x00},
        {0x0C, 0x00, 0x09, 1, 2, 3},
    };
    for (const auto& b : bad) {
        // A known value to parse over: its tag and payload must both survive the throw, so
        // checking has to come before replacing.
        CKeyPair v(int32_t(77));
        EXPECT_TRUE(ThrowsError([&] { v.Parse(b.data(), b.size()); })) << testing::PrintToString(b);
        EXPECT_EQ(Encode(v), (Bytes{0x07, 0, 0, 0, 77}));
        EXPECT_TRUE(ThrowsError([&] { CKeyPair c(b.data(), b.size()); }));
    }
}

// What it took is three bytes; it is kept as the empty text, which is written with its NUL.
TEST(CKeyPair, TextOfLengthZeroParsesAsTheEmptyText)
{
    // The byte after the zero length belongs to the next value. It only has to exist and is not
    // taken.
    const Bytes stream = {0x0B, 0x00, 0x00, 0x07, 0, 0, 0, 1};
    CKeyPair v(stream.data(), stream.size());
    EXPECT_EQ(CKeyPair::EncodedLength(stream.data(), stream.size()), 3u);
    std::string s = "old";
    ASSERT_TRUE(v.GetString(s));
    EXPECT_EQ(s, "");
    // Four bytes are written for the three that were taken. Code that walks a stream must
    // therefore step by EncodedLength of the input, not by the size of the parsed value.
    EXPECT_EQ(Encode(v), (Bytes{0x0B, 0x00, 0x01, 0x00}));
    EXPECT_EQ(Encode(v), Encode(CKeyPair("")));
}

TEST(CKeyPair, ParseTakesOnlyItsOwnBytes)
{
    Bytes stream = {0x0B, 0x00, 0x02, 'z', 0x00, 0x07, 0, 0, 0, 1};
    CKeyPair v(stream.data(), stream.size());
    EXPECT_EQ(v.EncodedSize(), 5u);
    std::string s;
    ASSERT_TRUE(v.GetString(s));
    EXPECT_EQ(s, "z");
}

// Short payloads live inside the value and long ones on the heap: a value that changes between the
// two, is copied or parsed over must keep exactly its bytes.
TEST(CKeyPair, PayloadsOfEveryLengthSurviveSettersCopiesAndParses)
{
    // A text's payload is one byte longer than the text because of its NUL, a block's is not, so
    // 22 to 25 yield payloads of 22 to 26 bytes. 300 is 0x012C and makes the high length byte
    // nonzero.
    const size_t lengths[] = {0, 1, 22, 23, 24, 25, 300};
    auto text = [](size_t n, char first) {
        std::string s(n, ' ');
        for (size_t i = 0; i < n; ++i)
            s[i] = char(first + i % 26);
        return s;
    };
    for (size_t from : lengths) {
        for (size_t to : lengths) {
            // The old text is in small letters and the new one in capitals, so a byte left over
            // from the old payload cannot pass for a new one.
            const std::string a = text(from, 'a'), b = text(to, 'A');
            CKeyPair v(a);
            v.SetString(b);
            std::string out;
            ASSERT_TRUE(v.GetString(out));
            EXPECT_EQ(out, b) << from << " -> " << to;

            // The target already holds the old payload, so assignment has to replace storage of a
            // different length, while the copy constructor below starts from nothing.
            CKeyPair copy(a);
            copy = v;
            CKeyPair built(v);
            EXPECT_EQ(Encode(copy), Encode(v)) << from << " -> " << to;
            EXPECT_EQ(Encode(built), Encode(v)) << from << " -> " << to;

            const Bytes encoded = Encode(v);
            CKeyPair parsed(a);
            parsed.Parse(encoded.data(), encoded.size());
            EXPECT_EQ(Encode(parsed), encoded) << from << " -> " << to;

            // A byte block of the same length parsed over it, then a number.
            Bytes blob = {0x0C, uint8_t(to >> 8), uint8_t(to)};
            // The product wraps at 256 (i = 37 gives 259, stored as 3). The block starts with a
            // zero byte, which must not end it as it would end a text.
            for (size_t i = 0; i < to; ++i)
                blob.push_back(uint8_t(i * 7));
            parsed.Parse(blob.data(), blob.size());
            EXPECT_EQ(Encode(parsed), blob) << from << " -> " << to;
            // The payload drops from up to 300 bytes to four, and -2 is 0xFFFFFFFE.
            parsed.SetInt(-2);
            EXPECT_EQ(Encode(parsed), (Bytes{0x07, 0xFF, 0xFF, 0xFF, 0xFE})) << from << " -> " << to;
        }
    }
}
