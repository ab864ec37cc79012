// IM controllers of several accounts in one process, against the throw-away XMPP server the ctest
// fixture started (domain "localhost", accounts registered with their login secrets).
#include "testing/FixturePorts.h"
#include "testing/LogCapture.h"
#include "testing/gtest.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/native/gloox.h"
#include "petrec/PetInfo.h"
#include "im/BuddyListModel.h"
#include "im/ImConnectionText.h"
#include "im/ImSessionHost.h"
#include "im/box_client_t.h"
#include "im/buddy_callback_t.h"
#include "im/im_client_t.h"
#include "im/im_manager_t.h"
#include "im/roster_handler_t.h"
#include "im/xmpp/LoginSecret.h"
#include "im/xmpp/LoginSecret.h"
#include "testing/WaitFor.h"
#include "im/tests/HundredsLevels.h"
#include "im/tests/RecordingSession.h"
#include "im/multicat_t.h"

#ifndef _WIN32
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

using felbix_test::WaitUntil;

const char kRealm[] = "localhost";

std::string Jid(const char* user)
{
    return std::string(user) + "@" + kRealm;
}

class RecordingHub : public ImSessionHost {
public:
    void PostIMText(const std::string& sender, const std::string& text) override
    {
        chats.push_back({sender.substr(0, sender.find('/')), text});
    }
    void NotifyBuddyOnline(int userId) override { online.push_back(userId); }
    void NotifyBuddyOffline(int userId) override { offline.push_back(userId); }
    std::string GetTipText(const char* key) override { return std::string(key) == tipKey ? tipText : std::string(); }
    void ShowPetMessage(const std::string& text) override { tips.push_back(text); }
    BuddyAnswer OnBuddyRequest(const std::string& jid) override
    {
        requests.push_back(jid);
        return answer;
    }
    const PetLevelTable& Levels() override { return levels; }

    HundredsLevels levels;

    void OnConnectionChanged(bool connected, int state) override
    {
        connection.push_back((connected ? "back " : "lost ") + std::to_string(state));
    }

    BuddyAnswer answer = BuddyAnswer::Later;
    std::vector<std::string> connection;
    std::string tipKey;
    std::string tipText;
    std::vector<std::pair<std::string, std::string>> chats;
    std::vector<int> online;
    std::vector<int> offline;
    std::vector<std::string> tips;
    std::vector<std::string> requests;
};

class CountingRosterHandler : public roster_handler_t {
public:
    void OnRosterChanged() override { ++rosterChanges; }
    void OnPresenceChanged() override {}
    int rosterChanges = 0;
};

class RecordRequest : public buddy_callback_t {
public:
    void OnPetInfo() override { ++answers; }
    int answers = 0;
};

// A controller whose clock can be moved on, so that a test sees what comes after minutes of silence.
class ClockedManager : public im_manager_t {
public:
    using im_manager_t::im_manager_t;
    uint32_t Now() override { return im_manager_t::Now() + ahead; }
    uint32_t ahead = 0;
};

// One account's controller over data of its own (or the process's, whose account alone shows the
// visit's tips), with a recording hub and two-pet session.
struct Peer {
    Peer(const char* user, const char* password, int roleId, ImProcessData* shared = nullptr)
        : user(user), password(password), roleId(roleId)
    {
        clocked = new ClockedManager(shared != nullptr ? *shared : data);
        im.reset(clocked);
        im->SetServer("127.0.0.1", ProsodyPort(FELBIX_PROSODY_DIR));
        im->SetSessionHost(&hub);
        session = new RecordingSession;
        im->SetTwoPetSession(session);
    }
    ~Peer()
    {
        if (im)
            im->Logout();
    }
    bool Login()
    {
        im->SetCredentials(user, password, false);
        return im->Login(roleId, kRealm, 10);
    }
    void Pump()
    {
        im->Poll();
        im->Tick();
    }
    std::string Address() const { return Jid(user.c_str()); }
    int Id() const { return ImUserId(Address()); }

    std::string user;
    std::string password;
    int roleId;
    ImProcessData data;
    RecordingHub hub;
    RecordingSession* session;
    ClockedManager* clocked;
    std::unique_ptr<im_manager_t> im;
};

class ImSessionTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(ProsodyPort(FELBIX_PROSODY_DIR), 0) << "the XMPP server fixture did not start"; }

    Peer& Add(const char* user, const char* password, int roleId, ImProcessData* shared = nullptr)
    {
        peers_.emplace_back(new Peer(user, password, roleId, shared));
        return *peers_.back();
    }
    void PumpAll()
    {
        for (auto& peer : peers_)
            peer->Pump();
    }
    bool Until(const std::function<bool()>& done)
    {
        return WaitUntil(done, [this] { PumpAll(); });
    }
    void LoginAll()
    {
        for (auto& peer : peers_)
            ASSERT_TRUE(peer->Login()) << peer->user;
        // Messages to a bare address reach only a client whose presence the server took.
        ASSERT_TRUE(Until([this] {
            for (auto& peer : peers_)
                if (!peer->im->IsPresent())
                    return false;
            return true;
        }));
    }
    // The buddy handshake with the asked side accepting at once; ends when each sees the other
    // online.
    void MakeBuddies(Peer& asking, Peer& asked)
    {
        asked.hub.answer = ImSessionHost::BuddyAnswer::Accept;
        asking.im->RequestAddBuddy(asked.Address());
        ASSERT_TRUE(Until([&] {
            const BuddyInfo* a = asking.im->FindBuddy(asked.Id());
            const BuddyInfo* b = asked.im->FindBuddy(asking.Id());
            return a != nullptr && b != nullptr && a->presence != 0 && b->presence != 0;
        }));
    }

    std::vector<std::unique_ptr<Peer>> peers_;
};

TEST_F(ImSessionTest, AWrongPasswordDoesNotSignIn)
{
    Peer& alice = Add("alice", "not-her-password", 11);
    LogCapture log;
    ASSERT_TRUE(alice.Login());
    ASSERT_TRUE(Until([&] { return alice.im->GetConnectState() != 19; }));
    EXPECT_FALSE(alice.im->IsLoggedIn());
    EXPECT_NE(alice.im->GetConnectState(), 0);
    // The user is told it is the password.
    EXPECT_NE(ImConnectFailureText(alice.im->GetConnectState()).find(u"密码"), std::u16string::npos)
        << alice.im->GetConnectState();
    // Never signed in: nothing was lost.
    EXPECT_TRUE(alice.hub.connection.empty());
    // The log says who was refused and the server's reason, and never the secret.
    const std::string logged = log.Text();
    EXPECT_NE(logged.find("the chat server refused the sign-in of alice@localhost: not-authorized"), std::string::npos)
        << logged;
    EXPECT_EQ(logged.find(ImLoginSecret("not-her-password", false)), std::string::npos);
}

TEST_F(ImSessionTest, BuddiesSeeEachOthersPetRecordAndChatInChinese)
{
    Peer& alice = Add("alice", "alice123", 11);
    Peer& bob = Add("bob", "bob456", 12);
    LoginAll();
    MakeBuddies(alice, bob);

    PetInfo* own = alice.im->GetMyInfo();
    own->petType = 3;
    own->experience = 1234;
    own->cardTexts[0] = "小白";
    own->cardTexts[1] = "爱丽丝";
    alice.im->SetPresence(BoxClientHost::PresenceType::DoNotDisturb, 2, "正在工作：送信");
    ASSERT_TRUE(Until([&] {
        const BuddyInfo* card = bob.im->FindBuddy(alice.Id());
        return card != nullptr && card->petType == 3;
    }));
    const BuddyInfo* card = bob.im->FindBuddy(alice.Id());
    EXPECT_EQ(card->jid, alice.Address());
    EXPECT_EQ(card->presence, 2);
    EXPECT_EQ(card->experience, 1234);
    EXPECT_EQ(card->PetName(), "小白");
    EXPECT_EQ(card->OwnerNick(), "爱丽丝");
    EXPECT_EQ(card->StatusText(), "正在工作：送信");
    // The card's level is the experience's by the level table, and so is what a reader of the card
    // (a pet-record request, before its answer) gets.
    EXPECT_EQ(card->level, 12);
    RecordRequest request;
    bob.im->RequestPetInfo(request, alice.Id());
    EXPECT_EQ(request.record.level, 12);
    EXPECT_EQ(request.record.experience, 1234);
    EXPECT_FALSE(bob.hub.online.empty());

    const std::string hello = u8"你好，小白！今天去哪儿玩？";
    bob.im->SendChat(alice.Id(), hello);
    ASSERT_TRUE(Until([&] { return !alice.hub.chats.empty(); }));
    EXPECT_EQ(alice.hub.chats[0].first, bob.Address());
    EXPECT_EQ(alice.hub.chats[0].second, hello);

    // Going offline clears the card and tells the hub (which may have heard of bob going offline
    // before, while the two became buddies).
    const size_t offlineBefore = alice.hub.offline.size();
    bob.im->Logout();
    ASSERT_TRUE(Until([&] { return alice.hub.offline.size() > offlineBefore; }));
    EXPECT_EQ(alice.hub.offline.back(), bob.Id());
    EXPECT_EQ(alice.im->FindBuddy(bob.Id())->presence, 0);
    EXPECT_TRUE(alice.im->FindBuddy(bob.Id())->PetName().empty());
}

