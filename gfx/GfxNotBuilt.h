// Pet graphics' face until they are built: the graphics server is the placeholder whose start
// reports "not built yet"; the pets are never shown.
#pragma once

#include "gfx/GfxFace.h"

class GfxNotBuilt : public GfxFace {
public:
    GfxServer* NewServer(HWND mainWindow, int petRows) override;
    bool ArePetsVisible() override;
    void SetPetsVisible(int how) override;
    void EnablePlayerSound(int on) override;
    void CopyRowSnapshot(int row) override;
};
