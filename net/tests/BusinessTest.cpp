// The client against the loopback game server: the login chain with its seed and tokens, one
// account connection per request, the logout chain, failures reported to the listener.
#include "net/CBusinessInterface.h"
#include "net/ProtocolDispatcher.h"
#include "net/tests/LoopbackClient.h"

#include "testing/gtest.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using probe::Call;

class Client : public loopback::ClientTest {};

}  // namespace

TEST(Credential, TypeOneDigestsNameAndPasswordOthersSendThePassword)
{
    std::string lower = CBusinessInterface::MakeCredential("demo", "pw", 1);
    EXPECT_NE(lower, CBusinessInterface::MakeCredential("Demo", "pw", 1));
    EXPECT_EQ(lower.size(), 24u);  // Base64 of 16 digest bytes
    EXPECT_EQ(CBusinessInterface::MakeCredential("demo", "pw", 2), "cHc=");
    EXPECT_EQ(CBusinessInterface::MakeCredential("other", "pw", 3), "cHc=");
}

// A reply handed over as the poll hands it over, with no connection at all.
TEST(HandleReply, ParsesAndTellsOnlyWhenSomethingListens)
{
    CBusinessInterface client;
    std::string code;
    EXPECT_FALSE(client.HandleReply(kRepAskVerifyCode, "0;8888;ticket"));
    client.GetVerifyCode(code);
    EXPECT_EQ(code, "") << "nothing listens: nothing is parsed";

    probe::Listener listener;
    client.SetListener(&listener);
    EXPECT_TRUE(client.HandleReply(kRepAskVerifyCode, "0;8888;ticket"));
    client.GetVerifyCode(code);
    EXPECT_EQ(code, "8888");
    // The account login's reply is heard, but the poll's answer waits for the map login.
    EXPECT_FALSE(client.HandleReply(kRepLogin, "13"));
    EXPECT_EQ(listener.calls, (std::vector<Call>{{kRepAskVerifyCode, 0}, {kRepLogin, 13}}));
    EXPECT_FALSE(client.HasAccountConnection() || client.HasMapConnection());
}

TEST_F(Client, LoginChainSetsSeedBalancesAndTokensFollowTheSequence)
{
    LogIn();
    EXPECT_TRUE(client.HasMapConnection());
    EXPECT_FALSE(client.HasAccountConnection());
    EXPECT_EQ(client.LoginName(), "demo");
    EXPECT_EQ(client.Uid(), "10001");
    UserProfile* profile = nullptr;
    ASSERT_TRUE(client.GetProfileData(profile));
    EXPECT_EQ(profile->gold, 500);
    EXPECT_EQ(profile->badges, 20);
    EXPECT_EQ(profile->copper, 3000);
    EXPECT_EQ(client.TimeUnitMinutes(), 5);
    EXPECT_EQ(client.MinTravelLevel(), 3);
    EXPECT_EQ(client.MinPkLevel(), 8);
    uint32_t seed = client.Sequence();
    EXPECT_EQ(client.AckedSequence(), seed);
    EXPECT_GE(seed, 1000u);  // the server's seed, deciphered with the session key

    // The server accepts seed + 1, then seed + 2.
    ASSERT_TRUE(client.HeartBeat());
    ASSERT_TRUE(PollUntil(2));
    EXPECT_EQ(listener.calls[1], Call(kRepHeartBeat, 0));
    EXPECT_EQ(client.Sequence(), seed + 1);
    EXPECT_EQ(client.AckedSequence(), seed + 1);

    // A token with the wrong word is refused; its number is used again by the next token.
    client.SetTokenWord("wrongw");
    ASSERT_TRUE(client.HeartBeat());
    ASSERT_TRUE(PollUntil(3));
    EXPECT_EQ(listener.calls[2], Call(kRepHeartBeat, 14));
    EXPECT_EQ(client.Sequence(), seed + 1);
    client.SetTokenWord(CBusinessInterface::kDefaultTokenWord);
    ASSERT_TRUE(client.HeartBeat());
    ASSERT_TRUE(PollUntil(4));
    EXPECT_EQ(listener.calls[3], Call(kRepHeartBeat, 0));
    EXPECT_EQ(client.Sequence(), seed + 2);
}

