/*
 * Creates the graphics server and asks the live one whether the pets show, while the setters and
 * the clipboard snapshot only report themselves as not built yet and ignore their arguments.
 */
#include "gfx/GfxNotBuilt.h"

#include "foundation/core/NotBuiltYet.h"
#include "gfx/GfxServer.h"

GfxServer* GfxNotBuilt::NewServer(HWND mainWindow, int petRows)
{
    return new GfxServer(mainWindow, petRows);
}

bool GfxNotBuilt::ArePetsVisible()
{
    GfxServer* gfx = GfxServer::Instance();
    return gfx != nullptr && gfx->ArePetsVisible();
}

void GfxNotBuilt::SetPetsVisible(int)
{
    LogNotBuiltYet("GfxServer::SetPetsVisible (pet windows)");
}

void GfxNotBuilt::EnablePlayerSound(int)
{
    LogNotBuiltYet("GfxServer::EnablePlayerSound (pet windows)");
}

void GfxNotBuilt::CopyRowSnapshot(int)
{
    LogNotBuiltYet("GfxServer::SaveRowSnapshot (pet graphics)");
}
