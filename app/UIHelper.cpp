#include "app/UIHelper.h"

#include "foundation/NotBuiltYet.h"

#include <cstdio>

void UIHelper::FireEvent(const char*)
{
    LogNotBuiltYet("UIHelper::FireEvent (script events)");
}

bool UIHelper::GetTaskIcon()
{
    LogNotBuiltYet("UIHelper::GetTaskIcon (behaviour context)");
    return false;
}

void ShowErrorMessage(HWND, const char* key)
{
    std::printf("[CPP] error %s\n", key ? key : "");
    LogNotBuiltYet("ShowErrorMessage (native message box)");
}
