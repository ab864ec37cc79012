/*
 * Turns down every command and notification it is offered, and lets an event through only if its
 * "evtprio" value is at least 100.
 */
#include "app/CmdHandleChannel.h"

#include <cstdint>
#include <string>

#include "foundation/core/CmdObject.h"
#include "foundation/script/ScriptVal.h"

bool CmdHandleChannel::PKEventFilter::Check(const ScriptVal& event)
{
    int32_t priority = 0;
    // An event without a readable priority counts as 0 and is held back.
    if (!event.Packet::CKeyVal<ic_string>::GetInt(ic_string("evtprio"), priority))
        priority = 0;
    return priority >= 100;
}

bool CmdHandleChannel::OnCmd(CmdObject*)
{
    return false;
}

bool CmdHandleChannel::Notify(const char*, int)
{
    return false;
}
