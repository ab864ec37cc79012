// One connection against the loopback game server: frames out, replies cut back in, failures seen.
#include "net/CNetManager.h"
#include "net/ProtocolIds.h"
#include "net/tests/LoopbackServer.h"

#include "testing/WaitFor.h"
#include "testing/gtest.h"

#include <chrono>
#include <vector>

namespace {

const char kRoute[] = "/accountDispatcher";

// Waits (bounded) for count replies.
std::vector<ReplyFrame> Collect(CNetManager& net, size_t count)
{
    std::vector<ReplyFrame> replies;
    felbix_test::WaitUntil([&] { return replies.size() >= count; },
                           [&] {
                               ReplyFrame reply;
                               while (net.Receive(reply.type, reply.body))
                                   replies.push_back(reply);
                           });
    return replies;
}

}  // namespace

TEST(Transport, SplitMergedAndStrayBytesGiveWholeRepliesInOrder)
{
    int port = loopback::Port("split");
    ASSERT_NE(port, 0);
    CNetManager net("net_account");
    ASSERT_TRUE(net.Connect(loopback::kHost, port, kRoute));
    ASSERT_TRUE(net.Send(kReqCheckAccount, "name"));
    std::vector<ReplyFrame> replies = Collect(net, 3);
    ASSERT_EQ(replies.size(), 3u);
    // The types are the raw bytes of the scenario's frames (01 06, 01 07, 01 08).
    EXPECT_EQ(replies[0].type, 0x0106);
    EXPECT_EQ(replies[0].body, "0");
    EXPECT_EQ(replies[1].type, 0x0107);
    EXPECT_EQ(replies[1].body, "1");
    EXPECT_EQ(replies[2].type, 0x0108);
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
    const uint16_t requests[] = {kReqSearchUser, kReqAdoptRole, kReqGetRoles, kReqSelectRole};
    const uint16_t answers[] = {kRepSearchUser, kRepAdoptRole, kRepGetRoles, kRepSelectRole};
    for (size_t i = 0; i < 4; ++i)
        ASSERT_TRUE(net.Send(requests[i], bodies[i]));
    std::vector<ReplyFrame> replies = Collect(net, 4);
    ASSERT_EQ(replies.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(replies[i].type, answers[i]);
        EXPECT_EQ(replies[i].body, bodies[i]);
    }
    EXPECT_FALSE(net.Send(kReqRegUser, std::string(65536, 'x')));  // refused, not wrapped
    net.Close();
}

TEST(Transport, FullOutgoingRingDropsTheFrame)
{
    CNetManager net("net_account");  // never connected: nothing takes frames out
    for (int i = 0; i < 1024; ++i)
        ASSERT_TRUE(net.Send(kReqCheckAccount, "x"));
    EXPECT_FALSE(net.Send(kReqCheckAccount, "x"));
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
    ASSERT_TRUE(net.Send(kReqCheckAccount, "x"));
    felbix_test::WaitUntil([&] { return net.FailureCode() != 0; });
    EXPECT_EQ(net.FailureCode(), 7);
    std::vector<ReplyFrame> replies = Collect(net, 1);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].type, kRepCheckAccount);
}

// Both threads and both rings busy at once: the UI side keeps requests going out and drains the
// replies, while the sender writes and the receiver cuts replies. Enough frames for several laps of
// each ring and for reads that end inside a frame. No more requests are outstanding than the
// incoming ring holds: a full incoming ring drops replies, by design.
TEST(Transport, ManyFramesCrossBothRingsWhileBothThreadsRun)
{
    int port = loopback::Port("echo");
    ASSERT_NE(port, 0);
    CNetManager net("net_mapserver");
    ASSERT_TRUE(net.Connect(loopback::kHost, port, kRoute));
    constexpr size_t kFrames = 3000;
    constexpr size_t kOutstanding = 512;
    auto body = [](size_t i) { return std::to_string(i) + ";" + std::string(i % 300, char('a' + i % 26)); };
    size_t sent = 0, received = 0, wrong = 0;
    felbix_test::WaitUntil(
        [&] { return received >= kFrames || net.FailureCode() != 0; },
        [&] {
            while (sent < kFrames && sent - received < kOutstanding && net.Send(kReqSearchUser, body(sent)))
                ++sent;
            ReplyFrame reply;
            while (net.Receive(reply.type, reply.body)) {
                if (reply.type != kRepSearchUser || reply.body != body(received))
                    ++wrong;
                ++received;
            }
        },
        std::chrono::milliseconds(60000), std::chrono::milliseconds(1));
    EXPECT_EQ(net.FailureCode(), 0);
    EXPECT_EQ(received, kFrames);
    EXPECT_EQ(wrong, 0u);
    net.Close();
}

// Closing while frames still flow both ways stops both threads (the sender may be in the middle
// of a frame); what arrived before is whole and in order, and nothing arrives afterwards.
TEST(Transport, ClosingWhileFramesFlowStopsBothThreads)
{
    int port = loopback::Port("echo");
    ASSERT_NE(port, 0);
    CNetManager net("net_mapserver");
    ASSERT_TRUE(net.Connect(loopback::kHost, port, kRoute));
    const std::string big(30000, 'b');
    size_t queued = 0;
    while (queued < 200 && net.Send(kReqSearchUser, big))
        ++queued;
    std::vector<ReplyFrame> replies = Collect(net, 1);
    ASSERT_FALSE(replies.empty());
    net.Close();
    ReplyFrame reply;
    while (net.Receive(reply.type, reply.body))
        replies.push_back(reply);
    for (const ReplyFrame& r : replies) {
        EXPECT_EQ(r.type, kRepSearchUser);
        EXPECT_EQ(r.body, big);
    }
    EXPECT_TRUE(
        felbix_test::KeepsHolding([&] { return !net.Receive(reply.type, reply.body); }, std::chrono::milliseconds(100)))
        << "a reply came after the close";
}
