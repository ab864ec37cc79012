#include "gfx/GfxProgram.h"

#include "foundation/core/NotBuiltYet.h"
#include "gfx/server/GfxServer.h"

GfxServer* GfxProgram::NewServer(HWND mainWindow, int petRows)
{
    return new GfxServer(mainWindow, petRows);
}

bool GfxProgram::ArePetsVisible()
{
    GfxServer* gfx = GfxServer::Instance();
    return gfx != nullptr && gfx->ArePetsVisible();
}

void GfxProgram::SetPetsVisible(int how)
{
    if (GfxServer* gfx = GfxServer::Instance())
        gfx->SetPetsVisible(how);
}

void GfxProgram::EnablePlayerSound(int on)
{
    if (GfxServer* gfx = GfxServer::Instance())
        gfx->EnablePlayerSound(on);
}

void GfxProgram::CopyRowSnapshot(int)
{
    LogNotBuiltYet("GfxServer::SaveRowSnapshot (pet snapshots)");
}
