// The loopback world in the test's process: registration with the chat account beside the game
// account, and the chat accounts made on a throw-away XMPP server. The shops' clothes against the
// sample data are in SampleShopsTest.cpp.
#include "testing/gameserver/ChatAccounts.h"
#include "testing/gameserver/GameWorld.h"

#include "foundation/core/CBase64.h"
#include "net/ProtocolIds.h"
#include "net/ReplyFields.h"
#include "testing/TempFolder.h"
#include "testing/gtest.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using gameserver::GameWorld;

namespace {

std::string B64(const std::string& s)
{
    std::string out;
    PublicLib::CBase64().Encode(out, s);
    return out;
}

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

// The chat account is made on the server's own files by its control program, with the secret
// given on the program's input; a program that fails is reported as a failure.
TEST(ChatAccountsTest, MakesTheAccountOnTheThrowAwayServer)
{
    TempFolder folder;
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
    const gameserver::ChatAccounts chat(dir + "prosody.cfg.lua", "localhost");
    ASSERT_TRUE(chat.Register("newbie", "iy/uSM0lX93ummYrVdpP1A=="));
    const std::string stored = ReadFile(dir + "data/localhost/accounts/newbie.dat");
    EXPECT_NE(stored.find("\"iy/uSM0lX93ummYrVdpP1A==\""), std::string::npos) << stored;

    EXPECT_FALSE(gameserver::ChatAccounts(dir + "prosody.cfg.lua", "localhost", "false").Register("x1234", "s"));
    EXPECT_FALSE(gameserver::ChatAccounts(dir + "prosody.cfg.lua", "localhost", dir + "none").Register("x1234", "s"));
}
