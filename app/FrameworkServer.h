// The hub that creates, owns, ticks and shuts down every other server of the program, in fixed
// orders, and connects the game-server client to the account server. While its servers run it is
// also what the host of the pets on the desktop asks of the shell, IM and graphics. Pet-window
// input reaches the scripts (ScriptEvtHandle as the graphics server's command inspector) only
// once every server is up, and stops before the graphics server shuts down.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "behavior/BehaviorServer.h"
#include "foundation/core/ServerBase.h"
#include "app/DashboardPush.h"
#include "app/FoundationServers.h"
#include "app/PetPreviewProgram.h"
#include "net/ProtocolDispatcher.h"
#include "world/MBehControl.h"

class CmdDispatcher;
class DataMgrServer;
class IMServer;
class ResourceMgr;
class ScriptServer;
class ScriptValInt;
class SystemServer;
class chann_mgr_t;

class FrameworkServer : public ServerBase, public MBehControl::Host {
public:
    // The foundation's servers come from the makers, the neighbours from the faces in use
    // (Neighbours).
    explicit FrameworkServer(FoundationServers& makers = FoundationServers::Program());
    ~FrameworkServer() override;
    FrameworkServer(const FrameworkServer&) = delete;
    FrameworkServer& operator=(const FrameworkServer&) = delete;

    // The live framework, or null.
    static FrameworkServer* Instance();

    void Tick() override;
    // Creates and starts the servers in order with a timing line each; false at the first that
    // fails, leaving those made so far for Term. Called by InitWithArgs.
    bool Init() override;
    bool Shutdown() override { return Term(); }
    // Reads the updater's settings, starts the servers and, once started, turns the hot key on.
    virtual bool InitWithArgs(const std::string& user, HWND mainWindow);

    // Shuts the servers down and deletes them, turns the hot key off and clears the tables.
    bool Term();
    void ShutdownServers();
    bool SwitchUser(const std::string& user);
    // Connects the game-server client to the account dispatcher named by "update.cfg".
    bool ConnectGameServer();
    // Fills the system value table.
    void MakeConfig();
    bool RequestNews();

    // The dashboard push when due, and the profile texts taken into its cache (see DashboardPush).
    void UpdateDashboard(bool force) override;
    void SyncProfile();
    const ProfileCache& GetProfileCache() const { return dashboard_.GetProfileCache(); }

    bool IsInitialised() const { return initialised_; }
    bool HasOwnAvatar() const;
    uint32_t GetUserHash() const;
    const std::string& GetUserName() const { return userName_; }
    // The paper dolls' and the new-pet windows' answers while the world and the builder live; null
    // before and after.
    PetPreviewProgram* PetPreviews() const { return petPreviews_.get(); }
    CmdDispatcher* GetCmdDispatcher();
    ProtocolDispatcher& GetReplyDispatcher() { return replyDispatcher_; }
    ServerBase* GetIMServer() { return im_; }
    // The data manager's resources while it runs; null otherwise.
    ResourceMgr* GetResources();
    // The script server's system value table; null before Init made it.
    ScriptValInt* GetSystemValues();

    // What the host of the pets asks (installed in the world from Init to Term).
    bool IsFrameworkInitialized() override { return initialised_; }
    void FireUIEvent(const char* name) override;
    void DispatchChannelCommand(const char* name) override;
    void PublishMyInfo() override;
    bool IsRosterBuddy(int userId) override;
    void WatchBuddy(int userId, int operation) override;
    std::string VisitPartnerAddress() override;
    void HideRowExtras(int row) override;

private:
    // The updater's settings: only a missing "dir" folder with a drive is created.
    void ReadUpdaterSettings();
    // The graphics server's pet rows and global viewers, made once, after the login window has shown.
    void MakePetRows();
    static constexpr int kPetRows = 4;
    // A few seconds after the pet first shows, the windows of the road to it (login, pet selection)
    // are gone: their kept skins and the heap's free pages go back to the system, once per login.
    void SettleOnceThePetShows();
    static constexpr int kSettleTicks = 30;

    FoundationServers& makers_;
    DataMgrServer* dataMgr_ = nullptr;
    SystemServer* system_ = nullptr;
    ServerBase* gfx_ = nullptr;
    ScriptServer* script_ = nullptr;
    ServerBase* behavior_ = nullptr;
    // The behaviours' drawable builder, made over the world's tables before the behaviour server.
    std::unique_ptr<BehaviorServer::GfxObjHelper> builder_;
    // The paper dolls' source and the new-pet windows' host, installed while the builder lives.
    std::unique_ptr<PetPreviewProgram> petPreviews_;
    ServerBase* im_ = nullptr;
    HWND mainWindow_ = nullptr;
    chann_mgr_t* channelMgr_ = nullptr;
    ProtocolDispatcher replyDispatcher_;
    std::string userName_;
    bool initialised_ = false;
    bool watcher_ = false;
    bool petRowsPending_ = false;
    int ticksSinceInit_ = 0;
    int ticksWithPet_ = 0;
    DashboardPush dashboard_;
};
