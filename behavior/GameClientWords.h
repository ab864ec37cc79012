// The learned words of the game-server client, as the behaviours' board asks for them.
#pragma once

#include "behavior/board/LearnedWords.h"

class CBusinessInterface;

// The game-server client's learned words. Final: the behaviour program deletes it as this class,
// and its base has no virtual destructor.
class GameClientWords final : public LearnedWords {
public:
    explicit GameClientWords(CBusinessInterface& client) : client_(client) {}

    int64_t FindWordIds(const std::string& text) override;
    std::string FindLearnedWord(std::vector<int32_t>& ids) override;
    bool SaveWord(const std::string& text, std::vector<int32_t>& ids) override;

private:
    CBusinessInterface& client_;
};
