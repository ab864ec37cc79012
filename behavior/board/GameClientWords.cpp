/*
 * Forwards questions about learned words to the game-server client's single instance and keeps no
 * state of its own. Get hands out one shared object, built on first use, which the one-argument
 * IsLearnedWordText passes to the two-argument form.
 */
#include "behavior/board/LearnedWords.h"

#include "net/CBusinessInterface.h"

int64_t GameClientWords::FindWordIds(const std::string& text)
{
    return CBusinessInterface::Instance()->FindWordIds(text);
}

std::string GameClientWords::FindLearnedWord(std::vector<int32_t>& ids)
{
    return CBusinessInterface::Instance()->FindLearnedWord(ids);
}

bool GameClientWords::SaveWord(const std::string& text, std::vector<int32_t>& ids)
{
    return CBusinessInterface::Instance()->SaveWord(text, ids);
}

GameClientWords& GameClientWords::Get()
{
    static GameClientWords words;
    return words;
}

bool IsLearnedWordText(const std::string& text, LearnedWords& words)
{
    return words.FindWordIds(text) != 0;
}

bool IsLearnedWordText(const std::string& text)
{
    return IsLearnedWordText(text, GameClientWords::Get());
}
