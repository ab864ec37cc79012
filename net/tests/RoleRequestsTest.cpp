// Request bodies of every map request made here, and the role replies: the role list, the
// selection kept across rebuilds, deletion, colours and attribute points.
#include "net/ReplyFields.h"
#include "net/tests/ClientProbe.h"

#include "testing/gtest.h"

#include <functional>
#include <initializer_list>

using probe::B64;
using probe::Call;
using probe::ClientProbe;
using probe::FirstToken;
using probe::ReplyCase;
using probe::RoleWire;

namespace {

// Checks the exact bodies of the client's requests and what role replies do to its state. A
// ClientProbe records what is sent and takes reply bodies directly, so no server is needed. The
// request tests are tables handed to the probe's helpers. The reply tests share a fixture in which
// List comes before Select, because a select reply takes effect only for a role already in the
// list. They then look at the last listener call, the list, the selection and the profile's
// balances.
const RoleColours kColours = {1, 2, 3, 4, 5, 6, 7, 0xFFFFFF};

// The criteria go out in the order province, city, owner's sex, age range, pet type, pet sex,
// level range. Here the empty places are sent as "null", and both the sex of -1 and the untouched
// pet sex as 3, which gives "null;null;3;0;0;0;3;0;30;".
SearchCriteria AnyCriteria()
{
    SearchCriteria c;
    c.userSex = -1;
    c.userAgeMin = 0;
    c.petLevelMax = 30;
    return c;
}

// Two values lie outside what is sent: petSex 5 goes out as 1 and petLevelMin -4 as 0. The others
// pass unchanged, giving "12;3;0;18;30;2;1;0;9;".
SearchCriteria FullCriteria()
{
    SearchCriteria c;
    c.province = "12";
    c.city = "3";
    c.userSex = 0;
    c.userAgeMin = 18;
    c.userAgeMax = 30;
    c.petType = 2;
    c.petSex = 5;
    c.petLevelMin = -4;
    c.petLevelMax = 9;
    return c;
}

}  // namespace

TEST(RequestBodies, EachRequestSendsItsIdAndExactBody)
{
    // The bodies that carry a token all expect this first one, so each case has to run on a client
    // that has sent nothing before.
    const std::string t = FirstToken();
    // The encoding differs by request. Adopting and searching by name send the whole body as
    // Base64, saving a word and uploading encode just the text or data, and the rest is plain. The
    // rename argument is appended as it stands, so the caller supplies its leading ';'. The last
    // colour, 0xFFFFFF, is written in decimal as 16777215.
    const probe::RequestCase cases[] = {
        {"adopt", [](ClientProbe& c) { return c.AdoptRole(2, "小白", kColours); }, kReqAdoptRole,
         B64(t + ";2;" + u8"小白" + ";1;2;3;4;5;6;7;16777215;")},
        {"roles", [](ClientProbe& c) { return c.GetRoles(); }, kReqGetRoles, t},
        {"select", [](ClientProbe& c) { return c.SelectRole(501); }, kReqSelectRole, t + ";501"},
        {"delete", [](ClientProbe& c) { return c.DelRole(-3); }, kReqDelRole, t + ";-3"},
        {"rename", [](ClientProbe& c) { return c.ChgRoleNick(";abc"); }, kReqChgRoleNick, t + ";abc"},
        {"attributes", [](ClientProbe& c) { return c.GetRoleAttrib(); }, kReqGetRoleAttrib, t},
        {"colours", [](ClientProbe& c) { return c.ChangeColor(kColours); }, kReqChangeColor,
         t + ";1;2;3;4;5;6;7;16777215"},
        {"allot", [](ClientProbe& c) { return c.AllocSkillPoint(1, 2, 0, -4, 5); }, kReqAllocSkillPoint,
         t + ";1;2;0;-4;5"},
        {"reset", [](ClientProbe& c) { return c.ResetSkillPoint(); }, kReqResetSkillPoint, t},
        {"search any", [](ClientProbe& c) { return c.SearchUserEx(AnyCriteria()); }, kReqSearchUserEx,
         t + ";null;null;3;0;0;0;3;0;30;"},
        {"search full", [](ClientProbe& c) { return c.SearchUserEx(FullCriteria()); }, kReqSearchUserEx,
         t + ";12;3;0;18;30;2;1;0;9;"},
        {"search by nick", [](ClientProbe& c) { return c.SearchUser("", "小明", ""); }, kReqSearchUser,
         B64(t + ";null;" + u8"小明" + ";null;")},
        {"search by all", [](ClientProbe& c) { return c.SearchUser("demo", "a", "b"); }, kReqSearchUser,
         B64(t + ";demo;a;b;")},
        {"travel", [](ClientProbe& c) { return c.Travel(AnyCriteria(), 10); }, kReqTravel,
         t + ";null;null;3;0;0;0;3;0;30;10;"},
        {"heartbeat", [](ClientProbe& c) { return c.HeartBeat(); }, kReqHeartBeat, t},
        {"save word",
         [](ClientProbe& c) {
             // Saving sends these ids as "3,12,", not in the order given, while the request for a
             // word below keeps "12,3,".
             std::vector<int32_t> ids = {12, 3};
             return c.SaveWord("吃饭", ids);
         },
         kReqSaveWord, t + ";" + B64(u8"吃饭") + ";3,12,"},
        {"get word",
         [](ClientProbe& c) {
             return c.GetWord({12, 3});
         },
         kReqGetWord, t + ";12,3,"},
        {"news", [](ClientProbe& c) { return c.GetNews(nullptr, nullptr); }, kReqGetNews, "1"},
        {"upload", [](ClientProbe& c) { return c.UploadFile("abc", 3); }, kReqUploadFile, t + ";YWJj"},
    };
    probe::ExpectSent(cases);
}