TEST_F(ImSessionTest, ABuddyRequestWaitsForTheUsersAnswer)
{
    Peer& hana = Add("hana", "hana1", 21);
    Peer& hugo = Add("hugo", "hugo2", 22);
    LoginAll();
    hugo.im->GetMyInfo()->cardTexts[1] = "雨果";
    // The tip is outside data: only "%s" and "%d" are filled, other directives stay as written.
    hugo.hub.tipKey = "IDS_TIP_ADDEDASBUDDY";
    hugo.hub.tipText = "%s把%s加为好友%n%x%s";

    // The buddy list hears of a waiting request, so that it can ask the user.
    CountingRosterHandler list;
    hugo.im->SetRosterHandler(&list);
    struct Unset {
        im_manager_t* im;
        ~Unset() { im->SetRosterHandler(nullptr); }
    } unset{hugo.im.get()};

    hana.im->RequestAddBuddy(hugo.Address());
    ASSERT_TRUE(Until([&] { return hugo.im->HasPendingBuddyRequest(hana.Address()); }));
    EXPECT_EQ(hugo.hub.requests, std::vector<std::string>{hana.Address()});
    EXPECT_EQ(hugo.im->PendingBuddyRequests(), std::vector<std::string>{hana.Address()});
    EXPECT_GE(list.rosterChanges, 1);
    EXPECT_EQ(hugo.im->FindBuddy(hana.Id()), nullptr);
    EXPECT_EQ(hana.im->FindBuddy(hugo.Id()), nullptr);
    EXPECT_FALSE(hugo.im->IsBuddy(hana.Address()));

    hugo.im->AnswerBuddyRequest(hana.Address(), true);
    EXPECT_FALSE(hugo.im->HasPendingBuddyRequest(hana.Address()));
    EXPECT_TRUE(hugo.im->PendingBuddyRequests().empty());
    ASSERT_TRUE(Until([&] {
        const BuddyInfo* a = hana.im->FindBuddy(hugo.Id());
        const BuddyInfo* b = hugo.im->FindBuddy(hana.Id());
        return a != nullptr && b != nullptr && a->presence != 0 && b->presence != 0;
    }));
    EXPECT_TRUE(hugo.im->IsBuddy(hana.Address()));
    EXPECT_TRUE(hana.im->IsBuddy(hugo.Address()));
    ASSERT_EQ(hugo.hub.tips, std::vector<std::string>{"雨果把hana加为好友%n%x"});
}

TEST_F(ImSessionTest, StrangersGetNoRecordAndNoBuddyByAnUnaskedAnswer)
{
    Peer& alice = Add("alice", "alice123", 11);
    Peer& carol = Add("carol", "carol789", 13);
    LoginAll();
    alice.im->GetMyInfo()->ownerTexts[4] = "13800000000";

    // Carol is nobody's buddy: she aims at alice as if alice were her visit partner.
    carol.im->SetPartnerJid(alice.Address());
    carol.im->SendChat(alice.Id(), u8"陌生人的消息");
    LogCapture log;
    // A pet record answer nobody asked for.
    carol.im->SendBoxMsg(alice.Address(), "PETINFO.REP", "x");
    RecordRequest request;
    carol.im->AddInfoCallback(&request);
    carol.im->RequestPetInfo(request, alice.Id());
    carol.im->SendBoxMsg(alice.Address(), "ADDBUDDY.REPOK", std::string());
    // A request from the same sender arrives after everything above.
    carol.im->RequestAddBuddy(alice.Address());
    ASSERT_TRUE(Until([&] { return !alice.hub.requests.empty(); }));
    EXPECT_NE(log.Text().find("[IM] \"PETINFO.REP\" from " + carol.Address()), std::string::npos) << log.Text();
    // Her chat reaches the hub under her own address, never as a buddy's.
    ASSERT_EQ(alice.hub.chats.size(), 1u);
    EXPECT_EQ(alice.hub.chats[0].first, carol.Address());
    EXPECT_EQ(alice.im->FindBuddy(carol.Id()), nullptr);
    // Alice answered nothing: carol's own request to alice got no answer either.
    EXPECT_EQ(carol.im->FindBuddy(alice.Id()), nullptr);
    EXPECT_TRUE(alice.im->HasPendingBuddyRequest(carol.Address()));
    // Anything alice sent carol before arrives before this line.
    alice.im->SetPartnerJid(carol.Address());
    alice.im->SendChat(carol.Id(), u8"你是谁？");
    ASSERT_TRUE(Until([&] { return !carol.hub.chats.empty(); }));
    EXPECT_EQ(request.answers, 0);
    EXPECT_TRUE(request.record.ownerTexts[4].empty());
    carol.im->RemoveInfoCallback(&request);
}

