// The loopback world in the test's process: registration with the chat account beside the game
// account, the chat accounts made on a throw-away XMPP server, and the server program beside a
// chat server's files, which makes every account's chat account at start and a registered one's
// afterwards. The sample data's clothes and the shops' goods are in SampleClothesTest.cpp.
#include "testing/gameserver/ChatAccounts.h"
#include "testing/gameserver/GameWorld.h"

#include "testing/gameserver/Base64Text.h"
#include "foundation/core/CBlowFish.h"
#include "net/NetFrame.h"
#include "net/ProtocolIds.h"
#include "net/ReplyFields.h"
#include "testing/TempFolder.h"
#include "testing/WaitFor.h"
#include "testing/gtest.h"

#include <arpa/inet.h>
#include <cctype>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <fstream>
#include <map>
#include <netinet/in.h>
#include <set>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

using gameserver::B64;
using gameserver::GameWorld;

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class Registration : public ::testing::Test {
protected:
    // The answer to a registration of the name and password with a fresh verification code.
    std::string Register(const std::string& name, const std::string& password)
    {
        const std::vector<std::string> code = SplitReplyKeepEmpty(world.Account_(kReqAskVerifyCode, ""), ';');
        if (code.size() < 3)
            return "no code";
        return world.Account_(kReqRegUser, B64(code[1] + ";" + code[2] + ";1;" + name + ";" + password +
                                               ";张小明;110101198001011234;a@example.com;;"));
    }
    // The result of a login with the password (sent as the client sends it with type 0).
    int LogIn(const std::string& name, const std::string& password)
    {
        return std::atoi(world.Account_(kReqLogin, name + ";" + B64(password) + ";0;test").c_str());
    }

    GameWorld world{"felbix"};
    std::vector<std::pair<std::string, std::string>> made;  // the chat accounts asked for
};

// A configuration of the chat server whose control program makes accounts in the folder; the
// server itself need not run for that.
std::string WriteChatConfig(const TempFolder& folder)
{
    const std::string dir = folder.Native();
    folder.WriteFile("prosody.cfg.lua",
                     "run_as_root = true\n"
                     "data_path = \"" +
                         dir +
                         "data\"\n"
                         "pidfile = \"" +
                         dir +
                         "prosody.pid\"\n"
                         "log = { { levels = { min = \"error\" }, to = \"file\", filename = \"" +
                         dir +
                         "prosody.log\" } }\n"
                         "authentication = \"internal_plain\"\n"
                         "storage = \"internal\"\n"
                         "VirtualHost \"localhost\"\n");
    return dir + "prosody.cfg.lua";
}

// The stored chat account of the name in the folder of WriteChatConfig; empty when there is none.
std::string StoredChatAccount(const TempFolder& folder, const std::string& name)
{
    return ReadFile(folder.Native() + "data/localhost/accounts/" + name + ".dat");
}

bool HoldsSecret(const std::string& stored, const std::string& secret)
{
    return stored.find("\"" + secret + "\"") != std::string::npos;
}

}  // namespace

// A registration makes the chat account of the same name with the login secret the chat server
// checks, the Base64 text of the password's MD5; the game account logs in.
TEST_F(Registration, MakesTheChatAccountWithTheLoginSecret)
{
    world.SetChatRegistrar([this](const std::string& name, const std::string& secret) {
        made.emplace_back(name, secret);
        return true;
    });
    EXPECT_EQ(Register("newbie", "secret12").compare(0, 2, "0;"), 0);
    // MD5("secret12") in Base64.
    EXPECT_EQ(made, (std::vector<std::pair<std::string, std::string>>{{"newbie", "iy/uSM0lX93ummYrVdpP1A=="}}));
    EXPECT_EQ(GameWorld::LoginSecret("secret12"), "iy/uSM0lX93ummYrVdpP1A==");
    EXPECT_EQ(LogIn("newbie", "secret12"), 0);
    EXPECT_EQ(Register("newbie", "other123"), "12") << "the name is taken";
    EXPECT_EQ(made.size(), 1u);
}

