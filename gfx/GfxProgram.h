// Pet graphics as the program has them: under Wine the real graphics server and its pet windows
// (GfxProgram.cpp); in the native build there are no pet windows (GfxProgramPosix.cpp): no server,
// the pets are never visible.
#pragma once

#include "gfx/GfxFace.h"

class GfxProgram : public GfxFace {
public:
    ServerBase* NewServer(HWND mainWindow, int petRows, DataMgrServer* data, ScriptServer* script) override;
    void MakeDeferredWindows() override;
    void Update(float prerenderSleepRatio) override;
    void SetCmdInspector(GfxCmdInspector* inspector) override;
    void HideRowExtras(int row) override;
    BehStage* Stage() override;
    FsmScript::SceneStage* Scenes() override;
    SceneHost* SceneDrawing() override;
    bool ArePetsVisible() override;
    void SetPetsVisible(int how) override;
    void EnablePlayerSound(int on) override;
    void CopyRowSnapshot(int row) override;
    bool WatchRowFrames(int row, SlotDataInspector* observer) override;
    bool SaveRowPicture(int row, const std::string& path, const std::string& background, bool animated) override;
    void SetHealthHost(HealthHost* host) override;
    HealthHost* GetHealthHost() override;
};
