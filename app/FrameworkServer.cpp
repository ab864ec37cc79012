#include "app/FrameworkServer.h"

#include "foundation/NotBuiltYet.h"

FrameworkServer::FrameworkServer() = default;
FrameworkServer::~FrameworkServer() = default;

bool FrameworkServer::InitWithArgs(const char*, HWND)
{
    LogNotBuiltYet("FrameworkServer::InitWithArgs (the servers)");
    return false;
}

void FrameworkServer::Term()
{
    initialised_ = false;
}

void FrameworkServer::Tick()
{
}

bool FrameworkServer::HasOwnAvatar() const
{
    return false;
}
