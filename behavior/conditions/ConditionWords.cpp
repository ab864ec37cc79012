#include "behavior/conditions/ConditionWords.h"

namespace {

ConditionWords* g_words = nullptr;

}  // namespace

ConditionWords::~ConditionWords() = default;

void ConditionWords::Install(ConditionWords* words)
{
    g_words = words;
}

ConditionWords* ConditionWords::Installed()
{
    return g_words;
}
