#include "app/CmdHandleChannel.h"

#include <cstdint>
#include <string>

#include "foundation/core/CmdObject.h"
#include "foundation/script/ScriptVal.h"

bool CmdHandleChannel::PKEventFilter::Check(const ScriptVal& event)
{
    int32_t priority = 0;
    if (!event.Packet::CKeyVal<ic_string>::GetInt(ic_string("evtprio"), priority))
        priority = 0;
    return priority >= 100;
}

bool CmdHandleChannel::OnCmd(CmdObject* cmd)
{
    // The notices that the visit partner's pet came and went: nothing acts on them.
    if (cmd && cmd->GetType() == kCmdChannel) {
        const std::string name = cmd->GetName();
        if (name == "buddyconn" || name == "buddydisconn")
            cmd->MarkActedOn();
    }
    return false;
}

bool CmdHandleChannel::Notify(const char*, int)
{
    return false;
}
