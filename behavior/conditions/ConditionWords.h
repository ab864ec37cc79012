// The learned-word tests behind the condition functions IsWordLearned and WordIsLearned. They
// ask the game-server client's learned words; the behaviour server hands its tests to the
// evaluators of its conditions. An evaluator given none gives 0 for both functions.
#pragma once

#include <string>

class ConditionWords {
public:
    virtual ~ConditionWords();
    // The five ids in argument order, -1 for an unused one; true when the learned word stored
    // under the ids other than -1 has a text.
    virtual bool IsWordLearnedTest(const int ids[5]) = 0;
    // True when the text is a learned word.
    virtual bool IsLearnedWordText(const std::string& text) = 0;
};
