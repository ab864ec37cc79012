/*
 * Answers the photo windows by passing each question on: the places come from the program folder
 * and the framework's user name, rows from the world, pictures from the graphics server, and
 * folders open through the shell. It keeps no state, so the calls need no order.
 */
#include "app/PhotoHostProgram.h"

#include <windows.h>

#include <shellapi.h>

#include "app/FrameworkServer.h"
#include "app/Neighbours.h"
#include "foundation/sys/SysUtil.h"
#include "gfx/GfxFace.h"
#include "world/WorldFace.h"

UserDataPlaces PhotoHostProgram::PhotoPlaces()
{
    UserDataPlaces places;
    places.programFolder = GetExeDir();
    // Before the framework exists the account name keeps its default.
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
    return Neighbours::Gfx().SaveRowPicture(row, path, background, animated);
}

void PhotoHostProgram::OpenFolder(const std::string& folder)
{
    ShellExecuteA(nullptr, "open", folder.c_str(), folder.c_str(), folder.c_str(), SW_SHOW);
}
