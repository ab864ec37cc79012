// Search, travel and heartbeat replies; learned words and their keys; news and upload replies.
#include "net/LearnedWord.h"
#include "net/tests/ClientProbe.h"

#include "testing/gtest.h"

using probe::B64;
using probe::Call;
using probe::ClientProbe;
using probe::NewsLog;
using probe::OnNews;
using probe::ReplyCase;
using probe::RoleWire;

// The field count decides the outcome. One field is a bare result, two fields report 1 even when
// the first is 5, and from the third on each field becomes an entry. "13;x;one;;three" shows that
// the second field need not be a number, that a refusal still carries entries and that an empty
// field is kept.
TEST(SearchReplies, FieldCountsDecideResultAndEntries)
{
    struct Case {
        const char* body;
        int result;
        std::vector<std::string> entries;
    } cases[] = {
        {"", 1, {}},
        {"0", 0, {}},
        {"13", 13, {}},
        {"0;2", 1, {}},
        {"5;2", 1, {}},
        {"0;2;a,b,c,d,e,f;g,h,i,j,k,l", 0, {"a,b,c,d,e,f", "g,h,i,j,k,l"}},
        {"13;x;one;;three", 13, {"one", "", "three"}},
    };
    for (uint16_t replyId : {kRepSearchUserEx, kRepSearchUser}) {
        for (const Case& c : cases) {
            ClientProbe client;
            // One entry is stored first, so a case expecting no entries proves that the reply
            // cleared the list, not that it was empty from the start.
            client.Reply(replyId, "0;1;stale");
            client.Reply(replyId, c.body);
            EXPECT_EQ(client.listener.calls.back(), Call(replyId, c.result)) << replyId << " " << c.body;
            // The vector starts with "x" to show that GetSearchResults replaces the caller's
            // content instead of appending to it.
            std::vector<std::string> results = {"x"};
            ASSERT_TRUE(client.GetSearchResults(results));
            EXPECT_EQ(results, c.entries) << replyId << " " << c.body;
        }
    }
}

// An entry is one field holding two numbers joined by ','. In "0;3;1,2;3,4,5;-6,7" the middle
// entry has three numbers and is dropped, yet the result stays 0. A count larger than the fields
// that follow gives 1 and leaves no pairs, while the refusal 9 still delivers its pair.
TEST(TravelReplies, PairsAreKeptMalformedEntriesSkippedShortRepliesFail)
{
    using Pairs = std::vector<std::pair<int32_t, int32_t>>;
    struct Case {
        const char* body;
        int result;
        Pairs pairs;
    } cases[] = {
        {"0", 0, {}},
        {"0;2;5,6;7", 0, {{5, 6}}},
        {"0;3;1,2;3,4,5;-6,7", 0, {{1, 2}, {-6, 7}}},
        {"0;0", 0, {}},
        {"0;3;1,2", 1, {}},
        {"0;-1", 1, {}},
        {"9;1;1,2", 9, {{1, 2}}},
    };
    for (const Case& c : cases) {
        ClientProbe client;
        client.Reply(kRepTravel, "0;1;8,8");
        client.Reply(kRepTravel, c.body);
        EXPECT_EQ(client.listener.calls.back(), Call(kRepTravel, c.result)) << c.body;
        EXPECT_EQ(client.TravelResults(), c.pairs) << c.body;
    }
    // An empty body is checked apart from the table because it behaves differently: it reports 100
    // and the earlier pair 8,8 stays, where the table's bodies replace or clear the pairs.
    ClientProbe client;
    client.Reply(kRepTravel, "0;1;8,8");
    client.Reply(kRepTravel, "");
    EXPECT_EQ(client.listener.calls.back(), Call(kRepTravel, 100));
    EXPECT_EQ(client.TravelResults(), (Pairs{{8, 8}}));
}

