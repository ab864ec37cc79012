/*
 * Runs visit clients against each other in memory. Each Side is the host of one client: what the
 * client sends joins the queue of a shared Net, and Deliver hands it to the receiving client,
 * whose answers join the same queue. Time moves only when a test moves Net's clock, and a client
 * notices a passed limit at its next KeepAlive, so tests advance first and then call it. Results
 * are read from the lists a Side keeps and from its RecordingSession.
 */
#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "testing/LogCapture.h"
#include "testing/gtest.h"
#include "petrec/PetInfo.h"
#include "im/BoxClientHost.h"
#include "im/tests/HundredsLevels.h"
#include "im/BoxMsg.h"
#include "im/xmpp/BoxMsgText.h"
#include "im/box_client_t.h"
#include "petrec/PetInfoPayload.h"
#include "petrec/PetRules.h"
#include "im/tests/RecordingSession.h"
#include "im/multicat_t.h"

namespace {

// from carries a resource ("alice@box/desk") while to is the bare address. text is already
// encoded, ready for HandleBoxMsg.
struct Wire {
    std::string from, to, command, text;
};

// The XMPP server between the clients: a queue of program messages and one clock for all.
struct Net {
    std::deque<Wire> queue;
    // In milliseconds. Sides hold a reference to the Net, so one step moves the time for both ends
    // of a visit.
    uint32_t now = 1000000;
};

// own and partner are shared with the client: Visit writes partner.jid for the client to read, and
// the client fills and empties partner as visits come and go. The client is built on *this, so a
// Side has to stay where it was made.
class Side : public BoxClientHost {
public:
    Side(Net& net, const std::string& jid) : net_(net), jid_(jid)
    {
        own.jid = jid;
        // Made in the body because net_, jid_ and levels_ are declared after client; in the
        // initialiser list they would not exist yet when the client calls back.
        client.reset(new box_client_t(*this, own, partner));
        session = new RecordingSession;
        client->SetTwoPetSession(session);
        // Brings the client to st_idle, the state the tests start from.
        client->Fire("login");
    }

    void SendBoxMsg(const std::string& to, const char* command, const std::string& payload) override
    {
        // Only command and receiver are kept here, so sent can still be checked after a test has
        // emptied the queue to lose messages.
        sent.push_back(std::string(command) + " " + to);
        // The resource is added as a server would do it. The receiving client has to cut it off
        // before it compares the sender with roster or partner.
        net_.queue.push_back(Wire{jid_ + "/desk", to, command, EncodeBoxMsgText(payload)});
    }
    void SetPresence(PresenceType type, uint8_t code, const std::string& text) override
    {
        // The first number is 0 for Available and 1 for any other type, the second is the code: "1
        // 4 外出旅游" is a type other than Available with code 4.
        presences.push_back(std::to_string(type == PresenceType::Available ? 0 : 1) + " " + std::to_string(code) + " " +
                            text);
    }
    void ShowVisitTip(const char* key, const std::string& jid) override
    {
        tips.push_back(std::string(key) + " " + jid);
    }
    bool IsBuddy(const std::string& jid) override { return buddies.count(jid) != 0; }
    void RefreshOwnRecord(PetInfo& record) override
    {
        // Read at each call, so a test can change type and experience after construction. The
        // level is not set here: the receiver works it out from the experience with its own
        // Levels().
        record.petType = ownType;
        record.experience = ownExperience;
        record.cardTexts[0] = jid_ + "'s pet";
    }
    std::string ActivityName() override { return "activity"; }
    void FireAttribEvent(const char* event, const char* attribute) override
    {
        events.push_back(std::string(event) + " " + attribute);
    }
    void OnPartnerInfo(const PetInfo& record) override { partnerInfos.push_back(record.PetName()); }
    uint32_t Now() override { return net_.now; }
    const PetLevelTable& Levels() override { return levels_; }

    std::string State() const { return client->State(); }
    // Starts a visit to the buddy, as the pet menu does.
    void Visit(const std::string& host)
    {
        // Must come before the event: the client takes the receiver of DROPIN.REQ from the partner
        // record.
        partner.jid = host;
        client->Fire("dropin");
    }

