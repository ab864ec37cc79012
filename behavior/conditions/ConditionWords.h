// The learned-word tests behind the condition functions IsWordLearned and WordIsLearned. They
// ask the game-server client's learned words; the behaviour installs them once at start-up.
// Until something is installed both functions give 0.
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

    // The process-wide tests (null: none). The caller keeps the object alive while installed.
    static void Install(ConditionWords* words);
    static ConditionWords* Installed();
};