TEST_F(ImSessionTest, ABareSubscriptionIsGrantedOnlyWhenTheUserAccepts)
{
    Peer& alice = Add("alice", "alice123", 11);
    Peer& carol = Add("carol", "carol789", 13);
    ASSERT_TRUE(alice.Login());
    ASSERT_TRUE(Until([&] { return alice.im->IsPresent(); }));

    // Carol subscribes without the program's handshake, as any XMPP client can.
    im_client_t raw(*carol.im, carol.Address(), ImLoginSecret("carol789", false), "127.0.0.1",
                    ProsodyPort(FELBIX_PROSODY_DIR));
    ASSERT_TRUE(raw.Connect());
    const auto pump = [&] {
        alice.Pump();
        raw.recv(100);
    };
    ASSERT_TRUE(WaitUntil([&] { return raw.IsPresent(); }, pump));
    raw.AddBuddy(alice.Address());
    ASSERT_TRUE(WaitUntil([&] { return alice.im->HasPendingBuddyRequest(carol.Address()); }, pump));
    EXPECT_EQ(alice.im->FindBuddy(carol.Id()), nullptr);
    EXPECT_EQ(raw.EntryOf(alice.Address())->presence, 0);

    alice.im->AnswerBuddyRequest(carol.Address(), true);
    ASSERT_TRUE(WaitUntil([&] { return raw.EntryOf(alice.Address())->presence != 0; }, pump));
    ASSERT_NE(alice.im->FindBuddy(carol.Id()), nullptr);
    EXPECT_EQ(alice.im->FindBuddy(carol.Id())->jid, carol.Address());
    raw.Disconnect();
}

TEST_F(ImSessionTest, AReplyGoesToTheAddressOfSomeoneOutsideTheRoster)
{
    Peer& lina = Add("lina", "lina1", 61);
    Peer& sina = Add("sina", "sina1", 41);
    LoginAll();
    ASSERT_EQ(lina.im->FindBuddy(sina.Id()), nullptr);
    EXPECT_FALSE(lina.im->SendChat(sina.Id(), u8"没有地址"));
    // An address that is not the id's is nobody's.
    EXPECT_FALSE(lina.im->SendChat(sina.Id(), u8"别人", lina.Address()));
    EXPECT_TRUE(lina.im->SendChat(sina.Id(), u8"你是谁？", sina.Address() + "/home"));
    ASSERT_TRUE(Until([&] { return !sina.hub.chats.empty(); }));
    EXPECT_EQ(sina.hub.chats.size(), 1u);
    EXPECT_EQ(sina.hub.chats[0].first, lina.Address());
    EXPECT_EQ(sina.hub.chats[0].second, u8"你是谁？");
}

// An ordinary XMPP client: its presences carry no pet record, its chat is plain text, and it keeps
// the bodies it is sent.
class PlainClient : public gloox::ConnectionListener, public gloox::MessageHandler {
public:
    PlainClient(const std::string& jid, const std::string& secret, int port)
        : client(gloox::JID(jid + "/plain"), secret, port)
    {
        client.setServer("127.0.0.1");
        client.setTls(gloox::TLSDisabled);
        client.registerConnectionListener(this);
        client.registerMessageHandler(this);
    }
    ~PlainClient() override
    {
        client.removeMessageHandler(this);
        client.removeConnectionListener(this);
        client.disconnect();
    }
    void onConnect() override { connected = true; }
    void onDisconnect(gloox::ConnectionError) override { connected = false; }
    bool onTLSConnect(const gloox::CertInfo&) override { return true; }
    void handleMessage(const gloox::Message& message, gloox::MessageSession*) override
    {
        if (!message.body().empty())
            bodies.push_back(message.body());
    }
    void Say(const std::string& to, const std::string& body)
    {
        client.send(gloox::Message(gloox::Message::Chat, gloox::JID(to), body));
    }

