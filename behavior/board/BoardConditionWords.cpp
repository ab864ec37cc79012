/*
 * Forwards both tests to the free functions of the same names, which the members would hide
 * without the leading "::".
 */
#include "behavior/board/BoardConditionWords.h"

#include "behavior/board/WordTable.h"

bool BoardConditionWords::IsWordLearnedTest(const int ids[5])
{
    return ::IsWordLearnedTest(ids, words_);
}

bool BoardConditionWords::IsLearnedWordText(const std::string& text)
{
    return ::IsLearnedWordText(text, words_);
}
