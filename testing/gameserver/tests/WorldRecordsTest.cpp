// The world's records as another client than the program may send them: a record of another
// number of fields than its request's is refused with the request's error result and changes
// nothing, passwords keep the forms' rule, and a password change lets the other users' requests go
// on while the chat tool runs, with one password in game and chat whatever comes meanwhile.
#include "testing/gameserver/GameWorld.h"

#include "testing/gameserver/Base64Text.h"
#include "foundation/core/CBlowFish.h"
#include "net/ProtocolIds.h"
#include "net/ReplyFields.h"
#include "testing/WaitFor.h"
#include "testing/gtest.h"

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using gameserver::B64;
using gameserver::GameWorld;
using gameserver::Unb64;

namespace {

int Result(const std::string& reply)
{
    return reply.empty() ? -1 : std::atoi(reply.c_str());
}

// One user of the world as a client other than the program: its session, its token count (a
// refusal gives the number back, as the program's client does) and the requests it sends.
class WorldUser {
public:
    WorldUser(GameWorld& world, std::string name) : world_(world), name_(std::move(name)) {}

    // The account login alone (password changes need no more); false when refused.
    bool LogIn(const std::string& password)
    {
        const std::vector<std::string> f =
            SplitReplyKeepEmpty(world_.Account_(kReqLogin, name_ + ";" + B64(password) + ";0;test"), ';');
        if (f.size() != 7 || f[0] != "0")
            return false;
        uid_ = f[1];
        key_ = f[5];
        sequence_ = 0;
        return true;
    }
    // The account login and then the map login, which sets the token count.
    bool Enter(const std::string& password)
    {
        if (!LogIn(password))
            return false;
        const std::vector<std::string> f = SplitReplyKeepEmpty(Map(kReqLoginMapServer, MapLogin()), ';');
        if (f.size() < 2 || f[0] != "0")
            return false;
        PublicLib::CBlowFish cipher;
        cipher.SetKey(key_);
        std::string plain;
        cipher.Decrypt(plain, Unb64(f[1]));
        const std::vector<std::string> parts = SplitReplyKeepEmpty(plain, ',');
        if (parts.size() != 3)
            return false;
        sequence_ = static_cast<uint32_t>(std::strtoul(parts[1].c_str(), nullptr, 10));
        return true;
    }
    std::string Token()
    {
        PublicLib::CBlowFish cipher;
        cipher.SetKey(key_);
        std::string sealed;
        cipher.Encrypt(sealed, uid_ + "," + std::to_string(++sequence_) + ",felbix");
        return uid_ + "," + B64(sealed);
    }
    // A token request: the token, then the rest of the body as it stands; the whole Base64 for
    // the two requests that send it so.
    std::string Ask(uint16_t type, const std::string& rest)
    {
        const std::string body = Token() + rest;
        const std::string reply = Map(type, type == kReqSearchUser || type == kReqAdoptRole ? B64(body) : body);
        Settle(reply);
        return reply;
    }
    std::string Map(uint16_t type, const std::string& body)
    {
        const std::vector<GameWorld::Reply> replies = world_.Map(type, body);
        return replies.empty() ? std::string() : replies.back().body;
    }
    // The password change as the program sends it.
    std::string ChangePassword(const std::string& from, const std::string& to)
    {
        return ChangeWith(uid_ + ";1;" + Token() + ";" + from + ";" + to);
    }
    std::string ChangeWith(const std::string& body)
    {
        const std::string reply = world_.Account_(kReqChangePwd, body);
        Settle(reply);
        return reply;
    }
    void Settle(const std::string& reply)
    {
        if (Result(reply) != 0)
            --sequence_;
    }
    std::string UserFields() const { return uid_ + ";1;" + key_; }
    std::string MapLogin() const { return UserFields() + ";" + name_; }
    const std::string& Uid() const { return uid_; }

private:
    GameWorld& world_;
    std::string name_, uid_, key_;
    uint32_t sequence_ = 0;
};

// A request's body as the program sends it after its token (or whole, for the two without one),
// with a body one field short and one a field too long. A record the program ends with ';' ends
// with it in all three.
struct RecordCase {
    uint16_t type;
    const char* label;
    std::string rest;
    bool terminated;
    bool token = true;
};

std::string WithFieldMore(const RecordCase& c)
{
    return c.terminated ? c.rest + "7;" : c.rest + ";7";
}

// Empty when the record has no field to spare (the token alone, or one field without a token).
std::string WithFieldLess(const RecordCase& c)
{
    std::string rest = c.rest;
    if (c.terminated)
        rest.pop_back();
    const size_t cut = rest.rfind(';');
    if (cut == std::string::npos || (!c.token && cut == 0))
        return std::string();
    rest.erase(cut);
    return c.terminated ? rest + ";" : rest;
}

class WorldRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.SetChatRegistrar([this](const std::string& name, const std::string& secret) {
            made.emplace_back(name, secret);
            return true;
        });
        ASSERT_TRUE(demo.Enter("demo123"));
        ASSERT_EQ(Result(demo.Ask(kReqSelectRole, ";501")), 0);
    }
    // What the user's requests show of the account: balances, pets, the package, skills and words,
    // shortcuts, cards and the profile. Each answer also shows that the token count still agrees.
    std::string State()
    {
        std::string state;
        for (const auto& [type, rest] : std::vector<std::pair<uint16_t, std::string>>{
                 {kReqGetRoles, ""}, {kReqSelectRole, ";501"}, {kReqGetShortCut, ""}, {kReqGetIcons, ""}}) {
            const std::string reply = demo.Ask(type, rest);
            EXPECT_EQ(Result(reply), 0) << type << ": " << reply;
            state += reply + "\n";
        }
        return state + world.Account_(kReqGetProfile, demo.UserFields());
    }
    std::string Code()
    {
        const std::vector<std::string> code = SplitReplyKeepEmpty(world.Account_(kReqAskVerifyCode, ""), ';');
        return code.size() == 3 ? code[1] + ";" + code[2] : std::string("no code");
    }
    std::string Register(const std::string& name, const std::string& password)
    {
        return world.Account_(
            kReqRegUser, B64(Code() + ";1;" + name + ";" + password + ";张小明;110101198001011234;a@example.com;;"));
    }
    int LogIn(const std::string& name, const std::string& password)
    {
        return Result(world.Account_(kReqLogin, name + ";" + B64(password) + ";0;test"));
    }

    GameWorld world{"felbix"};
    std::vector<std::pair<std::string, std::string>> made;  // the chat accounts asked for
    WorldUser demo{world, "demo"};
};

}  // namespace

