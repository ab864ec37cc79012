// Request and reply frames, the frame cutter and the rings.
#include "net/MsgRing.h"
#include "net/NetFrame.h"
#include "net/ProtocolIds.h"

#include "testing/gtest.h"

#include <string>
#include <vector>

namespace {

std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

std::vector<ReplyMessage> Cut(ReplyFrameCutter& cutter, const std::string& bytes)
{
    cutter.Append(bytes.data(), bytes.size());
    std::vector<ReplyMessage> out;
    ReplyMessage reply;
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

    ASSERT_TRUE(BuildRequestFrame("/map", kReqLogoutMapServer, "", frame));
    EXPECT_EQ(frame, "/map" + Bytes({0x00, kReqLogoutMapServer, 0x00, 0x00}));
}

TEST(RequestFrame, BodyBeyondSixteenBitsIsRefusedNotWrapped)
{
    std::string frame = "untouched";
    ASSERT_TRUE(BuildRequestFrame("/r", 6, std::string(65535, 'x'), frame));
    EXPECT_EQ(frame.size(), 2u + 4u + 65535u);
    frame = "untouched";
    EXPECT_FALSE(BuildRequestFrame("/r", 6, std::string(65536, 'x'), frame));
    EXPECT_EQ(frame, "untouched");
}

TEST(ReplyCutter, FrameSplitAfterMarkerAndOneHeaderByteIsCompletedLater)
{
    ReplyFrameCutter cutter;
    EXPECT_TRUE(Cut(cutter, Bytes({'|', 0x01})).empty());
    EXPECT_TRUE(Cut(cutter, Bytes({0x06, 0x00})).empty());
    EXPECT_TRUE(Cut(cutter, Bytes({0x03, 'a'})).empty());
    std::vector<ReplyMessage> replies = Cut(cutter, "bc");
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].type, 0x0106);
    EXPECT_EQ(replies[0].body, "abc");
    EXPECT_EQ(cutter.Pending(), 0u);
}

TEST(ReplyCutter, MergedFramesStrayBytesAndEmptyBodies)
{
    ReplyFrameCutter cutter;
    // Stray bytes, a frame, stray bytes, an empty-bodied frame and half of a third one.
    std::string stream = "xy" + Bytes({'|', 0x01, 0x00, 0x00, 0x02}) + "ok" + "zz" + Bytes({'|', 0x01, 0x01, 0x00, 0x00}) +
                         Bytes({'|', 0x01, 0x02, 0x00, 0x04}) + "ha";
    std::vector<ReplyMessage> replies = Cut(cutter, stream);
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
    std::vector<ReplyMessage> replies = Cut(cutter, Bytes({'|', 0x01, 0x06, 0x00, 0x01, '5'}));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].body, "5");
}

TEST(ReplyCutter, ReplyFrameRoundTrips)
{
    std::string frame;
    ASSERT_TRUE(BuildReplyFrame(kRepHeartBeat, std::string(300, 'q'), frame));
    EXPECT_FALSE(BuildReplyFrame(kRepHeartBeat, std::string(32768, 'q'), frame));
    ASSERT_TRUE(BuildReplyFrame(kRepHeartBeat, std::string(300, 'q'), frame));
    ReplyFrameCutter cutter;
    std::vector<ReplyMessage> replies;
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
    MsgRing<ReplyMessage> ring;
    ring.Push({1, "a"});
    ring.Push({2, "b"});
    ring.Clear();
    ReplyMessage out;
    EXPECT_FALSE(ring.Pop(out));
    ring.Push({3, "c"});
    ASSERT_TRUE(ring.Pop(out));
    EXPECT_EQ(out.type, 3);
}
