/*
 * Checks which script gets picked, both by the database over all its files and by a CPkScriptMgr
 * bound to one file. The tests build an index image in memory, load it, put values on a board, in
 * the context variables or in the picker's own variables, and then look at the picked script or
 * the captured log. Since the pick is random, a test either leaves a single candidate, collects
 * the names seen over many picks, or builds its expectation from the script returned. The last
 * test runs the sample pet's real talk files through the same path.
 */
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "behavior/conditions/ConditionWords.h"
#include "behavior/conditions/ScriptValOP.h"
#include "behavior/conditions/variant_t.h"
#include "behavior/talkdb/CPkScriptMgr.h"
#include "behavior/talkdb/TalkScriptDb.h"
#include "data/TlkImgWriter.h"
#include "testing/LogCapture.h"
#include "testing/gtest.h"

namespace {

TlkFileSpec File(const std::string& name, const std::string& condition, std::vector<TlkScriptSpec> scripts)
{
    TlkFileSpec file{name, condition, std::move(scripts)};
    TlkImgWriter::TalkText(file);
    return file;
}

// ASSERT_TRUE returns from the function it stands in, so this helper has to return void, and a
// failure here ends the helper but not the calling test.
void Load(TalkScriptDb& db, const TlkImgWriter& writer)
{
    // The image may die with this function, because the entries hold their own copies of the
    // strings.
    const std::string image = writer.Image();
    ASSERT_TRUE(db.Load(reinterpret_cast<const unsigned char*>(image.data()), image.size()));
}

// A pet's talk scripts over the board values "hour", "mood" and "level": files gated by the
// hour, scripts by mood, level and how often they were played.
TlkImgWriter Fixture()
{
    TlkImgWriter w;
    // The name is stored as "morning.tlk", so the counter of "greet" is kept under
    // "morning.tlkgreet". "never" has an empty condition and cannot become a candidate.
    w.Add(File("Morning.tlk", "hour >= 6 && hour < 12",
               {{"wake", "mood == \"sleepy\"", ""}, {"greet", "counter < 2", ""}, {"never", "", ""}}));
    w.Add(File("evening.tlk", "hour >= 18", {{"yawn", "null", ""}, {"story", "level >= 10", ""}}));
    // The file's own condition is empty, so its "null" script is not reached.
    w.Add(File("disabled.tlk", "", {{"always", "null", ""}}));
    // The expression lacks its right side and cannot hold, which shuts out the "null" script
    // behind it.
    w.Add(File("broken.tlk", "hour >", {{"always", "null", ""}}));
    // This file passes at every hour, so "rich" is decided by the coins alone, and "bad" must not
    // turn up as a candidate.
    w.Add(File("anytime.tlk", "1", {{"rich", "coins > 1000.5", ""}, {"bad", "level / 0", ""}}));
    return w;
}

// One row of board values and the pick expected from them. A row must leave at most one candidate,
// or the random draw would make its result change between runs.
struct PickCase {
    const char* what;
    int hour;
    const char* mood;
    int level;
    float coins;
    int greetCounter;
    const char* picked;  // "file/script", or "" for none
};

// GoogleTest finds this overload by the argument's type and prints the row's description instead
// of its raw bytes.
void PrintTo(const PickCase& c, std::ostream* os)
{
    *os << c.what;
}

class Picks : public ::testing::TestWithParam<PickCase> {};

TEST_P(Picks, FollowTheConditions)
{
    const PickCase& c = GetParam();
    TalkScriptDb db;
    Load(db, Fixture());
    // Declared before the context, which is handed their addresses, so they outlive it.
    ScriptVal board, contextVars;
    board.SetInt("hour", c.hour);
    board.SetString("mood", c.mood);
    board.SetInt("level", c.level);
    board.SetFloat("coins", c.coins);
    // File name plus script name without a separator, the key Pick sets before judging "greet".
    contextVars.SetInt("morning.tlkgreet", c.greetCounter);
    ScriptValOP context;
    context.SetBoardValues(&board);
    context.SetContextVars(&contextVars);
    TlkScriptEntry* picked = db.Pick(&context);
    if (!*c.picked) {
        EXPECT_EQ(picked, nullptr);
        return;
    }
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(db.GetFile(picked->fileIndex)->name + "/" + picked->name, c.picked);
}

// At hour 8 with mood "calm" and one greeting, "wake" fails and 1 < 2 lets "greet" through; two
// greetings leave nothing. Hour 12 fails "hour < 12". The coin amounts 1000.75 and 1000.25 lie on
// either side of 1000.5, and a float holds both exactly.
INSTANTIATE_TEST_SUITE_P(
    Table, Picks,
    ::testing::Values(PickCase{"night: no file holds", 2, "calm", 1, 0, 0, ""},
                      PickCase{"morning, sleepy, greeted twice", 8, "sleepy", 1, 0, 2, "morning.tlk/wake"},
                      PickCase{"morning, calm, greeted once", 8, "calm", 1, 0, 1, "morning.tlk/greet"},
                      PickCase{"morning, calm, greeted twice", 8, "calm", 1, 0, 2, ""},
                      PickCase{"noon is not morning", 12, "sleepy", 1, 0, 0, ""},
                      PickCase{"rich at night", 2, "calm", 1, 1000.75f, 0, "anytime.tlk/rich"},
                      PickCase{"coins just below", 2, "calm", 1, 1000.25f, 0, ""}));

TEST(Pick, EveryCandidateCanBePicked)
{
    TalkScriptDb db;
    Load(db, Fixture());
    ScriptVal board;
    // Hour 20 opens evening.tlk, where "yawn" always holds and 12 >= 10 admits "story". The board
    // has no coins, and the expected set leaves "rich" out.
    board.SetInt("hour", 20);
    board.SetInt("level", 12);
    ScriptValOP context;
    context.SetBoardValues(&board);
    // A fixed seed makes the draws repeatable with a given C library; with two candidates, 200
    // draws have practically no chance of missing one.
    std::srand(7);
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        TlkScriptEntry* picked = db.Pick(&context);
        ASSERT_NE(picked, nullptr);
        seen.insert(picked->name);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"yawn", "story"}));
}