TEST_F(Client, TokensWithoutRepliesAndAFailureTakeTheSequenceBackByOne)
{
    LogIn();
    uint32_t seed = client.Sequence();
    client.MakeToken();
    client.MakeToken();
    EXPECT_EQ(client.Sequence(), seed + 2);
    EXPECT_EQ(client.AckedSequence(), seed + 1);
    // A refused heartbeat (the server expected seed + 1, not seed + 3) takes back one number.
    ASSERT_TRUE(client.HeartBeat());
    ASSERT_TRUE(PollUntil(2));
    EXPECT_EQ(listener.calls[1], Call(kRepHeartBeat, 14));
    EXPECT_EQ(client.Sequence(), seed + 2);
    EXPECT_EQ(client.AckedSequence(), seed + 2);
}

// A password change that cannot go out leaves the count where it was: the next token is the one
// the server expects.
TEST_F(Client, APasswordChangeThatIsNotSentTakesNoNumber)
{
    LogIn();
    const uint32_t seed = client.Sequence();
    EXPECT_FALSE(client.ChangePwd("demo123", std::string(70000, 'x')));
    EXPECT_EQ(client.Sequence(), seed);
    EXPECT_EQ(client.AckedSequence(), seed);
    ASSERT_TRUE(client.HeartBeat());
    ASSERT_TRUE(PollUntil(2));
    EXPECT_EQ(listener.calls[1], Call(kRepHeartBeat, 0));
}

TEST_F(Client, NoHeartbeatWhileTheRoleListIsEmpty)
{
    uint32_t now = 0xFFFFF000u;  // the tick count wraps during the test
    client.SetTickSource([&now] { return now; });
    LogIn();
    uint32_t sequence = client.Sequence();
    now += 60u * 60000u;  // far beyond the five-minute unit
    EXPECT_TRUE(PollKeepsHolding([&] { return listener.calls.size() == 1u; }, std::chrono::milliseconds(100)));
    EXPECT_EQ(listener.calls.size(), 1u);
    EXPECT_EQ(client.Sequence(), sequence);  // no token was made
}

// The account "stray" gets a failure reply nobody asked for in front of its pet's selection: it
// gives back the selection's number, as it does on the server, and the session goes on.
TEST_F(Client, AFailureNobodyAskedForBetweenTwoTokensKeepsTheCountInStep)
{
    LogIn("stray", "stray123");
    ASSERT_TRUE(client.GetRoles());
    EXPECT_EQ(Next(), Call(kRepGetRoles, 0));
    const uint32_t listed = client.Sequence();
    ASSERT_TRUE(client.SelectRole(851));
    EXPECT_EQ(Next(), Call(kRepSelectRole, 0));
    EXPECT_EQ(client.Sequence(), listed);
    ASSERT_TRUE(client.HeartBeat());
    EXPECT_EQ(Next(), Call(kRepHeartBeat, 0));
    ASSERT_TRUE(client.Logout());
    EXPECT_EQ(Next(), Call(kRepLogout, 0));
}

// A refused gift takes the count back behind the search sent after it; the search's refusal (a
// Base64 body, never sent again) then says nothing more, though numbers were made since.
TEST_F(Client, TheRefusalOfASearchBehindARefusedGiftTakesNothingBack)
{
    LogIn();
    ASSERT_TRUE(client.PresentItem("nobody", {{6201, 10, 1}}));
    ASSERT_TRUE(client.SearchUser("lili", "", ""));
    const Call gift = Next();
    EXPECT_EQ(gift.first, kRepPresentItem);
    EXPECT_NE(gift.second, 0);
    EXPECT_NE(gift.second, 14);
    ASSERT_TRUE(client.GetRoles());
    ASSERT_TRUE(client.GetRoles());
    EXPECT_EQ(Next(), Call(kRepSearchUser, 14));
    ASSERT_TRUE(client.GetRoles());
    ASSERT_TRUE(PollUntil(6));
    EXPECT_TRUE(PollKeepsHolding([&] { return listener.calls.size() == 6u; }, std::chrono::milliseconds(100)));
    EXPECT_EQ(std::vector<Call>(listener.calls.begin() + 3, listener.calls.end()),
              (std::vector<Call>{{kRepGetRoles, 0}, {kRepGetRoles, 0}, {kRepGetRoles, 0}}));
}