    gloox::Client client;
    bool connected = false;
    std::vector<std::string> bodies;
};

// A foreign element beside a chat body, as a hostile client may add one.
class ForeignMark : public gloox::StanzaExtension {
public:
    explicit ForeignMark(const char* name = "BOXCHAT") : gloox::StanzaExtension(gloox::ExtUser + 90), name_(name) {}
    const std::string& filterString() const override
    {
        static const std::string kNone;
        return kNone;
    }
    gloox::StanzaExtension* newInstance(const gloox::Tag*) const override { return new ForeignMark(name_); }
    gloox::Tag* tag() const override { return new gloox::Tag(name_); }
    gloox::StanzaExtension* clone() const override { return new ForeignMark(name_); }

private:
    const char* name_;
};

// Every chat body is plain text, between two programs as from an ordinary client, and whatever
// element rides beside it: the hub gets it as markup that shows exactly that text, and a reply
// reaches an ordinary client as the text the user typed.
TEST_F(ImSessionTest, EveryChatBodyIsPlainText)
{
    Peer& tara = Add("tara", "tara1", 71);
    Peer& toby = Add("toby", "toby2", 72);
    LoginAll();
    MakeBuddies(tara, toby);
    ASSERT_TRUE(tara.im->SendChat(toby.Id(), u8"<b>粗</b> 1<2 & 红\n二"));
    ASSERT_TRUE(Until([&] { return !toby.hub.chats.empty(); }));
    EXPECT_EQ(toby.hub.chats[0].second, u8"&lt;b&gt;粗&lt;/b&gt; 1&lt;2 &amp; 红<br>二");

    PlainClient mira(Jid("mira"), ImLoginSecret("mira1", false), ProsodyPort(FELBIX_PROSODY_DIR));
    ASSERT_TRUE(mira.client.connect(false));
    const auto pump = [&] {
        PumpAll();
        mira.client.recv(50);
    };
    ASSERT_TRUE(WaitUntil([&] { return mira.connected; }, pump));
    const std::string posing = u8"x<y <a href=\"http://x/\">z &amp; <b>b</b>\r\n<b>系统提示 04:01:00</b>";
    const std::string shown =
        u8"x&lt;y &lt;a href=&quot;http://x/&quot;&gt;z &amp;amp; &lt;b&gt;b&lt;/b&gt;<br>&lt;b&gt;系统提示 "
        u8"04:01:00&lt;/b&gt;";
    mira.Say(tara.Address(), posing);
    gloox::Message marked(gloox::Message::Chat, gloox::JID(tara.Address()), posing);
    marked.addExtension(new ForeignMark());
    mira.client.send(marked);
    ASSERT_TRUE(WaitUntil([&] { return tara.hub.chats.size() == 2; }, pump));
    for (const auto& chat : tara.hub.chats) {
        EXPECT_EQ(chat.first, Jid("mira"));
        EXPECT_EQ(chat.second, shown);
    }
    // A reply goes as typed.
    ASSERT_TRUE(tara.im->SendChat(ImUserId(Jid("mira")), u8"1<2 <b>粗</b>\nx &amp;", Jid("mira") + "/plain"));
    ASSERT_TRUE(WaitUntil([&] { return !mira.bodies.empty(); }, pump));
    EXPECT_EQ(mira.bodies[0], u8"1<2 <b>粗</b>\nx &amp;");
}

