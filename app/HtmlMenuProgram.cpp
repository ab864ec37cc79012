/*
 * Answers the HTML menu from the main server, the graphics, IM and desktop faces, and hands chosen
 * targets to the Windows shell.
 */
#include "app/HtmlMenuProgram.h"

#include <shellapi.h>

#include "app/DesktopFace.h"
#include "app/MainServer.h"
#include "app/Neighbours.h"
#include "app/resource.h"
#include "userdata/ScreenshotPaths.h"
#include "foundation/sys/SysUtil.h"
#include "gfx/GfxFace.h"
#include "im/IMFace.h"

HWND HtmlMenuProgram::MainWindow()
{
    MainServer* server = MainServer::Instance();
    return server != nullptr ? server->GetMainWindow() : nullptr;
}

bool HtmlMenuProgram::ArePetsVisible()
{
    return Neighbours::Gfx().ArePetsVisible();
}

std::string HtmlMenuProgram::PhotoFolder()
{
    UserDataPlaces places;
    places.programFolder = GetExeDir();
    // The login name: the own address up to its '@'.
    const std::string own = Neighbours::IM().OwnAddress();
    // "1234@host" gives "1234". Without an '@', find returns npos and substr keeps the whole
    // address; an empty address gives an empty account name.
    places.accountName = own.substr(0, own.find('@'));
    std::string folder;
    ScreenshotPaths(places).GetScreenshotDir(folder);
    return folder;
}

std::string HtmlMenuProgram::HomePageAddress()
{
    return Neighbours::Desktop().LoadString(IDS_WEB_ADDRESS);
}

std::string HtmlMenuProgram::ForumAddress()
{
    return Neighbours::Desktop().LoadString(IDS_FORUM_ADDRESS);
}

void HtmlMenuProgram::OpenWithShell(const std::string& target)
{
    // An empty target opens nothing. The result of ShellExecuteA is not looked at, so a failed
    // start goes unreported.
    if (!target.empty())
        ShellExecuteA(nullptr, "open", target.c_str(), nullptr, nullptr, SW_SHOW);
}