TEST(RequestBodies, RefusedRequestsSendNothingAndGiveTheTokenNumberBack)
{
    // A ';' inside a nick or a name would read as a field separator on the other side, so such
    // text is refused rather than sent.
    const probe::RefusedCase cases[] = {
        {"nick with separator", [](ClientProbe& c) { return c.AdoptRole(1, "a;b", kColours); }, true},
        {"search without names", [](ClientProbe& c) { return c.SearchUser("", "", ""); }, false},
        {"search name with separator", [](ClientProbe& c) { return c.SearchUser("", "x;y", ""); }, true},
        {"upload beyond one frame",
         [](ClientProbe& c) {
             // Base64 turns 60000 bytes into 80000 characters, more than the 65535 a body may
             // have.
             std::string data(60000, 'x');
             return c.UploadFile(data.data(), data.size());
         },
         true},
        {"upload without data", [](ClientProbe& c) { return c.UploadFile(nullptr, 4); }, false},
        {"rename beyond one frame", [](ClientProbe& c) { return c.ChgRoleNick(";" + std::string(70000, 'n')); }, true},
    };
    probe::ExpectRefused(cases);
}

TEST(RequestBodies, UploadUpToTheFrameLimitGoesOutOneMoreGroupIsRefused)
{
    const size_t room = 65535 - FirstToken().size() - 1;  // the Base64 text's share of the body
    // Base64 writes four characters for every three bytes, so dividing first counts whole groups.
    // With a token of 10 characters, room is 65524, which holds 16381 groups or 49143 bytes; three
    // more bytes would need 65528 characters.
    const size_t fits = room / 4 * 3;
    std::string data(fits + 3, 'u');
    {
        ClientProbe client;
        ASSERT_TRUE(client.UploadFile(data.data(), fits));
        ASSERT_EQ(client.sent.size(), 1u);
        EXPECT_LE(client.sent[0].body.size(), 65535u);
    }
    {
        // A second client, so that sent is empty unless this very request goes out.
        ClientProbe client;
        EXPECT_FALSE(client.UploadFile(data.data(), fits + 3));
        EXPECT_TRUE(client.sent.empty());
        EXPECT_FALSE(client.InputError().empty());
    }
}

namespace {

// The result and three balances, gold first, precede the count. Ids 501 and 502 give
// "0;10;20;30;2" and then, each behind a ';', the records of the two roles. No ';' ends the body,
// so there is no empty last field.
std::string RoleListBody(std::initializer_list<int32_t> ids)
{
    std::string body = "0;10;20;30;" + std::to_string(ids.size());
    for (int32_t id : ids)
        body += ";" + RoleWire(id, u8"宠物" + std::to_string(id));
    return body;
}

// A select reply: two package entries, one skill, one group, the words, one text, two ids.
std::string SelectReply(int32_t roleId, const std::string& words = "1;" + B64(u8"你好") + ";216172782113783808")
{
    // Split up, this is two package entries of six fields (7001;10;0;0;3 with an empty text, and
    // 7002;31;1;0;1;hat), one skill of five (1;40;2;0;90) and one group of four (1;2;3;4), with a
    // count before each kind. The role id appears again in the closing id list, so selecting 501
    // gives the ids 501 and 7.
    return "0;" + std::to_string(roleId) + ";2;7001;10;0;0;3;;7002;31;1;0;1;hat;1;1;40;2;0;90;1;1;2;3;4;" + words +
           ";1;note;2;" + std::to_string(roleId) + ";7";
}

class RoleReplies : public ::testing::Test {
protected:
    void List(std::initializer_list<int32_t> ids)
    {
        client.Reply(kRepGetRoles, RoleListBody(ids));
        ASSERT_EQ(client.listener.calls.back(), Call(kRepGetRoles, 0));
    }
    // Returns the selection as it is after the reply: null if the role is not in the list, so
    // callers check it before use.
    RoleRecord* Select(int32_t roleId)
    {
        client.Reply(kRepSelectRole, SelectReply(roleId));
        return client.selectedRole;
    }
    std::vector<int32_t> ListedIds()
    {
        std::vector<int32_t> ids;
        for (const RoleRecord& role : client.Roles())
            ids.push_back(role.roleId);
        return ids;
    }
    // Refers to the client's own profile, so a test can set balances through it before a reply and
    // read them afterwards.
    UserProfile& Profile()
    {
        UserProfile* profile = nullptr;
        client.GetProfileData(profile);
        return *profile;
    }

