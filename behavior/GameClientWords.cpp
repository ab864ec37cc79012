/*
 * Passes the three learned-word calls on to the game-server client with their arguments unchanged;
 * the client is held by reference and must outlive this object.
 */
#include "behavior/GameClientWords.h"

#include "net/CBusinessInterface.h"

int64_t GameClientWords::FindWordIds(const std::string& text)
{
    return client_.FindWordIds(text);
}

std::string GameClientWords::FindLearnedWord(std::vector<int32_t>& ids)
{
    return client_.FindLearnedWord(ids);
}

bool GameClientWords::SaveWord(const std::string& text, std::vector<int32_t>& ids)
{
    return client_.SaveWord(text, ids);
}
