/*
 * Checks the byte form of a pet record in both directions. A payload written out by hand fixes the
 * layout, so encoder and decoder are each held to it and can't merely agree with each other. A
 * filled record then makes the round trip, and cut, oversized, short and overlong payloads show
 * what decoding refuses. A refused payload must leave the target record as it was, while an
 * accepted one takes account and level from the receiving side.
 */
#include <string>

#include "testing/gtest.h"
#include "petrec/PetInfoPayload.h"
#include "world/tests/FakeAvatarHost.h"

namespace {

// Built by count, because a literal converted to a string would end at its first zero byte.
std::string Zeros(size_t count)
{
    return std::string(count, '\0');
}

// The payload of a record whose texts are empty and whose numbers are 0 but these: pet type 3,
// experience 0x01020304, pet id -2, owner code 'M'. Written out field by field.
std::string EmptyRecordFixture()
{
    std::string bytes;
    bytes += '\x03';                                      // 0: pet type
    // Least significant byte first, so 0x01020304 begins with 04. The -2 below is stored in two's
    // complement, as FE FF FF FF.
    bytes += std::string("\x04\x03\x02\x01", 4);          // 1: experience
    bytes += std::string("\xFE\xFF\xFF\xFF", 4);          // 5: pet id
    bytes += Zeros(4 * 2);                                // 9: four empty card texts
    // The explicit length 2 keeps the zero byte, which would otherwise end the string. An array is
    // a two-byte count followed by four bytes for each value.
    bytes += std::string("\x08\x00", 2) + Zeros(8 * 4);   // colours
    bytes += std::string("\x10\x00", 2) + Zeros(16 * 4);  // equipped items
    bytes += std::string("\x0C\x00", 2) + Zeros(12 * 4);  // attributes
    bytes += std::string("\x04\x00", 2) + Zeros(4 * 4);   // extra values
    bytes += std::string("\x05\x00", 2) + Zeros(5 * 4);   // second extra values
    bytes += 'M';                                         // owner code
    bytes += Zeros(8 * 2);                                // eight empty owner texts
    return bytes;
}

// Gives the payload fields differing values, so that a swap or a shift between them shows. Account
// and level are left alone, as the payload does not carry them.
PetInfo FullRecord()
{
    PetInfo record;
    record.petType = 5;
    record.petId = 123456;
    record.experience = 2500;
    for (int i = 0; i < 4; ++i)
        record.cardTexts[i] = "card" + std::to_string(i);
    // Replaces the name set by the loop with bytes above 0x7F, which must pass through unchanged.
    record.cardTexts[0] = "\xB0\xA2\xC3\xA8";  // a GBK pet name
    for (int i = 0; i < 8; ++i)
        record.colours[i] = 0x010203 * (i + 1);
    for (int i = 0; i < 16; ++i)
        record.equippedItems[i] = 1000 + i;
    for (int i = 0; i < 12; ++i)
        record.attributes[i] = -i;
    for (int i = 0; i < 4; ++i)
        record.extraValues[i] = 400 + i;
    for (int i = 0; i < 5; ++i)
        record.secondExtraValues[i] = 500 + i;
    record.ownerCode = '1';
    // The length grows with the index, from an empty text at 0 through "ddd" at 3 to seven letters
    // at 7.
    for (int i = 0; i < 8; ++i)
        record.ownerTexts[i] = std::string(static_cast<size_t>(i), 'a' + i);
    return record;
}

// Leaves out account, level, presence and display name, which do not come from the payload; the
// tests that care check them separately.
void ExpectSamePayloadFields(const PetInfo& a, const PetInfo& b)
{
    EXPECT_EQ(a.petType, b.petType);
    EXPECT_EQ(a.petId, b.petId);
    EXPECT_EQ(a.experience, b.experience);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(a.cardTexts[i], b.cardTexts[i]) << i;
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(a.colours[i], b.colours[i]) << i;
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(a.equippedItems[i], b.equippedItems[i]) << i;
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(a.attributes[i], b.attributes[i]) << i;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(a.extraValues[i], b.extraValues[i]) << i;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(a.secondExtraValues[i], b.secondExtraValues[i]) << i;
    EXPECT_EQ(a.ownerCode, b.ownerCode);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(a.ownerTexts[i], b.ownerTexts[i]) << i;
}

TEST(PetInfoPayloadTest, AnEmptyRecordIs224BytesBothWays)
{
    FakeAvatarHost sources;
    PetInfo record;
    record.petType = 3;
    record.experience = 0x01020304;
    record.petId = -2;
    record.ownerCode = 'M';
    // The encoder must replace what the string held, not append to it.
    std::string bytes = "left over";
    EncodePetInfo(bytes, record);
    const std::string fixture = EmptyRecordFixture();
    ASSERT_EQ(fixture.size(), kEmptyPetInfoPayload);
    EXPECT_EQ(bytes, fixture);

    PetInfo decoded;
    // Old values that the empty text and the zero in the payload have to overwrite.
    decoded.cardTexts[2] = "old";
    decoded.colours[7] = 9;
    ASSERT_TRUE(DecodePetInfo(decoded, fixture, "friend@im.example", sources.world));
    ExpectSamePayloadFields(decoded, record);
    EXPECT_EQ(decoded.jid, "friend@im.example");
    EXPECT_EQ(decoded.level, 70);  // 16909060 experience: the top level
}

TEST(PetInfoPayloadTest, ATextIsItsLittleEndianLengthAndItsBytes)
{
    PetInfo record;
    record.cardTexts[0] = "Mimi!";
    std::string bytes;
    EncodePetInfo(bytes, record);
    ASSERT_EQ(bytes.size(), kEmptyPetInfoPayload + 5);
    // The first card text starts at offset 9: two length bytes, 05 00, and five letters, up to
    // offset 15. The next text's length follows at 16 with no terminator between.
    EXPECT_EQ(bytes.substr(9, 7), std::string("\x05\x00Mimi!", 7));
    EXPECT_EQ(bytes.substr(16, 2), std::string("\x00\x00", 2));
}

TEST(PetInfoPayloadTest, DecodingGivesBackEveryFieldAndTakesAccountAndLevelFromHere)
{
    FakeAvatarHost sources;
    PetInfo sent = FullRecord();
    // Neither value may reach the receiver: the account comes from the argument, and the level
    // from the experience, 2500 giving 25.
    sent.jid = "spoofed@elsewhere";
    sent.level = 99;
    std::string bytes;
    EncodePetInfo(bytes, sent);

    PetInfo received;
    received.presence = 1;
    received.displayName = "kept";
    ASSERT_TRUE(DecodePetInfo(received, bytes, "buddy@im.example", sources.world));
    ExpectSamePayloadFields(received, sent);
    EXPECT_EQ(received.jid, "buddy@im.example");
    EXPECT_EQ(received.level, 25);
    EXPECT_EQ(received.presence, 1);
    EXPECT_EQ(received.displayName, "kept");
}

TEST(PetInfoPayloadTest, AShortPayloadIsRefusedAndTheRecordKept)
{
    FakeAvatarHost sources;
    std::string bytes;
    EncodePetInfo(bytes, FullRecord());
    const PetInfo before = FullRecord();
    // Every cut, inside a number, a length, a text or an array, and the empty payload.
    for (size_t length = 0; length < bytes.size(); ++length) {
        PetInfo record = before;
        record.jid = "kept@im.example";
        // The longest cut lacks just the final byte of the last text. The record must still be
        // untouched then, so nothing may be stored before the whole payload has been read.
        EXPECT_FALSE(DecodePetInfo(record, bytes.substr(0, length), "x@y", sources.world)) << length;
        ExpectSamePayloadFields(record, before);
        EXPECT_EQ(record.jid, "kept@im.example");
    }
}

TEST(PetInfoPayloadTest, ArraysLongerThanTheirFieldsAreRefused)
{
    FakeAvatarHost sources;
    const std::string fixture = EmptyRecordFixture();
    // Offsets of the count fields in the fixture, and one value more than each field holds.
    const struct {
        // Each offset is the one before plus two count bytes and four bytes a value: 17 + 2 + 32 =
        // 51, 51 + 2 + 64 = 117, 117 + 2 + 48 = 167 and 167 + 2 + 16 = 185.
        size_t offset;
        char count;
    } cases[] = {{17, 9}, {51, 17}, {117, 13}, {167, 5}, {185, 6}};
    for (const auto& c : cases) {
        std::string bytes = fixture;
        // Makes sure the offset really points at a count, should the layout change.
        ASSERT_EQ(bytes[c.offset], c.count - 1) << c.offset;
        bytes[c.offset] = c.count;
        bytes.insert(c.offset + 2, 4, '\x7F');  // the extra value is there: only the count is wrong
        PetInfo record;
        record.colours[0] = 42;
        EXPECT_FALSE(DecodePetInfo(record, bytes, "x@y", sources.world)) << c.offset;
        EXPECT_EQ(record.colours[0], 42);
        EXPECT_TRUE(record.jid.empty());
    }
    // A huge count with nothing behind it.
    std::string bytes = fixture;
    // Both bytes FF make 65535, or -1 if read as signed; either way it must be refused.
    bytes[17] = '\xFF';
    bytes[18] = '\xFF';
    PetInfo record;
    EXPECT_FALSE(DecodePetInfo(record, bytes, "x@y", sources.world));
}

TEST(PetInfoPayloadTest, ShorterArraysFillTheirFieldsFromTheStart)
{
    FakeAvatarHost sources;
    // Two colours instead of eight: 24 bytes fewer.
    std::string bytes = EmptyRecordFixture();
    bytes[17] = 2;
    bytes.replace(19, 8 * 4, std::string("\x01\x00\x00\x00\x02\x00\x00\x00", 8));
    PetInfo record;
    for (int i = 0; i < 8; ++i)
        record.colours[i] = 100 + i;
    ASSERT_TRUE(DecodePetInfo(record, bytes, "x@y", sources.world));
    EXPECT_EQ(record.colours[0], 1);
    EXPECT_EQ(record.colours[1], 2);
    // Values beyond the sent count keep what the record held before.
    EXPECT_EQ(record.colours[2], 102);
    EXPECT_EQ(record.colours[7], 107);
    // This lies behind the shortened array, so it is right only if reading went on by the sent
    // count.
    EXPECT_EQ(record.ownerCode, 'M');
}

TEST(PetInfoPayloadTest, BytesAfterTheLastTextAreIgnored)
{
    FakeAvatarHost sources;
    PetInfo record;
    ASSERT_TRUE(DecodePetInfo(record, EmptyRecordFixture() + "trailing", "x@y", sources.world));
    EXPECT_EQ(record.petType, 3);
}

TEST(PetInfoPayloadTest, ATextBeyondSixteenBitsIsCutToFit)
{
    FakeAvatarHost sources;
    PetInfo record;
    // A length has two bytes, so 65535 is the most it can state; 70000 bytes must lose the last
    // 4465.
    record.ownerTexts[7] = std::string(70000, 'x');
    record.ownerCode = 'Q';
    std::string bytes;
    EncodePetInfo(bytes, record);
    EXPECT_EQ(bytes.size(), kEmptyPetInfoPayload + 65535);
    PetInfo decoded;
    ASSERT_TRUE(DecodePetInfo(decoded, bytes, "x@y", sources.world));
    EXPECT_EQ(decoded.ownerTexts[7], std::string(65535, 'x'));
    EXPECT_EQ(decoded.ownerCode, 'Q');
}

}  // namespace
