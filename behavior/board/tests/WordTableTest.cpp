/*
 * WordTable maps word tags to ids. The tests load it from text or from an archive entry, check
 * which lines are accepted and what is printed for the others, and turn texts back into lists of
 * ids. The last steps ask a word store whether a set of ids, or a text, has been learned.
 */
#include "behavior/board/WordTable.h"

#include <string>
#include <vector>

#include "behavior/board/tests/BoardFakes.h"
#include "data/ZipBuilder.h"
#include "foundation/data/tests/DataMgrFixture.h"
#include "testing/LogCapture.h"
#include "testing/gtest.h"

namespace {

// Loads the text and returns what was printed.
std::string LoadPrinting(WordTable& table, const std::string& text)
{
    LogCapture capturedLog;
    table.LoadText(text);
    return capturedLog.Take();
}

int IdOf(const WordTable& table, const char* tag)
{
    // Gives -1 when the tag is unknown, and the capture swallows the message printed for it. A
    // word whose id is really -1 would look the same.
    std::vector<int> ids;
    LogCapture capturedLog;
    const int n = table.TextToIds(tag, ids, '|');
    capturedLog.Take();
    return n == 1 ? ids[0] : -1;
}

TEST(WordTableTest, LinesGiveTagsAndIds)
{
    struct Case {
        const char* line;
        const char* tag;
        int id;
    };
    // The first character after leading blanks is not part of the tag. The number is read as far
    // as its digits go, so "12abc" gives 12 and "abc" gives 0.
    const Case cases[] = {
        {"Xhello=12", "hello", 12},    {"Xhello = 12", "hello", 12}, {"\t #hello\t=\t=  -3  ", "hello", -3},
        {"Whello=12abc", "hello", 12}, {"Xhello=abc", "hello", 0},
    };
    for (const Case& c : cases) {
        WordTable table;
        EXPECT_EQ(LoadPrinting(table, c.line), "") << c.line;
        ASSERT_EQ(table.Size(), 1u) << c.line;
        EXPECT_EQ(IdOf(table, c.tag), c.id) << c.line;
    }
}

TEST(WordTableTest, CommentsBadLinesAndRepeats)
{
    WordTable table;
    // Either line-end character ends a line, and empty lines pass silently. A repeated tag keeps
    // its first id, so sun stays 7, while a repeated id is reported but its word is still stored.
    const std::string log = LoadPrinting(table,
                                         "/Xhello=12\r\n"
                                         "   /Xworld=3\n\n\r\r"
                                         "Xhello 12 13\n"
                                         "Xsun=7\r"
                                         "Xsun=8\n"
                                         "Xmoon=7\n"
                                         "Xstar=7\n");
    EXPECT_EQ(table.Size(), 3u);
    EXPECT_EQ(IdOf(table, "sun"), 7);
    EXPECT_EQ(IdOf(table, "moon"), 7);
    EXPECT_EQ(IdOf(table, "hello"), -1);
    EXPECT_EQ(log,
              "[CFG] word table error : Xhello 12 13\n"
              "[CFG] repeated tag found in word table : Xsun=8\n"
              // In tag order moon, star, sun: the first repeat is star; checking stops there.
              "[CFG] repeated value found in word table : star\n");
}

TEST(WordTableTest, TextToIdsNeedsEveryTag)
{
    WordTable table;
    table.LoadText("Xhello=12\nXworld=7\n");
    // The old content must be gone after the call, since the list is refilled and not appended to.
    std::vector<int> ids = {99};
    EXPECT_EQ(table.TextToIds("hello|world", ids, '|'), 2);
    EXPECT_EQ(ids, (std::vector<int>{12, 7}));
    // Blanks separate as well, empty parts are skipped, and the ids follow the order of the text.
    EXPECT_EQ(table.TextToIds(" world \t hello||", ids, '|'), 2);
    EXPECT_EQ(ids, (std::vector<int>{7, 12}));

    LogCapture capturedLog;
    EXPECT_EQ(table.TextToIds("hello|moon", ids, '|'), 0);
    EXPECT_EQ(capturedLog.Take(), "[WORDTABLE] moon not found in word table\n");
    // The ids found before the unknown word remain in the list, so callers must go by the returned
    // 0.
    EXPECT_EQ(ids, std::vector<int>{12});
    // Case counts, and "|" separates only when it is the extra separator.
    EXPECT_EQ(table.TextToIds("Hello", ids, '|'), 0);
    EXPECT_EQ(table.TextToIds("hello|world", ids, ','), 0);
    capturedLog.Take();
    EXPECT_EQ(table.TextToIds("", ids, '|'), 0);
    EXPECT_TRUE(ids.empty());
}

TEST(WordTableTest, LearnedTestAsksOnlyForRealIds)
{
    board_test::FakeWords words;
    // A value of -1 marks an unused place. With no real id left the answer is false and the word
    // store is not asked.
    const int none[5] = {-1, -1, -1, -1, -1};
    EXPECT_FALSE(IsWordLearnedTest(none, words));
    EXPECT_TRUE(words.asked.empty());

    const int some[5] = {-1, 12, -1, 7, -1};
    EXPECT_FALSE(IsWordLearnedTest(some, words));
    ASSERT_EQ(words.asked.size(), 1u);
    // The ids are sorted before the question, so 12 and 7 are asked as 7 and 12.
    EXPECT_EQ(words.asked[0], (std::vector<int32_t>{7, 12}));
    words.learned[{7, 12}] = "hi";
    EXPECT_TRUE(IsWordLearnedTest(some, words));
    EXPECT_TRUE(IsLearnedWordText("hi", words));
    EXPECT_FALSE(IsLearnedWordText("ho", words));
}

TEST(WordTableTest, LoadsFromTheTemplateArchiveAndKeepsTheTableWhenTheEntryIsMissing)
{
    DataMgrFixture f;
    ASSERT_TRUE(ZipBuilder().Add("wordattr.htm", "Xhello=12\r\nXworld=7\r\n").Save(f.Data("talktemplate.zip")));
    f.Start();
    WordTable table;
    ASSERT_TRUE(table.Load("wordattr.htm"));
    EXPECT_EQ(table.Size(), 2u);
    LogCapture capturedLog;
    EXPECT_FALSE(table.Load("missing.htm"));
    EXPECT_NE(capturedLog.Take().find("[CFG] word table cant be found : talktemplate.zip, missing.htm\n"),
              std::string::npos);
    // The failed load left the two words of the earlier one in place.
    EXPECT_EQ(table.Size(), 2u);
}

}  // namespace
