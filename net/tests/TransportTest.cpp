// One connection against the loopback game server: frames out, replies cut back in, failures seen.
#include "net/CNetManager.h"
#include "net/tests/LoopbackServer.h"

#include "testing/gtest.h"

#include <chrono>
#include <thread>
#include <vector>

namespace {

const char kRoute[] = "/accountDispatcher";

// Waits (bounded) for count replies.
std::vector<ReplyMessage> Collect(CNetManager& net, size_t count)
{
    std::vector<ReplyMessage> replies;
    for (int i = 0; i < 500 && replies.size() < count; ++i) {
        ReplyMessage reply;
        while (net.Receive(reply.type, reply.body))
            replies.push_back(reply);
        if (replies.size() < count)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return replies;
}

}  // namespace

TEST(Transport, SplitMergedAndStrayBytesGiveWholeRepliesInOrder)
{
    int port = loopback::Port("split");
    ASSERT_NE(port, 0);
    CNetManager net("net_account");
    ASSERT_TRUE(net.Connect(loopback::kHost, port, kRoute));
    ASSERT_TRUE(net.Send(6, "name"));
    std::vector<ReplyMessage> replies = Collect(net, 3);
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[0].type, 262);
    EXPECT_EQ(replies[0].body, "0");
    EXPECT_EQ(replies[1].type, 263);
    EXPECT_EQ(replies[1].body, "1");
    EXPECT_EQ(replies[2].type, 264);
    EXPECT_EQ(replies[2].body, "");
    EXPECT_EQ(net.FailureCode(), 0);
}

TEST(Transport, FramesTravelWithTheRouteAndComeBackInOrder)
{
    int port = loopback::Port("echo");
    ASSERT_NE(port, 0);
    CNetManager net("net_mapserver");
    ASSERT_TRUE(net.Connect(loopback::kHost, port, kRoute));
    const std::string bodies[] = {"first;1", "", std::string(20000, 'z'), u8"中文;2"};
    for (size_t i = 0; i < 4; ++i)
        ASSERT_TRUE(net.Send(static_cast<uint16_t>(100 + i), bodies[i]));
    std::vector<ReplyMessage> replies = Collect(net, 4);
    ASSERT_EQ(replies.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(replies[i].type, 356 + i);
        EXPECT_EQ(replies[i].body, bodies[i]);
    }
    EXPECT_FALSE(net.Send(1, std::string(65536, 'x')));   // refused, not wrapped
    net.Close();
}

TEST(Transport, FullOutgoingRingDropsTheFrame)
{
    CNetManager net("net_account");   // never connected: nothing takes frames out
    for (int i = 0; i < 1024; ++i)
        ASSERT_TRUE(net.Send(6, "x"));
    EXPECT_FALSE(net.Send(6, "x"));
}

TEST(Transport, RefusedConnectionIsReported)
{
    int port = loopback::Port("refused");
    ASSERT_NE(port, 0);
    CNetManager net("net_account");
    EXPECT_FALSE(net.Connect(loopback::kHost, port, kRoute));
    EXPECT_EQ(net.FailureCode(), 7);
    net.Close();
}

TEST(Transport, ServerClosingIsReportedAfterTheRepliesThatCame)
{
    int port = loopback::Port("closeafter");
    ASSERT_NE(port, 0);
    CNetManager net("net_account");
    ASSERT_TRUE(net.Connect(loopback::kHost, port, kRoute));
    ASSERT_TRUE(net.Send(6, "x"));
    for (int i = 0; i < 500 && net.FailureCode() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(net.FailureCode(), 7);
    std::vector<ReplyMessage> replies = Collect(net, 1);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].type, 262);
}
