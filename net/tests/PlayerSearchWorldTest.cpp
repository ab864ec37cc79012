// The loopback world's answers to the player search, by name and by filter, over its "seeker"
// accounts: which of them each search finds, and the line a player is found with.
#include "net/tests/LoopbackClient.h"

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/core/CBase64.h"

namespace {

// Runs player searches as a logged-in account of the loopback world and checks which seeker
// accounts come back and with what fields. SetUp logs in; a test then sends a search through the
// client and waits for its reply, after which Seekers() splits the result lines the client holds
// and keys them by account. The table test compares the accounts alone, the other test the fields
// too. Names travel as Base64 of UTF-8 text, so they are compared with B64 of the expected name.
std::string B64(const std::string& s)
{
    std::string out;
    PublicLib::CBase64().Encode(out, s);
    return out;
}

// Empty pieces are kept so that a field's index does not shift: "a,,b" gives "a", "" and "b".
std::vector<std::string> Parts(const std::string& line)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
        parts.push_back(line.substr(start, comma - start));
    // The text after the last comma has no comma to end it. Pushing it here also gives an empty
    // line one part, so parts[0] exists for whatever line comes in.
    parts.push_back(line.substr(start));
    return parts;
}

class PlayerSearchWorld : public loopback::ClientTest {
protected:
    void SetUp() override { LogIn("seeker1", "seeker123"); }

    // The seekers' lines of the last answer, by account.
    std::map<std::string, std::vector<std::string>> Seekers()
    {
        std::vector<std::string> lines;
        client.GetSearchResults(lines);
        // The map sorts by account, so the order of the reply does not matter and expected lists
        // must be written in ascending order. Several lines of one account collapse into the last
        // of them.
        std::map<std::string, std::vector<std::string>> found;
        for (const std::string& line : lines) {
            std::vector<std::string> parts = Parts(line);
            // Other accounts of the world may match a search too; they are dropped here, so the
            // cases need not know them.
            if (parts[0].compare(0, 6, "seeker") == 0)
                found[parts[0]] = parts;
        }
        return found;
    }
};

// The callback overrides just the criteria a case is about; the others keep the defaults of
// SearchCriteria.
SearchCriteria Filter(const std::function<void(SearchCriteria&)>& set)
{
    SearchCriteria c;
    set(c);
    return c;
}

