#include "gfx/GfxProgram.h"

#include <string>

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

void GfxProgram::CopyRowSnapshot(int row)
{
    // An empty name puts the picture on the clipboard.
    if (GfxServer* gfx = GfxServer::Instance())
        gfx->SaveRowSnapshot(row, std::string(), nullptr);
}
