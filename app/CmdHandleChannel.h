// The command handler of the visit and fight commands.
#pragma once

#include "foundation/CmdDispatcher.h"

class CmdHandleChannel : public CmdDispatcher::CmdHandle {
public:
    bool OnCmd(CmdObject* cmd) override;
    bool Notify(const char* name, int type) override;
};
