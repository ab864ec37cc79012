/*
 * Writes boards into memory, reads the bytes back, and checks both intact and damaged frames.
 * SampleFrame builds the good frame through Write, and the tests pass it, whole, cut or altered,
 * to Read. A frame is 36 bytes of actors, a 12-byte header (length, checksum, length again) and
 * then the values, so the tests address the fields by fixed offsets.
 */
#include "behavior/board/DashBoardNet.h"

#include <cstring>
#include <string>
#include <vector>

#include "behavior/board/tests/BoardFakes.h"
#include "foundation/core/LittleEndian.h"
#include "foundation/data/ArchiveMem.h"
#include "foundation/sys/SysChecksum.h"
#include "testing/gtest.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Write(DashBoardNet& board)
{
    ArchiveMem out;
    out.Open(nullptr, false, 0);
    board.Serialize(out);
    // Copied out because the archive is destroyed on return.
    return Bytes(out.Data(), out.Data() + out.Length());
}

// Reads the bytes into a new board; the result of Serialize.
bool Read(const Bytes& bytes, DashBoardNet& board)
{
    ArchiveMem in;
    in.Attach(bytes.data(), static_cast<unsigned>(bytes.size()));
    return board.Serialize(in);
}

// Covers a negative id, text outside ASCII, text with markup, an int and a float, so that one
// frame exercises the different kinds of value.
Bytes SampleFrame()
{
    board_test::FakeHost host;
    DashBoardNet sender(&host);
    sender.SetActorId(0, 11);
    sender.SetActorId(1, -22);
    sender.FindActor(2)->secondId = 33;
    sender.FindActor(2)->modelIndex = 4;
    sender.GetVars().SetString("<%petname>", "小花");
    sender.GetVars().SetString("<word=hi>", "<b>hello</b>");
    sender.GetVars().SetInt("level", 12);
    sender.GetVars().SetFloat("ratio", 0.5f);
    return Write(sender);
}

// Pins the byte layout as well as the values, since a change that writer and reader share would
// still pass a plain round trip.
TEST(DashBoardNetTest, RoundTripKeepsActorsAndValues)
{
    const Bytes frame = SampleFrame();
    ASSERT_GE(frame.size(), 48u);
    // 36 bytes of actors, then the values' frame.
    const int32_t expected[9] = {11, 0, 1, -22, 0, 1, 0, 33, 4};
    // Each slot takes three little-endian ints: id, second id and model index. Slot 2 starts at
    // byte 24, so its 33 lies at byte 28 and its 4 at byte 32.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(static_cast<int32_t>(GetLe32(frame.data() + 4 * i)), expected[i]) << i;
    // Both lengths count only the values behind the 48 bytes of actors and header: a frame of 100
    // bytes would hold 52 twice.
    EXPECT_EQ(GetLe32(frame.data() + 36), frame.size() - 48);
    EXPECT_EQ(GetLe32(frame.data() + 44), frame.size() - 48);

    board_test::FakeHost host;
    DashBoardNet received(&host);
    EXPECT_FALSE(received.IsReceived());
    ASSERT_TRUE(Read(frame, received));
    EXPECT_TRUE(received.IsReceived());
    EXPECT_EQ(received.GetActorId(0), 11);
    EXPECT_EQ(received.GetActorId(1), -22);
    EXPECT_EQ(received.FindActor(2)->secondId, 33);
    EXPECT_EQ(received.GetActorModel(2), 4);
    std::string text;
    ASSERT_TRUE(received.FindText("<%petname>", text));
    EXPECT_EQ(text, "小花");
    ASSERT_TRUE(received.FindText("<word=hi>", text));
    EXPECT_EQ(text, "<b>hello</b>");
    ASSERT_TRUE(received.FindText("level", text));
    // FindText gives an int value as decimal text.
    EXPECT_EQ(text, "12");
    EXPECT_FLOAT_EQ(received.GetVars().GetFloat("ratio", 0), 0.5f);
    EXPECT_FALSE(received.FindText("<%missing>", text));
    // Written again, the same bytes.
    EXPECT_EQ(Write(received), frame);
}

TEST(DashBoardNetTest, MissingTravellingSlotIsWrittenAsZeros)
{
    board_test::FakeHost host;
    DashBoardNet sender(&host);
    sender.RemoveActor(1);
    const Bytes frame = Write(sender);
    // Slot 1 takes bytes 12 to 23, the second group of three ints.
    for (int i = 12; i < 24; ++i)
        EXPECT_EQ(frame[i], 0) << i;
    // The removed slot can be found again after the board was written.
    EXPECT_NE(sender.FindActor(1), nullptr);
    // An empty value record: a 12-byte frame of length 0.
    EXPECT_EQ(frame.size(), 48u);
    DashBoardNet received(&host);
    EXPECT_TRUE(Read(frame, received));
    EXPECT_TRUE(received.GetVars().empty());
}

TEST(DashBoardNetTest, EveryTruncationIsRefusedWithoutValues)
{
    const Bytes frame = SampleFrame();
    // Cuts at each length from 0 up to one byte short; the whole frame is left out because it is
    // valid.
    for (size_t cut = 0; cut < frame.size(); ++cut) {
        board_test::FakeHost host;
        // A new board for each cut, so no values or received mark carry over from the one before.
        DashBoardNet received(&host);
        EXPECT_FALSE(Read(Bytes(frame.begin(), frame.begin() + cut), received)) << cut;
        EXPECT_TRUE(received.GetVars().empty()) << cut;
        EXPECT_TRUE(received.IsReceived());
        // Short actor data changes no slot.
        if (cut < 36) {
            // From 36 bytes on the actors are complete, so slot 0 is checked only for shorter
            // cuts.
            EXPECT_EQ(received.GetActorId(0), 0) << cut;
        }
    }
}

// Each case alters one good frame in a single respect, so a refusal points to the check that case
// is about.
TEST(DashBoardNetTest, LyingFramesAreRefusedWithoutValues)
{
    const Bytes good = SampleFrame();
    const uint32_t length = GetLe32(good.data() + 36);
    // The checksum at byte 40 covers only the four bytes of the first length. Recomputing it lets
    // a false length get past the checksum, so that the length itself has to be refused.
    auto withLengths = [&](uint32_t first, uint32_t second, bool fixCrc) {
        Bytes b = good;
        PutLe32(b.data() + 36, first);
        if (fixCrc)
            PutLe32(b.data() + 40, Crc32(b.data() + 36, 4));
        PutLe32(b.data() + 44, second);
        return b;
    };
    Bytes garbled = good;
    // The first entry's type tag becomes one that does not exist.
    const size_t tagAt = 48 + std::strlen(reinterpret_cast<const char*>(good.data() + 48)) + 1;
    // The values start at byte 48 with a zero-terminated name, and the type tag follows it: a
    // five-letter name would put the tag at 48 + 5 + 1 = 54. The lengths and checksum stay
    // correct, so only reading the values can fail.
    garbled[tagAt] = 0x7F;

    const Bytes cases[] = {
        withLengths(length + 1, length + 1, true),    // claims more than there is
        withLengths(0xFFFFFFF0u, 0xFFFFFFF0u, true),  // claims far more
        withLengths(length, length + 1, true),        // the two lengths disagree
        withLengths(length - 1, length - 1, false),   // the checksum does not fit
        garbled,
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        board_test::FakeHost host;
        DashBoardNet received(&host);
        // The case index is printed on failure to tell which entry of the list was accepted.
        EXPECT_FALSE(Read(cases[i], received)) << i;
        EXPECT_TRUE(received.GetVars().empty()) << i;
    }
}

}  // namespace