TEST(Pick, LocalVariablesAndTheScriptKey)
{
    TlkImgWriter w;
    w.Add(File("a.tlk", "1", {{"x", "counter == 3 && wish == 2", ""}}));
    w.Add(File("b.tlk", "1", {{"x", "counter == 4", ""}}));
    TalkScriptDb db;
    Load(db, w);
    ScriptVal contextVars;
    // Both scripts are called "x", so only the file part of the key keeps their counters apart: 3
    // satisfies a.tlk, while 5 fails the "counter == 4" of b.tlk.
    contextVars.SetInt("a.tlkx", 3);
    contextVars.SetInt("b.tlkx", 5);
    ScriptValOP context;
    context.SetContextVars(&contextVars);
    // Stored as "Wish" but read as "wish" in the condition, so local variables are matched without
    // regard to case.
    context.GetLocalVars().SetInt("Wish", 2);
    TlkScriptEntry* picked = db.Pick(&context);
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->fileIndex, 0);
    EXPECT_EQ(context.GetScriptKey(), "b.tlkx") << "the key of the last script judged";
    EXPECT_EQ(context.GetLastCounter(), 5);
}

// The learned-word functions of file and script conditions ask the word tests the caller hands in.
TEST(Pick, LearnedWordConditionsAskTheWordsGiven)
{
    class KnowsHi : public ConditionWords {
    public:
        // The condition writes 7 as its last argument and the test finds it in ids[0], so the ids
        // arrive in reverse order.
        bool IsWordLearnedTest(const int ids[5]) override { return ids[0] == 7; }
        bool IsLearnedWordText(const std::string& text) override { return text == "hi"; }
    };
    TlkImgWriter w;
    w.Add(File("words.tlk", "WordIsLearned(\"hi\")", {{"greet", "IsWordLearned(-1,-1,-1,-1,7)", ""}}));
    TalkScriptDb db;
    Load(db, w);
    ScriptValOP context;
    KnowsHi words;
    LogCapture capturedLog;
    // The file's condition already fails here, so its script is not judged.
    EXPECT_EQ(db.Pick(&context), nullptr) << "without word tests no word is learned";
    TlkScriptEntry* picked = db.Pick(&context, &words);
    capturedLog.Take();
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->name, "greet");
}