// Every map request the world reads a record of, one field short and one field long (a field that
// held a ';' splits in two): refused with 8, a refused sale with the balances it always carries,
// nothing of the account changed, and the token's number given back so the next request goes
// through. The record as the program sends it is taken (some then change the account).
TEST_F(WorldRecords, RefusesAMapRecordOfAnotherNumberOfFields)
{
    const std::string colours = ";1;2;3;4;5;6;7;8";
    const std::string opponent = "a,b,601,0,1,0,0,0,1,2,3,4,5,6,7,8,9,10,11,100";
    const std::vector<RecordCase> cases = {
        {kReqGetRoles, "role list", "", false},
        {kReqGetRoleAttrib, "role attributes", "", false},
        {kReqGetPackage, "package", "", false},
        {kReqGetIcons, "cards", "", false},
        {kReqGetShortCut, "shortcuts", "", false},
        {kReqHeartBeat, "heartbeat", "", false},
        {kReqResetSkillPoint, "reset points", "", false},
        {kReqSelectRole, "select", ";501", false},
        {kReqChgRoleNick, "rename", ";Mimi", false},
        {kReqUseItem, "use", ";7001", false},
        {kReqLearnSkill, "learn", ";102", false},
        {kReqExchange, "craft", ";97701", false},
        {kReqGetWord, "word", ";3,", false},
        {kReqUploadFile, "upload", ";" + B64("abc"), false},
        {kReqStartActivity, "start work", ";1;101", false},
        {kReqEndActivity, "end work", ";0;101", false},
        {kReqSaveWord, "save word", ";" + B64("hi") + ";3,12,", false},
        {kReqTakeAvatar, "put on", ";1;7009,", false},
        {kReqPresentItem, "gift", ";lili;1;7001,10,1", false},
        {kReqSearchUser, "search by name", ";lili;null;null;", true},
        {kReqAllocSkillPoint, "points", ";0;0;0;0;0", false},
        {kReqChgShortCut, "change shortcuts", ";1;2;3;4;5", false},
        {kReqChangeColor, "colours", colours, false},
        {kReqSearchUserEx, "search", ";null;null;3;0;0;0;3;0;0;", true},
        {kReqTravel, "travel", ";null;null;3;0;0;0;3;0;0;10;", true},
        {kReqAdoptRole, "adopt", ";0;" + std::string(u8"小咪") + colours + ";", true},
        {kReqBuyItem, "buy", ";1;1;10;1;", true},
        {kReqSellItem, "sell", ";1;7002;", true},
        {kReqStartPK, "fight", ";10002", false},
        {kReqPK, "round", ";1,1;1,0,0,0;" + opponent + ";", true},
        {kReqEndPK, "end fight", ";10002", false},
        {kReqDelRole, "delete", ";502", false},
        {kReqGetShopItems, "shop list", "1;0;0", false, false},
        {kReqCombineItems, "recipe", "97701", false, false},
        {kReqLogoutMapServer, "map logout", "", false},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string before = State();
        for (const std::string& rest : {WithFieldLess(c), WithFieldMore(c)}) {
            if (rest.empty())
                continue;
            SCOPED_TRACE(rest);
            const std::string reply = c.token ? demo.Ask(c.type, rest) : demo.Map(c.type, rest);
            EXPECT_EQ(Result(reply), 8) << reply;
            if (c.type == kReqSellItem) {
                EXPECT_EQ(SplitReplyKeepEmpty(reply, ';').size(), 5u) << reply;
            }
            EXPECT_EQ(State(), before);
        }
        const std::string reply = c.token ? demo.Ask(c.type, c.rest) : demo.Map(c.type, c.rest);
        EXPECT_NE(Result(reply), 8) << "the program's own record: " << reply;
    }
}

