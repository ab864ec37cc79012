#include "ui/CLightMenu.h"

#include "foundation/core/NotBuiltYet.h"

std::string CDynamicItems::GetItemName(int) const
{
    LogNotBuiltYet("CDynamicItems::GetItemName (dynamic menus)");
    return std::string();
}

std::string CDynamicItems::GetItemCommand(int) const
{
    LogNotBuiltYet("CDynamicItems::GetItemCommand (dynamic menus)");
    return std::string();
}

int CDynamicItems::GetItemCount() const
{
    return 0;
}
