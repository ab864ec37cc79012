// The words the pet learned from its owner, as the game server keeps them: a text stored under a
// list of word ids. GameClientWords asks the game-server client; tests give their own.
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

class CBusinessInterface;

// The game-server client's learned words.
class GameClientWords : public LearnedWords {
public:
    explicit GameClientWords(CBusinessInterface& client) : client_(client) {}

    int64_t FindWordIds(const std::string& text) override;
    std::string FindLearnedWord(std::vector<int32_t>& ids) override;
    bool SaveWord(const std::string& text, std::vector<int32_t>& ids) override;

private:
    CBusinessInterface& client_;
};

// True when the text is one of the learned words.
bool IsLearnedWordText(const std::string& text, LearnedWords& words);
