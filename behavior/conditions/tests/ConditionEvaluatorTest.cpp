/*
 * Runs condition texts through EvaluateExpression and checks success, value and result text. Most
 * texts are rows of one table, evaluated by a parameterised test against a small event board. The
 * single tests after it cover what a row cannot express: the order of the word ids, a missing
 * context or missing word tests, the log lines, the result text after a failure, and the nesting
 * limit. FakeWords answers in place of real learned words and records what it was asked.
 */
#include <climits>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "behavior/conditions/ConditionEvaluator.h"
#include "behavior/conditions/ConditionWords.h"
#include "behavior/conditions/ScriptValOP.h"
#include "testing/LogCapture.h"
#include "testing/gtest.h"

namespace {

// Learned words: the ids 3 and 9 belong to learned words, and so does the text "hello".
class FakeWords : public ConditionWords {
public:
    bool IsWordLearnedTest(const int ids[5]) override
    {
        // Recorded before answering, and copied because the array belongs to the caller. The ids
        // match in any of the five positions, so table rows do not depend on their order.
        asked.push_back(std::vector<int>(ids, ids + 5));
        for (int i = 0; i < 5; ++i) {
            if (ids[i] == 3 || ids[i] == 9)
                return true;
        }
        return false;
    }
    bool IsLearnedWordText(const std::string& text) override
    {
        texts.push_back(text);
        return text == "hello";
    }
    std::vector<std::vector<int>> asked;
    std::vector<std::string> texts;
};

// A float result arrives as its bit pattern, so the expected value must be one too: 3.5f is
// 1080033280, where a cast would give 3. The memcpy reads the bits without breaking the aliasing
// rules.
int FloatBits(float f)
{
    int bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

constexpr int kTalk = ConditionEvaluator::kTalkContext;
constexpr int kPk = ConditionEvaluator::kPkContext;
// No row may expect INT_MIN as a real value. The rows that reach the smallest integer therefore
// compare it, so that their result is 0 or 1, or divide it by -1, which fails.
constexpr int kFails = INT_MIN;  // the case must fail

struct Case {
    const char* text;
    int result;              // kFails when the text must fail
    const char* resultText;  // checked when set
    int kind = kTalk;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// A failing row then shows its text and not its raw bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << "[" << c.text << "] in context kind " << c.kind;
}

// Rows whose result is less obvious: "0 - 2147483647 - 2" passes the smallest integer by one and
// wraps to INT_MAX. "WordIsLearned (...)" with a blank is an unknown function, so its string stays
// on the stack and can equal "hello". "\"x\" + 1" shows x1 in the result text but has the value 0,
// as a string does.
const Case kCases[] = {
    // precedence and associativity
    {"1 + 2 * 3", 7, "OK <7, 1>"},
    {"(1 + 2) * 3", 9, nullptr},
    {"10 - 4 - 3", 3, nullptr},
    {"7 / 2", 3, nullptr},
    {"-7 / 2", -3, nullptr},
    {"7 / 2.0", FloatBits(3.5f), "OK <3.5000, 1>"},
    {"2 > 1 == 1", 1, nullptr},
    {"1 || 0 && 0", 1, nullptr},
    {"0 && 1 || 1", 1, nullptr},
    {"1 + 1 > 1 + 0", 1, nullptr},
    // prefix operators
    {"-3 * 2", -6, nullptr},
    {"!0", 1, nullptr},
    {"!5", 0, nullptr},
    {"-(-4)", 4, nullptr},
    {"1 - -2", 3, nullptr},
    {"!!1", kFails, nullptr},
    {"--1", kFails, nullptr},
    {"-!1", kFails, nullptr},
    {"!-1", kFails, nullptr},
    {"+1", kFails, nullptr},
    // strings
    {"\"ab\" == \"ab\"", 1, nullptr},
    {"\"ab\" != \"ab\"", 0, nullptr},
    {"\"12\" == 12", 0, nullptr},
    {"\"12\" != 12", 1, nullptr},
    {"12 == \"12\"", 0, nullptr},
    {"\"x\" + 1 == \"x1\"", 1, nullptr},
    {"\"x\" + 1.5 == \"x1.5000\"", 1, nullptr},
    {"\"x\" + \"y\" == \"xy\"", 1, nullptr},
    {"\"b\" > \"a\"", 1, nullptr},
    {"\"a\" < \"ab\"", 1, nullptr},
    {"\"ab\" <= \"b\"", 1, nullptr},
    {"\"\xb0\xa1\" > \"z\"", 1, nullptr},  // bytes compare without sign
    {"\"a\\\"b\" + 1 == \"a\\\"b1\"", 1, nullptr},
    {"\"a\\\\\" == \"a\\\\\"", 1, nullptr},
    {"\"a\\\"", kFails, nullptr},
    {"1 - \"a\"", kFails, nullptr},
    {"2 * \"a\"", kFails, nullptr},
    {"2 / \"a\"", kFails, nullptr},
    {"!\"a\"", kFails, nullptr},
    {"-\"a\"", kFails, nullptr},
    // a string reads as the number 0 wherever a number is read
    {"\"x\"", 0, "OK <x, 1>"},
    {"\"x\" + 1", 0, "OK <x1, 1>"},
    {"1 + \"x\" == 1", 1, nullptr},
    {"1 + \"x\"", 1, "OK <1, 1>"},
    {"1.5 + \"x\"", FloatBits(1.5f), nullptr},
    {"\"a\" && 1", 0, nullptr},
    {"1 || \"a\"", 1, nullptr},
    {"\"a\" || \"b\"", 0, nullptr},
    {"\"a\" > 1", 0, nullptr},
    {"\"a\" < 1", 1, nullptr},
    {"\"a\" >= 0.0", 1, nullptr},
    {"\"a\" - 1", -1, nullptr},
    {"\"a\" * 2 + 3", 3, nullptr},
    {"\"a\" / 2", 0, nullptr},
    {"\"a\" - \"b\" == 0", kFails, nullptr},  // a string literal cannot follow "-"
    {"mood && 1", 0, nullptr},
    {"!mood", 1, nullptr},
    {"mood - 1", -1, nullptr},
    {"2 / mood", kFails, nullptr},  // integer division by zero
    {"-mood", 0, "OK <, 1>"},
    {"-mood + 2", 2, nullptr},
    {"\"v\" + -mood", 0, "OK <v0.0000, 1>"},
    {"-mood == \"\"", 0, nullptr},
    {"-mood == 0", 1, nullptr},
    // floats
    {"1.5f > 1", 1, nullptr},
    {"2.5F == 2.5", 1, nullptr},
    {"1f", kFails, nullptr},
    {".5", FloatBits(0.5f), "OK <0.5000, 1>"},
    {"5.", FloatBits(5.0f), nullptr},
    {"1e3", kFails, nullptr},
    {"0.1 + 0.2 == 0.3", 1, nullptr},  // in single precision
    {"1 / 0.0 > 1000000", 1, nullptr},
    {"0 - 1.5", FloatBits(-1.5f), nullptr},
    {"0.0", 0, nullptr},
    {"3 == 3.0", 1, nullptr},
    {"1.5 && 0", 0, nullptr},
    // two-character operators, white space
    {"1 > = 0", kFails, nullptr},
    {"1 >= 0", 1, nullptr},
    {"1>=0", 1, nullptr},
    {"1 = 1", kFails, nullptr},
    {"1 & 1", kFails, nullptr},
    {"1 | 1", kFails, nullptr},
    {"5 % 2", kFails, nullptr},
    {"  \t1 +\r\n2", 3, nullptr},
    {"1 ", kFails, nullptr},
    {"", kFails, nullptr},
    {"   ", kFails, nullptr},
    {"(1", kFails, nullptr},
    {"1)", kFails, nullptr},
    {"1 2", kFails, nullptr},
    // integers
    {"2147483647 + 1 < 0", 1, nullptr},
    {"0 - 2147483647 - 2", INT_MAX, nullptr},
    {"99999999999", INT_MAX, nullptr},
    {"65536 * 65536", 0, nullptr},
    {"1 / 0", kFails, nullptr},
    {"(0 - 2147483647 - 1) / -1", kFails, nullptr},
    {"(0 - 2147483647 - 1) / 1 < 0", 1, nullptr},
    // identifiers
    {"unknown_name == 0", 1, nullptr},
    {"true", 0, nullptr},
    {"level > 3 && level < 6", 1, nullptr},
    {"mood == \"happy\"", 1, nullptr},
    {"mood + \"!\" == \"happy!\"", 1, nullptr},
    {"temp > 1.4 && temp < 1.6", 1, nullptr},
    {"_a1", 0, nullptr},
    {"1abc", kFails, nullptr},
    // calls
    {"Foo(7) > 3", 1, "OK <1, 1>"},
    {"Foo(7, 8) + 1", 9, "OK <9, 2>"},
    {"Foo()", kFails, nullptr},
    {"Foo() + 1", kFails, nullptr},
    {"Foo(1,)", kFails, nullptr},
    {"IsWordLearned(1,2,3,4,5)", 5, "OK <5, 5>", kPk},
    {"IsWordLearned(1,2,3,4,5)", 1, "OK <1, 1>"},
    {"IsWordLearned(1,2,4,5,6)", 0, nullptr},
    {"IsWordLearned(-1,-1,-1,-1,-1)", 0, nullptr},
    {"IsWordLearned(1,2,3,4)", kFails, nullptr},
    {"IsWordLearned(1,2,\"3\",4,5)", 0, nullptr},
    {"IsWordLearned(\"a\",\"a\",\"a\",\"a\",9)", 1, nullptr},
    {"IsWordLearned (1,2,3,4,5)", 5, "OK <5, 5>"},
    {"WordIsLearned(\"hello\")", 1, nullptr},
    {"WordIsLearned(\"hel\" + \"lo\") && 1", 1, nullptr},
    {"WordIsLearned(\"bye\")", 0, nullptr},
    {"WordIsLearned(5)", 0, nullptr},
    {"WordIsLearned()", kFails, nullptr},
    {"WordIsLearned (\"hello\") == \"hello\"", 1, nullptr},
    {"WordIsLearned(\"hello\")", 0, "OK <hello, 1>", kPk},  // the string stays on the stack
};

class Expressions : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        board.SetInt("level", 5);
        board.SetString("mood", "happy");
        board.SetFloat("temp", 1.5f);
        context.SetBoardValues(&board);
    }

