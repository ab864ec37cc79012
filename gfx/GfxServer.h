// The pet graphics server.
#pragma once

#include "foundation/core/WindowTypes.h"

#include "foundation/core/ServerBase.h"

class GfxServer : public ServerBase {
public:
    GfxServer(HWND mainWindow, int petRows);
    ~GfxServer() override;
    GfxServer(const GfxServer&) = delete;
    GfxServer& operator=(const GfxServer&) = delete;

    // The live server, or null.
    static GfxServer* Instance();

    bool Init() override;
    bool Shutdown() override;
    // Places queued scenes, draws every scene and advances the timelines.
    virtual void Update();
    // The share of its time a 3D pre-render sleeps; each scene copies it when it starts one.
    virtual void SetPrerenderSleepRatio(float ratio) { sleepRatio_ = ratio; }
    float GetPrerenderSleepRatio() const { return sleepRatio_; }

    bool ArePetsVisible() const;

protected:
    HWND mainWindow_;
    int petRows_;
    float sleepRatio_ = 0.55f;
};
