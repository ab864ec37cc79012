#include "gfx/GfxServer.h"

#include "foundation/NotBuiltYet.h"

GfxServer* GfxServer::Instance()
{
    return nullptr;
}

bool GfxServer::ArePetsVisible() const
{
    LogNotBuiltYet("GfxServer::ArePetsVisible");
    return false;
}
