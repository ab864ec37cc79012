#include "gfx/GfxProgram.h"

GfxServer* GfxProgram::NewServer(HWND, int)
{
    return nullptr;
}

bool GfxProgram::ArePetsVisible()
{
    return false;
}

void GfxProgram::SetPetsVisible(int) {}

void GfxProgram::EnablePlayerSound(int) {}

void GfxProgram::CopyRowSnapshot(int) {}

bool GfxProgram::WatchRowFrames(int, GfxServer::SlotDataInspector*)
{
    return false;
}