TEST(Pick, EmptyDatabaseOrNoContextPicksNothing)
{
    TalkScriptDb db;
    ScriptValOP context;
    LogCapture capturedLog;
    EXPECT_EQ(db.Pick(&context), nullptr);
    const std::string out = capturedLog.Take();
    EXPECT_NE(out.find("[TLK] warning : no tlk picked"), std::string::npos) << out;
    // A null context returns before anything is logged or evaluated.
    EXPECT_EQ(db.Pick(nullptr), nullptr);
}

TEST(Pick, LogsEveryJudgement)
{
    TlkImgWriter w;
    w.Add(File("a.tlk", "1", {{"yes", "2 > 1", ""}, {"no", "1 > 2", ""}, {"free", "null", ""}}));
    w.Add(File("empty.tlk", "1", {}));
    TalkScriptDb db;
    Load(db, w);
    ScriptValOP context;
    context.GetLocalVars().SetInt("wish", 4);
    LogCapture capturedLog;
    TlkScriptEntry* picked = db.Pick(&context);
    const std::string out = capturedLog.Take();
    ASSERT_NE(picked, nullptr);
    // "yes" and "free" are both candidates, so the last line is built from the script that was
    // picked. "no" evaluates without error to 0 and is logged but not added. empty.tlk passes and
    // still gets its heading and the blank line that closes a file.
    const std::string expected =
        "[CPP] ScriptValOP Vals (local vars) 1 :\n"
        "        wish : 4\n\n"
        "[TLK] @file : a.tlk 1 OK <1, 1>\n"
        "[TLK]  eval : a.tlk/yes 2 > 1 OK <1, 1>\n"
        "[TLK]  eval : a.tlk/no 1 > 2 OK <0, 1>\n"
        "[TLK]  eval : a.tlk/free null skipped\n\n"
        "[TLK] @file : empty.tlk 1 OK <1, 1>\n\n"
        "[TLK] picked : a.tlk, " +
        picked->name + ", " + picked->condition + "\n\n";
    EXPECT_EQ(out, expected);
}

// Loads one file for the picker tests. Its condition is empty, which would rule it out for
// TalkScriptDb::Pick, and two of its scripts differ only in the case of their last letter.
class PkPicker : public ::testing::Test {
protected:
    void SetUp() override
    {
        TlkImgWriter w;
        w.Add(File("PkNew.tlk", "",
                   {{"attackF", "twopet == 1", ""},
                    {"attackf", "twopet == 1", ""},
                    {"", "null", ""},
                    {"heal", "hp < 30", ""},
                    {"empty", "", ""}}));
        Load(db, w);
    }
    TalkScriptDb db;
};

