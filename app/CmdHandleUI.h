// The command handler of the window commands.
#pragma once

#include "foundation/CmdDispatcher.h"

class CmdHandleUI : public CmdDispatcher::CmdHandle {
public:
    bool OnCmd(CmdObject* cmd) override;
    bool Notify(const char* name, int type) override;
};