TEST_F(Client, LogoutChainReportsOnlyTheAccountLogout)
{
    LogIn();
    ASSERT_TRUE(client.Logout());
    ASSERT_TRUE(PollUntil(2));
    // kRepLogoutMapServer went on to kReqLogout; the listener hears kRepLogout from its reply and
    // nothing of kRepLogoutMapServer.
    EXPECT_TRUE(PollKeepsHolding([&] { return listener.calls.size() == 2u; }, std::chrono::milliseconds(100)));
    ASSERT_EQ(listener.calls.size(), 2u);
    EXPECT_EQ(listener.calls[1], Call(kRepLogout, 0));
    EXPECT_TRUE(client.HasMapConnection());  // the map connection stays until the next reset
}

TEST_F(Client, OneAccountConnectionPerRequestAndRepliesAsRequestIdPlus256)
{
    ConnectTo("world-account");
    ASSERT_TRUE(client.CheckAccount("demo"));
    EXPECT_TRUE(client.HasAccountConnection());
    ASSERT_TRUE(PollUntil(1));
    EXPECT_EQ(listener.calls[0], Call(kRepCheckAccount, 12));
    EXPECT_FALSE(client.HasAccountConnection());  // deleted with its reply

    ASSERT_TRUE(client.CheckAccount("nobody-here"));
    ASSERT_TRUE(PollUntil(2));
    EXPECT_EQ(listener.calls[1], Call(kRepCheckAccount, 0));

    ASSERT_TRUE(client.Login("demo", "wrong", "c", 1));
    ASSERT_TRUE(PollUntil(3));
    EXPECT_EQ(listener.calls[2], Call(kRepLogin, 13));
    EXPECT_FALSE(client.HasMapConnection());
}

// A second click sends a second request before the first one's reply came: both replies reach
// the listener, each once, and every connection goes with its reply.
TEST_F(Client, EachOfTwoAccountRequestsInFlightGetsItsReply)
{
    ConnectTo("world-account");
    ASSERT_TRUE(client.CheckAccount("demo"));
    ASSERT_TRUE(client.CheckAccount("nobody-there"));
    ASSERT_TRUE(client.AskVerifyCode());
    ASSERT_TRUE(PollUntil(3));
    EXPECT_TRUE(PollKeepsHolding([&] { return listener.calls.size() == 3u; }, std::chrono::milliseconds(100)));
    std::vector<Call> heard = listener.calls;
    std::sort(heard.begin(), heard.end());
    std::vector<Call> expected = {{kRepCheckAccount, 0}, {kRepCheckAccount, 12}, {kRepAskVerifyCode, 0}};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(heard, expected);
    EXPECT_FALSE(client.HasAccountConnection());
}

TEST_F(Client, RegistrationDetailsAndProfileRoundTrip)
{
    ConnectTo("world-account");
    ASSERT_TRUE(client.AskVerifyCode());
    ASSERT_TRUE(PollUntil(1));
    EXPECT_EQ(listener.calls[0], Call(kRepAskVerifyCode, 0));
    std::string code;
    ASSERT_TRUE(client.GetVerifyCode(code));
    EXPECT_EQ(code, "8888");

    RegistrationData data = {};
    std::string name = "user" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count() % 1000000);
    std::strcpy(data.userName, name.c_str());
    std::strcpy(data.password, "secret1");
    std::strcpy(data.fullName, "王小红");
    std::strcpy(data.email, "x@example.com");
    ASSERT_TRUE(client.RegUser(code, data));
    ASSERT_TRUE(PollUntil(2));
    EXPECT_EQ(listener.calls[1], Call(kRepRegUser, 0));

    UserProfile in = {};
    std::strcpy(in.nick, "小红");
    in.sex = '1';
    std::strcpy(in.birth, "1999-2-3");
    std::strcpy(in.area, "3-4");
    std::strcpy(in.msn, "");
    ASSERT_TRUE(client.RegUserInfo(in));
    ASSERT_TRUE(PollUntil(3));
    EXPECT_EQ(listener.calls[2], Call(kRepRegUserInfo, 0));

    ASSERT_TRUE(client.GetProfile());
    ASSERT_TRUE(PollUntil(4));
    EXPECT_EQ(listener.calls[3], Call(kRepGetProfile, 0));
    UserProfile* out = nullptr;
    ASSERT_TRUE(client.GetProfileData(out));
    EXPECT_STREQ(out->nick, "小红");
    EXPECT_EQ(out->sex, '1');
    EXPECT_STREQ(out->birth, "1999-2-3");
    EXPECT_STREQ(out->area, "3-4");
    EXPECT_STREQ(out->msn, "");
}

