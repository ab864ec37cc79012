/*
 * Takes a text as learned when its lookup key is not 0.
 */
#include "behavior/board/LearnedWords.h"

bool IsLearnedWordText(const std::string& text, LearnedWords& words)
{
    return words.FindWordIds(text) != 0;
}