// A name the registration form would not take never reaches the game or the chat server: it
// would name the chat account (an argument of the server's control program) too.
TEST_F(Registration, RefusesANameTheFormWouldNotTake)
{
    world.SetChatRegistrar([this](const std::string& name, const std::string& secret) {
        made.emplace_back(name, secret);
        return true;
    });
    for (const char* name : {"abc", "seventeen_letters", "9lives", "Newbie", "_under", "new-bie", "-config", "new bie",
                             "new;bie", "../../x", "new\nbie", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Register(name, "secret12"), "15");
        EXPECT_NE(LogIn(name, "secret12"), 0);
    }
    EXPECT_TRUE(made.empty());
    EXPECT_TRUE(GameWorld::IsValidUserName("a_B9"));
    EXPECT_TRUE(GameWorld::IsValidUserName("sixteen_letters1"));
}

// When the chat account cannot be made the registration fails whole: a game account without its
// chat account could never reach the desktop. The name stays free for a later try.
TEST_F(Registration, FailsWholeWhenTheChatAccountCannotBeMade)
{
    bool works = false;
    world.SetChatRegistrar([&](const std::string& name, const std::string& secret) {
        made.emplace_back(name, secret);
        return works;
    });
    EXPECT_EQ(Register("unlucky", "secret12"), "5");
    EXPECT_EQ(LogIn("unlucky", "secret12"), 21) << "no such account";
    works = true;
    EXPECT_EQ(Register("unlucky", "secret12").compare(0, 2, "0;"), 0);
    EXPECT_EQ(LogIn("unlucky", "secret12"), 0);
    EXPECT_EQ(made.size(), 2u);
}

// Without a chat server (the tests of the game windows) registration makes the game account only.
TEST_F(Registration, WithoutAChatServerMakesTheGameAccountOnly)
{
    EXPECT_EQ(Register("solo", "secret12").compare(0, 2, "0;"), 0);
    EXPECT_EQ(LogIn("solo", "secret12"), 0);
}

// Names that differ only in the case of their letters are one name, as they are one chat account
// on the chat server: whichever case came first owns it, a registration in another case is refused
// as taken and asks for no chat account (it would renew the owner's with another secret), and the
// account check calls it taken. Login keeps to the exact name.
TEST_F(Registration, RefusesANameTakenInAnotherCase)
{
    world.SetChatRegistrar([this](const std::string& name, const std::string& secret) {
        made.emplace_back(name, secret);
        return true;
    });
    ASSERT_EQ(Register("caseuser", "secret12").compare(0, 2, "0;"), 0);
    for (const char* name : {"caseUser", "casEUSER", "caseuseR", "caseuser", "dEMO", "fighTER1"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Register(name, "other123"), "12");
        EXPECT_EQ(world.Account_(kReqCheckAccount, name), "12");
    }
    EXPECT_EQ(made,
              (std::vector<std::pair<std::string, std::string>>{{"caseuser", GameWorld::LoginSecret("secret12")}}));
    EXPECT_EQ(LogIn("caseuser", "secret12"), 0);
    EXPECT_EQ(LogIn("caseUser", "other123"), 21) << "no account of that exact name";
    EXPECT_EQ(LogIn("caseUser", "secret12"), 21);
    EXPECT_EQ(world.Account_(kReqCheckAccount, "caseusers"), "0");

    // The other way round: a name with capitals keeps the all-small one away.
    ASSERT_EQ(Register("mixedCase", "secret34").compare(0, 2, "0;"), 0);
    EXPECT_EQ(Register("mixedcase", "secret56"), "12");
    EXPECT_EQ(made.size(), 2u);
    EXPECT_EQ(LogIn("mixedCase", "secret34"), 0);
}