TEST_F(PkPicker, VariablesAreCaseSensitiveAndTheBoardComesAfter)
{
    // The picker lower-cases its file name, which the exact lookup in the database needs.
    CPkScriptMgr pk("PKNEW.tlk");
    EXPECT_EQ(pk.GetFileName(), "pknew.tlk");
    ASSERT_NE(pk.Attach(&db), nullptr) << "a file whose own condition is empty still serves its picker";
    ScriptVal board;
    board.SetInt("TwoPet", 7);
    board.SetInt("hp", 10);
    pk.SetBoardValues(&board);
    pk.SetVar("twopet", 1);
    variant_t v;
    ASSERT_TRUE(pk.LookUp("twopet", &v));
    EXPECT_EQ(v.number, 1);
    ASSERT_TRUE(pk.LookUp("TwoPet", &v));
    EXPECT_EQ(v.number, 7) << "not a variable: read from the board";
    EXPECT_FALSE(pk.LookUp("counter", &v)) << "a PK picker has no play counter";
    EXPECT_FALSE(pk.LookUp("", &v));

    // Asking for "fresh" also creates it, so it appears in the variable list that the next pick
    // logs.
    EXPECT_EQ(pk.GetVar("fresh"), 0);
    LogCapture capturedLog;
    pk.Pick(0);
    const std::string out = capturedLog.Take();
    EXPECT_NE(out.find("        fresh : 0\n        twopet : 1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("[TLK] @file :   failed"), std::string::npos) << "the empty condition fails, unnamed";
}

TEST_F(PkPicker, ExclusionDropsNamesEndingWithTheCharacter)
{
    CPkScriptMgr pk("pknew.tlk");
    pk.Attach(&db);
    pk.SetVar("twopet", 1);
    // With hp at 50 "heal" fails, which leaves the two attack scripts and the nameless one.
    pk.SetVar("hp", 50);
    std::srand(3);
    std::set<std::string> all, excluded;
    for (int i = 0; i < 200; ++i) {
        // The nameless script's "null" condition always holds, so the result can be used without a
        // null check.
        all.insert(pk.Pick(0)->name);
        TlkScriptEntry* kept = pk.Pick('F');
        ASSERT_NE(kept, nullptr);
        excluded.insert(kept->name);
    }
    EXPECT_EQ(all, (std::set<std::string>{"attackF", "attackf", ""}));
    EXPECT_EQ(excluded, (std::set<std::string>{"attackf", ""})) << "a script without a name has no last character";

    pk.SetVar("twopet", 0);
    pk.SetVar("hp", 10);
    EXPECT_EQ(pk.Pick('p')->name, "heal");
}

TEST_F(PkPicker, UnattachedOrMissingFilePicksNothing)
{
    CPkScriptMgr pk("pknew.tlk");
    // Nothing has been attached yet, so the picker has no file to choose from.
    EXPECT_EQ(pk.Pick(0), nullptr);
    CPkScriptMgr missing("uicontrol.tlk");
    EXPECT_EQ(missing.Attach(&db), nullptr);
    EXPECT_EQ(missing.Pick(0), nullptr);
    EXPECT_EQ(pk.Attach(nullptr), nullptr);
}

}  // namespace

namespace {

std::string SampleTalkFile(const char* name)
{
    // Read in binary because the index counts bytes, and a translated line end would shift the
    // ranges. A file that cannot be opened gives an empty string, which the caller asserts
    // against.
    std::ifstream in(std::string(FELBIX_SAMPLE_SOURCE_DIR "/tlk/") + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// The sample pet thanks its owner for an item only when the server took the use (or the wear):
// after a refusal it says nothing, as the package window shows nothing for it, and neither when
// the package window's opening raises the same event before anything was used (no "item_id"; a
// bought piece's "result" may be there).
TEST(Pick, TheSamplePetThanksOnlyForAnItemTheServerTook)
{
    TlkImgWriter w;
    for (const char* name : {"useitem.tlk", "idle.tlk"}) {
        // The index is made from the talk file's own text, so the conditions judged are those the
        // sample ships.
        const std::string text = SampleTalkFile(name);
        ASSERT_FALSE(text.empty()) << name;
        w.Add(TlkImgWriter::IndexTalkText(name, text));
    }
    TalkScriptDb db;
    Load(db, w);
    struct Case {
        const char* what;
        int itemId;  // 0: not on the board
        int result;  // -1: not on the board
        bool thanks;
    };
    // Thanks need both an item id and a result of 0: results 8 and 18 are refusals, and in the
    // last row the result is 0 but no item is named. In the silent rows idle.tlk must not answer
    // either.
    for (const Case& c :
         {Case{"used, taken", 10, 0, true}, Case{"worn, taken", 3003, 0, true}, Case{"used, refused", 10, 8, false},
          Case{"worn, level too low", 3003, 18, false}, Case{"the package opens", 0, -1, false},
          Case{"the package opens after a purchase", 0, 0, false}}) {
        SCOPED_TRACE(c.what);
        ScriptVal board;
        board.SetInt("useitem", 1);
        board.SetInt("twopet", 0);
        if (c.itemId != 0)
            board.SetInt("item_id", c.itemId);
        if (c.result >= 0)
            board.SetInt("result", c.result);
        ScriptValOP context;
        context.SetBoardValues(&board);
        TlkScriptEntry* picked = db.Pick(&context);
        if (!c.thanks) {
            // The message after << is evaluated only when the check fails, and then `picked` is
            // not null.
            EXPECT_EQ(picked, nullptr) << db.GetFile(picked->fileIndex)->name << "/" << picked->name;
            continue;
        }
        ASSERT_NE(picked, nullptr);
        EXPECT_EQ(db.GetFile(picked->fileIndex)->name, "useitem.tlk");
    }
}