    ClientProbe client;
};

}  // namespace

TEST_F(RoleReplies, RoleListFillsBalancesAndRecordsOrFailsWhole)
{
    struct Case {
        const char* name;
        std::string body;
        // An empty body gives 100 and a body whose fields do not add up gives 1; otherwise it is
        // the code the reply carries.
        int result;
        std::vector<int32_t> ids;
        int32_t gold;  // -1: the balances stay as they were (1, 2, 3)
    } cases[] = {
        {"two roles", RoleListBody({501, 502}), 0, {501, 502}, 10},
        {"no role", "0;7;8;9;0", 0, {}, 7},
        {"empty body", "", 100, {}, -1},
        // Nothing announced: the list is emptied, nothing else is read, and that is a success.
        {"result alone", "0", 0, {}, -1},
        {"result alone with its ';'", "0;", 0, {}, -1},
        {"result and one field", "0;5", 0, {}, -1},
        {"result and one empty field", "0;;", 0, {}, -1},
        // Balances or a count announced and cut short.
        {"balances cut", "0;7;8", 1, {}, -1},
        {"no count", "0;7;8;9", 1, {}, -1},
        {"refused", "13;7;8;9;1;" + RoleWire(501, "x"), 13, {}, -1},
        {"fewer roles than counted", "0;7;8;9;2;" + RoleWire(501, "x"), 1, {}, -1},
        {"role cut short", "0;7;8;9;1;501;1;0", 1, {}, -1},
        {"negative count", "0;7;8;9;-1", 1, {}, -1},
    };
    for (const Case& c : cases) {
        List({900});  // the previous list is dropped by every reply
        // Set after List, whose own reply has just stored a gold balance of 10. Known values are
        // needed in each round to see whether the next reply writes any.
        Profile().gold = 1;
        Profile().badges = 2;
        Profile().copper = 3;
        client.Reply(kRepGetRoles, c.body);
        EXPECT_EQ(client.listener.calls.back(), Call(kRepGetRoles, c.result)) << c.name;
        EXPECT_EQ(ListedIds(), c.ids) << c.name;
        // Balances are stored only if the whole reply holds up: "0;7;8;9;-1" has all three, yet
        // gold must stay 1 because the count is bad.
        EXPECT_EQ(Profile().gold, c.gold < 0 ? 1 : c.gold) << c.name;
    }
    List({501, 502});
    EXPECT_EQ(client.Roles().front().name, "宠物501");
    // The last of the 55 values, so the second record was read to its end.
    EXPECT_EQ(client.Roles().back().values[54], 54);
}

TEST_F(RoleReplies, SelectionStaysOnItsRecordAcrossRebuildsAndEndsWithIt)
{
    List({501, 502});
    RoleRecord* pet = Select(502);
    ASSERT_NE(pet, nullptr);
    ASSERT_EQ(pet->package.size(), 2u);

    // The same role in a new list: the window's pointer still designates it, updated.
    client.Reply(kRepGetRoles, "0;1;1;1;2;" + RoleWire(503, "c") + ";" + RoleWire(502, "renamed"));
    // The pointer must stay valid because windows keep it across list replies; the record of role
    // 502 is updated in place rather than built anew.
    EXPECT_EQ(client.selectedRole, pet);
    EXPECT_EQ(pet->name, "renamed");
    EXPECT_EQ(pet->package.size(), 2u);  // the list reply carries no package
    EXPECT_EQ(ListedIds(), (std::vector<int32_t>{503, 502}));
    EXPECT_EQ(&client.Roles().back(), pet);

    // Its role is gone from the next list: no selection rather than a freed record.
    List({503});
    EXPECT_EQ(client.selectedRole, nullptr);
    Select(503);
    ASSERT_NE(client.selectedRole, nullptr);
    // A refused list reply empties the list as well, so the selection has to go with its record.
    client.Reply(kRepGetRoles, "13");
    EXPECT_EQ(client.selectedRole, nullptr);
    EXPECT_TRUE(client.Roles().empty());
}

