#include "app/FrameworkServer.h"

#include <mmsystem.h>

#include <cstdio>
#include <cstdlib>

#include "app/FrameworkHost.h"
#include "app/UIHelper.h"
#include "app/UpdateCfg.h"
#include "app/chann_mgr_t.h"
#include "foundation/data/DataMgrServer.h"
#include "foundation/script/ScriptServer.h"
#include "foundation/data/ScriptVal.h"
#include "foundation/sys/SysUtil.h"
#include "foundation/core/SystemServer.h"
#include "foundation/data/SystemValues.h"
#include "gfx/GfxServer.h"
#include "im/IMServer.h"

namespace {

FrameworkServer* gInstance = nullptr;

// The whole file, shared with the updater that may be writing it; false when it cannot be opened.
bool ReadSharedFile(const std::string& path, std::string& bytes)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bytes.clear();
    char buffer[4096];
    DWORD got = 0;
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

FrameworkServer::FrameworkServer() : host_(FrameworkHost::Current())
{
    gInstance = this;
}

FrameworkServer::~FrameworkServer()
{
    Term();
    if (gInstance == this)
        gInstance = nullptr;
    // Closes the client's connections and joins their threads.
    host_.DestroyGameClient();
}

FrameworkServer* FrameworkServer::Instance()
{
    return gInstance;
}

bool FrameworkServer::InitWithArgs(const std::string& user, HWND mainWindow)
{
    userName_ = user;
    mainWindow_ = mainWindow;
    ReadUpdaterSettings();
    initialised_ = Init();
    if (initialised_) {
        host_.RegisterShowHotkey(mainWindow_, true);
        host_.MakeDefaultPet();
    }
    return initialised_;
}

void FrameworkServer::ReadUpdaterSettings()
{
    std::string bytes;
    if (!ReadSharedFile(UpdateCfgPath(), bytes))
        return;
    for (const std::string& folder : UpdaterFoldersToCreate(bytes))
        if (!PathExists(folder))
            CreateDir(folder);
}

bool FrameworkServer::Init()
{
    DWORD start = timeGetTime();
    if (system_ == nullptr)
        system_ = host_.NewSystemServer();
    if (system_ == nullptr || !system_->Init())
        return false;
    std::printf("[CPP] Init SystemServer : %i ms \n", static_cast<int>(timeGetTime() - start));

    start = timeGetTime();
    script_ = host_.NewScriptServer();
    if (script_ == nullptr || !script_->Init())
        return false;
    std::printf("[CPP] Init ScriptServer : %i ms \n", static_cast<int>(timeGetTime() - start));

    start = timeGetTime();
    MakeConfig();
    std::printf("[CPP] MakeConfig : %i ms \n", static_cast<int>(timeGetTime() - start));

    start = timeGetTime();
    dataMgr_ = host_.NewDataMgrServer(&script_->GetSysValues());
    if (dataMgr_ == nullptr || !dataMgr_->Init())
        return false;
    std::printf("[CPP] Init DataMgrServer : %i ms \n\n", static_cast<int>(timeGetTime() - start));

    start = timeGetTime();
    if (!host_.InitWorld())
        return false;
    std::printf("[CPP] Init WorldMgr : %i ms \n\n", static_cast<int>(timeGetTime() - start));

    start = timeGetTime();
    gfx_ = host_.NewGfxServer(mainWindow_, 4);
    if (gfx_ == nullptr || !gfx_->Init())
        return false;
    std::printf("[CPP] Init GfxServer : %i ms \n", static_cast<int>(timeGetTime() - start));

    start = timeGetTime();
    host_.ResetAvatars();
    behavior_ = host_.NewBehaviorServer();
    if (behavior_ == nullptr)
        return false;
    const bool behaviorReady = behavior_->Init();
    // Previews work even when the behaviour server could not start.
    host_.SetPreviewFile(behavior_, "Preview.tlk");
    if (!behaviorReady)
        return false;
    host_.AddTalkExecutor(behavior_);
    std::printf("[CPP] Init BehaviorServer : %i ms \n", static_cast<int>(timeGetTime() - start));

    start = timeGetTime();
    im_ = host_.NewIMServer(mainWindow_);
    if (im_ == nullptr || !im_->Init())
        return false;
    // Without the action models the pets only stand still: start-up goes on.
    host_.RunScriptFile(behavior_, "ActionModel.bin", "main");
    host_.AttachScriptEvents(system_->GetCmdDispatcher(), gfx_);
    channelMgr_ = new chann_mgr_t(host_);
    system_->GetCmdDispatcher()->AddHandler(channelMgr_);
    if (!watcher_) {
        host_.LoadDesktopWatcher();
        watcher_ = true;
    }
    std::printf("[CPP] Init IMServer and misc. : %i ms \n\n", static_cast<int>(timeGetTime() - start));
    std::fflush(stdout);
    return true;
}

void FrameworkServer::MakeConfig()
{
    const std::string appData = GetSpecialFolder(kFolderAppData);
    // The first run of the program for this Windows user: the launcher starts with Windows.
    if (!PathExists(appData + "felbix\\"))
        host_.SetAutoRun(true);
    if (script_ != nullptr)
        FillSystemValues(script_->GetSysValues(), appData, GetExeDir(), userName_);
}

void FrameworkServer::Tick()
{
    if (!initialised_)
        return;
    host_.PollGameServer();
    host_.NewsTick();
    if (host_.HasOwnAvatar())
        host_.PublishMyInfo();
    host_.PollIM();
    host_.TickIM();
    ServerBase* const servers[] = {system_, script_, dataMgr_, behavior_, im_};
    for (ServerBase* server : servers)
        if (server != nullptr)
            server->Tick();
    UpdateDashboard(false);
    if (gfx_ != nullptr) {
        gfx_->SetPrerenderSleepRatio(host_.IsOwnProcessForeground() ? 0.4f : 0.55f);
        gfx_->Update();
    }
}

void FrameworkServer::UpdateDashboard(bool force)
{
    const SysDateTime now = SysDateTime::Now();
    if (schedule_.TakePush(now, force, host_.HasOwnAvatar(), host_.IsIMLoggedIn()))
        PushDashboard(schedule_.LastPush());
    if (schedule_.TakeTrim(now))
        host_.TrimWorkingSet();
}

DashboardValues::Pet FrameworkServer::DashboardPet(const PetInfo& record, int level, int ageGroup)
{
    DashboardValues::Pet pet;
    pet.record = record;
    pet.level = level;
    pet.ageGroup = ageGroup;
    // The type's texts are those of its youngest model, whatever the pet's age.
    host_.GetModelTexts(record.petType, 0, &pet.typeName, &pet.sexText);
    return pet;
}

void FrameworkServer::PushDashboard(const SysDateTime& pushTime)
{
    host_.TickDesktopWatcher();
    ScriptVal* record = host_.DashboardRecord();
    PetInfo own;
    if (record == nullptr || !host_.GetOwnPet(&own))
        return;

    const int level = host_.LevelOfExp(own.experience);
    if (host_.OwnAvatarLevel() < level) {
        UIHelper::FireEvent("levelup");
        host_.SetOwnAvatarLevel(level);
    }

    DashboardValues::Inputs inputs;
    inputs.own = DashboardPet(own, level, host_.OwnAvatarAgeGroup());
    std::string ownerType;
    host_.GetModelTexts(DashboardValues::SexNumber(own.ownerCode), 0, &ownerType, &inputs.ownerSexText);
    if (!host_.GetGameClientFacts(&inputs.client))
        inputs.client = DashboardValues::ClientFacts();
    inputs.profile = &profileCache_;
    inputs.presence = host_.IMPresence();
    inputs.pushTime = pushTime;
    // The graphics helper's refresh answers no value for the pets' "left word": it stays 0.
    inputs.leftword = 0;
    inputs.playerPets = host_.CountPlayerPets();
    DashboardValues::Pet buddy;
    PetInfo buddyRecord;
    int buddyAgeGroup = 0;
    if (inputs.playerPets >= 2 && host_.GetBuddyPet(&buddyRecord, &buddyAgeGroup)) {
        buddy = DashboardPet(buddyRecord, host_.LevelOfExp(buddyRecord.experience), buddyAgeGroup);
        inputs.buddy = &buddy;
    }
    inputs.garbage = host_.RecycleBinValue();
    DashboardValues::Write(*record, inputs);

    DashboardValues::WriteSkillEvents(
        *record, host_.SkillEvents(),
        [this](const std::string& condition, int* result) { return host_.EvaluateCondition(condition, result); },
        [] { UIHelper::FireEvent("skevent"); });
    DashboardValues::Dump(*record);
}

void FrameworkServer::SyncProfile()
{
    std::string birth;
    std::string area;
    std::string job;
    if (!host_.GetProfileTexts(&birth, &area, &job))
        return;
    ProfileCache::StarList stars;
    if (birth != profileCache_.birth)
        stars = ProfileCache::ReadStarList(host_.ReadWorldText("ui.txt"));
    profileCache_.Sync(birth, area, job, stars);
}

bool FrameworkServer::Term()
{
    if (watcher_) {
        host_.DeleteDesktopWatcher();
        watcher_ = false;
    }
    initialised_ = false;
    ShutdownServers();
    host_.RegisterShowHotkey(mainWindow_, false);
    host_.ClearWorld();
    return true;
}

void FrameworkServer::ShutdownServers()
{
    if (system_ != nullptr)
        system_->GetCmdDispatcher()->Clear();
    delete channelMgr_;
    channelMgr_ = nullptr;
    ShutdownAndDelete(im_);
    ShutdownAndDelete(behavior_);
    host_.ClearAvatars();
    ShutdownAndDelete(gfx_);
    ShutdownAndDelete(dataMgr_);
    ShutdownAndDelete(system_);
    ShutdownAndDelete(script_);
}

bool FrameworkServer::SwitchUser(const std::string& user)
{
    userName_ = user;
    if (initialised_) {
        host_.RegisterShowHotkey(mainWindow_, true);
        host_.SetOwnPet(GetUserHash());
        host_.MakeDefaultPet();
        host_.PostPresence(1);
    }
    return initialised_;
}

bool FrameworkServer::ConnectGameServer()
{
    AccountServerSetting setting;
    std::string bytes;
    if (ReadSharedFile(UpdateCfgPath(), bytes))
        ReadAccountServer(bytes, setting);
    host_.ConnectAccountServer(setting.address, std::atoi(setting.port.c_str()), &replyDispatcher_);
    return true;
}

bool FrameworkServer::RequestNews()
{
    return host_.RequestNews();
}

bool FrameworkServer::HasOwnAvatar() const
{
    return host_.HasOwnAvatar();
}

uint32_t FrameworkServer::GetUserHash() const
{
    return Crc32(userName_);
}

CmdDispatcher* FrameworkServer::GetCmdDispatcher()
{
    return system_ != nullptr ? system_->GetCmdDispatcher() : nullptr;
}