namespace {

// A heartbeat reply: played time, balances, the pet's record, one group read past, entries.
std::string Beat(int32_t roleId, const std::string& name, const std::string& entries, int count)
{
    // The count is passed apart from the entries so that a test can announce more than it sends,
    // as the "entries cut short" case does. The balances 11, 12 and 13 are gold, badges and copper
    // in that order.
    return "0;600000;11;12;13;" + RoleWire(roleId, name) + ";1;5;" + B64("s") + ";x;" + std::to_string(count) + ";" +
           entries;
}

// Each test starts with role 501 "pet" selected, one package entry 7001 with count 3 and text
// "old", balances 1, 2, 3 and no played time.
class HeartBeatReplies : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The role list has to come before the selection: selecting 501 works because it is
        // listed, while the later test selects the unlisted 999 and ends with no selected role.
        client.Reply(kRepGetRoles, "0;1;2;3;1;" + RoleWire(501, "pet"));
        client.Reply(kRepSelectRole, "0;501;1;7001;10;0;0;3;old;0;0;0;0;0");
        // A fatal failure in SetUp keeps the test body from running, so the tests may follow
        // selectedRole without checking it again.
        ASSERT_NE(client.selectedRole, nullptr);
    }
    // Goes through selectedRole on each call and therefore needs a selected pet. The test that
    // drops the selection looks at Roles() instead.
    std::vector<int32_t> EntryIds()
    {
        std::vector<int32_t> ids;
        for (const PackageItem& item : client.selectedRole->package)
            ids.push_back(item.entryId);
        return ids;
    }
    UserProfile& Profile()
    {
        UserProfile* profile = nullptr;
        client.GetProfileData(profile);
        return *profile;
    }
    int32_t PlayTime()
    {
        ServerFlags flags;
        client.GetServerFlags(flags);
        return flags.playTimeMs;
    }

    ClientProbe client;
};

}  // namespace

// A delivered count replaces the held one: 7001 goes from 3 to 9, not to 12, and the second beat
// sets 9001 from 1 to 2. Purchases differ, since their counts are added. A held entry keeps its
// place in the list.
TEST_F(HeartBeatReplies, DeliveredEntriesUpdateTheirNamesakesAndAreNeverListedTwice)
{
    const std::string entries = "7001;10;0;0;9;new;9001;77;0;0;1;gift";
    client.Reply(kRepHeartBeat, Beat(501, "grown", entries, 2));
    EXPECT_EQ(client.listener.calls.back(), Call(kRepHeartBeat, 0));
    client.Reply(kRepHeartBeat, Beat(501, "grown", "9001;77;0;0;2;gift", 1));
    EXPECT_EQ(client.listener.calls.back(), Call(kRepHeartBeat, 0));

    EXPECT_EQ(EntryIds(), (std::vector<int32_t>{7001, 9001}));
    EXPECT_EQ(client.selectedRole->package[0].count, 9);
    EXPECT_EQ(client.selectedRole->package[0].text, "new");
    EXPECT_EQ(client.selectedRole->package[1].count, 2);
    EXPECT_EQ(client.selectedRole->name, "grown");
    EXPECT_EQ(PlayTime(), 600000);
    EXPECT_EQ(Profile().gold, 11);
    EXPECT_EQ(Profile().copper, 13);
}

// A beat is applied as a whole or not at all. In "entries cut short" the time, balances and pet
// record are complete and stand before the gap, yet none of them may be stored. The refusal 14
// also carries numbers, which are ignored.
TEST_F(HeartBeatReplies, FailedOrShortBeatsChangeNothing)
{
    const ReplyCase cases[] = {
        {"empty", "", 100},
        {"refused", "14;1;2;3;4", 14},
        {"result alone", "0", 1},
        {"three fields", "0;1;2", 1},
        {"record cut short", "0;600000;11;12;13;501;1", 1},
        {"entries cut short", Beat(501, "x", "9001;77;0;0;1;gift", 2), 1},
        {"no entry count", "0;600000;11;12;13;" + RoleWire(501, "x") + ";0", 1},
    };
    // The cases share one client. As none may change anything, each starts from the state SetUp
    // left, and a value stored by mistake would also show in the cases after it.
    for (const ReplyCase& c : cases) {
        client.Reply(kRepHeartBeat, c.body);
        EXPECT_EQ(client.listener.calls.back(), Call(kRepHeartBeat, c.result)) << c.name;
        EXPECT_EQ(EntryIds(), (std::vector<int32_t>{7001})) << c.name;
        EXPECT_EQ(client.selectedRole->name, "pet") << c.name;
        EXPECT_EQ(Profile().gold, 1) << c.name;
        EXPECT_EQ(PlayTime(), 0) << c.name;
    }
}

TEST_F(HeartBeatReplies, WithoutASelectedPetOnlyTimeAndBalancesAreKept)
{
    // The result is 0 but role 999 is not in the list, so the previous selection is dropped and no
    // new one takes its place.
    client.Reply(kRepSelectRole, "0;999;0;0;0;0;0;0");
    ASSERT_EQ(client.selectedRole, nullptr);
    client.Reply(kRepHeartBeat, Beat(501, "other", "9001;77;0;0;1;gift", 1));
    EXPECT_EQ(client.listener.calls.back(), Call(kRepHeartBeat, 0));
    EXPECT_EQ(PlayTime(), 600000);
    EXPECT_EQ(Profile().badges, 12);
    // The beat names 501, which is still listed, but the record and the entry are not applied to
    // the listed role: it keeps its name and its single entry.
    EXPECT_EQ(client.Roles().front().name, "pet");
    EXPECT_EQ(client.Roles().front().package.size(), 1u);
}

