// One connection against the loopback game server: frames out, replies cut back in, failures seen.
#include "net/CNetManager.h"
#include "net/ProtocolIds.h"
#include "net/tests/LoopbackServer.h"

#include "testing/WaitFor.h"
#include "testing/gtest.h"

#include <vector>

namespace {

const char kRoute[] = "/accountDispatcher";

// Waits (bounded) for count replies.
std::vector<ReplyMessage> Collect(CNetManager& net, size_t count)
{
    std::vector<ReplyMessage> replies;
    felbix_test::WaitUntil([&] { return replies.size() >= count; },
                           [&] {
                               ReplyMessage reply;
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
    std::vector<ReplyMessage> replies = Collect(net, 3);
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
    std::vector<ReplyMessage> replies = Collect(net, 4);
    ASSERT_EQ(replies.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(replies[i].type, answers[i]);
        EXPECT_EQ(replies[i].body, bodies[i]);
    }
    EXPECT_FALSE(net.Send(kReqRegUser, std::string(65536, 'x')));   // refused, not wrapped
    net.Close();
}

TEST(Transport, FullOutgoingRingDropsTheFrame)
{
    CNetManager net("net_account");   // never connected: nothing takes frames out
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
    std::vector<ReplyMessage> replies = Collect(net, 1);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].type, kRepCheckAccount);
}
