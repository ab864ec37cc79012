#include "app/UIHelper.h"

#include "foundation/NotBuiltYet.h"


void UIHelper::FireEvent(const char*)
{
    LogNotBuiltYet("UIHelper::FireEvent (script events)");
}

void UIHelper::FireEventArgs(const char*, const char*)
{
    LogNotBuiltYet("UIHelper::FireEventArgs (script events)");
}

bool UIHelper::GetTaskIcon()
{
    LogNotBuiltYet("UIHelper::GetTaskIcon (behaviour context)");
    return false;
}
