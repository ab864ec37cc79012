#include "app/CmdHandleDialog.h"

#include <string>

#include "foundation/NotBuiltYet.h"

bool CmdHandleDialog::OnCmd(CmdObject* cmd)
{
    if (cmd != nullptr)
        LogNotBuiltYet(("CmdHandleDialog::OnCmd \"" + cmd->GetName() + "\"").c_str());
    return false;
}

bool CmdHandleDialog::Notify(const char*, int)
{
    return false;
}
