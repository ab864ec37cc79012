#include "im/IMServer.h"

#include "foundation/NotBuiltYet.h"

IMServer* IMServer::Instance()
{
    return nullptr;
}

void IMServer::DispatchQueued()
{
    LogNotBuiltYet("IMServer::DispatchQueued");
}
