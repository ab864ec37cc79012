// The learned-word tests of the condition functions IsWordLearned and WordIsLearned, answered by
// the word table over the pet's learned words. The behaviour server makes one when it starts and
// hands it to the evaluators of its conditions.
#pragma once

#include "behavior/board/LearnedWords.h"
#include "behavior/conditions/ConditionWords.h"

class BoardConditionWords : public ConditionWords {
public:
    explicit BoardConditionWords(LearnedWords& words) : words_(words) {}

    bool IsWordLearnedTest(const int ids[5]) override;
    bool IsLearnedWordText(const std::string& text) override;

private:
    LearnedWords& words_;
};
