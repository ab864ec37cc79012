/*
 * Gives the interface's virtual destructor its body, in one place.
 */
#include "behavior/conditions/ConditionWords.h"

ConditionWords::~ConditionWords() = default;
