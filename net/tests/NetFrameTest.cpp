// Request and reply frames, the frame cutter and the rings.
#include "net/MsgRing.h"
#include "net/NetFrame.h"
#include "net/ProtocolIds.h"

#include "testing/Threads.h"
#include "testing/WaitFor.h"
#include "testing/ByteString.h"
#include "testing/gtest.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// Feeds the bytes in as one read, then takes frames until the cutter has no complete one left. The
// result holds just the frames this read completed; a partial one stays in the cutter, so a test
// passes the same cutter again to go on with it.
std::vector<ReplyFrame> Cut(ReplyFrameCutter& cutter, const std::string& bytes)
{
    cutter.Append(bytes.data(), bytes.size());
    std::vector<ReplyFrame> out;
    ReplyFrame reply;
    while (cutter.Next(reply))
        out.push_back(reply);
    return out;
}

}  // namespace

TEST(RequestFrame, RouteThenBigEndianTypeAndLengthThenBody)
{
    std::string frame;
    ASSERT_TRUE(BuildRequestFrame("/accountDispatcher", 0x0102, "abc", frame));
    EXPECT_EQ(frame, "/accountDispatcher" + Bytes({0x01, 0x02, 0x00, 0x03}) + "abc");

    // The same string is used again without clearing it, so the builder must replace what it
    // holds, not append. An empty body still gets its two length bytes, both zero.
    ASSERT_TRUE(BuildRequestFrame("/map", kReqLogoutMapServer, "", frame));
    EXPECT_EQ(frame, "/map" + Bytes({0x00, kReqLogoutMapServer, 0x00, 0x00}));
}

TEST(RequestFrame, BodyBeyondSixteenBitsIsRefusedNotWrapped)
{
    std::string frame = "untouched";
    // 65535 is the largest length two bytes can hold; the size adds two route characters and four
    // header bytes.
    ASSERT_TRUE(BuildRequestFrame("/r", 6, std::string(65535, 'x'), frame));
    EXPECT_EQ(frame.size(), 2u + 4u + 65535u);
    frame = "untouched";
    // A length of 65536 would wrap to 0 in sixteen bits and announce an empty body, with the real
    // one trailing behind it. The refusal must also leave the output string as it was.
    EXPECT_FALSE(BuildRequestFrame("/r", 6, std::string(65536, 'x'), frame));
    EXPECT_EQ(frame, "untouched");
}

TEST(ReplyCutter, FrameSplitAfterMarkerAndOneHeaderByteIsCompletedLater)
{
    ReplyFrameCutter cutter;
    // The cuts fall inside both header numbers: type 0x0106 arrives as 0x01 then 0x06, length 3 as
    // 0x00 then 0x03. The cutter may not decide anything from half a number.
    EXPECT_TRUE(Cut(cutter, Bytes({'|', 0x01})).empty());
    EXPECT_TRUE(Cut(cutter, Bytes({0x06, 0x00})).empty());
    EXPECT_TRUE(Cut(cutter, Bytes({0x03, 'a'})).empty());
    std::vector<ReplyFrame> replies = Cut(cutter, "bc");
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].type, 0x0106);
    EXPECT_EQ(replies[0].body, "abc");
    EXPECT_EQ(cutter.Pending(), 0u);
}

TEST(ReplyCutter, MergedFramesStrayBytesAndEmptyBodies)
{
    ReplyFrameCutter cutter;
    // Stray bytes, a frame, stray bytes, an empty-bodied frame and half of a third one.
    std::string stream = "xy" + Bytes({'|', 0x01, 0x00, 0x00, 0x02}) + "ok" + "zz" +
                         Bytes({'|', 0x01, 0x01, 0x00, 0x00}) + Bytes({'|', 0x01, 0x02, 0x00, 0x04}) + "ha";
    // The third frame announces four bytes but only "ha" is there, so two frames come out and the
    // third waits for "lf".
    std::vector<ReplyFrame> replies = Cut(cutter, stream);
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0].type, 0x0100);
    EXPECT_EQ(replies[0].body, "ok");
    EXPECT_EQ(replies[1].type, 0x0101);
    EXPECT_EQ(replies[1].body, "");
    replies = Cut(cutter, "lf");
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].type, 0x0102);
    EXPECT_EQ(replies[0].body, "half");
}

TEST(ReplyCutter, ReadWithoutAnyMarkerDropsEverythingBuffered)
{
    ReplyFrameCutter cutter;
    Cut(cutter, "noise");
    EXPECT_EQ(cutter.Pending(), 0u);
    // The bytes of a frame whose marker was lost are dropped as well.
    Cut(cutter, Bytes({0x01, 0x00, 0x00, 0x01, '0'}));
    std::vector<ReplyFrame> replies = Cut(cutter, Bytes({'|', 0x01, 0x06, 0x00, 0x01, '5'}));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].body, "5");
}