TEST_F(RoleReplies, SelectFillsPackageSkillsIdsAndWords)
{
    List({501, 502});
    RoleRecord* pet = Select(501);
    EXPECT_EQ(client.listener.calls.back(), Call(kRepSelectRole, 0));
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->roleId, 501);
    ASSERT_EQ(pet->package.size(), 2u);
    EXPECT_EQ(pet->package[0].entryId, 7001);
    EXPECT_EQ(pet->package[0].text, "");
    EXPECT_EQ(pet->package[1].equipped, 1);
    EXPECT_EQ(pet->package[1].text, "hat");
    ASSERT_EQ(pet->skills.size(), 1u);
    EXPECT_EQ(pet->skills[0].skillId, 40);
    EXPECT_EQ(pet->skills[0].skillStrength, 90);
    EXPECT_EQ(pet->roleIds, (std::vector<int32_t>{501, 7}));
    // The reply stored the word under 216172782113783808, which is 3 * 2^56: a single id sits in
    // the top byte of the 64-bit key.
    std::vector<int32_t> ids = {3};
    EXPECT_EQ(client.FindLearnedWord(ids), "你好");
    EXPECT_EQ(client.FindWordIds("你好"), int64_t(3) << 56);

    // An empty word field stores an empty word under its key; the words are replaced whole.
    client.Reply(kRepSelectRole, SelectReply(501, "2;;72057594037927936;" + B64("hi") + ";-5"));
    EXPECT_EQ(client.LearnedWordCount(), 2u);
    ids = {3};
    // Key 3 belonged to the previous reply. Its word is gone, and a failed lookup gives empty
    // text.
    EXPECT_EQ(client.FindLearnedWord(ids), "");
    EXPECT_EQ(client.FindWordIds(""), int64_t(1) << 56);
    // Keys are signed, and a negative one comes back unchanged.
    EXPECT_EQ(client.FindWordIds("hi"), -5);
}

TEST_F(RoleReplies, SelectFailuresKeepTheSelectionAnUnknownRoleClearsIt)
{
    List({501, 502});
    RoleRecord* pet = Select(501);
    ASSERT_NE(pet, nullptr);
    // Apart from the empty one, the bodies name 502, which is listed but not selected, so a reply
    // applied in part would show as a moved selection or a changed package. In "no id list" the
    // five zeros are the counts of package, skills, groups, words and texts; the sixth count is
    // absent. The huge count must be held against the fields that are left before it is used.
    const ReplyCase cases[] = {
        {"empty", "", 100},
        {"refused", "26;502", 26},
        {"package cut short", "0;502;2;7001;10;0;0;3;x", 1},
        {"no id list", "0;502;0;0;0;0;0", 1},
        {"huge count", "0;502;2000000000;1;2", 1},
        {"negative count", "0;502;-1", 1},
    };
    for (const ReplyCase& c : cases) {
        client.Reply(kRepSelectRole, c.body);
        EXPECT_EQ(client.listener.calls.back(), Call(kRepSelectRole, c.result)) << c.name;
        EXPECT_EQ(client.selectedRole, pet) << c.name;
        EXPECT_EQ(pet->package.size(), 2u) << c.name;
    }
    // This reply is complete and so reports 0, but role 999 is not in the list and there is no
    // record to select.
    Select(999);
    EXPECT_EQ(client.listener.calls.back(), Call(kRepSelectRole, 0));
    EXPECT_EQ(client.selectedRole, nullptr);
}

TEST_F(RoleReplies, DeleteRemovesTheFirstMatchAndTheSelectionWithIt)
{
    List({501, 777, 502, 777});
    Select(501);
    // Role 777 is listed twice; the entry at index 1 goes and the one at the end stays.
    client.Reply(kRepDelRole, "0;777");
    EXPECT_EQ(client.listener.calls.back(), Call(kRepDelRole, 0));
    EXPECT_EQ(ListedIds(), (std::vector<int32_t>{501, 502, 777}));
    client.Reply(kRepDelRole, "0");  // no role id: a failure, nothing removed
    EXPECT_EQ(client.listener.calls.back(), Call(kRepDelRole, 1));
    client.Reply(kRepDelRole, "26;502");
    EXPECT_EQ(client.listener.calls.back(), Call(kRepDelRole, 26));
    client.Reply(kRepDelRole, "");
    EXPECT_EQ(client.listener.calls.back(), Call(kRepDelRole, 100));
    EXPECT_EQ(ListedIds(), (std::vector<int32_t>{501, 502, 777}));
    // This is the selected role, so the selection must be cleared before its record can be used
    // again.
    client.Reply(kRepDelRole, "0;501");
    EXPECT_EQ(client.selectedRole, nullptr);
    EXPECT_EQ(ListedIds(), (std::vector<int32_t>{502, 777}));
}

