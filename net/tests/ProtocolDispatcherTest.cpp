// Reply fan-out: registration by lifetime, first claim wins, changes during a delivery.
#include "net/ProtocolDispatcher.h"
#include "net/ProtocolIds.h"

#include "testing/gtest.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

// Checks how a ProtocolDispatcher offers replies to its handles. Constructing a Receiver registers
// it with the current dispatcher and destroying it removes it, so the order of construction is the
// order of delivery. A Receiver logs a reply before its reaction decides on the claim; seen
// therefore tells who was asked, not just who claimed. Two tests create or destroy receivers from
// inside a reaction, while the delivery is still running.
class Receiver : public ProtocolDispatcher::ProtocolHandle {
public:
    using Reaction = std::function<bool(int, int)>;
    explicit Receiver(Reaction reaction) : reaction_(std::move(reaction)) {}
    bool OnProtocol(int replyId, int result) override
    {
        seen.push_back({replyId, result});
        return reaction_(replyId, result);
    }
    std::vector<std::pair<int, int>> seen;

private:
    Reaction reaction_;
};

bool Claims338(int replyId, int)
{
    return replyId == kRepBuyItem;
}

}  // namespace

TEST(ProtocolDispatcherTest, HandlesRegisterForTheirLifetimeAndFirstClaimWins)
{
    ProtocolDispatcher dispatcher;
    EXPECT_EQ(ProtocolDispatcher::Current(), &dispatcher);
    Receiver first(Claims338), second(Claims338);
    EXPECT_EQ(dispatcher.HandleCount(), 2u);

    // The first receiver claims this reply, which ends the round before the second is asked.
    dispatcher.OnProtocol(kRepBuyItem, 0);
    EXPECT_EQ(first.seen.size(), 1u);
    EXPECT_TRUE(second.seen.empty());

    // A reply the first does not claim goes on to the second.
    dispatcher.OnProtocol(kRepPresentItem, 16);
    ASSERT_EQ(second.seen.size(), 1u);
    EXPECT_EQ(second.seen[0], std::make_pair(int(kRepPresentItem), 16));

    {
        Receiver temporary(Claims338);
        dispatcher.AddHandle(&temporary);  // twice: still one entry
        EXPECT_EQ(dispatcher.HandleCount(), 3u);
    }
    EXPECT_EQ(dispatcher.HandleCount(), 2u);
}

TEST(ProtocolDispatcherTest, ReceiverCreatedDuringDeliveryIsOfferedTheSameReply)
{
    ProtocolDispatcher dispatcher;
    std::unique_ptr<Receiver> late;
    Receiver opener([&](int, int) {
        if (!late)
            late.reset(new Receiver([](int, int) { return true; }));
        // Declining lets the round go on, and it must then reach the receiver that was added
        // behind this one.
        return false;
    });
    dispatcher.OnProtocol(kRepSelectRole, 0);
    ASSERT_TRUE(late);
    ASSERT_EQ(late->seen.size(), 1u);
    EXPECT_EQ(late->seen[0].first, kRepSelectRole);
}

TEST(ProtocolDispatcherTest, ReceiverClosedDuringDeliveryDoesNotMakeTheNextMissItsTurn)
{
    ProtocolDispatcher dispatcher;
    auto earlier = std::make_unique<Receiver>([](int, int) { return false; });
    Receiver closer([&](int, int) {
        // The list shrinks from earlier, closer, after to closer, after while closer, at index 1,
        // is running. Going on with index 2 would miss after, which has moved to index 1.
        earlier.reset();  // a handler that closes another window
        return false;
    });
    Receiver after([](int, int) { return true; });
    dispatcher.OnProtocol(kRepBuyItem, 0);
    EXPECT_FALSE(earlier);
    EXPECT_EQ(closer.seen.size(), 1u);
    EXPECT_EQ(after.seen.size(), 1u);
}

TEST(ProtocolDispatcherTest, UnclaimedRepliesAndClearAreHarmless)
{
    ProtocolDispatcher dispatcher;
    dispatcher.OnProtocol(400, 1);  // an id of no reply, and nobody registered: dropped
    auto receiver = std::make_unique<Receiver>(Claims338);
    dispatcher.Clear();
    EXPECT_EQ(dispatcher.HandleCount(), 0u);
    dispatcher.OnProtocol(kRepBuyItem, 0);
    EXPECT_TRUE(receiver->seen.empty());
    receiver.reset();  // finds nothing to remove
    // Clear drops the handles but leaves the dispatcher current, so a new receiver registers as
    // usual.
    Receiver fresh(Claims338);
    dispatcher.OnProtocol(kRepBuyItem, 0);
    EXPECT_EQ(fresh.seen.size(), 1u);
}

TEST(ProtocolDispatcherTest, WithoutDispatcherHandlesStillConstruct)
{
    EXPECT_EQ(ProtocolDispatcher::Current(), nullptr);
    // Registration happens at construction, so the dispatcher created next does not pick this
    // receiver up.
    Receiver orphan(Claims338);
    ProtocolDispatcher dispatcher;
    EXPECT_EQ(dispatcher.HandleCount(), 0u);
}
