/*
 * Holds the process-wide queue pointer without owning it; null until set.
 */
#include "behavior/board/BehaviorQueue.h"

namespace {
BehaviorQueue* gInstance = nullptr;
}

BehaviorQueue* BehaviorQueue::Instance()
{
    return gInstance;
}

void BehaviorQueue::SetInstance(BehaviorQueue* queue)
{
    gInstance = queue;
}