// A password change renews the chat account's secret with the game password, so the next login
// reaches the desktop; when the chat account cannot be renewed the password stays as it was.
TEST_F(Registration, APasswordChangeRenewsTheChatSecret)
{
    bool works = true;
    world.SetChatRegistrar([&](const std::string& name, const std::string& secret) {
        made.emplace_back(name, secret);
        return works;
    });
    ASSERT_EQ(Register("changer", "secret12").compare(0, 2, "0;"), 0);
    // Logged in, the client signs each request with a token under the session's key.
    const std::vector<std::string> login =
        SplitReplyKeepEmpty(world.Account_(kReqLogin, "changer;" + B64("secret12") + ";0;test"), ';');
    ASSERT_GE(login.size(), 6u);
    const std::string uid = login[1];
    uint32_t sequence = 0;
    auto change = [&](const std::string& from, const std::string& to) {
        PublicLib::CBlowFish cipher;
        cipher.SetKey(login[5]);
        std::string sealed;
        cipher.Encrypt(sealed, uid + "," + std::to_string(++sequence) + ",felbix");
        const std::string reply =
            world.Account_(kReqChangePwd, uid + ";1;" + uid + "," + B64(sealed) + ";" + from + ";" + to);
        if (reply != "0")
            --sequence;  // a refusal takes the number back
        return reply;
    };
    made.clear();
    EXPECT_EQ(change("wrong123", "newpass1"), "13");
    EXPECT_TRUE(made.empty()) << "a refused change touches no chat account";
    EXPECT_EQ(change("secret12", "newpass1"), "0");
    EXPECT_EQ(made,
              (std::vector<std::pair<std::string, std::string>>{{"changer", GameWorld::LoginSecret("newpass1")}}));
    works = false;
    EXPECT_EQ(change("newpass1", "newpass2"), "5");
    // (A login gives the session a new key: it comes after the changes.)
    EXPECT_EQ(LogIn("changer", "newpass1"), 0) << "the game password stays with the chat account's";
    EXPECT_NE(LogIn("changer", "newpass2"), 0);
    EXPECT_NE(LogIn("changer", "secret12"), 0);
}

// The world lists every account with its login secret for the chat accounts it makes at start:
// the accounts the README names among them, each logging in with its password, and no two names
// that the chat server would take for one.
TEST(WorldChatLogins, ListEveryAccountWithItsLoginSecret)
{
    GameWorld world("felbix");
    const std::vector<std::pair<std::string, std::string>> logins = world.ChatLogins();
    std::map<std::string, std::string> byName;
    for (const auto& [name, secret] : logins) {
        std::string folded = name;
        for (char& c : folded)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_TRUE(byName.emplace(folded, secret).second) << name << " twice";
        EXPECT_EQ(world.Account_(kReqCheckAccount, name), "12") << name;
    }
    const std::pair<const char*, const char*> named[] = {
        {"demo", "demo123"},     {"pal", "pal123"},         {"fighter1", "fighter123"}, {"fighter2", "fighter123"},
        {"bag1", "bag123"},      {"setter1", "setter123"},  {"wisher2", "wisher123"},   {"giver1", "giver123"},
        {"taker4", "taker123"},  {"collector1", "card123"}, {"crafter3", "craft123"},   {"snapper1", "snap123"},
        {"worker", "worker123"}, {"gamer", "gamer123"},     {"petnew", "petnew123"},    {"seeker1", "seeker123"},
        {"stray", "stray123"},   {"lili", "lili123"},
    };
    for (const auto& [name, password] : named) {
        SCOPED_TRACE(name);
        auto found = byName.find(name);
        ASSERT_NE(found, byName.end());
        EXPECT_EQ(found->second, GameWorld::LoginSecret(password));
        EXPECT_EQ(std::atoi(world.Account_(kReqLogin, std::string(name) + ";" + B64(password) + ";0;test").c_str()), 0);
    }
}

// The chat account is made on the server's own files by its control program, with the secret
// given on the program's input; a program that fails is reported as a failure.
TEST(ChatAccountsTest, MakesTheAccountOnTheThrowAwayServer)
{
    TempFolder folder;
    const std::string config = WriteChatConfig(folder);
    const gameserver::ChatAccounts chat(config, "localhost");
    ASSERT_TRUE(chat.Register("newbie", "iy/uSM0lX93ummYrVdpP1A=="));
    const std::string stored = StoredChatAccount(folder, "newbie");
    EXPECT_TRUE(HoldsSecret(stored, "iy/uSM0lX93ummYrVdpP1A==")) << stored;

    const std::string dir = folder.Native();
    EXPECT_FALSE(gameserver::ChatAccounts(config, "localhost", "false").Register("x1234", "s"));
    EXPECT_FALSE(gameserver::ChatAccounts(config, "localhost", dir + "none").Register("x1234", "s"));
}