TEST_F(Client, TextsHoldingTheSeparatorAreRefusedBeforeSending)
{
    ConnectTo("world-account");
    EXPECT_FALSE(client.CheckAccount("a;b"));
    EXPECT_FALSE(client.InputError().empty());
    EXPECT_FALSE(client.Login("demo;1", "pw", "c", 1));
    EXPECT_FALSE(client.ChangePwd("old", "new;pw"));
    UserProfile in = {};
    std::strcpy(in.nick, "a,b");
    EXPECT_FALSE(client.ChangeProfile(in));
    for (int i = 0; i < 10; ++i)
        client.Poll();
    EXPECT_TRUE(listener.calls.empty());
    // A password with ';' is fine where it travels as Base64.
    EXPECT_TRUE(client.Login("demo", "pa;ss", "c", 2));
    ASSERT_TRUE(PollUntil(1));
    EXPECT_EQ(listener.calls[0], Call(kRepLogin, 13));
}

TEST_F(Client, OversizedBodyIsRefused)
{
    ConnectTo("world-account");
    EXPECT_FALSE(client.CheckAccount(std::string(70000, 'a')));
}

// Connection failures reach the listener as failure results for the pending request.
TEST_F(Client, RefusedConnectionGivesAFailureResult)
{
    ConnectTo("refused");
    ASSERT_TRUE(client.CheckAccount("demo"));
    ASSERT_TRUE(PollUntil(1));
    EXPECT_EQ(listener.calls[0], Call(kRepCheckAccount, 7));
    EXPECT_FALSE(client.HasAccountConnection());
}

TEST_F(Client, ServerClosingMidReplyGivesAFailureResult)
{
    ConnectTo("closemid");
    ASSERT_TRUE(client.GetProfile());
    ASSERT_TRUE(PollUntil(1));
    EXPECT_EQ(listener.calls[0], Call(kRepGetProfile, 7));
}

TEST_F(Client, ServerClosingAfterItsReplyStillDeliversIt)
{
    ConnectTo("closeafter");
    ASSERT_TRUE(client.CheckAccount("x"));
    ASSERT_TRUE(PollUntil(1));
    EXPECT_EQ(listener.calls[0], Call(kRepCheckAccount, 0));
}

TEST_F(Client, UnreachableMapServerFailsTheLogin)
{
    ConnectTo("loginnomap");
    ASSERT_TRUE(client.Login("demo", "demo123", "c", 1));
    ASSERT_TRUE(PollUntil(1));
    EXPECT_EQ(listener.calls[0], Call(kRepLogin, 7));
}

TEST_F(Client, RepliesTooShortForWhatTheyAnnounceAreFailures)
{
    ConnectTo("login6");
    ASSERT_TRUE(client.Login("demo", "demo123", "c", 1));
    ASSERT_TRUE(PollUntil(1));
    EXPECT_EQ(listener.calls[0], Call(kRepLogin, 1));
    EXPECT_FALSE(client.HasMapConnection());

    ConnectTo("short");
    ASSERT_TRUE(client.AskVerifyCode());
    ASSERT_TRUE(PollUntil(2));
    EXPECT_EQ(listener.calls[1], Call(kRepAskVerifyCode, 1));
    std::string code = "unchanged";
    client.GetVerifyCode(code);
    EXPECT_EQ(code, "");
    ASSERT_TRUE(client.GetProfile());
    ASSERT_TRUE(PollUntil(3));
    EXPECT_EQ(listener.calls[2], Call(kRepGetProfile, 1));
    RegistrationData data = {};
    std::strcpy(data.userName, "x");
    ASSERT_TRUE(client.RegUser("1", data));
    ASSERT_TRUE(PollUntil(4));
    EXPECT_EQ(listener.calls[3], Call(kRepRegUser, 1));
}

