// What the shell asks of pet graphics: the graphics server it starts (GfxServer), the pets'
// visibility, the animation player's sound, snapshots of a pet row and the frames drawn in one. The program's answer is
// GfxProgram.
#pragma once

#include "foundation/core/WindowTypes.h"
#include "gfx/server/GfxServer.h"

class GfxFace {
public:
    virtual ~GfxFace() = default;

    // The graphics server the framework starts, owns and updates; null when there is none.
    virtual GfxServer* NewServer(HWND mainWindow, int petRows) = 0;
    // The pets' visibility (2 shows them, 3 hides them) and the animation player's sound.
    virtual bool ArePetsVisible() = 0;
    virtual void SetPetsVisible(int how) = 0;
    virtual void EnablePlayerSound(int on) = 0;
    // Puts the picture of the pet in that scene row, over the photo watermark, on the clipboard.
    virtual void CopyRowSnapshot(int row) = 0;
    // Hands the frames that the row's main viewer draws to the observer (null stops that); false
    // when there is no graphics server.
    virtual bool WatchRowFrames(int row, GfxServer::SlotDataInspector* observer) = 0;
};