    // The context keeps only a pointer to the board, so the board is declared first and destroyed
    // last.
    ScriptVal board;
    ScriptValOP context;
    FakeWords words;
};

TEST_P(Expressions, GiveTheirValue)
{
    const Case& c = GetParam();
    ConditionEvaluator evaluator;
    evaluator.words = &words;
    evaluator.fileName = "case.tlk";
    // A value that no row expects, so a failed evaluation that wrote to the result would be
    // noticed.
    int result = 12345;
    bool ok = evaluator.EvaluateExpression(c.text, &result, &context, c.kind);
    if (c.result == kFails) {
        EXPECT_FALSE(ok);
        EXPECT_EQ(result, 12345) << "a failed evaluation leaves the result alone";
        return;
    }
    ASSERT_TRUE(ok);
    EXPECT_EQ(result, c.result);
    if (c.resultText) {
        EXPECT_STREQ(evaluator.resultText, c.resultText);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Expressions, ::testing::ValuesIn(kCases));

// The evaluator pops its arguments from a stack, so the last one written comes first in the array.
TEST(ConditionEvaluator, WordFunctionsPassIdsLastArgumentFirst)
{
    FakeWords words;
    ScriptValOP context;
    ConditionEvaluator evaluator;
    evaluator.words = &words;
    int result = 0;
    ASSERT_TRUE(evaluator.EvaluateExpression("IsWordLearned(11,12,-1,14,15)", &result, &context, kTalk));
    ASSERT_EQ(words.asked.size(), 1u);
    EXPECT_EQ(words.asked[0], (std::vector<int>{15, 14, -1, 12, 11}));

    // The count is still 1 from the call above: five unused ids give 0 without a question.
    ASSERT_TRUE(evaluator.EvaluateExpression("IsWordLearned(-1,-1,-1,-1,-1)", &result, &context, kTalk));
    EXPECT_EQ(words.asked.size(), 1u) << "no id left: the server client is not asked";

    ASSERT_TRUE(evaluator.EvaluateExpression("WordIsLearned(7)", &result, &context, kTalk));
    EXPECT_EQ(words.texts, std::vector<std::string>{""}) << "a number has no text";
}

// The sum is 0 only if both functions give 0, and the start value of -1 shows that the result was
// really written.
TEST(ConditionEvaluator, WithoutWordTestsWordsAreNotLearned)
{
    ScriptValOP context;
    ConditionEvaluator evaluator;
    int result = -1;
    ASSERT_TRUE(
        evaluator.EvaluateExpression("WordIsLearned(\"hello\") + IsWordLearned(3,3,3,3,3)", &result, &context, kTalk));
    EXPECT_EQ(result, 0);
}

// With kind 0 the name pushes nothing, the stack is empty at the end, and the evaluation fails
// although the board knows "level". With a null context the name still pushes a 0, so "level + 1"
// is 1.
TEST(ConditionEvaluator, OtherContextKindsPushNoNames)
{
    ScriptVal board;
    board.SetInt("level", 5);
    ScriptValOP context;
    context.SetBoardValues(&board);
    ConditionEvaluator evaluator;
    int result = 0;
    EXPECT_TRUE(evaluator.EvaluateExpression("level", &result, &context, kTalk));
    EXPECT_EQ(result, 5);
    EXPECT_FALSE(evaluator.EvaluateExpression("level", &result, &context, 0)) << "nothing to read";
    EXPECT_TRUE(evaluator.EvaluateExpression("level + 1", &result, nullptr, kTalk)) << "no context: names are 0";
    EXPECT_EQ(result, 1);
}

// The reported rest starts with a blank in both cases, because an operator's match includes the
// blanks before it. In the first text the parser stops after "1 + 2". In the second "level" is 0
// without a board, the division fails, and the later comparison does not move the position.
// Setting scriptName selects the other heading and indents the second line.
TEST(ConditionEvaluator, FailureMessageNamesWhereParsingStopped)
{
    ScriptValOP context;
    ConditionEvaluator evaluator;
    evaluator.fileName = "idle.tlk";
    int result = 0;
    LogCapture capturedLog;
    EXPECT_FALSE(evaluator.EvaluateExpression("1 + 2 ) 3", &result, &context, kTalk));
    EXPECT_EQ(capturedLog.Take(), "[TLK] @file : idle.tlk 1 + 2 ) 3 failed\n[TLK] stopped at :  ) 3\n\n");

    evaluator.scriptName = "greet";
    EXPECT_FALSE(evaluator.EvaluateExpression("level / 0 > 1", &result, &context, kTalk));
    EXPECT_EQ(capturedLog.Take(),
              "[TLK]  eval : idle.tlk/greet level / 0 > 1 failed\n[TLK]  stopped at :  / 0 > 1\n\n");
}

// Foo is unknown, so both arguments stay on the stack: the last one, 3.25, is the value and the
// depth is 2. The failed call after it must not touch that text.
TEST(ConditionEvaluator, ResultTextKeepsTheLastSuccess)
{
    ScriptValOP context;
    ConditionEvaluator evaluator;
    int result = 0;
    ASSERT_TRUE(evaluator.EvaluateExpression("Foo(\"long text\", 3.25)", &result, &context, kTalk));
    EXPECT_EQ(result, FloatBits(3.25f));
    EXPECT_STREQ(evaluator.resultText, "OK <3.2500, 2>");
    ASSERT_FALSE(evaluator.EvaluateExpression("(", &result, &context, kTalk));
    EXPECT_STREQ(evaluator.resultText, "OK <3.2500, 2>");
}

// The limit is 32 open parentheses. The call has 32 inside its own, which makes 33 and is refused.
// The quoted text holds 1000 but is a single string; only its success is checked, as the
// comparison itself gives 0.
TEST(ConditionEvaluator, DeepNestingFailsInsteadOfExhaustingTheStack)
{
    ScriptValOP context;
    ConditionEvaluator evaluator;
    int result = 0;
    const std::string deep = std::string(1000, '(') + "1" + std::string(1000, ')');
    EXPECT_FALSE(evaluator.EvaluateExpression(deep.c_str(), &result, &context, kTalk));
    const std::string deepest = std::string(32, '(') + "1" + std::string(32, ')');
    EXPECT_TRUE(evaluator.EvaluateExpression(deepest.c_str(), &result, &context, kTalk));
    EXPECT_EQ(result, 1);
    const std::string call = "Foo(" + std::string(32, '(') + "2" + std::string(32, ')') + ")";
    EXPECT_FALSE(evaluator.EvaluateExpression(call.c_str(), &result, &context, kTalk)) << "a call nests too";
    const std::string quoted = "\"" + std::string(1000, '(') + "\" == \"\"";
    EXPECT_TRUE(evaluator.EvaluateExpression(quoted.c_str(), &result, &context, kTalk))
        << "parentheses inside a string do not nest";
}

}  // namespace