// The account requests the world reads a record of, and the map login, one field short and one
// long: refused with 8, the session, profile and password as they were, no chat account touched.
TEST_F(WorldRecords, RefusesAnAccountRecordOfAnotherNumberOfFields)
{
    const std::string user = demo.UserFields();
    const std::string profile = u8"小明,0,1990-5-1,3,1-103,13800000000,010-1234567,123456,demo@example.com";
    // The bodies are made when they are sent: a password change's carries the next token.
    struct Case {
        uint16_t type;
        const char* label;
        std::function<std::string()> shortBody, longBody;
    } cases[] = {
        {kReqLogin, "login", [] { return "demo;" + B64("demo123") + ";0"; },
         [] { return "demo;" + B64("demo123") + ";0;test;7"; }},
        {kReqLogout, "logout", [&] { return demo.Uid() + ";1"; }, [&] { return user + ";7"; }},
        {kReqGetProfile, "profile", [&] { return demo.Uid() + ";1"; }, [&] { return user + ";7"; }},
        {kReqRegUserInfo, "details", [&] { return B64(user); }, [&] { return B64(user + ";" + profile + ";7"); }},
        {kReqChangeProfile, "profile change", [&] { return B64(user); },
         [&] { return B64(user + ";" + profile + ";7"); }},
        {kReqGetPassword, "recovery", [&] { return "demo;" + Code(); }, [&] { return "demo;" + Code() + ";7"; }},
        {kReqChangePwd, "password change", [&] { return demo.Uid() + ";1;" + demo.Token() + ";demo123"; },
         [&] { return demo.Uid() + ";1;" + demo.Token() + ";demo;123;newpass1"; }},
    };
    const std::string before = State();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        for (const auto& make : {c.shortBody, c.longBody}) {
            const std::string body = make();
            SCOPED_TRACE(body);
            const std::string reply = world.Account_(c.type, body);
            if (c.type == kReqChangePwd)
                demo.Settle(reply);
            EXPECT_EQ(Result(reply), 8) << reply;
            EXPECT_EQ(State(), before);
        }
    }
    for (const std::string& body : {demo.UserFields(), demo.MapLogin() + ";7"}) {
        EXPECT_EQ(Result(demo.Map(kReqLoginMapServer, body)), 8) << body;
        EXPECT_EQ(State(), before) << "the map session goes on";
    }
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(LogIn("demo", "demo123"), 0);
}

