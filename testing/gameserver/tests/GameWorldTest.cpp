// The loopback world in the test's process: registration with the chat account beside the game
// account, the chat accounts made on a throw-away XMPP server, and the shops' clothes against the
// sample data's item and item-mesh tables.
#include "testing/gameserver/ChatAccounts.h"
#include "testing/gameserver/GameWorld.h"

#include "foundation/core/CBase64.h"
#include "net/ProtocolIds.h"
#include "net/ReplyFields.h"
#include "testing/TempFolder.h"
#include "testing/gtest.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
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

namespace {

// The rows of a comma-separated table whose first cell is a number, by that number; the cells
// are cut at every comma (the tables' quoted cells come after the ones read here).
std::map<int, std::vector<std::string>> ReadTable(const std::string& text)
{
    std::map<int, std::vector<std::string>> rows;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> cells;
        std::istringstream in(line);
        std::string cell;
        while (std::getline(in, cell, ','))
            cells.push_back(cell);
        if (!cells.empty() && !cells[0].empty() && std::isdigit(static_cast<unsigned char>(cells[0][0])))
            rows[std::atoi(cells[0].c_str())] = cells;
    }
    return rows;
}

// The item-mesh table: for each pet model, the meshes of each item. Its lines end in CR LF, where
// the program splits them: a line that ends otherwise runs into the next one.
std::map<int, std::map<int, std::vector<std::string>>> ReadItemMeshes(const std::string& text)
{
    std::map<int, std::map<int, std::vector<std::string>>> models;
    int model = -1;
    for (size_t at = 0, end = 0; at < text.size(); at = end + 2) {
        end = text.find("\r\n", at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        std::istringstream in(line);
        std::vector<std::string> pieces;
        std::string piece;
        while (in >> piece)
            pieces.push_back(piece);
        if (pieces.size() == 2 && pieces[0] == "model") {
            model = std::atoi(pieces[1].c_str());
        } else if (model >= 0 && pieces.size() >= 5 && std::isdigit(static_cast<unsigned char>(pieces[0][0]))) {
            for (size_t i = 1; i < pieces.size(); i += 4)
                models[model][std::atoi(pieces[0].c_str())].push_back(pieces[i]);
        }
    }
    return models;
}

}  // namespace

// Every piece of clothing the world's shops sell is drawn on every kind of pet: the item-mesh
// table has its row for each pet model, and each mesh it names is one the sample's model maker
// writes (the pet of a user who wears it would otherwise show nothing of it).
TEST(SampleShops, EveryPieceOfClothingSoldIsDrawnOnEveryPet)
{
    const auto items = ReadTable(ReadFile(FELBIX_SAMPLE_SOURCE_DIR "/config/Items.txt"));
    const auto meshes = ReadItemMeshes(ReadFile(FELBIX_SAMPLE_SOURCE_DIR "/config/itemmesh.txt"));
    ASSERT_FALSE(items.empty());
    ASSERT_EQ(meshes.size(), 6u) << "one section for each of the six kinds of pet";
    constexpr int kClothes = 5;  // the item table's type column

    GameWorld world("felbix");
    std::set<int> clothes;
    for (int shop = 1; shop <= 6; ++shop) {
        const std::vector<GameWorld::Reply> replies = world.Map(kReqGetShopItems, std::to_string(shop));
        ASSERT_FALSE(replies.empty());
        const std::vector<std::string> f = SplitReplyKeepEmpty(replies.back().body, ';');
        ASSERT_GE(f.size(), 2u);
        ASSERT_EQ(f[0], "0");
        const size_t count = std::atoi(f[1].c_str());
        ASSERT_EQ(f.size(), 2 + 8 * count) << "shop " << shop;
        for (size_t i = 0; i < count; ++i) {
            const int item = std::atoi(f[2 + 8 * i].c_str());
            auto row = items.find(item);
            ASSERT_NE(row, items.end()) << "shop " << shop << " sells item " << item << ", which the table lacks";
            ASSERT_GT(row->second.size(), 5u);
            if (std::atoi(row->second[5].c_str()) == kClothes)
                clothes.insert(item);
        }
    }
    EXPECT_GE(clothes.size(), 8u);
    for (int item : clothes) {
        for (const auto& [model, rows] : meshes) {
            auto row = rows.find(item);
            if (row == rows.end()) {
                ADD_FAILURE() << "item " << item << " (" << items.at(item)[1] << ") has no mesh for pet model "
                              << model;
                continue;
            }
            for (const std::string& mesh : row->second) {
                EXPECT_TRUE(std::ifstream(FELBIX_GENERATED_MODEL_DIR "/" + mesh).good())
                    << "item " << item << " wears " << mesh << ", which the model maker does not write";
            }
        }
    }
}
