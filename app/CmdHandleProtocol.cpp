#include "app/CmdHandleProtocol.h"

#include <string>

#include "foundation/NotBuiltYet.h"

bool CmdHandleProtocol::OnCmd(CmdObject* cmd)
{
    if (cmd != nullptr)
        LogNotBuiltYet(("CmdHandleProtocol::OnCmd \"" + cmd->GetName() + "\"").c_str());
    return false;
}

bool CmdHandleProtocol::Notify(const char*, int)
{
    return false;
}