TEST_F(PlayerSearchWorld, EachSearchFindsTheSeekersItShould)
{
    struct Case {
        const char* name;
        std::function<bool(CBusinessInterface&)> send;
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {"account", [](CBusinessInterface& c) { return c.SearchUser("seeker2", "", ""); }, {"seeker2"}},
        {"owner's nick", [](CBusinessInterface& c) { return c.SearchUser("", "小芳", ""); }, {"seeker2"}},
        {"every name given must match", [](CBusinessInterface& c) { return c.SearchUser("seeker2", "老王", ""); }, {}},
        {"place",
         [](CBusinessInterface& c) {
             return c.SearchUserEx(Filter([](SearchCriteria& f) {
                 f.province = "3";
                 f.city = "301";
             }));
         },
         {"seeker2"}},
        {"province only",
         [](CBusinessInterface& c) { return c.SearchUserEx(Filter([](SearchCriteria& f) { f.province = "2"; })); },
         {"seeker3"}},
        {"a city without its province: anywhere",
         [](CBusinessInterface& c) {
             return c.SearchUserEx(Filter([](SearchCriteria& f) {
                 // Province "0" leaves the place open, so city "101" excludes nobody and the sex
                 // alone decides: the same two accounts as for "girls".
                 f.province = "0";
                 f.city = "101";
                 f.userSex = 1;
             }));
         },
         {"seeker2", "seeker3"}},
        {"girls",
         [](CBusinessInterface& c) { return c.SearchUserEx(Filter([](SearchCriteria& f) { f.userSex = 1; })); },
         {"seeker2", "seeker3"}},
        {"boys' pets of a kind: a boy dog",
         [](CBusinessInterface& c) {
             return c.SearchUserEx(Filter([](SearchCriteria& f) {
                 f.petType = 2;
                 f.petSex = 0;
             }));
         },
         {"seeker4"}},
        {"a girl dog",
         [](CBusinessInterface& c) {
             return c.SearchUserEx(Filter([](SearchCriteria& f) {
                 f.petType = 2;
                 f.petSex = 1;
             }));
         },
         {"seeker3"}},
        {"levels 9 to 9",
         [](CBusinessInterface& c) {
             return c.SearchUserEx(Filter([](SearchCriteria& f) {
                 // Both bounds are inclusive: 9 to 9 still finds seeker2, whose pet is of level 9.
                 f.petLevelMin = 9;
                 f.petLevelMax = 9;
             }));
         },
         {"seeker2"}},
        {"owners up to 5 years old",
         [](CBusinessInterface& c) { return c.SearchUserEx(Filter([](SearchCriteria& f) { f.userAgeMax = 5; })); },
         {}},
        {"owners of 1 to 120 years",
         [](CBusinessInterface& c) {
             return c.SearchUserEx(Filter([](SearchCriteria& f) {
                 f.userAgeMin = 1;
                 f.userAgeMax = 120;
             }));
         },
         {"seeker1", "seeker2", "seeker3", "seeker4"}},
    };
    for (const Case& c : cases) {
        // Counted before sending, because login and earlier cases have already left calls in the
        // list; heard + 1 is then the reply to this case.
        const size_t heard = listener.calls.size();
        ASSERT_TRUE(c.send(client)) << c.name;
        ASSERT_TRUE(PollUntil(heard + 1)) << c.name;
        std::vector<std::string> found;
        for (const auto& [account, parts] : Seekers())
            found.push_back(account);
        EXPECT_EQ(found, c.found) << c.name;
    }
}

TEST_F(PlayerSearchWorld, AFoundPlayerHasNamesLevelAndAgeAndTheMatchingPet)
{
    ASSERT_TRUE(client.SearchUser("seeker2", "", ""));
    ASSERT_EQ(Next(), probe::Call(kRepSearchUser, 0));
    // For an account that was not found, [] gives an empty vector, and the size check stops the
    // test before a field is indexed.
    std::vector<std::string> line = Seekers()["seeker2"];
    ASSERT_EQ(line.size(), 6u);
    EXPECT_EQ(line[1], B64(u8"小芳"));
    EXPECT_EQ(line[2], B64(u8"花花猫"));
    EXPECT_EQ(line[3], "1");
    EXPECT_EQ(line[4], "9");                    // 2400 experience, by "level.txt"
    // A lower bound, because the age grows with the date of the run.
    EXPECT_GE(std::atoi(line[5].c_str()), 25);  // born in 2001

    // Found by the name of its second pet, the owner is listed with that pet.
    ASSERT_TRUE(client.SearchUser("", "", "哞哞"));
    ASSERT_EQ(Next(), probe::Call(kRepSearchUser, 0));
    line = Seekers()["seeker4"];
    ASSERT_EQ(line.size(), 6u);
    EXPECT_EQ(line[2], B64(u8"哞哞"));
    EXPECT_EQ(line[3], "4");
    EXPECT_EQ(line[4], "1");
    // A cow is found by the filter although it is not the owner's first pet.
    SearchCriteria cows;
    cows.petType = 3;
    ASSERT_TRUE(client.SearchUserEx(cows));
    ASSERT_EQ(Next(), probe::Call(kRepSearchUserEx, 0));
    // at() throws if the field is missing, which fails the test instead of reading past the end.
    // The "4" is what the search by this pet's name gave, so both searches picked the same pet.
    EXPECT_EQ(Seekers()["seeker4"].at(3), "4");
}

}  // namespace
