#include "gfx/GfxProgram.h"

ServerBase* GfxProgram::NewServer(HWND, int, DataMgrServer*, ScriptServer*)
{
    return nullptr;
}

void GfxProgram::MakeDeferredWindows() {}

void GfxProgram::Update(float) {}

void GfxProgram::SetCmdInspector(GfxCmdInspector*) {}

void GfxProgram::HideRowExtras(int) {}

BehStage* GfxProgram::Stage()
{
    return nullptr;
}

FsmScript::SceneStage* GfxProgram::Scenes()
{
    return nullptr;
}

SceneHost* GfxProgram::SceneDrawing()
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

bool GfxProgram::WatchRowFrames(int, SlotDataInspector*)
{
    return false;
}

bool GfxProgram::SaveRowPicture(int, const std::string&, const std::string&, bool)
{
    return false;
}

// The host is not kept, so GetHealthHost returns null even after a call.
void GfxProgram::SetHealthHost(HealthHost*) {}

HealthHost* GfxProgram::GetHealthHost()
{
    return nullptr;
}
