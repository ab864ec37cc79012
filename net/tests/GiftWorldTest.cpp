// Gifts and sales against the loopback world: what the server's package holds afterwards, and
// that a refused request changes nothing. The accounts "giver1" to "giver4" own the same package
// (fish 6201 x3, drumsticks 6202 x2, a vest 6203, a worn scarf 6204, a certificate 6205 that never
// changes hands, cloth 6206 x5, darts 6207 x2).
#include "net/tests/LoopbackClient.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

using probe::Call;

namespace {

class GiftWorld : public loopback::ClientTest {
protected:
    RoleRecord* SelectGiver(const char* account, int32_t roleId)
    {
        LogIn(account, "giver123");
        if (HasFatalFailure() || !client.GetRoles() || Next() != Call(kRepGetRoles, 0) || !client.SelectRole(roleId) ||
            Next() != Call(kRepSelectRole, 0))
            return nullptr;
        return client.selectedRole;
    }
    // The package as the server holds it, as "key:item x count".
    std::vector<std::string> ServerPackage()
    {
        std::vector<std::string> out;
        if (!client.GetPackage() || Next() != Call(kRepGetPackage, 0) || !client.selectedRole)
            return out;
        for (const PackageItem& item : client.selectedRole->package)
            out.push_back(std::to_string(item.entryId) + ":" + std::to_string(item.itemId) + "x" +
                          std::to_string(item.count));
        return out;
    }
    int32_t Copper()
    {
        UserProfile* profile = nullptr;
        client.GetProfileData(profile);
        return profile ? profile->copper : -1;
    }
};

const std::vector<std::string> kFullPackage = {"6201:10x3",   "6202:13x2", "6203:41x1",  "6204:40x1",
                                               "6205:6001x1", "6206:62x5", "6207:8012x2"};

}  // namespace

TEST_F(GiftWorld, AGiftIsRefusedWholeOrGivenWhole)
{
    ASSERT_NE(SelectGiver("giver1", 761), nullptr);
    struct Case {
        const char* what;
        const char* to;
        std::vector<GiftLine> lines;
        int result;
    } cases[] = {
        {"no such account", "nobody", {{6201, 10, 1}}, 21},
        {"oneself", "giver1", {{6201, 10, 1}}, 26},
        {"more pieces than held, after a good line", "taker1", {{6201, 10, 1}, {6202, 13, 3}}, 27},
        {"the same entry twice, more than held", "taker1", {{6201, 10, 2}, {6201, 10, 2}}, 27},
        {"a worn scarf", "taker1", {{6204, 40, 1}}, 27},
        {"a certificate", "taker1", {{6205, 6001, 1}}, 51},
        {"a key with another item", "taker1", {{6201, 13, 1}}, 8},
        {"no key", "taker1", {{999999, 10, 1}}, 27},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(client.PresentItem(c.to, c.lines)) << c.what;
        EXPECT_EQ(Next(), Call(kRepPresentItem, c.result)) << c.what;
    }
    EXPECT_EQ(ServerPackage(), kFullPackage) << "nothing left the package";

    ASSERT_TRUE(client.PresentItem("taker2", {{6201, 10, 3}, {6206, 62, 2}}));
    EXPECT_EQ(Next(), Call(kRepPresentItem, 0));
    EXPECT_EQ(ServerPackage(), (std::vector<std::string>{"6202:13x2", "6203:41x1", "6204:40x1", "6205:6001x1",
                                                         "6206:62x3", "6207:8012x2"}));
}

TEST_F(GiftWorld, ASalePaysEveryPieceByItsValue)
{
    ASSERT_NE(SelectGiver("giver2", 762), nullptr);
    const int32_t copper = Copper();
    // A refusal changes nothing and still tells the balances.
    for (const auto& [keys, result] : std::vector<std::pair<std::vector<int32_t>, int>>{
             {{6202, 6202, 6202}, 27}, {{6204}, 27}, {{6205}, 51}, {{6201, 999999}, 27}}) {
        ASSERT_TRUE(client.SellItem(keys));
        EXPECT_EQ(Next(), Call(kRepSellItem, result)) << keys.size();
        EXPECT_EQ(Copper(), copper);
    }
    EXPECT_EQ(ServerPackage(), kFullPackage);

    // Two fish at 2, one cloth at 1, two darts at 4.
    ASSERT_TRUE(client.SellItem({6201, 6201, 6206, 6207, 6207}));
    EXPECT_EQ(Next(), Call(kRepSellItem, 0));
    EXPECT_EQ(Copper(), copper + 2 * 2 + 1 + 2 * 4);
    EXPECT_EQ(ServerPackage(), (std::vector<std::string>{"6201:10x1", "6202:13x2", "6203:41x1", "6204:40x1",
                                                         "6205:6001x1", "6206:62x4"}));
}