// A registration whose record has other fields than the request's, a password that held a ';'
// among them, is refused with 15 as invalid characters: no game account, no chat account, the
// name still free. So is a password the forms would not take; those they take are kept whole.
TEST_F(WorldRecords, RegistrationTakesTheRecordAndPasswordTheFormSends)
{
    const std::string tail = ";张小明;110101198001011234;a@example.com;";
    struct Case {
        const char* label;
        std::string name, password, record;  // record: the whole body before Base64, else built
        bool taken;
    } cases[] = {
        {"a password with ';'", "semiuser", "pass;word1", "", false},
        {"a password with ';' and no referrer field", "semiusr2", "",
         Code() + ";1;semiusr2;pass;word1;张小明;110101198001011234;a@example.com;", false},
        {"one field short", "shortrec", "", Code() + ";1;shortrec;secret12;张小明;110101198001011234;a@example.com",
         false},
        {"no closing ';'", "openrec", "", Code() + ";1;openrec;secret12" + tail, false},
        {"a field more", "longrec", "", Code() + ";1;longrec;secret12" + tail + "ref;7;", false},
        {"an empty password", "nopass", "", "", false},
        {"five letters", "fivepass", "abcde", "", false},
        {"seventeen letters", "longpass", "abcdefghijklmnopq", "", false},
        {"5,000 letters", "hugepass", std::string(5000, 'a'), "", false},
        {"a blank", "blankpass", "pass word", "", false},
        {"beyond ASCII", "widepass", u8"密码密码", "", false},
        {"a tab", "tabpass", "pass\tword", "", false},
        {"six letters", "sixpass", "abcdef", "", true},
        {"sixteen signs", "signpass", "!~{}|\\\"'abcdefgh", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        made.clear();
        const std::string reply =
            c.record.empty() ? world.Account_(kReqRegUser, B64(Code() + ";1;" + c.name + ";" + c.password + tail + ";"))
                             : world.Account_(kReqRegUser, B64(c.record));
        if (c.taken) {
            EXPECT_EQ(reply.compare(0, 2, "0;"), 0) << reply;
            EXPECT_EQ(made,
                      (std::vector<std::pair<std::string, std::string>>{{c.name, GameWorld::LoginSecret(c.password)}}));
            EXPECT_EQ(LogIn(c.name, c.password), 0);
            continue;
        }
        EXPECT_EQ(reply, "15");
        EXPECT_TRUE(made.empty());
        EXPECT_EQ(world.Account_(kReqCheckAccount, c.name), "0") << "the name stays free";
        EXPECT_EQ(LogIn(c.name, c.password), 21);
        EXPECT_EQ(LogIn(c.name, "pass"), 21) << "nothing was kept cut at the ';'";
    }
    // The referrer may be empty, the last field before the record's closing ';'.
    EXPECT_EQ(Register("noreferrer", "secret12").compare(0, 2, "0;"), 0);
}

// A change to a password the forms would not take is refused with 8: the old password logs in,
// the chat account is not asked for, and the next change goes through.
TEST_F(WorldRecords, APasswordChangeKeepsTheFormsRule)
{
    WorldUser lili(world, "lili");
    ASSERT_TRUE(lili.LogIn("lili123"));
    for (const std::string& password :
         {std::string(), std::string(5000, 'x'), std::string("new;pass1"), std::string("abcde"),
          std::string("abcdefghijklmnopq"), std::string("new pass1"), std::string(u8"新密码12")}) {
        SCOPED_TRACE(password.substr(0, 20));
        EXPECT_EQ(Result(lili.ChangePassword("lili123", password)), 8);
        EXPECT_TRUE(made.empty());
        EXPECT_NE(LogIn("lili", password), 0);
    }
    EXPECT_EQ(LogIn("lili", "lili123"), 0);
    ASSERT_TRUE(lili.LogIn("lili123"));
    EXPECT_EQ(lili.ChangePassword("lili123", "newpass1"), "0");
    EXPECT_EQ(made, (std::vector<std::pair<std::string, std::string>>{{"lili", GameWorld::LoginSecret("newpass1")}}));
    EXPECT_EQ(LogIn("lili", "newpass1"), 0);
}

namespace {

// A chat tool that the test holds: every call waits until the test answers it, in the order they
// came. Whatever the test left unanswered fails when it ends, so no thread waits for ever.
class HeldChatTool {
public:
    bool Call(const std::string& name, const std::string& secret)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        const size_t index = calls_.size();
        calls_.emplace_back(name, secret);
        changed_.notify_all();
        changed_.wait(lock, [&] { return closed_ || answers_.size() > index; });
        return index < answers_.size() && answers_[index];
    }
    void Answer(bool works)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        answers_.push_back(works);
        changed_.notify_all();
    }
    void Close()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
        changed_.notify_all();
    }
    size_t Calls()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_.size();
    }
    std::vector<std::pair<std::string, std::string>> Made()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::pair<std::string, std::string>> calls_;
    std::vector<bool> answers_;
    bool closed_ = false;
};

