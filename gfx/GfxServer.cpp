/*
 * Keeps the global pointer behind GfxServer::Instance, which the constructor sets and the
 * destructor clears.
 */
#include "gfx/GfxServer.h"

#include "foundation/core/NotBuiltYet.h"

namespace {
GfxServer* gInstance = nullptr;
}

GfxServer::GfxServer(HWND mainWindow, int petRows) : mainWindow_(mainWindow), petRows_(petRows)
{
    gInstance = this;
}

GfxServer::~GfxServer()
{
    // A server built later takes over gInstance; destroying the older one must not clear the
    // pointer to the newer.
    if (gInstance == this)
        gInstance = nullptr;
}

GfxServer* GfxServer::Instance()
{
    return gInstance;
}

bool GfxServer::Init()
{
    LogNotBuiltYet("GfxServer::Init (pet graphics)");
    return false;
}

bool GfxServer::Shutdown()
{
    return true;
}

void GfxServer::Update()
{
}

bool GfxServer::ArePetsVisible() const
{
    LogNotBuiltYet("GfxServer::ArePetsVisible");
    return false;
}