// Requests sent back to back, before any reply is read: the refused gift's number is not taken by
// the server, so a token made after it is refused for its number. Whatever was in flight, each
// request is heard with its own result, and the session goes on.
TEST_F(GiftWorld, RequestsOverlappingARefusalAreHeardWithTheirOwnResults)
{
    ASSERT_NE(SelectGiver("giver3", 763), nullptr);
    const std::vector<GiftLine> fish = {{6201, 10, 1}};
    struct Case {
        const char* what;
        std::vector<std::function<bool()>> sends;
        std::vector<Call> heard;
    } cases[] = {
        {"a refused gift, then the heartbeat and a sale",
         {[&] { return client.PresentItem("nobody", fish); }, [&] { return client.HeartBeat(); },
          [&] { return client.SellItem({6206}); }},
         {{kRepPresentItem, 21}, {kRepHeartBeat, 0}, {kRepSellItem, 0}}},
        {"the heartbeat, a refused gift, a refused sale, the heartbeat",
         {[&] { return client.HeartBeat(); }, [&] { return client.PresentItem("nobody", fish); },
          [&] { return client.SellItem({6205}); }, [&] { return client.HeartBeat(); }},
         {{kRepHeartBeat, 0}, {kRepPresentItem, 21}, {kRepSellItem, 51}, {kRepHeartBeat, 0}}},
        {"a refused gift, a request without a token, the heartbeat",
         {[&] { return client.PresentItem("nobody", fish); }, [&] { return client.GetShopItems(1, 0, 0); },
          [&] { return client.HeartBeat(); }},
         {{kRepPresentItem, 21}, {kRepGetShopItems, 0}, {kRepHeartBeat, 0}}},
    };
    for (const Case& c : cases) {
        listener.calls.clear();
        for (const auto& send : c.sends)
            ASSERT_TRUE(send()) << c.what;
        ASSERT_TRUE(PollUntil(c.heard.size())) << c.what;
        EXPECT_TRUE(
            PollKeepsHolding([&] { return listener.calls.size() == c.heard.size(); }, std::chrono::milliseconds(100)))
            << c.what;
        EXPECT_EQ(listener.calls, c.heard) << c.what;
        ASSERT_TRUE(client.HeartBeat());
        EXPECT_EQ(Next(), Call(kRepHeartBeat, 0)) << c.what << ": the session goes on";
    }
    // The heartbeats deliver entries of their own after the giver's.
    std::vector<std::string> package = ServerPackage();
    package.resize(std::min<size_t>(package.size(), 7));
    EXPECT_EQ(package, (std::vector<std::string>{"6201:10x3", "6202:13x2", "6203:41x1", "6204:40x1", "6205:6001x1",
                                                 "6206:62x4", "6207:8012x2"}))
        << "one cloth sold, nothing given";
}

namespace {

// A window that shows the refusal in a box: the box's message loop polls on, and the heartbeat
// falls due while it is open.
class RefusalBox : public CBusCallback {
public:
    explicit RefusalBox(CBusinessInterface& client) : client_(client) {}
    void OnProtocol(int replyId, int result) override
    {
        calls.push_back({replyId, result});
        if (replyId != kRepPresentItem || result == 0)
            return;
        ASSERT_TRUE(client_.HeartBeat());
        const size_t heard = calls.size() + 1;
        felbix_test::WaitUntil([&] { return calls.size() >= heard; }, [&] { client_.Poll(); });
    }
    std::vector<Call> calls;

private:
    CBusinessInterface& client_;
};

}  // namespace

TEST_F(GiftWorld, AHeartbeatWhileTheRefusalIsShownKeepsTheSession)
{
    ASSERT_NE(SelectGiver("giver4", 764), nullptr);
    RefusalBox box(client);
    client.SetListener(&box);
    ASSERT_TRUE(client.PresentItem("nobody", {{6201, 10, 1}}));
    ASSERT_TRUE(felbix_test::WaitUntil([&] { return box.calls.size() >= 2; }, [&] { client.Poll(); }));
    EXPECT_EQ(box.calls, (std::vector<Call>{{kRepPresentItem, 21}, {kRepHeartBeat, 0}}));
    ASSERT_TRUE(client.SellItem({6201}));
    ASSERT_TRUE(felbix_test::WaitUntil([&] { return box.calls.size() >= 3; }, [&] { client.Poll(); }));
    EXPECT_EQ(box.calls.back(), Call(kRepSellItem, 0));
    client.SetListener(&listener);
}