// Id number i, counted from 0, lands in the byte at shift 56 - 8 * i, so {3, 12} puts 3 at bit 56
// and 12 at bit 48. An empty list gives 0, the same value FindWordIds returns for an unknown word.
TEST(WordKeys, IdsFillTheKeyFromItsTopByte)
{
    EXPECT_EQ(MakeWordKey({3, 12}), (int64_t(3) << 56) | (int64_t(12) << 48));
    EXPECT_EQ(MakeWordKey({}), 0);
    // 0xFF in the top byte sets the sign bit, so the expected value is shifted as uint64_t and
    // cast afterwards; the same shift on a signed value would overflow.
    EXPECT_EQ(MakeWordKey({0x1FF}), static_cast<int64_t>(uint64_t(0xFF) << 56));  // the low byte only
    EXPECT_EQ(MakeWordKey({1, 2, 3, 4, 5, 6, 7, 8}), 0x0102030405060708);
    EXPECT_EQ(MakeWordKey({1, 2, 3, 4, 5, 6, 7, 8, 9}), 0x0102030405060708);  // no ninth byte
}

TEST(WordKeys, CutNeverSplitsADoubleByteCharacter)
{
    // The sizes below depend on this literal being two bytes long. In UTF-8 it would take three
    // and the expected cuts would no longer hold.
    const std::string zhong = "中";  // two bytes, both in the lead-byte range
    std::string sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen += zhong;
    // Whether byte 32 ends a character can only be told by walking from the start. "a" plus
    // sixteen characters is 33 bytes and must stop at 31, while sixteen characters plus "x" is
    // also 33 bytes but may keep 32. The "\x81" and "A" literals are separate because a hex escape
    // would otherwise take the A as another digit.
    struct Case {
        const char* name;
        std::string text;
        size_t bytes;
    } cases[] = {
        {"short", "abc", 3},
        {"ascii", std::string(40, 'a'), 32},
        {"character across the cut", std::string(31, 'a') + zhong, 31},
        {"character ending at the cut", std::string(30, 'a') + zhong + "b", 32},
        {"odd start", "a" + sixteen, 31},
        {"trail byte looks like a lead byte", sixteen + "x", 32},
        {"lead byte then ascii trail",
         "\x81"
         "A" +
             std::string(40, 'b'),
         32},
    };
    for (const Case& c : cases) {
        std::string cut = CutCodePageText(c.text, 32);
        EXPECT_EQ(cut.size(), c.bytes) << c.name;
        // The result must be a plain prefix of the text, with nothing replaced or padded at the
        // cut.
        EXPECT_EQ(c.text.compare(0, cut.size(), cut), 0) << c.name;
    }
}

TEST(LearnedWords, SavedWordsAreFoundByIdsAndByWord)
{
    ClientProbe client;
    std::vector<int32_t> ids = {12, 3};
    ASSERT_TRUE(client.SaveWord("吃饭", ids));
    EXPECT_EQ(ids, (std::vector<int32_t>{3, 12}));  // sorted in place
    // Looking a word up sorts the caller's ids too, so the order they are given in does not
    // matter, but a caller must expect its vector to change.
    std::vector<int32_t> probe = {12, 3};
    EXPECT_EQ(client.FindLearnedWord(probe), "吃饭");
    EXPECT_EQ(probe, (std::vector<int32_t>{3, 12}));
    EXPECT_EQ(client.FindWordIds("吃饭"), (int64_t(3) << 56) | (int64_t(12) << 48));

    // A second word under the same ids keeps the first.
    ids = {3, 12};
    // Saving still succeeds and is still sent, though the stored word stays the first one. That is
    // why two messages but only one stored word are counted below.
    ASSERT_TRUE(client.SaveWord("睡觉", ids));
    EXPECT_EQ(client.FindLearnedWord(ids), "吃饭");
    EXPECT_EQ(client.FindWordIds("睡觉"), 0);

    // Ids that cannot name a word store and send nothing.
    for (std::vector<int32_t> bad : {std::vector<int32_t>{}, std::vector<int32_t>{0, 5}, std::vector<int32_t>{-1},
                                     std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}}) {
        // The rejected lists are an empty one, one containing 0, one with a negative id and one
        // with nine ids, more than the eight bytes of a key. The loop variable is a copy because
        // both calls take a vector they may sort.
        EXPECT_FALSE(client.SaveWord("x", bad));
        EXPECT_EQ(client.FindLearnedWord(bad), "");
    }
    EXPECT_EQ(client.sent.size(), 2u);
    EXPECT_EQ(client.LearnedWordCount(), 1u);
    std::vector<int32_t> unknown = {4};
    EXPECT_EQ(client.FindLearnedWord(unknown), "");
    EXPECT_EQ(client.FindWordIds("nothing"), 0);
}

