// The first server of the program: it holds the one command dispatcher, drains its queue on every
// tick and clears it at shut-down.
#pragma once

#include "foundation/core/CmdDispatcher.h"
#include "foundation/core/ServerBase.h"

class SystemServer : public ServerBase {
public:
    SystemServer();
    ~SystemServer() override;
    SystemServer(const SystemServer&) = delete;
    SystemServer& operator=(const SystemServer&) = delete;

    // The live instance, or null when there is none.
    static SystemServer* Instance();

    void Tick() override;
    bool Init() override;
    bool Shutdown() override;

    CmdDispatcher* GetCmdDispatcher() { return &dispatcher_; }

private:
    CmdDispatcher dispatcher_;
};
