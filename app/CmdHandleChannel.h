// The command handler of the visit and fight commands, which claims none of them, and the filter
// that lets only urgent events reach the pets during a fight.
#pragma once

#include "foundation/core/CmdDispatcher.h"
#include "behavior/board/DashBoardBase.h"

class CmdHandleChannel : public CmdDispatcher::CmdHandle {
public:
    // Passes events of priority 100 and above.
    class PKEventFilter : public DashBoardBase::EventFilter {
    public:
        bool Check(const ScriptVal& event) override;
    };

    bool OnCmd(CmdObject* cmd) override;
    bool Notify(const char* name, int type) override;
};
