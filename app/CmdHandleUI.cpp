#include "app/CmdHandleUI.h"

#include <string>

#include "foundation/NotBuiltYet.h"

bool CmdHandleUI::OnCmd(CmdObject* cmd)
{
    if (cmd != nullptr)
        LogNotBuiltYet(("CmdHandleUI::OnCmd \"" + cmd->GetName() + "\"").c_str());
    return false;
}

bool CmdHandleUI::Notify(const char*, int)
{
    return false;
}