TEST(LearnedWords, LongWordsAreStoredAndSentCut)
{
    ClientProbe client;
    std::string word = std::string(31, 'w') + "中文字符";  // 39 bytes; the cut falls inside "中"
    std::vector<int32_t> ids = {7};
    ASSERT_TRUE(client.SaveWord(word, ids));
    // The lookup does not cut its argument: the full 39-byte word is unknown, and only the stored
    // 31-byte form finds the key.
    EXPECT_EQ(client.FindWordIds(word), 0);
    EXPECT_EQ(client.FindWordIds(std::string(31, 'w')), int64_t(7) << 56);
    ASSERT_EQ(client.sent.size(), 1u);
    EXPECT_NE(client.sent[0].body.find(";" + B64(std::string(31, 'w')) + ";7,"), std::string::npos);
}

TEST(LearnedWords, WordReplyIsNotReported)
{
    ClientProbe client;
    client.Reply(kRepSaveWord, "0");
    client.Reply(kRepGetWord, "0;x");
    EXPECT_TRUE(client.listener.calls.empty());
}

// An entry takes four fields after the three leading ones, so a count of 2 needs exactly 3 + 2 * 4
// = 11 fields; 10 and 12 both fail. A failed reply still calls the receiver once, with status 1,
// no time and no entries. Here an empty body gives 1, where many other replies give 100.
TEST(News, ReceiverGetsEntriesOnlyWhenTheCountMatchesTheFields)
{
    const std::string two = "0;t0;2;1;n1;t1;x1;2;n2;t2;x2";  // 11 fields
    struct Case {
        const char* name;
        std::string body;
        int status;
        size_t items;
    } cases[] = {
        {"two entries", two, 0, 2},
        {"a field missing", "0;t0;2;1;n1;t1;x1;2;n2;t2", 1, 0},
        {"last text empty", "0;t0;2;1;n1;t1;x1;2;n2;t2;", 0, 2},  // the body ends with ';'
        {"a field too many", two + ";extra", 1, 0},
        {"two fields", "0;t0", 1, 0},
        {"no entries", "0;t0;0", 0, 0},
        {"negative count", "0;t0;-1", 1, 0},
        {"empty", "", 1, 0},
    };
    for (const Case& c : cases) {
        ClientProbe client;
        NewsLog log;
        // The receiver has to be handed over before the reply arrives; without one the reply has
        // nowhere to go, as the last client below shows.
        ASSERT_TRUE(client.GetNews(&log, &OnNews));
        client.Reply(kRepGetNews, c.body);
        EXPECT_EQ(log.calls, 1) << c.name;
        EXPECT_EQ(log.status, c.status) << c.name;
        EXPECT_EQ(log.items.size(), c.items) << c.name;
        EXPECT_EQ(log.time, c.status == 0 ? "t0" : "") << c.name;
        EXPECT_TRUE(client.listener.calls.empty()) << c.name;
    }
    ClientProbe client;
    NewsLog log;
    client.GetNews(&log, &OnNews);
    client.Reply(kRepGetNews, two);
    ASSERT_EQ(log.items.size(), 2u);
    EXPECT_EQ(log.items[1].newsId, 2);
    EXPECT_EQ(log.items[1].newsName, "n2");
    EXPECT_EQ(log.items[1].newsTime, "t2");
    EXPECT_EQ(log.items[1].newsText, "x2");
    client.GetNews(&log, &OnNews);
    client.Reply(kRepGetNews, "0;t0;2;1;n1;t1;x1;2;n2;t2;");
    ASSERT_EQ(log.items.size(), 2u);
    EXPECT_EQ(log.items[1].newsTime, "t2");
    EXPECT_EQ(log.items[1].newsText, "");

    ClientProbe without;  // no receiver given: the reply goes nowhere
    without.Reply(kRepGetNews, two);
    EXPECT_TRUE(without.listener.calls.empty());
}

// Leading empty fields are skipped, so ";;5;0" reports 5. A body with nothing but empty fields
// counts as empty and reports 100, whereas "0" is a real result.
TEST(Upload, ReportsTheFirstNonEmptyField)
{
    struct Case {
        const char* body;
        int result;
    } cases[] = {{"0", 0}, {";;5;0", 5}, {"", 100}, {";", 100}, {"12", 12}};
    for (const Case& c : cases) {
        ClientProbe client;
        client.Reply(kRepUploadFile, c.body);
        EXPECT_EQ(client.listener.calls.back(), Call(kRepUploadFile, c.result)) << c.body;
    }
}