TEST_F(Client, RepliesReachReceiversThroughTheDispatcher)
{
    ProtocolDispatcher dispatcher;
    struct Window : ProtocolDispatcher::ProtocolHandle {
        bool OnProtocol(int replyId, int result) override
        {
            got = {replyId, result};
            return replyId == kRepCheckAccount;
        }
        Call got{0, 0};
    } window;
    int port = loopback::Port("world-account");
    ASSERT_NE(port, 0);
    client.Connect(loopback::kHost, port, "/accountDispatcher", &dispatcher);
    ASSERT_TRUE(client.CheckAccount("demo"));
    PollUntil([&] { return window.got.first != 0; });
    EXPECT_EQ(window.got, Call(kRepCheckAccount, 12));
}

TEST_F(Client, NoListenerMeansNothingIsParsed)
{
    EXPECT_FALSE(client.Poll());
    CBusinessInterface* one = CBusinessInterface::Instance();
    EXPECT_EQ(one, CBusinessInterface::Instance());
    CBusinessInterface::DestroyInstance();
}

// Replies on two connections can come in either order: the refusal of an earlier token that
// arrives after a later token was taken says nothing about the count, and takes nothing back.
TEST(TokenSequence, ALateRefusalOfAnEarlierTokenLeavesTheTakenOne)
{
    probe::ClientProbe client;
    ASSERT_TRUE(client.PresentItem("taker1", {{6201, 10, 1}}));
    ASSERT_TRUE(client.WithdrawItem(5));
    const uint32_t withdrawn = client.Sequence();
    EXPECT_TRUE(client.Reply(kRepWithdrawItem, "0"));
    EXPECT_TRUE(client.Reply(kRepPresentItem, "14"));
    EXPECT_EQ(client.Sequence(), withdrawn);
    EXPECT_EQ(client.sent.size(), 2u) << "nothing was sent again";
    EXPECT_EQ(client.listener.calls, (std::vector<Call>{{kRepWithdrawItem, 0}, {kRepPresentItem, 14}}));
}

// Each answer settles the count before anyone hears of it. Tokens count from 1 on a fresh client;
// each case ends with the number the next token carries.
TEST(TokenSequence, EveryAnswerSettlesTheCount)
{
    const std::vector<GiftLine> fish = {{6201, 10, 1}};
    struct Case {
        const char* what;
        std::function<void(probe::ClientProbe&)> steps;
        uint32_t next;
    } cases[] = {
        {"a failure nobody asked for gives the open number back; its own success takes nothing",
         [](probe::ClientProbe& c) {
             c.GetRoles();
             c.Reply(369, "1");
             c.Reply(kRepGetRoles, "0;500;20;3000;0");
         },
         1},
        {"a success nobody asked for takes the open number; its own refusal gives nothing back",
         [](probe::ClientProbe& c) {
             c.HeartBeat();
             c.Reply(369, "0");
             c.Reply(kRepHeartBeat, "16");
         },
         2},
        {"an answer nobody asked for while nothing is open changes nothing",
         [](probe::ClientProbe& c) {
             c.HeartBeat();
             c.Reply(kRepHeartBeat, "0");
             c.Reply(369, "1");
         },
         2},
        {"an answer to a request without a token settles no one's number",
         [](probe::ClientProbe& c) {
             c.HeartBeat();
             c.GetShopItems(1, 0, 0);
             c.Reply(kRepGetShopItems, "1");
             c.Reply(kRepHeartBeat, "0");
         },
         2},
        {"a refused gift dooms the search after it; its refusal takes nothing back behind newer numbers",
         [&fish](probe::ClientProbe& c) {
             c.PresentItem("nobody", fish);
             c.SearchUser("lili", "", "");
             c.Reply(kRepPresentItem, "21");
             c.HeartBeat();
             c.GetRoleAttrib();
             c.Reply(kRepSearchUser, "14");
             c.Reply(kRepHeartBeat, "0");
         },
         3},
        {"a doomed request's success is a number taken all the same",
         [&fish](probe::ClientProbe& c) {
             c.PresentItem("nobody", fish);
             c.GetRoleAttrib();
             c.Reply(kRepPresentItem, "21");
             c.Reply(kRepGetRoleAttrib, "0");
         },
         3},
    };
    for (const Case& c : cases) {
        probe::ClientProbe client;
        c.steps(client);
        const size_t sent = client.sent.size();
        ASSERT_TRUE(client.GetRoleAttrib()) << c.what;
        EXPECT_EQ(client.sent.size(), sent + 1) << c.what << ": nothing was sent again";
        EXPECT_EQ(client.Sequence(), c.next) << c.what;
    }
}