    PetInfo own, partner;
    std::unique_ptr<box_client_t> client;
    RecordingSession* session = nullptr;
    std::set<std::string> buddies;
    uint8_t ownType = 1;
    int ownExperience = 0;
    std::vector<std::string> sent, presences, events, partnerInfos, tips;

private:
    Net& net_;
    std::string jid_;
    const HundredsLevels levels_;
};

class VisitTest : public ::testing::Test {
protected:
    VisitTest() : alice(net, "alice@box"), bob(net, "bob@box")
    {
        // Carol is on both rosters but has no Side, so Deliver puts messages to her into dropped.
        alice.buddies = {"bob@box", "carol@box"};
        bob.buddies = {"alice@box", "carol@box"};
    }

    // Hands every queued message to its receiver, answers included.
    void Deliver()
    {
        while (!net.queue.empty()) {
            // Copied because pop_front destroys the entry, and popped first so that answers line
            // up behind what already waits. For a visit: REQ goes to Bob, his REPOK to Alice, she
            // sends nothing back and the loop ends. Two clients that kept answering each other
            // would keep it running.
            const Wire wire = net.queue.front();
            net.queue.pop_front();
            Side* to = wire.to == "alice@box" ? &alice : wire.to == "bob@box" ? &bob : nullptr;
            if (to)
                to->client->HandleBoxMsg(wire.command, wire.text, wire.from);
            else
                dropped.push_back(wire.command + " " + wire.to);
        }
    }

    // Moves the clock only; a client acts on it at its next KeepAlive.
    void Advance(uint32_t ms) { net.now += ms; }

    // Alice visits Bob until both run the two-pet session.
    void StartVisit()
    {
        alice.Visit("bob@box");
        Deliver();
        ASSERT_EQ(alice.State(), "st_dropining");
        ASSERT_EQ(bob.State(), "st_dropining");
        ASSERT_TRUE(alice.session->active);
        ASSERT_TRUE(bob.session->active);
    }

