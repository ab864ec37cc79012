/*
 * Starts the program's servers in dependency order, drives them from one tick and takes them down
 * again. InitWithArgs stores the user and window and then runs Init, where each server is handed
 * what the earlier ones made; only a complete start-up sets initialised_, which Tick requires. A
 * tick polls the network and IM, ticks the servers, refreshes the dashboard and then draws. Term
 * works on whatever exists, so it also cleans up after a start-up that stopped halfway. The
 * remaining methods are thin entries for other code, and several of them guard against a server
 * that is absent.
 */
#include "app/FrameworkServer.h"

#include <mmsystem.h>

#include <cstdlib>

#include "app/DBExecutorTLK.h"
#include "app/PetPreviewProgram.h"
#include "app/builder/GfxObjHelper.h"
#include "app/DesktopFace.h"
#include "app/FoundationServers.h"
#include "app/Neighbours.h"
#include "app/ScriptEvtHandle.h"
#include "app/UIHelper.h"
#include "app/UpdateCfg.h"
#include "app/chann_mgr_t.h"
#include "foundation/core/Log.h"
#include "foundation/data/DataMgrServer.h"
#include "foundation/script/ScriptServer.h"
#include "foundation/script/ScriptVal.h"
#include "foundation/sys/SysUtil.h"
#include "foundation/core/CmdObject.h"
#include "foundation/core/SystemServer.h"
#include "foundation/data/SystemValues.h"
#include "im/IMServer.h"
#include "behavior/BehaviorFace.h"
#include "behavior/BehaviorSurroundings.h"
#include "petrec/PetInfo.h"
#include "gfx/GfxFace.h"
#include "ui/SkinButton.h"
#include "im/IMFace.h"
#include "net/GameClientFace.h"
#include "world/MBehControl.h"
#include "world/WorldFace.h"

