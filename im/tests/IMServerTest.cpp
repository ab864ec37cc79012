/*
 * Exercises IMServer, the hub that queues incoming messages, opens dialogs for them and keeps
 * presence and watched buddies. Fake links and dialog creators write what the hub does with them
 * into one shared record; a test acts, then compares the lines it gets from Take. A pushed message
 * goes to an open dialog of its kind and peer or waits in the queue. Tick repeats the notice while
 * messages wait, and DispatchQueued opens dialogs for them. The last tests cover cutting long
 * lines, the name shown for a sender, and copies of a message.
 */
#include <memory>
#include <string>
#include <vector>

#include "testing/gtest.h"
#include "im/IMServer.h"
#include "im/tests/IMHubFakes.h"

namespace {

using Lines = std::vector<std::string>;

// One hub with its fakes. The hub owns the links; the raw pointer kept beside it lets a test
// change them while the hub lives.
struct Hub {
    Hub()
    {
        auto owned = std::make_unique<FakeLinks>(record);
        links = owned.get();
        hub = std::make_unique<IMServer>(nullptr, std::move(owned));
    }
    IMMsg* Chat(int peer, const char* text, int kind = IMMsg::kChat)
    {
        std::u16string wide;
        // Each char becomes one UTF-16 unit, so this fits ASCII text alone.
        for (const char* p = text; *p; ++p)
            wide += static_cast<char16_t>(*p);
        return new IMMsg(peer, wide, kind, 1);
    }
    Lines Take()
    {
        Lines lines;
        // The swap empties the record, so the next Take shows just what happened since this one.
        lines.swap(record.lines);
        return lines;
    }