    // Declared before the Sides, which keep a reference to it: members are built in this order and
    // destroyed in reverse.
    Net net;
    Side alice, bob;
    std::vector<std::string> dropped;
};

TEST_F(VisitTest, TheHandshakeStartsBothSessionsAndTheGuestKeepsTheVisitAlive)
{
    // Set before the visit, because the request already carries Alice's record. Bob's side turns
    // the 2500 points into level 25.
    alice.ownType = 3;
    alice.ownExperience = 2500;
    alice.Visit("bob@box");
    // The guest is in st_dropining as soon as she asks. The state alone does not show that a visit
    // runs; the session starts only with Bob's REPOK.
    EXPECT_EQ(alice.State(), "st_dropining");
    EXPECT_EQ(alice.presences.back(), "1 4 外出旅游");
    EXPECT_EQ(alice.sent, (std::vector<std::string>{"DROPIN.REQ bob@box"}));
    Deliver();

    // Bob hosts without being asked: his record went back, his session runs with Alice's record.
    EXPECT_EQ(bob.State(), "st_dropining");
    // Host and guest share the state name, so IsGuest is what tells them apart, and with that who
    // pings.
    EXPECT_FALSE(bob.client->IsGuest());
    EXPECT_EQ(bob.presences.back(), "1 4 有客来访");
    EXPECT_EQ(bob.sent, (std::vector<std::string>{"DROPIN.REPOK alice@box"}));
    EXPECT_EQ(bob.partner.jid, "alice@box");
    EXPECT_EQ(bob.partner.petType, 3);
    EXPECT_EQ(bob.partner.level, 25);  // by the session's levels
    EXPECT_EQ(bob.partner.PetName(), "alice@box's pet");
    EXPECT_EQ(bob.session->partnerJid, "alice@box");
    // Alice got the host's record and started her side.
    EXPECT_TRUE(alice.client->IsGuest());
    EXPECT_EQ(alice.partner.PetName(), "bob@box's pet");
    EXPECT_EQ(alice.session->partnerJid, "bob@box");
    EXPECT_EQ(alice.events, (std::vector<std::string>{"twopet travelstart"}));

    // The guest pings on its next keep-alive, the host answers; then every 50 s.
    alice.client->KeepAlive();
    bob.client->KeepAlive();
    EXPECT_EQ(alice.sent.back(), "PING bob@box");
    Deliver();
    EXPECT_EQ(bob.sent.back(), "PONG alice@box");
    // The limit is strict: nothing at 50000 ms, one PING at 50001. Each round counts from the PING
    // before it, so three rounds show that the interval starts anew each time.
    for (int round = 0; round < 3; ++round) {
        const size_t before = alice.sent.size();
        Advance(50000);
        alice.client->KeepAlive();
        EXPECT_EQ(alice.sent.size(), before) << "50 s is not yet more than 50 s";
        Advance(1);
        alice.client->KeepAlive();
        bob.client->KeepAlive();
        ASSERT_EQ(alice.sent.size(), before + 1);
        EXPECT_EQ(alice.sent.back(), "PING bob@box");
        Deliver();
        EXPECT_EQ(bob.sent.back(), "PONG alice@box");
    }
    // The host only answers.
    for (const std::string& line : bob.sent)
        EXPECT_NE(line.rfind("PING", 0), 0u) << line;
    // 3 x 50001 = 150003 ms have passed, twice the 75 s of silence that would end the visit. It
    // still runs because each PING and PONG restarts the receiver's count.
    EXPECT_EQ(alice.State(), "st_dropining");
    EXPECT_EQ(bob.State(), "st_dropining");
}

// After 75 s without a word from the other side either side gives the visit up: it tells its user
// and leaves the partner's presence to the server (a partner that fell silent may still be signed
// in), and its leave ends a partner that comes back.
TEST_F(VisitTest, EitherSideGivesUpAfter75SecondsOfSilence)
{
    StartVisit();
    alice.client->KeepAlive();
    Deliver();  // PING and PONG: both heard the other now
    net.queue.clear();

    // Exactly 75 s is still within the limit; the next millisecond is over it.
    Advance(75000);
    alice.client->KeepAlive();
    bob.client->KeepAlive();
    EXPECT_EQ(alice.State(), "st_dropining");
    EXPECT_EQ(bob.State(), "st_dropining");
    // Alice is past her 50 s here and has pinged again. Delivered, that PING would restart Bob's
    // count and he would not give up below.
    net.queue.clear();  // the network loses everything from now on

    Advance(1);
    alice.client->KeepAlive();
    bob.client->KeepAlive();
    for (Side* side : {&alice, &bob}) {
        EXPECT_EQ(side->State(), "st_idle");
        EXPECT_FALSE(side->session->active);
        // The record is empty, yet tip and DROPIN.LEAVE below name the partner, so the client must
        // use the address before it clears the record.
        EXPECT_TRUE(side->partner.jid.empty());
        EXPECT_EQ(side->events.back(), "twopet travelend");
        EXPECT_EQ(side->presences.back(), "0 1 心情不错");
    }
    // Each side is told and says it leaves; neither buddy is marked offline: the server says
    // when one is gone.
    EXPECT_EQ(alice.tips, (std::vector<std::string>{"IDS_TIP_VISITSILENT bob@box"}));
    EXPECT_EQ(alice.sent.back(), "DROPIN.LEAVE bob@box");
    EXPECT_EQ(bob.tips, (std::vector<std::string>{"IDS_TIP_VISITSILENT alice@box"}));
    EXPECT_EQ(bob.sent.back(), "DROPIN.LEAVE alice@box");
}

// Until the host answers, the guest follows other limits than in a running visit: first PING after
// 25 s instead of 50, end after 100 s instead of 75. Both are strict.
TEST_F(VisitTest, AGuestWithoutAnAnswerPingsAfter25SecondsAndLeavesAfter100)
{
    alice.Visit("bob@box");
    net.queue.clear();  // Bob never hears of it
    Advance(25000);
    alice.client->KeepAlive();
    EXPECT_EQ(alice.sent.back(), "DROPIN.REQ bob@box");
    Advance(1);
    alice.client->KeepAlive();
    EXPECT_EQ(alice.sent.back(), "PING bob@box");
    // 25001 ms are already gone, so this makes exactly 100000 since the request, the last moment
    // at which Alice still waits.
    Advance(100000 - 25001);
    alice.client->KeepAlive();
    EXPECT_EQ(alice.State(), "st_dropining");
    Advance(1);
    alice.client->KeepAlive();
    EXPECT_EQ(alice.State(), "st_idle");
    // Told, and Bob keeps the presence the server gave him; a late answer ends his side.
    EXPECT_EQ(alice.tips, (std::vector<std::string>{"IDS_TIP_VISITNOANSWER bob@box"}));
    EXPECT_EQ(alice.sent.back(), "DROPIN.LEAVE bob@box");
    EXPECT_EQ(alice.presences.back(), "0 1 心情不错");
    EXPECT_TRUE(alice.events.empty()) << "the visit never started";
    EXPECT_TRUE(alice.partner.jid.empty());
    // Bob's fight messages after that find no visit.
    alice.client->HandleBoxMsg("PK.REQ", EncodeBoxMsgText(""), "bob@box/desk");
    // Empty also means that giving up called neither Start nor Stop: a session that never started
    // is not stopped.
    EXPECT_TRUE(alice.session->calls.empty());
}

TEST_F(VisitTest, LeavingEndsTheVisitOnBothSides)
{
    StartVisit();
    // The host leaves here, not the guest. The event "dropin.leave" is the local wish; the client
    // turns it into the message DROPIN.LEAVE, which ends Alice's side on delivery.
    bob.client->Fire("dropin.leave");
    EXPECT_EQ(bob.sent.back(), "DROPIN.LEAVE alice@box");
    Deliver();
    for (Side* side : {&alice, &bob}) {
        EXPECT_EQ(side->State(), "st_idle");
        EXPECT_FALSE(side->session->active);
        EXPECT_TRUE(side->partner.jid.empty());
    }
}

TEST_F(VisitTest, ABusyHostRefusesAtOnceAndKeepsItsState)
{
    const struct {
        const char* event;  // what Bob is doing
        const char* state;
    } cases[] = {
        {"work", "st_working"},   {"game", "st_gaming"},      {"train", "st_training"},
        {"learn", "st_learning"}, {"dropin", "st_dropining"},
    };
    for (const auto& c : cases) {
        // A fresh Net and fresh Sides for each case, so no state carries over. Deliver knows only
        // the fixture's Sides, so the messages are handed over by hand.
        Net localNet;
        Side host(localNet, "bob@box");
        Side guest(localNet, "alice@box");
        host.buddies = {"alice@box"};
        // A visit needs a partner address first, so this case goes through Visit instead of the
        // bare event.
        if (std::string(c.event) == "dropin")
            host.Visit("carol@box");
        else
            host.client->Fire(c.event);
        // Removes the host's own request to Carol, so that the count below sees the guest's
        // request alone.
        localNet.queue.clear();
        // "carol@box" when the host is visiting, empty in the other cases. A refused request must
        // not overwrite it.
        const std::string hostPartner = host.partner.jid;
        guest.Visit("bob@box");
        ASSERT_EQ(localNet.queue.size(), 1u);
        Wire request = localNet.queue.front();
        localNet.queue.pop_front();
        host.client->HandleBoxMsg(request.command, request.text, request.from);
        EXPECT_EQ(host.State(), c.state) << c.event;
        EXPECT_EQ(host.partner.jid, hostPartner) << c.event;
        ASSERT_EQ(localNet.queue.size(), 1u) << c.event;
        Wire answer = localNet.queue.front();
        EXPECT_EQ(answer.command, "DROPIN.REPNO") << c.event;
        EXPECT_EQ(answer.to, "alice@box") << c.event;
        guest.client->HandleBoxMsg(answer.command, answer.text, answer.from);
        EXPECT_EQ(guest.State(), "st_idle") << c.event;
        EXPECT_EQ(guest.events.back(), "msgtip travelnobuddybusy") << c.event;
        EXPECT_TRUE(guest.partner.jid.empty()) << c.event;
    }
}

TEST_F(VisitTest, AVisitRequestFromSomeoneNotInTheRosterIsDropped)
{
    bob.buddies.clear();
    alice.Visit("bob@box");
    Deliver();
    // A stranger gets no answer at all, not even the DROPIN.REPNO a busy host sends.
    EXPECT_EQ(bob.State(), "st_idle");
    EXPECT_TRUE(bob.sent.empty());
    EXPECT_FALSE(bob.session->active);
    EXPECT_TRUE(bob.partner.jid.empty());
    EXPECT_EQ(alice.State(), "st_dropining");  // she waits until she gives up
}

TEST_F(VisitTest, DuringAVisitOnlyThePartnerIsHeard)
{
    StartVisit();
    // Drops the Start entry, so that what is found later comes from the messages below.
    bob.session->calls.clear();
    std::string record;
    PetInfo mallory;
    mallory.cardTexts[0] = "fake";
    // A well-formed record, so DROPIN.INFO and DROPIN.REPOK could be read; only the sender keeps
    // them out. The name "fake" would show in PetName if one got through.
    EncodePetInfo(record, mallory);
    const struct {
        const char* command;
        std::string payload;
    } messages[] = {
        {"DROPIN.BEH", "wave"}, {"DROPIN.INFO", record}, {"DROPIN.REPOK", record}, {"DROPIN.REPNO", ""},
        {"DROPIN.LEAVE", ""},   {"DROPIN.TBU", ""},      {"PK.FIGHT", "x"},        {"PING", ""},
    };
    // Carol is a buddy, even with Bob's own address under another resource she is not the partner.
    for (const char* from : {"carol@box/desk", "alice@elsewhere/desk", "alice@box.evil/desk"}) {
        // The senders are another buddy, the partner's name at another domain, and an address that
        // begins with "alice@box". The last would pass a comparison by prefix, so the whole
        // address without its resource has to match.
        for (const auto& m : messages)
            bob.client->HandleBoxMsg(m.command, EncodeBoxMsgText(m.payload), from);
    }
    EXPECT_EQ(bob.State(), "st_dropining");
    EXPECT_EQ(bob.partner.jid, "alice@box");
    EXPECT_EQ(bob.partner.PetName(), "alice@box's pet");
    EXPECT_TRUE(bob.session->calls.empty());
    EXPECT_TRUE(bob.partnerInfos.empty());
    EXPECT_TRUE(bob.events.empty());
    EXPECT_TRUE(bob.sent.size() == 1u);  // only the visit's REPOK

    // The same from the partner reaches the session.
    bob.client->HandleBoxMsg("DROPIN.BEH", EncodeBoxMsgText("wave"), "alice@box/desk");
    // Another resource of the same account still counts as the partner.
    bob.client->HandleBoxMsg("PK.FIGHT", EncodeBoxMsgText("x"), "alice@box/other");
    EXPECT_EQ(bob.session->calls, (std::vector<std::string>{"BEH wave", "Peer FIGHT x alice@box"}));
    bob.client->HandleBoxMsg("DROPIN.INFO", EncodeBoxMsgText(record), "alice@box/desk");
    EXPECT_EQ(bob.partnerInfos, (std::vector<std::string>{"fake"}));
    // The partner's new record replaces the pet's data, but the address stays the one the visit
    // began with.
    EXPECT_EQ(bob.partner.jid, "alice@box");
}

TEST_F(VisitTest, MalformedProgramMessagesChangeNothing)
{
    // The cases fail at different steps. "not base64!" has 11 characters, no multiple of four, and
    // is no Base64; "short" and the empty payload decode well but hold no record; "DROPIN REQ" has
    // no dot and is no known command.
    const struct {
        const char* command;
        std::string text;
    } cases[] = {
        {"DROPIN.REQ", "not base64!"},
        {"DROPIN.REQ", EncodeBoxMsgText("short")},  // no pet record in it
        {"DROPIN.REQ", EncodeBoxMsgText("")},
        {"DROPIN REQ", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        // The sender is on Bob's roster and Bob is idle, so neither the roster nor a busy state is
        // what stops these messages.
        bob.client->HandleBoxMsg(c.command, c.text, "alice@box/desk");
        EXPECT_EQ(bob.State(), "st_idle") << c.command;
        EXPECT_TRUE(bob.sent.empty()) << c.command;
        EXPECT_TRUE(bob.partner.jid.empty()) << c.command;
    }
}

TEST_F(VisitTest, UnknownCommandsAreLoggedAndChangeNothing)
{
    StartVisit();
    bob.session->calls.clear();
    const size_t sent = bob.sent.size();
    // One command is unknown as a whole, the other has a known first part and an unknown second.
    for (const char* command : {"HELLO", "DROPIN.WHAT"}) {
        // Made anew for each command, so the text holds this command's line only. The line names
        // the sender without "/desk".
        LogCapture log;
        bob.client->HandleBoxMsg(command, EncodeBoxMsgText(""), "alice@box/desk");
        EXPECT_EQ(log.Text(), std::string("[IM] \"") + command + "\" from alice@box dropped: unknown command\n");
        EXPECT_EQ(bob.State(), "st_dropining") << command;
        EXPECT_TRUE(bob.session->calls.empty()) << command;
        EXPECT_EQ(bob.sent.size(), sent) << command;
    }
}

TEST_F(VisitTest, FightsAndDisconnectsMoveTheMachineAsTheTableSays)
{
    StartVisit();
    alice.client->Fire("pk");
    EXPECT_EQ(alice.State(), "st_pking");
    EXPECT_EQ(alice.presences.back(), "1 5 打架");
    // The order matters: the session hears of the event before BeginPk is called.
    EXPECT_EQ(alice.session->calls, (std::vector<std::string>{"Start", "PostEvent pk", "BeginPk"}));
    alice.client->Fire("pk.over");
    EXPECT_EQ(alice.State(), "st_dropining");
    EXPECT_EQ(alice.presences.back(), "1 4 外出旅游");
    bob.client->Fire("pk.req");
    bob.client->Fire("disconnect");
    EXPECT_EQ(bob.State(), "st_idle2");
    EXPECT_FALSE(bob.session->active);
    EXPECT_EQ(bob.session->calls.back(), "Stop");
    // Searched for because its place is not fixed; Stop has to be the last entry, so pk.break
    // comes before it.
    EXPECT_NE(std::find(bob.session->calls.begin(), bob.session->calls.end(), "PostEvent pk.break"),
              bob.session->calls.end());

    // An activity outlasts a lost connection in a state ending in 2: "work disconnect" gives
    // st_working2 and a login leads back to st_working. A game that ends while disconnected goes
    // to st_idle2. Training has one state for both, and dropin.accepted without a visit changes
    // nothing.
    const struct {
        const char* events;  // fired in order from st_idle
        const char* state;
    } cases[] = {
        {"train login", "st_training"},           {"train disconnect", "st_training"},
        {"work disconnect", "st_working2"},       {"work disconnect login", "st_working"},
        {"game disconnect game.end", "st_idle2"}, {"disconnect work login work.end", "st_idle"},
        {"learn learn.end", "st_idle"},           {"dropin.accepted", "st_idle"},
    };
    for (const auto& c : cases) {
        Net localNet;
        Side side(localNet, "dave@box");
        std::string events = c.events;
        size_t start = 0;
        // "work disconnect login" is cut at 0-4, 5-15 and 16-21. After the last word start is 22,
        // one past the size of 21, which is why the loop tests with < and not for equality.
        while (start < events.size()) {
            size_t end = events.find(' ', start);
            if (end == std::string::npos)
                end = events.size();
            side.client->Fire(events.substr(start, end - start));
            start = end + 1;
        }
        EXPECT_EQ(side.State(), c.state) << c.events;
    }
    Side working(net, "erin@box");
    working.client->Fire("work");
    // The part after the colon is what ActivityName() returns.
    EXPECT_EQ(working.presences.back(), "1 2 正在工作：activity");
    working.client->Fire("work.end");
    EXPECT_EQ(working.presences.back(), "0 1 心情不错");
}

}  // namespace
