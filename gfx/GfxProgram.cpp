/*
 * Passes each request on to the live graphics server, which is looked up anew at every call, so no
 * pointer is kept that could outlive a shutdown. Without a live server the actions do nothing and
 * the queries give null or false. NewServer is the exception: it creates the server and leaves it
 * to the caller to own, and the pet windows appear only after a later MakeDeferredWindows.
 */
#include "gfx/GfxProgram.h"

#include <string>

#include "gfx/picture/GfxImage.h"
#include "gfx/server/GfxServer.h"
#include "gfx/server/ModelImages.h"

ServerBase* GfxProgram::NewServer(HWND mainWindow, int petRows, DataMgrServer* data, ScriptServer* script)
{
    auto* server = new GfxServer(mainWindow, petRows, data, script);
    // Has to be set before the server is handed out, so that its start does not make the pet
    // windows yet.
    server->DeferWindows();
    return server;
}

void GfxProgram::MakeDeferredWindows()
{
    if (GfxServer* gfx = GfxServer::Instance())
        gfx->MakeDeferredWindows();
}

void GfxProgram::Update(float prerenderSleepRatio)
{
    if (GfxServer* gfx = GfxServer::Instance()) {
        // The ratio goes in first, so that it already holds for the frame that Update draws next.
        gfx->SetPrerenderSleepRatio(prerenderSleepRatio);
        gfx->Update();
    }
}

void GfxProgram::SetCmdInspector(GfxCmdInspector* inspector)
{
    if (GfxServer* gfx = GfxServer::Instance())
        gfx->SetCmdInspector(inspector);
}

void GfxProgram::HideRowExtras(int row)
{
    if (GfxServer* gfx = GfxServer::Instance())
        gfx->HideRowExtras(row);
}

BehStage* GfxProgram::Stage()
{
    GfxServer* gfx = GfxServer::Instance();
    return gfx != nullptr ? gfx->GetBehStage() : nullptr;
}

FsmScript::SceneStage* GfxProgram::Scenes()
{
    GfxServer* gfx = GfxServer::Instance();
    return gfx != nullptr ? gfx->GetSceneStage() : nullptr;
}

SceneHost* GfxProgram::SceneDrawing()
{
    return GfxServer::Instance();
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
    GfxServer* gfx = GfxServer::Instance();
    if (gfx == nullptr)
        return;
    // The pet goes over the watermark when there is one; an empty name puts the picture on the
    // clipboard.
    GfxImage mark;
    // When the watermark could not be drawn, null is passed instead of the image, so the snapshot
    // is made without one.
    const bool marked = RenderMarkToImage(mark);
    gfx->SaveRowSnapshot(row, std::string(), marked ? &mark : nullptr);
}

bool GfxProgram::WatchRowFrames(int row, SlotDataInspector* observer)
{
    GfxServer* gfx = GfxServer::Instance();
    if (gfx == nullptr)
        return false;
    // Returns true for a null observer as well: the result only tells whether there was a server
    // to take the request.
    gfx->SetRowFrameObserver(row, observer);
    return true;
}

bool GfxProgram::SaveRowPicture(int row, const std::string& path, const std::string& background, bool animated)
{
    GfxServer* gfx = GfxServer::Instance();
    if (gfx == nullptr)
        return false;
    GfxImage backdrop;
    // Drawn before the branch because the GIF and the single frame both go over it.
    const bool drawn = RenderModelToImage(backdrop, background.c_str());
    if (animated)
        return gfx->SaveRowAnimationGif(row, path, drawn ? &backdrop : nullptr, 1.0f);
    return gfx->SaveRowSnapshot(row, path, drawn ? &backdrop : nullptr);
}

void GfxProgram::SetHealthHost(HealthHost* host)
{
    if (GfxServer* gfx = GfxServer::Instance())
        gfx->SetHealthHost(host);
}

HealthHost* GfxProgram::GetHealthHost()
{
    GfxServer* gfx = GfxServer::Instance();
    return gfx != nullptr ? gfx->GetHealthHost() : nullptr;
}