// A list of accounts is made whole, several at a time, each with its own secret; one that fails
// makes the whole list fail.
TEST(ChatAccountsTest, MakesAListOfAccounts)
{
    TempFolder folder;
    const std::string config = WriteChatConfig(folder);
    std::vector<std::pair<std::string, std::string>> accounts;
    for (int i = 0; i < 20; ++i)
        accounts.emplace_back("user" + std::to_string(i), GameWorld::LoginSecret("word" + std::to_string(i)));
    ASSERT_TRUE(gameserver::ChatAccounts(config, "localhost").RegisterAll(accounts));
    for (const auto& [name, secret] : accounts) {
        const std::string stored = StoredChatAccount(folder, name);
        EXPECT_TRUE(HoldsSecret(stored, secret)) << name << ": " << stored;
    }
    EXPECT_TRUE(gameserver::ChatAccounts(config, "localhost").RegisterAll({}));
    EXPECT_FALSE(gameserver::ChatAccounts(config, "localhost", "false").RegisterAll(accounts));
}

namespace {

// The server program, started with a port file and a chat configuration in a folder of the test,
// and a client that sends it account requests as frames on its own socket.
class ServerProgram : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
        if (socket_ >= 0)
            ::close(socket_);
    }
    // Starts it and waits for its ports; false when it ended or reported none in time.
    bool Start(const std::string& chatConfig)
    {
        portFile_ = folder_.Native("ports");
        std::vector<std::string> words = {
            FELBIX_GAMESERVER_PROGRAM, "--world", "--lifetime", "120", "--port-file", portFile_,
            "--chat-config",           chatConfig};
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(&word[0]);
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            pid_ = 0;
            return false;
        }
        int status = 0;
        return felbix_test::WaitUntil([&] { return AccountPort() != 0 || ::waitpid(pid_, &status, WNOHANG) == pid_; },
                                      {}, felbix_test::milliseconds(60000)) &&
               AccountPort() != 0;
    }
    int AccountPort() const
    {
        std::istringstream lines(ReadFile(portFile_));
        std::string name;
        int port = 0;
        while (lines >> name >> port) {
            if (name == "world-account")
                return port;
        }
        return 0;
    }
    // Sends an account request and returns the body of its reply; "no reply" when none came.
    std::string Ask(uint16_t type, const std::string& body)
    {
        if (socket_ < 0) {
            socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address = {};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(static_cast<uint16_t>(AccountPort()));
            if (::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
                return "no connection";
        }
        std::string frame;
        if (!BuildRequestFrame("/accountDispatcher", type, body, frame) ||
            ::send(socket_, frame.data(), frame.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(frame.size()))
            return "not sent";
        ReplyFrame reply;
        char buffer[4096];
        while (!cutter_.Next(reply)) {
            const ssize_t n = ::recv(socket_, buffer, sizeof buffer, 0);
            if (n <= 0)
                return "no reply";
            cutter_.Append(buffer, static_cast<size_t>(n));
        }
        return reply.type == ReplyIdOf(type) ? reply.body : "another reply";
    }
    // A registration as any client may send it, with a fresh verification code.
    std::string Register(const std::string& name, const std::string& password)
    {
        const std::vector<std::string> code = SplitReplyKeepEmpty(Ask(kReqAskVerifyCode, ""), ';');
        if (code.size() < 3)
            return "no code";
        return Ask(kReqRegUser, B64(code[1] + ";" + code[2] + ";1;" + name + ";" + password +
                                    ";张小明;110101198001011234;a@example.com;;"));
    }

    TempFolder folder_;
    std::string portFile_;
    pid_t pid_ = 0;
    int socket_ = -1;
    ReplyFrameCutter cutter_;
};

}  // namespace

