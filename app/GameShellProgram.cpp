/*
 * Passes the game windows' requests to whichever server, face or launch record holds the answer.
 * The main server and the framework are looked up at the call and may be absent, in which case a
 * request is dropped or answered with null, while the faces from Neighbours are used directly. The
 * shell itself keeps only two relays, client_ and im_, and hands out their addresses, so callers
 * hold the same objects while the session behind im_ is swapped. Follow-up work such as a login
 * step or a dialog is posted as a CmdObject to the framework's dispatcher.
 */
#include "app/GameShellProgram.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "app/FrameworkServer.h"
#include "app/LaunchOptions.h"
#include "app/MainServer.h"
#include "app/DesktopFace.h"
#include "app/MulticatProgram.h"
#include "app/Neighbours.h"
#include "app/UIHelper.h"
#include "app/UserMessages.h"
#include "behavior/BehaviorFace.h"
#include "behavior/board/BehaviorQueue.h"
#include "foundation/core/CmdDispatcher.h"
#include "foundation/core/CmdObject.h"
#include "foundation/core/Log.h"
#include "foundation/data/CTextRes.h"
#include "foundation/data/IniSection.h"
#include "foundation/script/ScriptVal.h"
#include "foundation/data/SystemValues.h"
#include "foundation/script/ScriptValInt.h"
#include "game/centre/CHtmlDlgBuyResult.h"
#include "im/IMFace.h"
#include "ui/PageHelpers.h"
#include "world/WorldFace.h"

CBusinessInterface& GameServerProgram::Target() const
{
    return Neighbours::ProgramClient();
}

im_manager_t& GameImProgram::Target() const
{
    // GameShellProgram::ImSession hands this out only while there is a session.
    return *Neighbours::IM().Session();
}

// Empty unless the command line had exactly seven words with -usr in first place, since
// ParseCommandLine otherwise leaves the default.
std::string GameShellProgram::LaunchUser()
{
    return GetLaunchOptions().user;
}

std::string GameShellProgram::LaunchPassword()
{
    return GetLaunchOptions().password;
}

// Falls back to "1", a normal start, when the command line did not supply a type.
std::string GameShellProgram::ClientType()
{
    return GetLaunchOptions().clientType;
}

HWND GameShellProgram::MainWindow()
{
    MainServer* server = MainServer::Instance();
    return server != nullptr ? server->GetMainWindow() : nullptr;
}

GameServerHost& GameShellProgram::GameClient()
{
    // The relay keeps a reference to the client given to the constructor, so that client must
    // outlive this shell.
    return client_;
}

void GameShellProgram::ConnectGameServer()
{
    if (FrameworkServer* framework = FrameworkServer::Instance())
        framework->ConnectGameServer();
}

void GameShellProgram::PostProtocolCommand(const char* name)
{
    FrameworkServer* framework = FrameworkServer::Instance();
    // Both the framework and its dispatcher can be missing. The command is allocated only after
    // both are known, so nothing is left without an owner when there is nobody to post to.
    CmdDispatcher* dispatcher = framework != nullptr ? framework->GetCmdDispatcher() : nullptr;
    if (dispatcher != nullptr)
        dispatcher->PostCmd(new CmdObject(name, kCmdProtocol));
}

void GameShellProgram::FireEvent(const char* name)
{
    UIHelper::FireEvent(name);
}

void GameShellProgram::RemoveActor(int actor)
{
    Neighbours::Behavior().RemoveActor(actor);
}

void GameShellProgram::RemoveAllNpcs()
{
    Neighbours::World().RemoveAllNpcs();
}

PetInfo* GameShellProgram::AvatarRecord(int petId)
{
    return Neighbours::World().AvatarRecord(petId);
}

void GameShellProgram::RebuildOwnItems()
{
    Neighbours::World().RebuildOwnItems();
}

bool GameShellProgram::ModelTexts(int petType, int ageGroup, std::string* typeName, std::string* sexText)
{
    return Neighbours::World().GetModelTexts(petType, ageGroup, typeName, sexText);
}

int GameShellProgram::LevelOfExp(int experience)
{
    return Neighbours::World().LevelOfExp(experience);
}

bool GameShellProgram::ItemRecord(int itemId, ItemInfo& out)
{
    return Neighbours::World().GetItemInfo(itemId, &out);
}

void GameShellProgram::SetBoardText(const char* name, const std::string& value)
{
    // Without a dashboard record the value is dropped, not kept for later; the same holds for
    // SetBoardInt and RemoveBoardValue.
    if (ScriptVal* board = Neighbours::Behavior().DashboardRecord())
        board->SetString(name, value.c_str());
}

void GameShellProgram::SetBoardInt(const char* name, int value)
{
    if (ScriptVal* board = Neighbours::Behavior().DashboardRecord())
        board->SetInt(name, value);
}

void GameShellProgram::RemoveBoardValue(const char* name)
{
    if (ScriptVal* board = Neighbours::Behavior().DashboardRecord())
        board->Remove(name);
}

void GameShellProgram::SwitchUser(const std::string& loginName)
{
    // Goes through the main server, not straight to the framework: after a successful switch
    // MainServer::SwitchUser registers its command handlers again, offers the dialog creator to a
    // new IM server and notifies the main window. Calling the framework directly would skip all
    // three.
    if (MainServer* server = MainServer::Instance())
        server->SwitchUser(loginName);
}

