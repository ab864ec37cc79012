/*
 * Round-trips values through ByteWriter and ByteReader and pins the byte format between them. The
 * tests write numbers and texts, compare the raw bytes, then read them back in the same order,
 * since nothing in the bytes tells a number from a text. They also fix what a failed read does: it
 * yields zero or an empty text, leaves the position alone and keeps the reader failed until the
 * next Assign.
 */
#include <cstdint>
#include <string>

#include "testing/ByteString.h"
#include "testing/gtest.h"
#include "petrec/ByteReader.h"
#include "petrec/ByteWriter.h"

namespace {

TEST(ByteCodecTest, WritesLittleEndianNumbersAndCountedTexts)
{
    ByteWriter writer;
    writer.PutByte(0xfe);
    writer.PutU32(0x12345678u);
    writer.PutString("");
    writer.PutString("ab");
    writer.PutU32(0xffffffffu);
    // Each text has a two-byte count, low byte first: "" is 0, 0 and "ab" is 2, 0, 'a', 'b'. The
    // number 0x12345678 comes out as 78 56 34 12.
    EXPECT_EQ(writer.Bytes(), Bytes({0xfe, 0x78, 0x56, 0x34, 0x12, 0, 0, 2, 0, 'a', 'b', 0xff, 0xff, 0xff, 0xff}));

    ByteReader reader(writer.Bytes());
    EXPECT_EQ(reader.ReadByte(), 0xfe);
    EXPECT_EQ(reader.ReadU32(), 0x12345678u);
    EXPECT_EQ(reader.ReadString(), "");
    EXPECT_EQ(reader.ReadString(), "ab");
    EXPECT_EQ(reader.ReadU32(), 0xffffffffu);
    EXPECT_TRUE(reader.Ok());
    EXPECT_EQ(reader.Remaining(), 0u);
}

TEST(ByteCodecTest, ATextLongerThanTheCountHoldsIsCutNotWrapped)
{
    ByteWriter writer;
    // 0x10005 is 65541 characters, and its low 16 bits are just 5. Cutting must give a count of
    // 0xffff with that many characters, not a count of 5.
    writer.PutString(std::string(0x10005, 'x'));
    writer.PutByte(7);
    ASSERT_EQ(writer.Bytes().size(), 2u + 0xffff + 1);
    ByteReader reader(writer.Bytes());
    EXPECT_EQ(reader.ReadString().size(), 0xffffu);
    // Reading the 7 proves that count and cut text agree, so what follows is still found.
    EXPECT_EQ(reader.ReadByte(), 7);
    EXPECT_TRUE(reader.Ok());
}

TEST(ByteCodecTest, ReadsThatDoNotFitFailAndNeverReadBeyondTheBytes)
{
    const struct {
        const char* name;
        std::string bytes;
        int read;  // 0 byte, 1 u32, 2 string
    } cases[] = {
        {"byte from nothing", "", 0},
        {"u32 from three", Bytes({1, 2, 3}), 1},
        {"count cut", Bytes({5}), 2},
        {"text shorter than its count", Bytes({5, 0, 'a', 'b'}), 2},
        {"huge count", Bytes({0xff, 0xff, 'a'}), 2},
    };
    for (const auto& c : cases) {
        ByteReader reader;
        reader.Assign(c.bytes.data(), c.bytes.size());
        // A read that fails halfway, such as a text whose count was readable, must put the
        // position back here.
        const uint32_t before = reader.Position();
        if (c.read == 0)
            EXPECT_EQ(reader.ReadByte(), 0) << c.name;
        else if (c.read == 1)
            EXPECT_EQ(reader.ReadU32(), 0u) << c.name;
        else
            EXPECT_EQ(reader.ReadString(), "") << c.name;
        EXPECT_FALSE(reader.Ok()) << c.name;
        EXPECT_EQ(reader.Position(), before) << c.name;
        // Failed for good: even a read that would fit now gives nothing.
        EXPECT_EQ(reader.ReadByte(), 0) << c.name;
        EXPECT_FALSE(reader.Ok()) << c.name;
    }
}

TEST(ByteCodecTest, AssignStartsAgainOnACopy)
{
    std::string source = Bytes({9, 8});
    ByteReader reader;
    reader.Assign(source);
    // Changing the source after Assign must not show in the reader, which still gives 9.
    source[0] = 1;
    EXPECT_EQ(reader.ReadByte(), 9);
    // One byte is left, too few for four, so the reader fails; the next Assign has to clear that.
    EXPECT_EQ(reader.ReadU32(), 0u);
    EXPECT_FALSE(reader.Ok());
    reader.Assign(Bytes({4}));
    EXPECT_TRUE(reader.Ok());
    EXPECT_EQ(reader.ReadByte(), 4);
    // A null pointer counts as no bytes, whatever length comes with it.
    reader.Assign(nullptr, 10);
    EXPECT_EQ(reader.Remaining(), 0u);
}

}  // namespace
