// Conditions read the pet's board: its values through the talk-script context, its learned words
// through the installed word tests.
#include "behavior/board/BoardConditionWords.h"

#include "behavior/board/tests/BoardFakes.h"
#include "behavior/conditions/ConditionEvaluator.h"
#include "behavior/conditions/ScriptValOP.h"
#include "testing/gtest.h"

namespace {

using board_test::FakeHost;
using board_test::FakeWords;
using board_test::TestClock;

struct Evaluated {
    bool valid;
    int value;
};

Evaluated Evaluate(const char* text, ScriptValOP& context, ConditionWords* words = nullptr)
{
    ConditionEvaluator evaluator;
    evaluator.words = words;
    int value = -12345;
    const bool valid = evaluator.EvaluateExpression(text, &value, &context, ConditionEvaluator::kTalkContext);
    return {valid, value};
}

TEST(BoardConditions, ReadThePetBoardsValuesAndLearnedWords)
{
    FakeHost host;
    TestClock clock;
    DashBoard board(&host, clock.Get());
    board.GetVars().SetInt("hunger", 70);
    board.GetVars().SetString("emotion", "smile");

    FakeWords words;
    words.learned[{3, 7}] = "你好";
    BoardConditionWords tests(words);

    ScriptValOP context;
    context.SetBoardValues(&board.GetVars());
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"hunger > 50 && emotion == \"smile\"", 1},
        {"hunger > 80", 0},
        {"IsWordLearned(3,7,-1,-1,-1)", 1},
        {"IsWordLearned(3,8,-1,-1,-1)", 0},
    };
    for (const auto& c : cases) {
        const Evaluated e = Evaluate(c.text, context, &tests);
        EXPECT_TRUE(e.valid) << c.text;
        EXPECT_EQ(c.value, e.value) << c.text;
    }
    // A value set on the board later is seen by the next condition.
    board.GetVars().SetInt("hunger", 90);
    EXPECT_EQ(1, Evaluate("hunger > 80", context, &tests).value);

    // An evaluator without the tests knows no word.
    EXPECT_EQ(0, Evaluate("IsWordLearned(3,7,-1,-1,-1)", context).value);
    board.Clear();
}

}  // namespace