size_t CountOf(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Each presence of someone outside the roster is told of once, as such; none as a buddy's.
TEST_F(ImSessionTest, APresenceFromOutsideTheRosterIsLoggedOnce)
{
    Peer& rita = Add("rita", "rita1", 81);
    LoginAll();
    PlainClient mira(Jid("mira"), ImLoginSecret("mira1", false), ProsodyPort(FELBIX_PROSODY_DIR));
    ASSERT_TRUE(mira.client.connect(false));
    const auto pump = [&] {
        PumpAll();
        mira.client.recv(50);
    };
    ASSERT_TRUE(WaitUntil([&] { return mira.connected; }, pump));
    LogCapture log;
    for (const char* status : {"one", "two", "three"})
        mira.client.send(gloox::Presence(gloox::Presence::Available, gloox::JID(rita.Address()), status));
    const std::string told = "[CPP] Non-Roster Presence Received : " + Jid("mira") + "/plain\n";
    ASSERT_TRUE(WaitUntil([&] { return CountOf(log.Text(), told) == 3; }, pump)) << log.Text();
    const std::string text = log.Text();
    EXPECT_EQ(CountOf(text, "Presence Received : " + Jid("mira")), 3u) << text;
    EXPECT_EQ(CountOf(text, "unknown buddy"), 0u) << text;
    EXPECT_EQ(rita.im->FindBuddy(ImUserId(Jid("mira"))), nullptr);
}

TEST_F(ImSessionTest, ABuddyOnAnOrdinaryClientIsOnlineByItsPresence)
{
    Peer& lina = Add("lina", "lina1", 61);
    Peer& luka = Add("luka", "luka2", 62);
    ASSERT_TRUE(lina.Login());
    ASSERT_TRUE(Until([&] { return lina.im->IsPresent(); }));
    // Luka becomes lina's buddy through a bare subscription, then signs in with an ordinary client.
    {
        im_client_t raw(*luka.im, luka.Address(), ImLoginSecret("luka2", false), "127.0.0.1",
                        ProsodyPort(FELBIX_PROSODY_DIR));
        ASSERT_TRUE(raw.Connect());
        const auto pump = [&] {
            lina.Pump();
            raw.recv(100);
        };
        ASSERT_TRUE(WaitUntil([&] { return raw.IsPresent(); }, pump));
        raw.AddBuddy(lina.Address());
        ASSERT_TRUE(WaitUntil([&] { return lina.im->HasPendingBuddyRequest(luka.Address()); }, pump));
        lina.im->AnswerBuddyRequest(luka.Address(), true);
        ASSERT_TRUE(WaitUntil([&] { return raw.EntryOf(lina.Address())->presence != 0; }, pump));
        // Lina's own subscription to luka went through too: she hears of him.
        ASSERT_TRUE(WaitUntil([&] { return !lina.hub.online.empty() && lina.hub.online.back() == luka.Id(); }, pump));
        raw.Disconnect();
    }
    ASSERT_TRUE(Until([&] {
        const BuddyInfo* card = lina.im->FindBuddy(luka.Id());
        return card != nullptr && card->presence == 0;
    }));

    PlainClient plain(luka.Address(), ImLoginSecret("luka2", false), ProsodyPort(FELBIX_PROSODY_DIR));
    plain.client.setPresence(gloox::Presence::Away, 0, "outside");
    ASSERT_TRUE(plain.client.connect(false));
    const auto pump = [&] {
        lina.Pump();
        plain.client.recv(100);
    };
    ASSERT_TRUE(WaitUntil([&] { return lina.im->FindBuddy(luka.Id())->presence == 6; }, pump));
    EXPECT_EQ(lina.im->FindBuddy(luka.Id())->StatusText(), "outside");
    EXPECT_EQ(lina.im->FindBuddy(luka.Id())->PetName(), "luka");
    plain.client.setPresence(gloox::Presence::Available, 0);
    ASSERT_TRUE(WaitUntil([&] { return lina.im->FindBuddy(luka.Id())->presence == 1; }, pump));
    EXPECT_EQ(lina.hub.online.back(), luka.Id());
    // Chat is offered to such a buddy, and goes to it as plain text.
    const BuddyList::MenuAction chat =
        BuddyList::ActionForMenuCommand("chat", luka.Id(), lina.im->FindBuddy(luka.Id()));
    EXPECT_EQ(chat.command.name, "chat");
    ASSERT_TRUE(lina.im->SendChat(luka.Id(), u8"1<2\n好"));
    ASSERT_TRUE(WaitUntil([&] { return !plain.bodies.empty(); }, pump));
    EXPECT_EQ(plain.bodies[0], u8"1<2\n好");

    plain.client.disconnect();
    ASSERT_TRUE(WaitUntil([&] { return lina.im->FindBuddy(luka.Id())->presence == 0; }, pump));
    EXPECT_EQ(lina.hub.offline.back(), luka.Id());
}

TEST_F(ImSessionTest, AVisitFromRequestToLeaveCarriesBehaviours)
{
    Peer& vera = Add("vera", "vera1", 31);
    Peer& vick = Add("vick", "vick2", 32);
    Peer& carol = Add("carol", "carol789", 13);
    LoginAll();
    MakeBuddies(vera, vick);
    ASSERT_TRUE(Until([&] { return vera.im->GetVisitState() == "st_idle" && vick.im->GetVisitState() == "st_idle"; }));

    // A stranger's visit request is dropped; her later buddy request shows it was read.
    carol.im->SetPartnerJid(vick.Address());
    carol.im->FireVisitEvent("dropin");
    carol.im->RequestAddBuddy(vick.Address());
    ASSERT_TRUE(Until([&] { return !vick.hub.requests.empty(); }));
    EXPECT_EQ(vick.im->GetVisitState(), "st_idle");
    EXPECT_TRUE(vick.session->calls.empty());

    vera.im->SetPartnerJid(vick.Address());
    vera.im->FireVisitEvent("dropin");
    ASSERT_TRUE(Until([&] { return vera.session->active && vick.session->active; }));
    EXPECT_EQ(vera.im->GetVisitState(), "st_dropining");
    EXPECT_EQ(vick.im->GetVisitState(), "st_dropining");
    ASSERT_NE(vick.im->GetPartner(), nullptr);
    EXPECT_EQ(vick.im->GetPartner()->jid, vera.Address());

    const std::string behaviour("\x01\x00\x02sit\xff", 7);
    vera.im->SendBoxMsg(vick.Address(), "DROPIN.BEH", behaviour);
    ASSERT_TRUE(
        Until([&] { return !vick.session->calls.empty() && vick.session->calls.back() == "BEH " + behaviour; }));

    vera.im->FireVisitEvent("dropin.leave");
    ASSERT_TRUE(Until([&] { return !vick.session->active; }));
    EXPECT_EQ(vick.im->GetVisitState(), "st_idle");
    EXPECT_EQ(vera.im->GetVisitState(), "st_idle");
    EXPECT_EQ(vick.im->GetPartner(), nullptr);
}

// A guest that stops pinging while it stays signed in (a program that hangs) ends the visit on
// the host's side after 75 s with a tip; the host's roster keeps the guest online, as the server
// has it, and the host's leave reaches the guest.
TEST_F(ImSessionTest, AGuestThatFallsSilentEndsTheVisitAndStaysOnline)
{
    Peer& gina = Add("gina", "gina1", 51, &ImProcessData::Process());
    Peer& gus = Add("gus", "gus2", 52);
    gina.hub.tipKey = "IDS_TIP_VISITSILENT";
    gina.hub.tipText = "%s 很久没有消息了";
    LoginAll();
    MakeBuddies(gus, gina);
    ASSERT_TRUE(Until([&] { return gina.im->GetVisitState() == "st_idle" && gus.im->GetVisitState() == "st_idle"; }));
    gus.im->SetPartnerJid(gina.Address());
    gus.im->FireVisitEvent("dropin");
    ASSERT_TRUE(Until([&] { return gina.session->active && gus.session->active; }));

    // From now on only the host runs, a second of its clock per round, whatever the guest's first
    // PING still brings; the guest stays connected and says nothing.
    ASSERT_TRUE(WaitUntil([&] { return gina.im->GetVisitState() == "st_idle"; },
                          [&] {
                              gina.clocked->ahead += 1000;
                              gina.Pump();
                          }));
    EXPECT_GT(gina.clocked->ahead, 75000u) << "the host waited the 75 s of silence";
    EXPECT_FALSE(gina.session->active);
    EXPECT_EQ(gina.im->GetPartner(), nullptr);
    EXPECT_EQ(gina.hub.tips, (std::vector<std::string>{"gus 很久没有消息了"}));
    EXPECT_TRUE(felbix_test::KeepsHolding(
        [&] {
            const BuddyInfo* card = gina.im->FindBuddy(gus.Id());
            return card != nullptr && card->presence != 0;
        },
        felbix_test::milliseconds(1000), [&] { gina.Pump(); }))
        << "the guest is still signed in: its buddy stays online";
    // The guest, back again, hears that the host left.
    ASSERT_TRUE(Until([&] { return gus.im->GetVisitState() == "st_idle"; }));
    EXPECT_FALSE(gus.session->active);
}

TEST_F(ImSessionTest, OnlyANewNameNickSignatureOrLevelIsPublished)
{
    Peer& pia = Add("pia", "pia1", 61);
    Peer& pom = Add("pom", "pom2", 62);
    LoginAll();
    MakeBuddies(pia, pom);
    pia.im->GetMyInfo()->cardTexts[0] = "花花";
    pia.im->PublishMyInfo();
    ASSERT_TRUE(Until([&] { return pom.im->FindBuddy(pia.Id())->PetName() == "花花"; }));
    const size_t presences = pom.hub.online.size();

    // New colours alone are no news for buddies; a new nick is, and it comes as one presence.
    pia.im->GetMyInfo()->colours[2] = 5;
    pia.im->PublishMyInfo();
    pia.im->GetMyInfo()->cardTexts[1] = "皮娅";
    pia.im->PublishMyInfo();
    pia.im->PublishMyInfo();
    ASSERT_TRUE(Until([&] { return pom.im->FindBuddy(pia.Id())->OwnerNick() == "皮娅"; }));
    EXPECT_EQ(pom.hub.online.size(), presences + 1);
    EXPECT_EQ(pom.im->FindBuddy(pia.Id())->PetName(), "花花");
}

TEST_F(ImSessionTest, TheSignatureIsStoredOnTheServer)
{
    Peer& sina = Add("sina", "sina1", 41);
    LoginAll();
    sina.im->SetSignature("今天天气很好");
    EXPECT_EQ(sina.im->GetMyInfo()->Signature(), "今天天气很好");

    // A second sign-in of the same account and role reads it back.
    Peer& again = Add("sina", "sina1", 41);
    again.data.own.cardTexts[3].clear();
    ASSERT_TRUE(again.Login());
    ASSERT_TRUE(Until([&] { return again.im->GetMyInfo()->Signature() == "今天天气很好"; }));
}

TEST_F(ImSessionTest, SigningOutIsNoLostConnection)
{
    Peer& alice = Add("alice", "alice123", 11);
    LoginAll();
    LogCapture log;
    alice.im->Logout();
    const std::string text = log.Text();
    EXPECT_NE(text.find("[IM] signed out\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Dis-Connected"), std::string::npos) << text;
}

#ifndef _WIN32
// The XMPP library writes with plain send(): once a client has connected, a write to a peer that
// has gone must come back as an error instead of ending the process with SIGPIPE.
TEST_F(ImSessionTest, AWriteToAVanishedPeerIsAnErrorNotTheEndOfTheProcess)
{
    Peer& alice = Add("alice", "alice123", 11);
    LoginAll();
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    close(ends[1]);
    errno = 0;
    EXPECT_EQ(send(ends[0], "x", 1, 0), -1);
    EXPECT_EQ(errno, EPIPE);
    close(ends[0]);
    EXPECT_TRUE(alice.im->IsLoggedIn());
}

// Restarting the server is the fixture script's work, which only the native test can run.
TEST_F(ImSessionTest, ReconnectsAfterTheServerRestarts)
{
    Peer& rita = Add("rita", "rita1", 51);
    Peer& rene = Add("rene", "rene2", 52);
    LoginAll();
    LogCapture log;
    MakeBuddies(rita, rene);
    rita.im->GetMyInfo()->cardTexts[0] = "小红";
    rita.im->SetPresence(BoxClientHost::PresenceType::DoNotDisturb, 2, "正在工作：送信");

    ASSERT_EQ(std::system("sh " FELBIX_PROSODY_FIXTURE " restart " FELBIX_PROSODY_DIR), 0);
    ASSERT_TRUE(Until([&] { return !rita.im->IsLoggedIn() && !rene.im->IsLoggedIn(); }));
    // The next ticks reconnect with the roster kept, and the buddies see each other again, with
    // the presence the pet had.
    ASSERT_TRUE(Until([&] {
        const BuddyInfo* a = rita.im->FindBuddy(rene.Id());
        const BuddyInfo* b = rene.im->FindBuddy(rita.Id());
        return rita.im->IsLoggedIn() && rene.im->IsLoggedIn() && a != nullptr && a->presence != 0 && b != nullptr &&
               b->presence != 0;
    }));
    EXPECT_EQ(rita.im->GetVisitState(), "st_idle");
    // The loss was told once, and the return.
    ASSERT_EQ(rita.hub.connection.size(), 2u);
    EXPECT_EQ(rita.hub.connection[0].substr(0, 5), "lost ");
    EXPECT_EQ(rita.hub.connection[1], "back 0");
    const BuddyInfo* seen = rene.im->FindBuddy(rita.Id());
    EXPECT_EQ(seen->presence, 2);
    EXPECT_EQ(seen->StatusText(), "正在工作：送信");
    EXPECT_NE(log.Text().find("[CPP] Dis-Connected, trying re-connect\n"), std::string::npos);
}
#endif

}  // namespace