void GameShellProgram::SyncProfile()
{
    if (FrameworkServer* framework = FrameworkServer::Instance())
        framework->SyncProfile();
}

void GameShellProgram::RequestNews()
{
    if (FrameworkServer* framework = FrameworkServer::Instance())
        framework->RequestNews();
}

void GameShellProgram::ReplaceImSession()
{
    // The old session ends before its successor starts. A pointer from ImSession stays the same
    // across the swap, so it cannot tell the two sessions apart.
    Neighbours::IM().EndSession();
    Neighbours::IM().StartSession();
}

GameImHost* GameShellProgram::ImSession()
{
    // Non-null means only that a session exists at this moment. Ask again before use instead of
    // keeping the answer, as the session can end in between.
    return Neighbours::IM().Session() != nullptr ? &im_ : nullptr;
}

multicat_t* GameShellProgram::CreateTwoPetSession()
{
    // The session lives on the pets' host of the program's world and under the current IM
    // manager, which takes it from the caller.
    im_manager_t* im = Neighbours::IM().Session();
    WorldFace& world = Neighbours::World();
    // Both are needed before anything is allocated: the manager is dereferenced below and the
    // session lives on the pets' host. When both are missing, the log names only the IM session.
    if (im == nullptr || world.GetPetHost() == nullptr) {
        Log(LogLevel::kInfo, LogTag::kIm, ConsoleColor::kDefault, "no two-pet session: %s\n",
            im == nullptr ? "no IM session" : "no pets' world");
        return nullptr;
    }
    return new MulticatProgram(world, Neighbours::Behavior(), Neighbours::Gfx(), *im, Neighbours::ProgramClient());
}

void GameShellProgram::ImSettings(std::string* realm, int* maxBuddyCnt)
{
    std::map<std::string, std::string> section;
    // A text exception from the resource or the parser counts as having no settings; exceptions of
    // other types pass on to the caller.
    try {
        CTextRes config("config.zip", "config.txt");
        ReadIniSectionMap(config.GetText(), "[im]", section, 0, ';');
        config.Release();
    } catch (const char*) {
        // Drops entries read before the failure, so both outputs take their defaults together: an
        // empty realm and 0. Without a failure each key defaults on its own, and atoi turns "200"
        // into 200 but a text such as "abc" into 0. Both output pointers are written
        // unconditionally and must not be null.
        section.clear();
    }
    *realm = section.count("boxRealm") ? section["boxRealm"] : std::string();
    *maxBuddyCnt = section.count("maxBuddyCnt") ? std::atoi(section["maxBuddyCnt"].c_str()) : 0;
}

std::string GameShellProgram::UserDataRoot()
{
    ScriptValInt* values = Neighbours::Desktop().SystemValues();
    // Empty both when there is no value table and when the table lacks the key, so callers cannot
    // tell the two apart.
    return values != nullptr ? values->GetString(kSysRootFolder, "") : std::string();
}

int GameShellProgram::ShowMessage(HWND owner, const char* text, const char* title, unsigned flags)
{
    return static_cast<int>(ShowMessageDlg(owner, text, title, flags));
}

int GameShellProgram::ShowMessageW(HWND owner, const std::u16string& text, const std::u16string& title)
{
    // The casts rely on WCHAR being 16 bits wide, as char16_t is. Unlike ShowMessage, this one
    // takes no flags and passes 0.
    return static_cast<int>(ShowMessageDlgW(owner, reinterpret_cast<const WCHAR*>(text.c_str()),
                                            reinterpret_cast<const WCHAR*>(title.c_str()), 0));
}

void GameShellProgram::ShowResultCode(HWND owner, int code)
{
    ShowResultCodeDlg(owner, code);
}

void GameShellProgram::FireEventArgs(const char* name, const char* arguments)
{
    UIHelper::FireEventArgs(name, arguments);
}

bool GameShellProgram::BehaviorServerRuns()
{
    // Judged by whether the behaviour queue exists; the server itself is not asked.
    return BehaviorQueue::Instance() != nullptr;
}

std::string GameShellProgram::TipText(const char* key)
{
    return GetTipText(key);
}

std::string GameShellProgram::DataFolder()
{
    ScriptValInt* values = Neighbours::Desktop().SystemValues();
    return values != nullptr ? values->GetString(kSysDataFolder, "") : std::string();
}

void GameShellProgram::OpenImDialog(IMMsg& message)
{
    Neighbours::IM().OpenDialog(message);
}

void GameShellProgram::ShowBuyResult(HWND owner, const std::u16string& title, const std::u16string& text)
{
    CHtmlDlgBuyResult box(title, text);
    // DoModal returns once the box is closed, so the user's choice can be read only after it. The
    // framework is looked up later still, because messages are handled while the box is open and a
    // pointer taken earlier could be stale.
    box.DoModal(owner);
    if (!box.PackageAsked())
        return;
    FrameworkServer* framework = FrameworkServer::Instance();
    CmdDispatcher* dispatcher = framework != nullptr ? framework->GetCmdDispatcher() : nullptr;
    if (dispatcher != nullptr)
        dispatcher->PostCmd(new CmdObject("package", kCmdDialog));
}