namespace {

// Set by the constructor, so Instance() works before Init has made any server.
FrameworkServer* gInstance = nullptr;

// The whole file, shared with the updater that may be writing it; false when it cannot be opened.
bool ReadSharedFile(const std::string& path, std::string& bytes)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // Cleared only after the open succeeded: a failed open leaves the caller's bytes untouched,
    // while an empty file gives true and empty bytes.
    bytes.clear();
    char buffer[4096];
    DWORD got = 0;
    // The buffer is appended with its count, so zero bytes in the file survive. A 5000-byte file
    // takes reads of 4096 and 904 bytes, and the next read, which gets 0, ends the loop.
    while (ReadFile(file, buffer, sizeof(buffer), &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(file);
    return true;
}

// "update.cfg" is always the one beside the program, whatever the working folder is.
std::string UpdateCfgPath()
{
    return GetExeDir() + "update.cfg";
}

// Takes the pointer by reference so that it can null the member itself. A repeated shutdown then
// skips the server, and the getters that test for null stop handing it out.
template <typename Server>
void ShutdownAndDelete(Server*& server)
{
    if (server == nullptr)
        return;
    server->Shutdown();
    delete server;
    server = nullptr;
}

}  // namespace

FrameworkServer::FrameworkServer(FoundationServers& makers) : makers_(makers)
{
    gInstance = this;
}

// Term runs while gInstance is still set, so code reached during shutdown can still find this
// object. The game client goes in the destructor's body, before members such as replyDispatcher_,
// which it was given as listener, are destroyed.
FrameworkServer::~FrameworkServer()
{
    Term();
    if (gInstance == this)
        gInstance = nullptr;
    // Closes the client's connections and joins their threads.
    Neighbours::GameClient().Destroy();
}

FrameworkServer* FrameworkServer::Instance()
{
    return gInstance;
}

// The values live inside the script server: null before it is made and after shutdown, and a
// pointer kept by the caller dies with it.
ScriptValInt* FrameworkServer::GetSystemValues()
{
    return script_ != nullptr ? &script_->GetSysValues() : nullptr;
}

// The name and window must be stored first, because Init passes the window to the graphics and IM
// servers and MakeConfig writes the name into the system values.
bool FrameworkServer::InitWithArgs(const std::string& user, HWND mainWindow)
{
    userName_ = user;
    mainWindow_ = mainWindow;
    ReadUpdaterSettings();
    initialised_ = Init();
    if (initialised_) {
        Neighbours::Desktop().RegisterShowHotkey(mainWindow_, true);
        Neighbours::World().MakeDefaultPet();
    }
    return initialised_;
}

// A missing update.cfg is no error: start-up goes on without creating folders.
void FrameworkServer::ReadUpdaterSettings()
{
    std::string bytes;
    if (!ReadSharedFile(UpdateCfgPath(), bytes))
        return;
    for (const std::string& folder : UpdaterFoldersToCreate(bytes))
        if (!PathExists(folder))
            CreateDir(folder);
}

// Stops at the first server that fails and leaves the earlier ones in their members for Term to
// delete. The order matters: the data manager takes the script server's values, the graphics
// server takes both of those, and the behaviour server takes the builder as well.
bool FrameworkServer::Init()
{
    DWORD start = timeGetTime();
    if (system_ == nullptr)
        system_ = makers_.NewSystemServer();
    if (system_ == nullptr || !system_->Init())
        return false;
    Log(LogLevel::kInfo, LogTag::kCpp, ConsoleColor::kDefault, "Init SystemServer : %i ms \n",
        static_cast<int>(timeGetTime() - start));

    start = timeGetTime();
    script_ = makers_.NewScriptServer();
    if (script_ == nullptr || !script_->Init())
        return false;
    Log(LogLevel::kInfo, LogTag::kCpp, ConsoleColor::kDefault, "Init ScriptServer : %i ms \n",
        static_cast<int>(timeGetTime() - start));

    start = timeGetTime();
    // Sits between the two servers on purpose: it needs script_ for the values, and they have to
    // be filled before the data manager receives them.
    MakeConfig();
    Log(LogLevel::kInfo, LogTag::kCpp, ConsoleColor::kDefault, "MakeConfig : %i ms \n",
        static_cast<int>(timeGetTime() - start));

    start = timeGetTime();
    dataMgr_ = makers_.NewDataMgrServer(&script_->GetSysValues());
    if (dataMgr_ == nullptr || !dataMgr_->Init())
        return false;
    Log(LogLevel::kInfo, LogTag::kCpp, ConsoleColor::kDefault, "Init DataMgrServer : %i ms \n\n",
        static_cast<int>(timeGetTime() - start));

    start = timeGetTime();
    if (!Neighbours::World().InitWorld(dataMgr_))
        return false;
    Log(LogLevel::kInfo, LogTag::kCpp, ConsoleColor::kDefault, "Init WorldMgr : %i ms \n\n",
        static_cast<int>(timeGetTime() - start));

    start = timeGetTime();
    // Its windows come with the second tick (see MakePetRows).
    gfx_ = Neighbours::Gfx().NewServer(mainWindow_, kPetRows, dataMgr_, script_);
    // The counters restart with each new graphics server, so its windows again wait for the second
    // tick.
    if (gfx_ != nullptr) {
        petRowsPending_ = true;
        ticksSinceInit_ = 0;
        ticksWithPet_ = 0;
    }
    if (gfx_ == nullptr || !gfx_->Init())
        return false;
    Log(LogLevel::kInfo, LogTag::kCpp, ConsoleColor::kDefault, "Init GfxServer : %i ms \n",
        static_cast<int>(timeGetTime() - start));

    start = timeGetTime();
    Neighbours::World().SetMBehControlHost(this);
    Neighbours::World().ResetAvatars();
    // Without a pet host there is no builder made here and no preview program, and start-up
    // continues.
    if (MBehControl* host = Neighbours::World().GetPetHost()) {
        auto builder = std::make_unique<GfxObjHelper>(host->GetWorld(), *host, Neighbours::Gfx().SceneDrawing(),
                                                      &script_->GetSysValues());
        petPreviews_ = std::make_unique<PetPreviewProgram>(host->GetWorld(), *builder);
        // Only the ownership moves; the helper stays at its address, so the reference given to the
        // preview program remains valid.
        builder_ = std::move(builder);
    }
    const BehaviorSurroundings surroundings{dataMgr_, script_, Neighbours::Gfx().Stage(), Neighbours::Gfx().Scenes()};
    behavior_ = Neighbours::Behavior().NewServer(Neighbours::World().GetBehControl(), builder_.get(), surroundings);
    if (behavior_ == nullptr)
        return false;
    const bool behaviorReady = behavior_->Init();
    // Previews work even when the behaviour server could not start.
    Neighbours::Behavior().SetPreviewFile("Preview.tlk");
    if (!behaviorReady)
        return false;
    Neighbours::Behavior().AddTalkExecutor(new DBExecutorTLK);
    Log(LogLevel::kInfo, LogTag::kCpp, ConsoleColor::kDefault, "Init BehaviorServer : %i ms \n",
        static_cast<int>(timeGetTime() - start));

    start = timeGetTime();
    im_ = Neighbours::IM().NewServer(mainWindow_);
    if (im_ == nullptr || !im_->Init())
        return false;
    // Without the action models the pets only stand still: start-up goes on.
    Neighbours::Behavior().RunScriptFile("ActionModel.bin", "main");
    // Stateless: one for the whole run. The pet windows' input reaches it once the graphics server
    // reports input.
    static ScriptEvtHandle scriptEvents;
    system_->GetCmdDispatcher()->AddHandler(&scriptEvents);
    // Owned here, while the dispatcher gets just the pointer. ShutdownServers therefore clears the
    // dispatcher before deleting it.
    channelMgr_ = new chann_mgr_t();
    system_->GetCmdDispatcher()->AddHandler(channelMgr_);
    if (!watcher_) {
        Neighbours::Behavior().LoadDesktopWatcher();
        watcher_ = true;
    }
    Log(LogLevel::kInfo, LogTag::kCpp, ConsoleColor::kDefault, "Init IMServer and misc. : %i ms \n\n",
        static_cast<int>(timeGetTime() - start));
    // Every server is up: pet-window input may now reach the scripts.
    Neighbours::Gfx().SetCmdInspector(&scriptEvents);
    return true;
}

void FrameworkServer::MakeConfig()
{
    const std::string appData = GetSpecialFolder(kFolderAppData);
    // The first run of the program for this Windows user: the launcher starts with Windows.
    if (!PathExists(appData + "felbix\\"))
        Neighbours::Desktop().SetAutoRun(true);
    if (script_ != nullptr)
        FillSystemValues(script_->GetSysValues(), appData, GetExeDir(), userName_);
}

// The graphics server is missing from the server list because it is updated separately, after the
// others and the dashboard, so the drawing follows this tick's changes.
void FrameworkServer::Tick()
{
    // False until start-up has completed and again from the beginning of Term, so a timer that
    // fires outside that span does nothing.
    if (!initialised_)
        return;
    Neighbours::GameClient().Poll();
    Neighbours::Behavior().NewsTick();
    if (Neighbours::World().HasOwnAvatar())
        Neighbours::IM().PublishMyInfo();
    Neighbours::IM().Poll();
    Neighbours::IM().Tick();
    ServerBase* const servers[] = {system_, script_, dataMgr_, behavior_, im_};
    for (ServerBase* server : servers)
        if (server != nullptr)
            server->Tick();
    UpdateDashboard(false);
    if (gfx_ != nullptr) {
        Neighbours::Gfx().Update(Neighbours::Desktop().IsOwnProcessForeground() ? 0.4f : 0.55f);
        MakePetRows();
    }
    SettleOnceThePetShows();
}

void FrameworkServer::SettleOnceThePetShows()
{
    // Logged out (no own pet): the next login settles again.
    if (!Neighbours::World().HasOwnAvatar()) {
        ticksWithPet_ = 0;
        return;
    }
    // Counts up to one past kSettleTicks and stays there, so the clean-up below runs once per
    // login. If the constant were 3, ticks 1 to 3 return, tick 4 raises the count to 4 and goes
    // on, and tick 5 returns at the first test.
    if (ticksWithPet_ > kSettleTicks || ++ticksWithPet_ <= kSettleTicks)
        return;
    ForgetDecodedSkins();
    ReturnFreeHeapToSystem();
}

void FrameworkServer::MakePetRows()
{
    // Each row is four layered windows, with three global viewers beside them, and a window costs
    // Wine several milliseconds to make: they are made after start-up, on the second tick, when the
    // first one has opened the login window and it has painted. No pet plays before the user has
    // logged in and chosen one.
    if (!petRowsPending_ || ++ticksSinceInit_ < 2)
        return;
    Neighbours::Gfx().MakeDeferredWindows();
    // Once this is cleared the test above returns before it touches the counter, so the windows
    // are made once per graphics server.
    petRowsPending_ = false;
}

void FrameworkServer::UpdateDashboard(bool force)
{
    dashboard_.Update(force);
}

void FrameworkServer::SyncProfile()
{
    dashboard_.SyncProfile();
}

// Can be called repeatedly, and the destructor calls it too: the watcher has its flag and the
// server pointers are nulled. The watcher goes first, while the behaviour server still exists.
bool FrameworkServer::Term()
{
    if (watcher_) {
        Neighbours::Behavior().DeleteDesktopWatcher();
        watcher_ = false;
    }
    initialised_ = false;
    ShutdownServers();
    Neighbours::Desktop().RegisterShowHotkey(mainWindow_, false);
    Neighbours::World().ClearWorld();
    return true;
}

// Users go before what they use: the handlers leave the dispatcher before the channel manager is
// deleted, the behaviour server goes before the builder it was given, and the script server goes
// last because its values were lent to the data manager and the builder.
void FrameworkServer::ShutdownServers()
{
    if (system_ != nullptr)
        system_->GetCmdDispatcher()->Clear();
    delete channelMgr_;
    channelMgr_ = nullptr;
    ShutdownAndDelete(im_);
    ShutdownAndDelete(behavior_);
    petPreviews_.reset();
    builder_.reset();
    Neighbours::World().ClearAvatars();
    if (gfx_ != nullptr)
        Neighbours::Gfx().SetCmdInspector(nullptr);
    ShutdownAndDelete(gfx_);
    ShutdownAndDelete(dataMgr_);
    ShutdownAndDelete(system_);
    ShutdownAndDelete(script_);
    Neighbours::World().SetMBehControlHost(nullptr);
}

// Keeps the running servers and changes only the identity. The name has to be stored before
// GetUserHash, which derives the own pet's id from it. Before start-up the name is merely
// remembered and the result is false.
bool FrameworkServer::SwitchUser(const std::string& user)
{
    userName_ = user;
    if (initialised_) {
        Neighbours::Desktop().RegisterShowHotkey(mainWindow_, true);
        Neighbours::World().SetOwnPet(GetUserHash());
        Neighbours::World().MakeDefaultPet();
        Neighbours::IM().PostPresence(1);
    }
    return initialised_;
}

// Without a readable update.cfg the setting keeps its defaults. The port is text, so "8080"
// becomes 8080 and text without leading digits becomes 0. True means that the connection was
// requested, not that it stands.
bool FrameworkServer::ConnectGameServer()
{
    AccountServerSetting setting;
    std::string bytes;
    if (ReadSharedFile(UpdateCfgPath(), bytes))
        ReadAccountServer(bytes, setting);
    Neighbours::GameClient().ConnectAccountServer(setting.address, std::atoi(setting.port.c_str()), &replyDispatcher_);
    return true;
}

bool FrameworkServer::RequestNews()
{
    return Neighbours::Behavior().RequestNews();
}

bool FrameworkServer::HasOwnAvatar() const
{
    return Neighbours::World().HasOwnAvatar();
}

uint32_t FrameworkServer::GetUserHash() const
{
    return Crc32(userName_);
}

void FrameworkServer::FireUIEvent(const char* name)
{
    UIHelper::FireEvent(name);
}

// Without a system server there is no dispatcher: the command is dropped and no object is
// allocated.
void FrameworkServer::DispatchChannelCommand(const char* name)
{
    if (CmdDispatcher* dispatcher = GetCmdDispatcher())
        dispatcher->OnCmd(new CmdObject(name, kCmdChannel));
}

void FrameworkServer::PublishMyInfo()
{
    Neighbours::IM().PublishMyInfo();
}

// The record is a throwaway; only whether the lookup succeeded counts.
bool FrameworkServer::IsRosterBuddy(int userId)
{
    PetInfo record;
    return Neighbours::IM().FindBuddyRecord(userId, &record);
}

void FrameworkServer::WatchBuddy(int userId, int operation)
{
    Neighbours::IM().WatchBuddy(userId, operation);
}

std::string FrameworkServer::VisitPartnerAddress()
{
    PetInfo partner;
    return Neighbours::IM().PartnerRecord(&partner) ? partner.jid : std::string();
}

void FrameworkServer::HideRowExtras(int row)
{
    if (gfx_ != nullptr)
        Neighbours::Gfx().HideRowExtras(row);
}

ResourceMgr* FrameworkServer::GetResources()
{
    return dataMgr_ != nullptr ? dataMgr_->GetResourceMgr() : nullptr;
}

// Borrowed from the system server: null before it is made and after shutdown, so callers should
// ask again rather than keep it.
CmdDispatcher* FrameworkServer::GetCmdDispatcher()
{
    return system_ != nullptr ? system_->GetCmdDispatcher() : nullptr;
}