TEST_F(RoleReplies, ResultOnlyRepliesAndTheUnreadAttributeReply)
{
    // The attribute reply is reported as 100 whatever it carries: "0;1;2" and an empty body end
    // the same way.
    struct Case {
        uint16_t id;
        std::string body;
        int result;
    } cases[] = {{kRepAdoptRole, "0", 0},
                 {kRepAdoptRole, "", 100},
                 {kRepChgRoleNick, "12;x", 12},
                 {kRepGetRoleAttrib, "0;1;2", 100},
                 {kRepGetRoleAttrib, "", 100}};
    for (const Case& c : cases) {
        client.Reply(c.id, c.body);
        EXPECT_EQ(client.listener.calls.back(), Call(c.id, c.result)) << c.id << " " << c.body;
    }
}

TEST_F(RoleReplies, ColoursAndPointsChangeTheSelectedRoleOnlyWhenComplete)
{
    List({501});
    // Without a selection nothing is written anywhere.
    client.Reply(kRepChangeColor, "0;9;9;9;9;9;9;9;9");
    EXPECT_EQ(client.listener.calls.back(), Call(kRepChangeColor, 0));
    // The test records hold their own index in each value, so 32 here means untouched.
    EXPECT_EQ(client.Roles().front().values[32], 32);

    RoleRecord* pet = Select(501);
    ASSERT_NE(pet, nullptr);
    client.Reply(kRepChangeColor, "0;11;12;13;14;15;16;17;18");
    EXPECT_EQ(client.listener.calls.back(), Call(kRepChangeColor, 0));
    // The eight colours fill values[32] to values[39], so values[32 + k] becomes 11 + k.
    EXPECT_EQ(pet->values[32], 11);
    EXPECT_EQ(pet->values[39], 18);
    // Three of eight colours: the reply fails as a whole, and values[32] keeps 11 instead of
    // taking the 1.
    client.Reply(kRepChangeColor, "0;1;2;3");
    EXPECT_EQ(client.listener.calls.back(), Call(kRepChangeColor, 1));
    EXPECT_EQ(pet->values[32], 11);

    // The result and the points left come first, then the sixteen values that go to values[0] to
    // values[15].
    std::string allot = "0;2";
    for (int i = 0; i < 16; ++i)
        allot += ";" + std::to_string(100 + i);
    client.Reply(kRepAllocSkillPoint, allot);
    EXPECT_EQ(client.listener.calls.back(), Call(kRepAllocSkillPoint, 0));
    EXPECT_EQ(pet->skillPoints, 2);
    EXPECT_EQ(pet->values[0], 100);
    EXPECT_EQ(pet->values[15], 115);
    // The value just behind the sixteen must keep its old number.
    EXPECT_EQ(pet->values[16], 16);
    client.Reply(kRepAllocSkillPoint, "0;9;1;2");
    EXPECT_EQ(client.listener.calls.back(), Call(kRepAllocSkillPoint, 1));
    // The 9 was readable, but the sixteen values were not complete, so the points stay at 2.
    EXPECT_EQ(pet->skillPoints, 2);

    // Unlike the allot reply, this one has the three balances 40, 41 and 42 between the points and
    // the sixteen values.
    std::string reset = "0;7;40;41;42";
    for (int i = 0; i < 16; ++i)
        reset += ";" + std::to_string(200 + i);
    client.Reply(kRepResetSkillPoint, reset);
    EXPECT_EQ(client.listener.calls.back(), Call(kRepResetSkillPoint, 0));
    EXPECT_EQ(pet->skillPoints, 7);
    EXPECT_EQ(pet->values[15], 215);
    EXPECT_EQ(Profile().gold, 40);
    EXPECT_EQ(Profile().copper, 42);
    // On a refusal the numbers after the code are not taken as points or balances, so gold stays
    // 40.
    client.Reply(kRepResetSkillPoint, "16;1;2;3");
    EXPECT_EQ(client.listener.calls.back(), Call(kRepResetSkillPoint, 16));
    EXPECT_EQ(Profile().gold, 40);
}
