// Condition texts from the talk-script index and the world tables through the evaluator, in both
// context kinds, against a board with an integer, a float and a text value and learned-word tests
// that answer. A successful evaluation's result text is always terminated inside its field.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "behavior/conditions/ConditionEvaluator.h"
#include "behavior/conditions/ConditionWords.h"
#include "behavior/conditions/ScriptValOP.h"
#include "testing/FuzzSupport.h"

namespace {

class Words : public ConditionWords {
public:
    bool IsWordLearnedTest(const int ids[5]) override { return ids[0] == 1; }
    bool IsLearnedWordText(const std::string& text) override { return text.size() == 2; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = (felbix_fuzz::QuietStdout(), true);
    (void)quiet;
    static Words words;
    const std::string text(reinterpret_cast<const char*>(data), size);  // a NUL ends the condition early
    ScriptVal board;
    board.SetInt("level", 4);
    board.SetFloat("temp", 1.5f);
    board.SetString("mood", "calm");
    ScriptValOP context;
    context.SetBoardValues(&board);
    for (int kind : {ConditionEvaluator::kPkContext, ConditionEvaluator::kTalkContext}) {
        ConditionEvaluator evaluator;
        evaluator.words = &words;
        evaluator.scriptName = "fuzz";
        int result = 0;
        if (evaluator.EvaluateExpression(text.c_str(), &result, &context, kind))
            felbix_fuzz::Check(std::memchr(evaluator.resultText, 0, sizeof evaluator.resultText) != nullptr &&
                               std::strncmp(evaluator.resultText, "OK <", 4) == 0);
    }
    return 0;
}
