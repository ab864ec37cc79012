#include <cstring>

#include "outside/htmlayout/EventHandler.h"

namespace htmlayout {

// Defined with the stock behaviours: calling it keeps their objects in every program that
// looks behaviours up.
void LinkStockBehaviors();

behavior*& behavior::root()
{
    // Function-local, so behaviours linking themselves during static initialisation always find
    // the list ready.
    static behavior* first = nullptr;
    return first;
}

behavior* behavior::find(const char* name)
{
    LinkStockBehaviors();
    if (!name)
        return nullptr;
    for (behavior* b = root(); b; b = b->next) {
        if (b->name && std::strcmp(b->name, name) == 0)
            return b;
    }
    return nullptr;
}

}  // namespace htmlayout
