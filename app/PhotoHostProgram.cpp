#include "app/PhotoHostProgram.h"

#include <windows.h>

#include <shellapi.h>

#include "app/FrameworkServer.h"
#include "app/Neighbours.h"
#include "foundation/sys/SysUtil.h"
#include "gfx/picture/GfxImage.h"
#include "gfx/server/GfxServer.h"
#include "gfx/server/ModelImages.h"
#include "world/WorldFace.h"

UserDataPlaces PhotoHostProgram::PhotoPlaces()
{
    UserDataPlaces places;
    places.programFolder = GetExeDir();
    if (FrameworkServer* framework = FrameworkServer::Instance())
        places.accountName = framework->GetUserName();
    return places;
}

int PhotoHostProgram::PetRow(int actorKind)
{
    return Neighbours::World().RowOfKind(actorKind);
}

bool PhotoHostProgram::SavePetPicture(int row, const std::string& path, const std::string& background, bool animated)
{
    GfxServer* gfx = GfxServer::Instance();
    if (gfx == nullptr)
        return false;
    GfxImage backdrop;
    const bool drawn = RenderModelToImage(backdrop, background.c_str());
    if (animated)
        return gfx->SaveRowAnimationGif(row, path, drawn ? &backdrop : nullptr, 1.0f);
    return gfx->SaveRowSnapshot(row, path, drawn ? &backdrop : nullptr);
}

void PhotoHostProgram::OpenFolder(const std::string& folder)
{
    ShellExecuteA(nullptr, "open", folder.c_str(), folder.c_str(), folder.c_str(), SW_SHOW);
}
