#include "app/CmdHandleChannel.h"

#include <string>

#include "foundation/NotBuiltYet.h"

bool CmdHandleChannel::OnCmd(CmdObject* cmd)
{
    if (cmd != nullptr)
        LogNotBuiltYet(("CmdHandleChannel::OnCmd \"" + cmd->GetName() + "\"").c_str());
    return false;
}

bool CmdHandleChannel::Notify(const char*, int)
{
    return false;
}
