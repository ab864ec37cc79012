// What the shell asks of pet graphics: the graphics server it starts, updates and shuts down, the
// stages it hands the behaviour server, the pets' visibility, the animation player's sound,
// snapshots and pictures of a pet row, the frames drawn in one and the fight's health bars. The program's answer is
// GfxProgram.
#pragma once

#include <string>

#include "foundation/core/WindowTypes.h"
#include "gfx/server/GfxInspectors.h"

class BehStage;
class DataMgrServer;
class HealthHost;
class ScriptServer;
class SceneHost;
class ServerBase;

namespace FsmScript {
class SceneStage;
}

class GfxFace {
public:
    virtual ~GfxFace() = default;

    // The graphics server the framework starts, owns and shuts down, over the data manager and the
    // script machine (both outlive it); its pet windows wait for MakeDeferredWindows. Null when
    // there is none.
    virtual ServerBase* NewServer(HWND mainWindow, int petRows, DataMgrServer* data, ScriptServer* script) = 0;
    // On the live server (nothing without one): its pet rows' and global viewers' windows; one
    // frame, its 3D pre-renders sleeping that share of their time; the inspector of its windows'
    // events (null: none); every viewer of a row but its main viewer hidden.
    virtual void MakeDeferredWindows() = 0;
    virtual void Update(float prerenderSleepRatio) = 0;
    virtual void SetCmdInspector(GfxCmdInspector* inspector) = 0;
    virtual void HideRowExtras(int row) = 0;
    // The live, started server's stages for behaviours and the "scene" command; null without one.
    virtual BehStage* Stage() = 0;
    virtual FsmScript::SceneStage* Scenes() = 0;
    // The live server's scene settings and renderer, for the drawable builder; null without one.
    virtual SceneHost* SceneDrawing() = 0;
    // The pets' visibility (2 shows them, 3 hides them) and the animation player's sound.
    virtual bool ArePetsVisible() = 0;
    virtual void SetPetsVisible(int how) = 0;
    virtual void EnablePlayerSound(int on) = 0;
    // Puts the picture of the pet in that scene row, over the photo watermark, on the clipboard.
    virtual void CopyRowSnapshot(int row) = 0;
    // Saves the picture of the pet in that scene row to the file, over the picture of the model
    // named as the background when it draws (else over nothing), animated as a GIF or one frame;
    // false when there is no graphics server or nothing was saved.
    virtual bool SaveRowPicture(int row, const std::string& path, const std::string& background, bool animated) = 0;
    // Hands the frames that the row's main viewer draws to the observer (null stops that); false
    // when there is no graphics server.
    virtual bool WatchRowFrames(int row, SlotDataInspector* observer) = 0;
    // The host the live server's 3D scenes ask for the fight's health bars (null: no bars), and
    // the one they ask now; nothing, and null, without a server.
    virtual void SetHealthHost(HealthHost* host) = 0;
    virtual HealthHost* GetHealthHost() = 0;
};
