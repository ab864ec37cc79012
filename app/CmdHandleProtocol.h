// The command handler of the account and login commands (type 2): it claims every one of them.
#pragma once

#include "foundation/core/CmdDispatcher.h"

class CmdHandleProtocol : public CmdDispatcher::CmdHandle {
public:
    bool OnCmd(CmdObject* cmd) override;
    bool Notify(const char* name, int type) override;
};
