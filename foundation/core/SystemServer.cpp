#include "foundation/core/SystemServer.h"

namespace {

SystemServer* g_systemServer = nullptr;

}  // namespace

SystemServer::SystemServer()
{
    g_systemServer = this;
}

SystemServer::~SystemServer()
{
    // Cleared before the dispatcher goes, so nobody posts into a dying queue.
    if (g_systemServer == this)
        g_systemServer = nullptr;
}

SystemServer* SystemServer::Instance()
{
    return g_systemServer;
}

void SystemServer::Tick()
{
    dispatcher_.Tick();
}

bool SystemServer::Init()
{
    return true;
}

bool SystemServer::Shutdown()
{
    dispatcher_.Clear();
    return true;
}