namespace {

// The token a fresh client puts in its request with that number.
std::string TokenNumbered(uint32_t number)
{
    CBusinessInterface twin;
    std::string token;
    for (uint32_t i = 0; i < number; ++i)
        token = twin.MakeToken();
    return token;
}

// Hears every reply and, while it hears the first refusal, sends the next request at once, as a
// window that asks again while it shows the refusal.
class AsksWhileHearingARefusal : public CBusCallback {
public:
    explicit AsksWhileHearingARefusal(std::function<bool()> send) : send_(std::move(send)) {}
    void OnProtocol(int replyId, int result) override
    {
        calls.push_back({replyId, result});
        if (result != 0 && send_) {
            auto send = std::move(send_);
            send_ = nullptr;
            EXPECT_TRUE(send());
        }
    }
    std::vector<Call> calls;

private:
    std::function<bool()> send_;
};

}  // namespace

// Tokens 1 (own goods), 2 and 3 are on their way; 1 is refused, so the server refuses 2 and 3
// for their numbers. While the refusal is heard, a heartbeat goes out with number 1 again and is
// taken. The two refusals that follow are never heard: each request goes again with the next
// number, its body as it was after the token, and the count ends where the server's is.
TEST(TokenSequence, RequestsBehindARefusalGoAgainWhateverWasSentMeanwhile)
{
    struct Case {
        const char* what;
        std::function<bool(probe::ClientProbe&)> request;
        uint16_t replyId;
        std::string afterToken;
    } cases[] = {
        {"a rename", [](probe::ClientProbe& c) { return c.ChgRoleNick("Mimi"); }, kRepChgRoleNick, "Mimi"},
        {"the heartbeat", [](probe::ClientProbe& c) { return c.HeartBeat(); }, kRepHeartBeat, ""},
        {"the role list", [](probe::ClientProbe& c) { return c.GetRoles(); }, kRepGetRoles, ""},
        {"the icons", [](probe::ClientProbe& c) { return c.GetIcons(); }, kRepGetIcons, ""},
        {"the skill points", [](probe::ClientProbe& c) { return c.ResetSkillPoint(); }, kRepResetSkillPoint, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        probe::ClientProbe client;
        AsksWhileHearingARefusal window([&client] { return client.HeartBeat(); });
        client.SetListener(&window);
        ASSERT_TRUE(client.GetSelfOnSaleItems());
        ASSERT_TRUE(c.request(client));
        ASSERT_TRUE(c.request(client));
        EXPECT_TRUE(client.Reply(kRepGetSelfOnSaleItems, "2"));
        ASSERT_EQ(client.sent.size(), 4u);
        EXPECT_EQ(client.sent[3].body, TokenNumbered(1)) << "the heartbeat takes the refused number";
        EXPECT_TRUE(client.Reply(c.replyId, "14"));
        EXPECT_TRUE(client.Reply(c.replyId, "14"));
        EXPECT_EQ(window.calls, (std::vector<Call>{{kRepGetSelfOnSaleItems, 2}})) << "no refusal of a number is heard";
        ASSERT_EQ(client.sent.size(), 6u);
        for (size_t i = 4; i < 6; ++i) {
            EXPECT_EQ(client.sent[i].requestId, client.sent[1].requestId);
            EXPECT_EQ(client.sent[i].body, TokenNumbered(static_cast<uint32_t>(i - 2)) + c.afterToken);
        }
        EXPECT_TRUE(client.Reply(kRepHeartBeat, "0"));
        EXPECT_EQ(client.Sequence(), 3u);
        ASSERT_TRUE(client.GetRoleAttrib());
        EXPECT_EQ(client.sent.back().body, TokenNumbered(4)) << "the next token carries the server's next number";
    }
}

// The same three tokens, but the refusal of 1 is shown in a box whose message loop polls, so the
// refusals of 2 and 3 are handed over while the refusal's listener is still running, before,
// between or after whatever it sends. Each refused rename goes again unheard with the next number
// in the order of sending, and once every request was answered the count is the server's.
TEST(TokenSequence, RefusalsHandedOverInsideTheRefusalsBoxGoAgainInTheOrderOfSending)
{
    const std::string renamed = "Mimi";
    struct Case {
        const char* what;
        std::function<void(probe::ClientProbe&)> whileShown;
        // The requests sent from the refusal on, by id; each carries the next number but the shop list.
        std::vector<uint16_t> sent;
    } cases[] = {
        {"a rename sent, then both refusals polled",
         [](probe::ClientProbe& c) {
             c.ChgRoleNick("Mimi");
             c.Reply(kRepChgRoleNick, "14");
             c.Reply(kRepChgRoleNick, "14");
         },
         {kReqChgRoleNick, kReqChgRoleNick, kReqChgRoleNick}},
        {"both refusals polled, then a heartbeat",
         [](probe::ClientProbe& c) {
             c.Reply(kRepChgRoleNick, "14");
             c.Reply(kRepChgRoleNick, "14");
             c.HeartBeat();
         },
         {kReqChgRoleNick, kReqChgRoleNick, kReqHeartBeat}},
        {"one refusal polled, a heartbeat, then the other",
         [](probe::ClientProbe& c) {
             c.Reply(kRepChgRoleNick, "14");
             c.HeartBeat();
             c.Reply(kRepChgRoleNick, "14");
         },
         {kReqChgRoleNick, kReqHeartBeat, kReqChgRoleNick}},
        {"a shop list without a token, then both refusals polled",
         [](probe::ClientProbe& c) {
             c.GetShopItems(1, 0, 0);
             c.Reply(kRepChgRoleNick, "14");
             c.Reply(kRepChgRoleNick, "14");
         },
         {kReqGetShopItems, kReqChgRoleNick, kReqChgRoleNick}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        probe::ClientProbe client;
        probe::Listener& heard = client.listener;
        bool shown = false;
        struct Box : CBusCallback {
            std::function<void(int, int)> hear;
            void OnProtocol(int replyId, int result) override { hear(replyId, result); }
        } box;
        box.hear = [&](int replyId, int result) {
            heard.calls.push_back({replyId, result});
            if (result != 0 && !shown) {
                shown = true;
                c.whileShown(client);
            }
        };
        client.SetListener(&box);
        ASSERT_TRUE(client.GetSelfOnSaleItems());
        ASSERT_TRUE(client.ChgRoleNick(renamed));
        ASSERT_TRUE(client.ChgRoleNick(renamed));
        EXPECT_TRUE(client.Reply(kRepGetSelfOnSaleItems, "2"));
        EXPECT_EQ(heard.calls, (std::vector<Call>{{kRepGetSelfOnSaleItems, 2}})) << "no refusal of a number is heard";
        ASSERT_EQ(client.sent.size(), 3 + c.sent.size());
        uint32_t number = 0;
        for (size_t i = 0; i < c.sent.size(); ++i) {
            const probe::Sent& sent = client.sent[3 + i];
            EXPECT_EQ(sent.requestId, c.sent[i]) << "request " << i;
            if (sent.requestId == kReqGetShopItems)
                continue;
            const std::string after = sent.requestId == kReqChgRoleNick ? renamed : "";
            EXPECT_EQ(sent.body, TokenNumbered(++number) + after) << "request " << i;
        }
        // The server takes them all, in the order they went.
        for (size_t i = 0; i < c.sent.size(); ++i)
            EXPECT_TRUE(client.Reply(ReplyIdOf(c.sent[i]), c.sent[i] == kReqGetShopItems ? "1" : "0"));
        EXPECT_EQ(heard.calls.size(), 1 + c.sent.size()) << "each answer is heard once, a rename sent again by its own";
        EXPECT_EQ(client.Sequence(), number);
        EXPECT_EQ(client.AckedSequence(), number);
        ASSERT_TRUE(client.GetRoleAttrib());
        EXPECT_EQ(client.sent.back().body, TokenNumbered(number + 1))
            << "the next token carries the server's next number";
    }
}
