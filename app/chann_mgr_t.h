// The channel manager: decides whether the visit, fight and travel commands may run now, and
// sends the visit message "talkaboutyou".
#pragma once

#include "foundation/core/CmdDispatcher.h"

class chann_mgr_t : public CmdDispatcher::CmdHandle {
public:
    bool OnCmd(CmdObject* cmd) override;
    bool Notify(const char* name, int type) override;
    void OnAttach() override {}
    void CloseAll() override {}
};