// Started beside a chat server, the server program has made the chat account of every account of
// its world, each with its password's login secret, by the time it reports its ports: the sample
// accounts reach the desktop.
TEST_F(ServerProgram, MakesEveryAccountsChatAccountBeforeItReportsItsPorts)
{
    ASSERT_TRUE(Start(WriteChatConfig(folder_)));
    for (const auto& [name, secret] : GameWorld("felbix").ChatLogins()) {
        const std::string stored = StoredChatAccount(folder_, name);
        EXPECT_TRUE(HoldsSecret(stored, secret)) << name << ": " << stored;
    }
    EXPECT_TRUE(HoldsSecret(StoredChatAccount(folder_, "fighter1"), GameWorld::LoginSecret("fighter123")));
}

// Registrations in other cases of a taken name leave its chat account to its owner: the chat server
// keeps one account for all of them, with the first secret.
TEST_F(ServerProgram, LeavesAChatAccountToTheOwnerOfItsName)
{
    ASSERT_TRUE(Start(WriteChatConfig(folder_)));
    ASSERT_EQ(Register("caseuser", "first123").compare(0, 2, "0;"), 0);
    EXPECT_EQ(Register("caseUser", "second12"), "12");
    EXPECT_EQ(Register("casEUSER", "third123"), "12");
    EXPECT_EQ(Register("fighTER1", "fourth12"), "12");
    EXPECT_TRUE(HoldsSecret(StoredChatAccount(folder_, "caseuser"), GameWorld::LoginSecret("first123")));
    EXPECT_TRUE(HoldsSecret(StoredChatAccount(folder_, "fighter1"), GameWorld::LoginSecret("fighter123")));
}

// As another client may send them on its own socket: a registration whose password holds a ';'
// is refused with 15 and makes neither account, so the name stays free and the same user then
// registers whole; a password change to a password the forms would not take, or one whose record
// a ';' split, is refused with 8 and leaves game and chat with the password they had.
TEST_F(ServerProgram, RefusesARecordCutAtASeparator)
{
    ASSERT_TRUE(Start(WriteChatConfig(folder_)));
    EXPECT_EQ(Register("semiuser", "pass;word1"), "15");
    EXPECT_EQ(StoredChatAccount(folder_, "semiuser"), "");
    EXPECT_EQ(Ask(kReqCheckAccount, "semiuser"), "0");
    for (const char* password : {"pass", "pass;word1"})
        EXPECT_EQ(Ask(kReqLogin, std::string("semiuser;") + B64(password) + ";0;test"), "21") << password;

    ASSERT_EQ(Register("semiuser", "password1").compare(0, 2, "0;"), 0);
    const std::vector<std::string> login =
        SplitReplyKeepEmpty(Ask(kReqLogin, "semiuser;" + B64("password1") + ";0;test"), ';');
    ASSERT_EQ(login.size(), 7u);
    const std::string uid = login[1];
    uint32_t sequence = 0;
    const auto token = [&] {
        PublicLib::CBlowFish cipher;
        cipher.SetKey(login[5]);
        std::string sealed;
        cipher.Encrypt(sealed, uid + "," + std::to_string(++sequence) + ",felbix");
        return uid + "," + B64(sealed);
    };
    for (const std::string& tail : {std::string("password1;x"), std::string("password1;new;pass1"),
                                    std::string("password1;") + std::string(5000, 'n')}) {
        SCOPED_TRACE(tail.substr(0, 30));
        EXPECT_EQ(Ask(kReqChangePwd, uid + ";1;" + token() + ";" + tail), "8");
        --sequence;  // the refusal gives the number back
    }
    EXPECT_TRUE(HoldsSecret(StoredChatAccount(folder_, "semiuser"), GameWorld::LoginSecret("password1")));
    EXPECT_EQ(Ask(kReqChangePwd, uid + ";1;" + token() + ";password1;password2"), "0");
    EXPECT_TRUE(HoldsSecret(StoredChatAccount(folder_, "semiuser"), GameWorld::LoginSecret("password2")));
    EXPECT_EQ(Ask(kReqLogin, "semiuser;" + B64("password2") + ";0;test").compare(0, 2, "0;"), 0);
}
