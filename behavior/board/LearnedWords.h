// The words the pet learned from its owner, as the game server keeps them: a text stored under a
// list of word ids. What the board asks of its surroundings: the behaviour program answers with the
// game-server client's words (behavior/GameClientWords.h); tests give their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class LearnedWords {
public:
    // The key of the word ids under which the text is stored; 0 when it is not a learned word.
    virtual int64_t FindWordIds(const std::string& text) = 0;
    // The text stored under these ids; empty when there is none. May reorder the ids.
    virtual std::string FindLearnedWord(std::vector<int32_t>& ids) = 0;
    // Stores the text under the ids and sends it to the server; false when the ids cannot key it.
    virtual bool SaveWord(const std::string& text, std::vector<int32_t>& ids) = 0;

protected:
    ~LearnedWords() = default;
};

// True when the text is one of the learned words.
bool IsLearnedWordText(const std::string& text, LearnedWords& words);
