// The command handler of the dialog commands.
#pragma once

#include "foundation/CmdDispatcher.h"

class CmdHandleDialog : public CmdDispatcher::CmdHandle {
public:
    bool OnCmd(CmdObject* cmd) override;
    bool Notify(const char* name, int type) override;
};