TEST(ReplyCutter, ReplyFrameRoundTrips)
{
    std::string frame;
    ASSERT_TRUE(BuildReplyFrame(kRepHeartBeat, std::string(300, 'q'), frame));
    EXPECT_FALSE(BuildReplyFrame(kRepHeartBeat, std::string(32768, 'q'), frame));
    // Built again after the refusal, so the round trip doesn't depend on what a refused call
    // leaves in the string. The 300 bytes make the length 0x012C, with both of its bytes in use.
    ASSERT_TRUE(BuildReplyFrame(kRepHeartBeat, std::string(300, 'q'), frame));
    ReplyFrameCutter cutter;
    std::vector<ReplyFrame> replies;
    // One byte per read puts a split at every possible place in the frame.
    for (char c : frame) {
        auto some = Cut(cutter, std::string(1, c));
        replies.insert(replies.end(), some.begin(), some.end());
    }
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].type, kRepHeartBeat);
    EXPECT_EQ(replies[0].body, std::string(300, 'q'));
}

TEST(MsgRingTest, FullRingRefusesUntilOneSlotIsFreed)
{
    MsgRing<std::string> ring;
    for (size_t i = 0; i < ring.Capacity(); ++i)
        ASSERT_TRUE(ring.Push(std::to_string(i)));
    EXPECT_FALSE(ring.Push("1025th"));
    std::string out;
    ASSERT_TRUE(ring.Pop(out));
    EXPECT_EQ(out, "0");
    // The freed slot is the oldest one, so this push wraps round, yet "next" must come out last,
    // after 1 to capacity - 1.
    EXPECT_TRUE(ring.Push("next"));
    for (size_t i = 1; i < ring.Capacity(); ++i) {
        ASSERT_TRUE(ring.Pop(out));
        EXPECT_EQ(out, std::to_string(i));
    }
    ASSERT_TRUE(ring.Pop(out));
    EXPECT_EQ(out, "next");
    EXPECT_FALSE(ring.Pop(out));
}

TEST(MsgRingTest, ClearEmptiesAndRewinds)
{
    MsgRing<ReplyFrame> ring;
    ring.Push({1, "a"});
    ring.Push({2, "b"});
    ring.Clear();
    ReplyFrame out;
    EXPECT_FALSE(ring.Pop(out));
    ring.Push({3, "c"});
    ASSERT_TRUE(ring.Pop(out));
    EXPECT_EQ(out.type, 3);
}

// The sender and receiver threads use the rings this way: one thread pushes, another pops, with
// no lock between them. Each message must arrive whole and in order across many laps of the ring,
// and a full ring refuses without losing or overwriting anything.
TEST(MsgRingTest, ProducerAndConsumerOnTwoThreadsHandOverEveryMessageInOrder)
{
    // Stays below 65536, so the cast to a 16-bit type gives every message its own number.
    constexpr size_t kMessages = 50000;  // about fifty laps
    // Long enough to live on the heap, so a slot read before it was complete shows.
    auto body = [](size_t i) { return std::string(20 + i % 40, char('a' + i % 26)) + std::to_string(i); };
    MsgRing<ReplyFrame> ring;
    std::atomic<size_t> refused{0};
    std::atomic<bool> quit{false};
    felbix_test::Threads producer;
    ASSERT_TRUE(producer.Add([&] {
        for (size_t i = 0; i < kMessages; ++i) {
            const ReplyFrame message{uint16_t(i), body(i)};
            while (!ring.Push(message)) {
                refused.fetch_add(1);
                // Looked at after a refused push: once the consumer has given up, the ring fills
                // and the producer would otherwise retry for good.
                if (quit.load())
                    return;
                std::this_thread::yield();
            }
        }
    }));
    producer.Start();

    // Nothing is taken out before the ring was found full.
    bool full = felbix_test::WaitUntil([&] { return refused.load() > 0; });
    size_t received = 0, wrong = 0;
    ReplyFrame out;
    felbix_test::WaitUntil(
        [&] {
            while (ring.Pop(out)) {
                // The count received so far is also the index expected next, so a lost or doubled
                // message makes the following ones count as wrong too.
                if (out.type != uint16_t(received) || out.body != body(received))
                    ++wrong;
                ++received;
            }
            return received >= kMessages;
        },
        {}, std::chrono::milliseconds(30000), std::chrono::milliseconds(1));
    // Must come before the join, which would never return if the wait had timed out with the
    // producer stuck at a full ring.
    quit.store(true);
    producer.Join();
    EXPECT_TRUE(full);
    EXPECT_EQ(received, kMessages);
    EXPECT_EQ(wrong, 0u);
    EXPECT_FALSE(ring.Pop(out));
}