    // Declared first and so destroyed last: whatever the hub still reports from its destructor has
    // a record to go to.
    HubRecord record;
    FakeLinks* links = nullptr;
    std::unique_ptr<IMServer> hub;
};

TEST(IMServer, PublishesItselfWhileItLives)
{
    {
        Hub h;
        EXPECT_EQ(h.hub.get(), IMServer::Instance());
        EXPECT_TRUE(h.hub->Init());
    }
    EXPECT_EQ(nullptr, IMServer::Instance());
}

TEST(IMServer, ChatForAnOpenDialogGoesStraightThereAndNeverBlinks)
{
    Hub h;
    h.hub->AddDialogCreator(new FakeCreator(h.record, {IMMsg::kChat}));
    // OpenDialog takes the message by reference and the test keeps owning it, while PushMessage
    // gets a raw pointer that the test does not free.
    std::unique_ptr<IMMsg> empty(h.Chat(7, ""));
    ASSERT_NE(nullptr, h.hub->OpenDialog(*empty));
    h.hub->PushMessage(h.Chat(7, "hi"));
    h.hub->Tick();
    // Lines name a dialog by kind:peer, here chat (0) with peer 7. No notify line comes although
    // Tick ran, since nothing was queued.
    EXPECT_EQ((Lines{"create 0:7", "dialog 0:7 activate ", "dialog 0:7 takes hi"}), h.Take());
    EXPECT_TRUE(h.hub->Queued().empty());
}

TEST(IMServer, QueuedMessagesBlinkUntilTheirDialogsTakeThem)
{
    Hub h;
    h.hub->AddDialogCreator(new FakeCreator(h.record, {IMMsg::kChat}));
    h.hub->PushMessage(h.Chat(7, "a"));
    h.hub->PushMessage(h.Chat(8, "x"));
    h.hub->PushMessage(h.Chat(7, "b"));
    h.hub->Tick();
    h.hub->Tick();
    EXPECT_EQ((Lines{"notify 1", "notify 1"}), h.Take());

    // Both of 7's lines go to the dialog opened for the first; 8's keeps blinking.
    h.hub->DispatchQueued();
    // One dispatch opens a dialog for the head alone. The head's text is shown at activation and
    // still delivered, b is taken past x, and notify 0 is missing because x still waits.
    EXPECT_EQ((Lines{"create 0:7", "dialog 0:7 activate a", "dialog 0:7 takes a", "dialog 0:7 takes b"}), h.Take());
    h.hub->Tick();
    EXPECT_EQ((Lines{"notify 1"}), h.Take());

    h.hub->DispatchQueued();
    EXPECT_EQ((Lines{"create 0:8", "dialog 0:8 activate x", "dialog 0:8 takes x", "notify 0"}), h.Take());
    h.hub->Tick();
    EXPECT_EQ(Lines{}, h.Take());
    h.hub->DispatchQueued();
    EXPECT_EQ((Lines{"notify 0"}), h.Take()) << "an empty queue only stops the blinking";
}

TEST(IMServer, ADialogOpenedByTheUserTakesItsWaitingLinesFirstInOrder)
{
    Hub h;
    h.hub->AddDialogCreator(new FakeCreator(h.record, {IMMsg::kChat}));
    h.hub->PushMessage(h.Chat(7, "a"));
    h.hub->PushMessage(h.Chat(8, "x"));
    h.hub->PushMessage(h.Chat(7, "b"));
    // Opened from the buddy list: not with a waiting message.
    std::unique_ptr<IMMsg> opener(h.Chat(7, ""));
    ASSERT_NE(nullptr, h.hub->OpenDialog(*opener));
    // The opener's empty text only names the dialog. The lines of 7 leave the queue from around x,
    // which stays.
    EXPECT_EQ((Lines{"create 0:7", "dialog 0:7 activate ", "dialog 0:7 takes a", "dialog 0:7 takes b"}), h.Take());
    ASSERT_EQ(1u, h.hub->Queued().size());
    h.hub->PushMessage(h.Chat(7, "c"));
    std::unique_ptr<IMMsg> other(h.Chat(8, ""));
    h.hub->OpenDialog(*other);
    // The last unread line taken: the blinking stops.
    EXPECT_EQ((Lines{"dialog 0:7 takes c", "create 0:8", "dialog 0:8 activate ", "dialog 0:8 takes x", "notify 0"}),
              h.Take());
}

TEST(IMServer, AnUndeliverableHeadLeavesTheQueueSoTheOthersArrive)
{
    struct Case {
        const char* what;
        std::set<int> creatorKinds;
        bool dialogsTake;
        Lines expected;
    };
    // A message that cannot be delivered is dropped, and the same dispatch goes on with the next.
    // In the second case the fight notice opens its dialog and is refused, then hi fares the same;
    // in the third nothing can be created, so notify 0 is all that remains.
    const Case cases[] = {
        {"a fight notice nobody shows",
         {IMMsg::kChat},
         true,
         {"create 0:7", "dialog 0:7 activate hi", "dialog 0:7 takes hi", "notify 0"}},
        {"dialogs that refuse their messages",
         {IMMsg::kChat, IMMsg::kFightNotice},
         false,
         {"create 1:7", "dialog 1:7 activate pkreq", "create 0:7", "dialog 0:7 activate hi", "notify 0"}},
        {"no creator at all", {}, true, {"notify 0"}},
    };
    for (const Case& c : cases) {
        Hub h;
        h.hub->AddDialogCreator(new FakeCreator(h.record, c.creatorKinds, c.dialogsTake));
        h.hub->PushMessage(h.Chat(7, "pkreq", IMMsg::kFightNotice));
        h.hub->PushMessage(h.Chat(7, "hi"));
        h.hub->DispatchQueued();
        EXPECT_EQ(c.expected, h.Take()) << c.what;
        EXPECT_TRUE(h.hub->Queued().empty()) << c.what;
        h.hub->Tick();
        EXPECT_EQ(Lines{}, h.Take()) << c.what << ": the blinking stops";
    }
}

TEST(IMServer, AMessageAnOpenDialogRefusesWaitsInsteadOfVanishing)
{
    Hub h;
    // The false makes the dialogs refuse. Unlike in a dispatch, a refusal at push time keeps the
    // message in the queue.
    h.hub->AddDialogCreator(new FakeCreator(h.record, {IMMsg::kChat}, false));
    std::unique_ptr<IMMsg> opener(h.Chat(7, ""));
    ASSERT_NE(nullptr, h.hub->OpenDialog(*opener));
    h.hub->PushMessage(h.Chat(7, "hi"));
    ASSERT_EQ(1u, h.hub->Queued().size());
    EXPECT_TRUE(h.hub->Queued()[0]->GetText() == u"hi");
}

TEST(IMServer, OpenDialogReusesTheDialogOfKindAndPeer)
{
    Hub h;
    h.hub->AddDialogCreator(new FakeCreator(h.record, {IMMsg::kChat, IMMsg::kGameWindow}));
    std::unique_ptr<IMMsg> chat(h.Chat(7, "")), again(h.Chat(7, "")), game(h.Chat(7, "", IMMsg::kGameWindow));
    // Kind and peer together make the key: a second chat with 7 returns the same dialog, a game
    // window with 7 gets its own.
    IMDialog* first = h.hub->OpenDialog(*chat);
    EXPECT_EQ(first, h.hub->OpenDialog(*again));
    IMDialog* other = h.hub->OpenDialog(*game);
    EXPECT_NE(first, other);
    EXPECT_EQ(2u, h.hub->Dialogs().size());
    EXPECT_EQ(7, other->peerId);
    EXPECT_EQ(IMMsg::kGameWindow, other->kind);
    std::unique_ptr<IMMsg> fight(h.Chat(7, "", IMMsg::kFightNotice));
    EXPECT_EQ(nullptr, h.hub->OpenDialog(*fight));
}

TEST(IMServer, DialogsFollowTheirPeersOnlineState)
{
    Hub h;
    h.hub->AddDialogCreator(new FakeCreator(h.record, {IMMsg::kChat}));
    // Watched before the dialog opens, so that dialog starts with online 1; peer 8 is not watched
    // and starts with 0.
    h.hub->WatchBuddy(7, 0);
    EXPECT_TRUE(h.hub->IsWatched(7));
    std::unique_ptr<IMMsg> opener(h.Chat(7, "")), other(h.Chat(8, ""));
    IMDialog* dialog = h.hub->OpenDialog(*opener);
    IMDialog* stranger = h.hub->OpenDialog(*other);
    EXPECT_EQ(1, dialog->online);
    EXPECT_EQ(0, stranger->online);
    h.Take();

    h.hub->WatchBuddy(7, 1);
    h.hub->WatchBuddy(7, 0);
    // State 0 sets online to 1, while 1 and 3 set it to 0. The 9 produces no line, so four calls
    // give three.
    h.hub->WatchBuddy(7, 9);
    h.hub->WatchBuddy(7, 3);
    EXPECT_EQ((Lines{"dialog 0:7 peer 1 online 0", "dialog 0:7 peer 0 online 1", "dialog 0:7 peer 3 online 0"}),
              h.Take());
    EXPECT_FALSE(h.hub->IsWatched(7));
    h.hub->WatchBuddy(8, 2);
    h.hub->WatchBuddy(8, 2);
    EXPECT_TRUE(h.hub->IsWatched(8));
    h.hub->WatchBuddy(8, 1);
    EXPECT_FALSE(h.hub->IsWatched(8)) << "the id was kept once";
}

TEST(IMServer, AClosedDialogGoesOnTheNextTick)
{
    Hub h;
    h.hub->AddDialogCreator(new FakeCreator(h.record, {IMMsg::kChat}));
    std::unique_ptr<IMMsg> opener(h.Chat(7, ""));
    IMDialog* dialog = h.hub->OpenDialog(*opener);
    h.Take();
    dialog->Close();
    dialog->Close();
    EXPECT_EQ((Lines{"dialog 0:7 close"}), h.Take());
    // While it waits for the tick, a new line for the peer does not reach the closed dialog.
    h.hub->PushMessage(h.Chat(7, "late"));
    EXPECT_EQ(1u, h.hub->Queued().size());
    // Closing does not delete the dialog; that happens here, after the notice for the waiting
    // line. From now on the dialog pointer is dangling.
    h.hub->Tick();
    EXPECT_EQ((Lines{"notify 1", "delete dialog 0:7"}), h.Take());
    EXPECT_TRUE(h.hub->Dialogs().empty());
}

TEST(IMServer, ShutdownClosesEverything)
{
    Hub h;
    h.hub->AddDialogCreator(new FakeCreator(h.record, {IMMsg::kChat}));
    std::unique_ptr<IMMsg> opener(h.Chat(7, "")), closing(h.Chat(6, ""));
    h.hub->OpenDialog(*opener);
    // Closed before Shutdown with no tick between, so this dialog still has to be deleted but has
    // already had its close.
    h.hub->OpenDialog(*closing)->Close();
    h.hub->PushMessage(h.Chat(8, "x"));
    h.hub->WatchBuddy(9, 0);
    h.Take();
    EXPECT_TRUE(h.hub->Shutdown());
    EXPECT_EQ((Lines{"dialog 0:7 close", "delete dialog 0:7", "delete dialog 0:6"}), h.Take())
        << "a dialog closed before is not closed twice";
    EXPECT_EQ(0u, h.hub->DialogCreatorCount());
    EXPECT_TRUE(h.hub->Queued().empty());
    EXPECT_FALSE(h.hub->IsWatched(9));
}

TEST(IMServer, ACreatorIsRegisteredOnce)
{
    Hub h;
    auto* creator = new FakeCreator(h.record, {IMMsg::kChat});
    h.hub->AddDialogCreator(creator);
    h.hub->AddDialogCreator(creator);
    h.hub->AddDialogCreator(nullptr);
    EXPECT_EQ(1u, h.hub->DialogCreatorCount());
}

TEST(IMServer, IdleTimeMovesThePresenceToAwayAndInputBack)
{
    struct Step {
        uint32_t idle;
        Lines expected;
    };
    Hub h;
    h.links->inputClock = true;
    // Five minutes are 300 idle seconds, and the limit must be exceeded: 300 stays live, 301 goes
    // away.
    h.links->minutes = 5;
    ASSERT_TRUE(h.hub->Init());
    EXPECT_EQ(5, h.hub->IdleMinutes());
    h.hub->Tick();
    EXPECT_EQ(Lines{}, h.Take()) << "in the start state nothing goes away";
    h.hub->Presence().Post(1);
    h.Take();
    // The steps share one hub, so their order matters: 900 while already away reports nothing
    // more, 0 brings live back, a second 0 is silent, and 301 works again.
    const Step steps[] = {
        {300, {}}, {301, {"presence 1>6"}}, {900, {}}, {0, {"presence 6>1"}}, {0, {}}, {301, {"presence 1>6"}},
    };
    for (const Step& s : steps) {
        h.links->idle = s.idle;
        h.hub->Tick();
        EXPECT_EQ(s.expected, h.Take()) << "idle " << s.idle;
    }
}

TEST(IMServer, IdleTimeLeavesActivitiesAlone)
{
    Hub h;
    h.links->inputClock = true;
    h.hub->Init();
    h.hub->Presence().Post(1);
    // Work is state 2. Neither the long idle time nor the input after it may move the presence out
    // of a running activity.
    h.hub->Presence().Post(2);
    h.Take();
    h.links->idle = 3600;
    h.hub->Tick();
    h.links->idle = 0;
    h.hub->Tick();
    EXPECT_EQ(Lines{}, h.Take());
    EXPECT_EQ(IMPresenceMgr::kWork, h.hub->Presence().GetState());
}

TEST(IMServer, WithoutAnInputClockThereIsNoAutoAway)
{
    Hub h;
    h.links->inputClock = false;
    h.links->idle = 3600;
    h.hub->Init();
    h.hub->Presence().Post(1);
    h.Take();
    h.hub->Tick();
    EXPECT_EQ(Lines{}, h.Take());
}

TEST(IMServer, ChatLinesFromStrangersShowTheirAddressOrAreRefused)
{
    Hub h;
    // The list holds the bare address, yet buddy@pets/home matches it, so the part after the slash
    // does not count.
    h.links->known = {"buddy@pets"};
    h.hub->PostChatText("buddy@pets/home", u"hello");
    h.hub->PostChatText("someone@else/x", u"buy gold");
    ASSERT_EQ(2u, h.hub->Queued().size());
    const IMMsg& buddy = *h.hub->Queued()[0];
    const IMMsg& stranger = *h.hub->Queued()[1];
    EXPECT_EQ(IMMsg::kChat, buddy.GetKind());
    EXPECT_TRUE(buddy.IsUnread());
    // An empty sender address marks a known buddy; a stranger's message carries the address,
    // without its /x.
    EXPECT_EQ("", buddy.GetSenderAddress());
    EXPECT_EQ("someone@else", stranger.GetSenderAddress());
    EXPECT_NE(buddy.GetPeerId(), stranger.GetPeerId());
    // The user id of an address is the CRC-32 of its part before '@'.
    EXPECT_EQ(static_cast<int>(0x1ea78759u), buddy.GetPeerId());

    EXPECT_TRUE(h.hub->AcceptsStrangers());
    h.hub->SetAcceptStrangers(false);
    h.hub->PostChatText("someone@else/x", u"buy gold");
    h.hub->PostChatText("buddy@pets", u"still here");
    // The stranger's second line was dropped and the buddy's kept, so the count goes from 2 to 3.
    ASSERT_EQ(3u, h.hub->Queued().size());
    EXPECT_TRUE(h.hub->Queued()[2]->GetText() == u"still here");
}

TEST(IMServer, AHugeChatLineIsCut)
{
    Hub h;
    h.links->known = {"buddy@pets"};
    const std::u16string huge(100 * 1024, u'字');
    h.hub->PostChatText("buddy@pets", huge);
    // A pair of surrogates across the limit goes as a whole.
    std::u16string pairs(IMServer::kMaxChatLine - 1, u'a');
    pairs += u"\U0001F600\U0001F600";
    h.hub->PostChatText("buddy@pets", pairs);
    h.hub->PostChatText("buddy@pets", u"short");
    ASSERT_EQ(3u, h.hub->Queued().size());
    EXPECT_EQ(std::u16string(IMServer::kMaxChatLine, u'字'), h.hub->Queued()[0]->GetText());
    EXPECT_EQ(std::u16string(IMServer::kMaxChatLine - 1, u'a'), h.hub->Queued()[1]->GetText());
    EXPECT_EQ(u"short", h.hub->Queued()[2]->GetText());
    EXPECT_TRUE(h.hub->Queued()[0]->WasCut());
    EXPECT_TRUE(h.hub->Queued()[1]->WasCut());
    EXPECT_FALSE(h.hub->Queued()[2]->WasCut());
}

TEST(IMServer, ALineIsNotCutInsideMarkup)
{
    const size_t limit = IMServer::kMaxChatLine;
    const struct {
        std::u16string line;
        // The length expected to remain. An ampersand at limit - 2 has its semicolon at limit + 2,
        // so the cut goes back to the ampersand. A br tag at limit - 3 has its closing bracket at
        // limit, one past the last unit kept, so the tag goes too.
        size_t kept;
    } cases[] = {
        {std::u16string(limit - 2, u'a') + u"&amp;b", limit - 2},
        {std::u16string(limit - 3, u'a') + u"<br>b", limit - 3},
        {std::u16string(limit - 10, u'a') + u"<font color=\"#ff0000\">" + std::u16string(40, u'b'), limit - 10},
        // A reference or tag that closes before the limit stays.
        {std::u16string(limit - 6, u'a') + u"&amp;" + std::u16string(9, u'b'), limit},
        {std::u16string(limit - 10, u'a') + u"<b>" + std::u16string(20, u'b'), limit},
    };
    for (const auto& c : cases) {
        Hub h;
        h.links->known = {"buddy@pets"};
        h.hub->PostChatText("buddy@pets", c.line);
        ASSERT_EQ(1u, h.hub->Queued().size());
        EXPECT_EQ(c.line.substr(0, c.kept), h.hub->Queued()[0]->GetText()) << c.kept;
        EXPECT_TRUE(h.hub->Queued()[0]->WasCut());
    }
}

TEST(IMDialog, LineNamesNeverPassAStrangerOffAsTheSystem)
{
    struct Case {
        const char* sender;
        const char* known;
        const char* expected;
    };
    // The sender address wins over a known name, and the system's name is used just when both are
    // empty. A stranger can therefore not appear under a nickname or as the system.
    const Case cases[] = {
        {"", "", "系统提示"},
        {"", "小白", "小白"},
        {"someone@else", "", "someone@else"},
        {"someone@else", "小白", "someone@else"},
    };
    for (const Case& c : cases) {
        IMMsg message(1, u"x", IMMsg::kChat, 1);
        if (*c.sender)
            message.SetSenderAddress(c.sender);
        EXPECT_EQ(c.expected, IMDialog::LineName(message, c.known, "系统提示")) << c.sender << "/" << c.known;
    }
}

TEST(IMMsg, KeepsItsRecordAndTextWhenCopied)
{
    IMMsg message(42, u"你好", IMMsg::kGameWindow, 0);
    message.SetSenderAddress("a@b");
    const IMMsg copy = message;
    EXPECT_EQ(42, copy.GetPeerId());
    EXPECT_EQ(IMMsg::kGameWindow, copy.GetKind());
    EXPECT_FALSE(copy.IsUnread());
    EXPECT_TRUE(copy.GetText() == u"你好");
    EXPECT_EQ("a@b", copy.GetSenderAddress());
}

}  // namespace