// A request on a thread of its own, as another connection sends it. The held tool is let go before
// the thread is joined, so a test that stops early never waits for ever.
class Pending {
public:
    Pending(HeldChatTool& tool, std::function<std::string()> request)
        : tool_(tool), thread_([this, request] {
              started_ = true;
              std::string reply = request();
              std::lock_guard<std::mutex> lock(mutex_);
              reply_ = std::move(reply);
              done_ = true;
          })
    {
    }
    ~Pending()
    {
        tool_.Close();
        thread_.join();
    }
    bool Started() const { return started_; }
    bool Done()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return done_;
    }
    std::string Reply()
    {
        EXPECT_TRUE(felbix_test::WaitUntil([&] { return Done(); }));
        std::lock_guard<std::mutex> lock(mutex_);
        return reply_;
    }

private:
    HeldChatTool& tool_;
    std::mutex mutex_;
    std::atomic<bool> started_{false};
    bool done_ = false;
    std::string reply_;
    std::thread thread_;
};

std::string LoginBody(const std::string& name, const std::string& password)
{
    return name + ";" + B64(password) + ";0;test";
}

}  // namespace

// While the chat tool of one user's password change runs, the other users' requests are answered:
// a login, an account check and a map request. The same user's login and a second change come
// after the change: whether the tool took the new secret or failed, game and chat keep one
// password, and the second change (from the first password, its token numbered after the first
// change's) never reaches the tool.
TEST(WorldPasswordChange, LetsTheOthersGoOnWhileTheChatToolRuns)
{
    for (const bool works : {true, false}) {
        SCOPED_TRACE(works ? "the tool takes the secret" : "the tool fails");
        GameWorld world("felbix");
        HeldChatTool tool;
        world.SetChatRegistrar(
            [&](const std::string& name, const std::string& secret) { return tool.Call(name, secret); });
        WorldUser setter(world, "setter1"), other(world, "setter2");
        ASSERT_TRUE(setter.LogIn("setter123"));
        ASSERT_TRUE(other.Enter("setter123"));
        const std::string first = setter.Uid() + ";1;" + setter.Token() + ";setter123;newpass1";
        const std::string second = setter.Uid() + ";1;" + setter.Token() + ";setter123;newpass2";
        {
            Pending change(tool, [&] { return world.Account_(kReqChangePwd, first); });
            ASSERT_TRUE(felbix_test::WaitUntil([&] { return tool.Calls() == 1; }));

            Pending login(tool, [&] { return world.Account_(kReqLogin, LoginBody("lili", "lili123")); });
            Pending check(tool, [&] { return world.Account_(kReqCheckAccount, "freename"); });
            Pending roles(tool, [&] { return other.Ask(kReqGetRoles, ""); });
            EXPECT_TRUE(felbix_test::WaitUntil([&] { return login.Done() && check.Done() && roles.Done(); }))
                << "the other users wait for the chat tool";
            EXPECT_EQ(Result(login.Reply()), 0);
            EXPECT_EQ(check.Reply(), "0");
            EXPECT_EQ(Result(roles.Reply()), 0);

            Pending secondChange(tool, [&] { return world.Account_(kReqChangePwd, second); });
            Pending sameLogin(tool, [&] { return world.Account_(kReqLogin, LoginBody("setter1", "newpass1")); });
            ASSERT_TRUE(felbix_test::WaitUntil([&] { return sameLogin.Started() && secondChange.Started(); }));
            tool.Answer(works);
            EXPECT_EQ(change.Reply(), works ? "0" : "5");
            EXPECT_EQ(Result(sameLogin.Reply()), works ? 0 : 13) << "the login meets the password the change left";
            // 13 (not the password) or 14 (a token after a refused one, or of a session the login
            // replaced): refused either way.
            EXPECT_NE(Result(secondChange.Reply()), 0);
        }
        const std::string kept = works ? "newpass1" : "setter123";
        EXPECT_EQ(Result(world.Account_(kReqLogin, LoginBody("setter1", kept))), 0);
        for (const char* lost : {works ? "setter123" : "newpass1", "newpass2"})
            EXPECT_NE(Result(world.Account_(kReqLogin, LoginBody("setter1", lost))), 0) << lost;
        EXPECT_EQ(tool.Made(),
                  (std::vector<std::pair<std::string, std::string>>{{"setter1", GameWorld::LoginSecret("newpass1")}}))
            << "the chat secret is the one the game password follows";
        EXPECT_EQ(Result(other.Ask(kReqGetRoles, "")), 0) << "the other user's count agrees";
    }
}
