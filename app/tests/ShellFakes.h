// Recording fakes of the faces the shell reaches its neighbours through. Each fake writes one line
// per call into a shared log, so a test sees the order across subsystems; each holds the answers
// its face gives. A test installs the fakes it needs (Installed<…>) or, for the whole shell, all
// of them (ShellFakes).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/DesktopFace.h"
#include "foundation/core/WindowTypes.h"
#include "app/FoundationServers.h"
#include "app/ProgramDesktop.h"
#include "app/Neighbours.h"
#include "behavior/BehaviorFace.h"
#include "foundation/script/ScriptVal.h"
#include "game/GameWindowsFace.h"
#include "petrec/ItemRecords.h"
#include "petrec/PetInfo.h"
#include "petrec/PetRules.h"
#include "gfx/GfxFace.h"
#include "im/IMFace.h"
#include "net/GameClientFace.h"
#include "ui/UIFace.h"
#include "world/WorldFace.h"

// A roster or partner record with the fields the command handlers read.
PetInfo MakeRecord(const std::string& jid, uint8_t presence, const std::string& displayName = std::string());

// The log the fakes share, and the step whose Init fails ("SystemServer", "WorldMgr" …).
struct ShellLog {
    std::vector<std::string> lines;
    std::string failAt;
    // The windows the fakes made (handles only) and how each was last shown (-1: never).
    std::map<HWND, int> windows;

    void Record(const std::string& line) { lines.push_back(line); }
    HWND NewWindow();
    bool IsWindow(HWND window) const { return window != nullptr && windows.count(window) != 0; }
    void DestroyWindow(HWND window) { windows.erase(window); }
    bool Fails(const std::string& step) const { return failAt == step; }
    // Lines that begin with the prefix, in order.
    std::vector<std::string> Starting(const std::string& prefix) const;
    size_t Count(const std::string& line) const;

private:
    uintptr_t lastWindow_ = 0x1000;
};

// Installs the fake for its face while it lives.
template <typename Fake>
class Installed : public Fake {
public:
    explicit Installed(ShellLog& log) : Fake(log) { Neighbours::Install(static_cast<typename Fake::Face*>(this)); }
    ~Installed() override { Neighbours::Install(static_cast<typename Fake::Face*>(nullptr)); }
};

// Servers of the foundation that record their Init, Tick, Shutdown and deletion.
class FakeServers : public FoundationServers {
public:
    explicit FakeServers(ShellLog& log) : log_(log) {}
    SystemServer* NewSystemServer() override;
    ScriptServer* NewScriptServer() override;
    DataMgrServer* NewDataMgrServer(ScriptValInt* values) override;

private:
    ShellLog& log_;
};

class FakeWorld : public WorldFace {
public:
    using Face = WorldFace;
    explicit FakeWorld(ShellLog& log) : log_(log) {}

    bool ownAvatar = false;
    bool canPK = true;
    // The world's ui.txt and event table.
    std::string uiText;
    std::map<std::string, EventDef> events;
    std::set<int> ownedSubTypes;  // of daily goods
    int petInRow2 = 0;
    // Scene rows by pet kind, and the pets (by id) that may fight.
    std::map<int, int> rowOfKind;
    std::set<int> fighters;
    // The own pet's record while ownAvatar, and its avatar's level and age group.
    PetInfo ownPet;
    int avatarLevel = 0;
    int ageGroup = 0;
    // The visiting buddy's pet, when hasBuddy.
    bool hasBuddy = false;
    PetInfo buddyPet;
    int buddyAgeGroup = 0;
    // Model rows: (type, age group) to (type name, sex text).
    std::map<std::pair<int, int>, std::pair<std::string, std::string>> models;
    int playerPets = 1;
    std::map<std::string, std::string> skillEvents;
    // The item table's rows by id.
    std::map<int, ItemInfo> items;
    // The skill table's rows by id.
    std::map<int, SpellInfo> spells;
    // What the framework installed for the host of the pets.
    MBehControl::Host* petHostLinks = nullptr;

    bool InitWorld(DataMgrServer* data) override;
    void ClearWorld() override { log_.Record("ClearWorld"); }
    // One level per hundred points of experience.
    int LevelOfExp(int experience) override { return experience / 100; }
    const PetLevelTable& Levels() override { return hundreds_; }
    std::string ReadWorldText(const char*) override { return uiText; }
    bool FindEventDef(const std::string& name, EventDef* row) override;
    bool GetModelTexts(int type, int ageGroupIn, std::string* typeName, std::string* sexText) override;
    std::map<std::string, std::string> SkillEvents() override { return skillEvents; }
    bool GetItemInfo(int itemId, ItemInfo* out) override
    {
        auto row = items.find(itemId);
        if (row == items.end() || out == nullptr)
            return false;
        *out = row->second;
        return true;
    }
    const SpellInfo* FindSpell(int skillId) override
    {
        auto row = spells.find(skillId);
        return row == spells.end() ? nullptr : &row->second;
    }
    BehControl* GetBehControl() override { return nullptr; }
    MBehControl* GetPetHost() override { return nullptr; }
    void SetTwoPetSession(multicat_t*) override {}
    multicat_t* GetTwoPetSession() override { return nullptr; }
    PetInfo* AvatarRecord(int) override { return nullptr; }
    void RebuildOwnItems() override {}
    void SetMBehControlHost(MBehControl::Host* links) override { petHostLinks = links; }
    void ResetAvatars() override { log_.Record("ResetAvatars"); }
    void ClearAvatars() override { log_.Record("ClearAvatars"); }
    bool HasOwnAvatar() override { return ownAvatar; }
    void SetOwnPet(unsigned id) override { log_.Record("SetOwnPet " + std::to_string(id)); }
    void MakeDefaultPet() override { log_.Record("MakeDefaultPet"); }
    bool OwnPetCanPK() override { return canPK; }
    bool GetOwnPet(PetInfo* record) override;
    int OwnAvatarLevel() override { return avatarLevel; }
    void SetOwnAvatarLevel(int level) override;
    int OwnAvatarAgeGroup() override { return ageGroup; }
    bool GetBuddyPet(PetInfo* record, int* ageGroupOut) override;
    int CountPlayerPets() override { return playerPets; }
    int PetIdInRow(int row) override { return row == 2 ? petInRow2 : 0; }
    int RowOfKind(int kind) override { return rowOfKind.count(kind) != 0 ? rowOfKind[kind] : 0; }
    bool PetCanPK(int petId) override { return fighters.count(petId) != 0; }
    bool PetOwnsItem(int subType) override { return ownedSubTypes.count(subType) > 0; }
    void LoadNpc(int id) override { log_.Record("LoadNpc " + std::to_string(id)); }
    void RemoveNpc(int id) override { log_.Record("RemoveNpc " + std::to_string(id)); }
    void RemoveAllNpcs() override { log_.Record("RemoveAllNpcs"); }
    void RespondToChallenge(bool accept) override { log_.Record(accept ? "Respond yes" : "Respond no"); }

private:
    // The same hundred points per level as LevelOfExp.
    class Hundreds final : public PetLevelTable {
    public:
        int LevelOfExp(int exp) const override { return exp / 100; }
        void GetLevelExpSpan(int exp, int& stillNeeded, int& span) const override
        {
            span = 100;
            stillNeeded = 100 - exp % 100;
        }
    };

    Hundreds hundreds_;
    ShellLog& log_;
};

class FakeBehavior : public BehaviorFace {
public:
    using Face = BehaviorFace;
    explicit FakeBehavior(ShellLog& log) : log_(log) {}

    // What the event board took, whether it refuses, the context.
    std::vector<std::unique_ptr<ScriptVal>> posted;
    bool dashboardRefuses = false;
    std::map<std::string, int> context;
    // Condition texts and their values; a condition missing here fails to evaluate.
    std::map<std::string, int> conditions;
    // The behaviour server's record; withDashboard false: there is none.
    bool withDashboard = true;
    ScriptVal dashboard;
    uint32_t recycleBin = 0;

    ServerBase* NewServer(BehControl* host, ClipBuilderHost* builder, const BehaviorSurroundings& with) override;
    void SetPreviewFile(const char* file) override { log_.Record(std::string("SetPreviewFile ") + file); }
    void AddTalkExecutor(DashBoardBase::Executor* executor) override
    {
        log_.Record("AddTalkExecutor");
        delete executor;
    }
    bool RunScriptFile(const char* file, const char* entry) override;
    bool AddDashboardEvent(ScriptVal* event) override;
    bool ReadContextInt(const char* name, int* value) override;
    bool EvaluateCondition(const std::string& condition, int* result) override;
    ScriptVal* DashboardRecord() override { return withDashboard ? &dashboard : nullptr; }
    bool ShowPetMessage(const char* text) override;
    void RemoveActor(int) override {}
    TalkScriptDb* HostTalkDb() override { return nullptr; }
    bool PlayScriptEntry(const TlkScriptEntry&, int, std::string*) override { return false; }
    void ShowPkScore(const std::string&, const std::string&) override {}
    void ShowActivityGains(int widget, const std::string& text) override
    {
        log_.Record("ActivityGains " + std::to_string(widget) + " " + text);
    }
    bool ServerRuns() override { return false; }
    void SetEventFilter(DashBoardBase::EventFilter* filter) override { delete filter; }
    void PresenceChanged(int, int, int) override {}
    void CloseGlobalViewers() override { log_.Record("CloseGlobalViewers"); }
    void NewsTick() override { log_.Record("NewsTick"); }
    bool RequestNews() override
    {
        log_.Record("RequestNews");
        return true;
    }
    void LoadDesktopWatcher() override { log_.Record("LoadDesktopWatcher"); }
    void DeleteDesktopWatcher() override { log_.Record("DeleteDesktopWatcher"); }
    void TickDesktopWatcher() override { log_.Record("DesktopWatcher.Tick"); }
    uint32_t RecycleBinValue() override { return recycleBin; }

private:
    ShellLog& log_;
};

class FakeGfx : public GfxFace {
public:
    using Face = GfxFace;
    explicit FakeGfx(ShellLog& log) : log_(log) {}

    bool petsVisible = true;

    // A recording graphics server under Wine, which the calls on the live server below reach.
    ServerBase* NewServer(HWND mainWindow, int petRows, DataMgrServer* data, ScriptServer* script) override;
    void MakeDeferredWindows() override;
    void Update(float prerenderSleepRatio) override;
    void SetCmdInspector(GfxCmdInspector* inspector) override;
    void HideRowExtras(int row) override;
    BehStage* Stage() override { return nullptr; }
    FsmScript::SceneStage* Scenes() override { return nullptr; }
    SceneHost* SceneDrawing() override { return nullptr; }
    bool ArePetsVisible() override { return petsVisible; }
    void SetPetsVisible(int how) override
    {
        petsVisible = how == 2;
        log_.Record("SetPetsVisible " + std::to_string(how));
    }
    void EnablePlayerSound(int on) override { log_.Record("Sound " + std::to_string(on)); }
    void CopyRowSnapshot(int row) override { log_.Record("Snapshot " + std::to_string(row)); }
    bool WatchRowFrames(int, SlotDataInspector*) override { return false; }
    bool SaveRowPicture(int row, const std::string&, const std::string&, bool animated) override
    {
        log_.Record("SaveRowPicture " + std::to_string(row) + (animated ? " animated" : ""));
        return false;
    }
    void SetHealthHost(HealthHost* host) override { health = host; }
    HealthHost* GetHealthHost() override { return health; }
    // The host the 3D scenes would ask for the fight's health bars.
    HealthHost* health = nullptr;

private:
    ShellLog& log_;
};

class FakeIM : public IMFace {
public:
    using Face = IMFace;
    explicit FakeIM(ShellLog& log) : log_(log) {}

    std::string visitState = "st_idle";
    int level = 10;
    bool loggedIn = false;
    int presence = 0;
    std::string ownAddress;
    // The session's own record, there while hasSession.
    bool hasSession = false;
    PetInfo own;
    std::string realm = "pets.example";
    // The roster's records by user id (see MakeRecord), and the partner's address, presence and name.
    std::map<int, PetInfo> roster;
    std::string partnerAddress;
    uint8_t partnerPresence = 1;
    std::string partnerName = "pal";
    int buddyLimit = 100;
    std::set<std::string> pendingRequests;
    // The texts the native message box was asked to show, in order.
    std::vector<std::string> messages;

    void StartSession() override { log_.Record("IM.StartSession"); }
    void EndSession() override { log_.Record("IM.EndSession"); }
    bool HasSession() override { return hasSession; }
    void SetCredentials(const std::string& userName, const std::string&, bool) override
    {
        log_.Record("IM.SetCredentials " + userName);
    }
    bool Login(int roleId, const std::string&, int) override
    {
        log_.Record("IM.Login " + std::to_string(roleId));
        return false;
    }
    int ConnectState() override { return -1; }
    multicat_t* NewTwoPetSession() override { return nullptr; }
    void SetTwoPetSession(multicat_t* session) override;
    void SetSignature(const std::string& text) override { log_.Record("IM.SetSignature " + text); }
    const std::map<int, BuddyInfo>& BuddyMap() override { return noBuddies_; }
    BuddyInfo* FindBuddy(int) override { return nullptr; }
    void AddInfoCallback(buddy_callback_t*) override {}
    void RemoveInfoCallback(buddy_callback_t*) override {}
    void RequestPetInfo(buddy_callback_t&, int userId) override
    {
        log_.Record("IM.RequestPetInfo " + std::to_string(userId));
    }
    void SetActivityName(const std::string& name) override { log_.Record("IM.SetActivityName " + name); }
    ServerBase* NewServer(HWND mainWindow) override;
    bool AddDialogCreator(IMDialogCreator* creator) override;
    void PublishMyInfo() override { log_.Record("PublishMyInfo"); }
    void Poll() override { log_.Record("PollIM"); }
    void Tick() override { log_.Record("TickIM"); }
    void PostPresence(int message) override { log_.Record("PostPresence " + std::to_string(message)); }
    bool IsLoggedIn() override { return loggedIn; }
    int Presence() override { return loggedIn ? presence : 0; }
    int OwnPetLevel() override { return level; }
    std::string OwnAddress() override { return ownAddress; }
    PetInfo* OwnRecord() override { return hasSession ? &own : nullptr; }
    PetInfo* OnlinePartnerRecord() override { return nullptr; }
    PetInfo* SpareRecord() override { return nullptr; }
    PetInfo* NpcRecord(int) override { return nullptr; }
    std::string Realm() override { return realm; }
    std::string GetVisitState() override { return visitState; }
    bool IsInVisitState(const char* names) override;
    void FireVisitEvent(const char* event) override { log_.Record(std::string("FireVisitEvent ") + event); }
    bool PartnerRecord(PetInfo* record) override;
    bool FindBuddyRecord(int userId, PetInfo* record) override;
    void SetPartnerAddress(const std::string& address) override { log_.Record("SetPartner " + address); }
    void SendBoxMsg(const std::string& address, const char* id, const std::string& payload) override
    {
        log_.Record("SendBoxMsg " + address + " " + id + " [" + payload + "]");
    }
    bool SendChat(int userId, const std::string& text, const std::string& address) override
    {
        log_.Record("SendChat " + std::to_string(userId) + " " + address + " " + text);
        return loggedIn;
    }
    std::vector<BuddyInfo> Roster() override
    {
        std::vector<BuddyInfo> cards;
        for (const auto& entry : roster)
            cards.push_back(entry.second);
        return cards;
    }
    int BuddyCount() override { return static_cast<int>(roster.size()); }
    int BuddyLimit() override { return buddyLimit; }
    bool HasPendingBuddyRequest(const std::string& address) override { return pendingRequests.count(address) > 0; }
    void RequestAddBuddy(const std::string& address) override { log_.Record("RequestAddBuddy " + address); }
    void DeleteBuddy(const std::string& address) override { log_.Record("DeleteBuddy " + address); }
    void OpenDialog(IMMsg& message) override;
    void DispatchQueued() override { log_.Record("IM.DispatchQueued"); }
    void WatchBuddy(int userId, int operation) override;
    void PushMessage(IMMsg* message) override;
    void ShowMessage(const char* text, HWND) override { messages.push_back(text != nullptr ? text : ""); }
    void RunTestDialog(HWND) override { log_.Record("TestDialog"); }
    HWND CreateBuddyList(HWND) override
    {
        log_.Record("BuddyList");
        return nullptr;
    }

private:
    ShellLog& log_;
    const std::map<int, BuddyInfo> noBuddies_;
};

class FakeUI : public UIFace {
public:
    using Face = UIFace;
    explicit FakeUI(ShellLog& log) : log_(log) {}

    // The HTML boxes shown: how many, the last one's page, title and text, and the answer they give.
    int boxesShown = 0;
    std::string boxPage, boxTitle, boxText;
    INT_PTR boxAnswer = IDCANCEL;
    // The HTML menu's page; empty while no menu is open.
    std::string menuPage;
    // Windows of the pet status panels made so far (hidden static windows).
    std::vector<HWND> petStatusWindows;

    INT_PTR ShowHtmlBox(const char* page, const char* title, const char* text, HWND parent) override;
    void ShowNotice(const char* text, const char* title) override
    {
        log_.Record(std::string("Notice ") + title + text);
    }
    void ShowHtmlMenu(const char* page, HWND) override
    {
        menuPage = page;
        log_.Record(std::string("Menu ") + page);
    }
    bool IsHtmlMenuOpen() override { return !menuPage.empty(); }
    void PostToAllHtmlWindows(UINT message, WPARAM wParam) override
    {
        log_.Record("PostToAll " + std::to_string(message) + " " + std::to_string(wParam));
    }
    PetStatusPanel* NewPetStatusPanel() override;
    void PlaceBesideTrayButton(HWND, const char* tipText) override
    {
        log_.Record(std::string("BesideTray ") + tipText);
    }
    void OpenAboutWindow(HWND, int show) override { log_.Record("About shown " + std::to_string(show)); }

private:
    ShellLog& log_;
};

class FakeGameWindows : public GameWindowsFace {
public:
    using Face = GameWindowsFace;
    explicit FakeGameWindows(ShellLog& log) : log_(log) {}

    std::set<std::string> petCentrePages;
    // Windows made so far (hidden static windows), and the lite panel's shop type.
    std::vector<HWND> petInfoWindows;
    std::vector<HWND> keptWindows;
    int litePanelShopType = -1;

    void OpenWindow(const char* windowClass, HWND parent, int show) override;
    void OpenChangeColor(HWND) override { log_.Record("OpenChangeColor"); }
    bool OpenPetCentrePage(const char* word) override;
    void ClosePetCentre() override { log_.Record("ClosePetCentre"); }
    HWND CreatePetInfoWindow(HWND parent, int userId) override;
    HWND CreateKeptWindow(const char* windowClass, const char* mode, HWND parent) override;
    HWND CreateLitePanel(int itemType, HWND parent) override;
    void OpenPkRequest(const PetInfo& challenger, HWND) override { log_.Record("PkRequest " + challenger.jid); }
    void OpenPkBar(HWND) override { log_.Record("PkBar"); }
    IMDialog* CreateGameWindow(IMMsg*) override
    {
        log_.Record("GameWindow");
        return nullptr;
    }

private:
    ShellLog& log_;
};

class FakeGameClient : public GameClientFace {
public:
    using Face = GameClientFace;
    explicit FakeGameClient(ShellLog& log) : log_(log) {}

    int minTravelLevel = 5;
    int minPkLevel = 12;
    // Polls until the logout reply arrives; negative: it never comes.
    int pollsUntilLogoutReply = -1;
    // The profile texts (birth, area, job).
    std::string profileBirth, profileArea, profileJob;
    Facts facts;
    // The selected role (none: null), the profile (none: null) and the account name.
    const RoleRecord* role = nullptr;
    const UserProfile* profile = nullptr;
    std::string account;

    bool Poll() override;
    void ConnectAccountServer(const std::string& address, int port, CBusCallback* listener) override;
    bool Logout() override
    {
        log_.Record("Logout");
        return true;
    }
    void Destroy() override { log_.Record("DestroyGameClient"); }
    int32_t MinTravelLevel() const override { return minTravelLevel; }
    int32_t MinPkLevel() const override { return minPkLevel; }
    bool GetProfileTexts(std::string* birth, std::string* area, std::string* job) override;
    const RoleRecord* SelectedRole() const override { return role; }
    bool CopyProfile(UserProfile* out) override;
    std::string AccountName() const override { return account; }
    bool GetFacts(Facts* out) override
    {
        *out = facts;
        return true;
    }

private:
    ShellLog& log_;
};

class FakeDesktop : public DesktopFace {
public:
    using Face = DesktopFace;
    explicit FakeDesktop(ShellLog& log) : log_(log) {}

    // The running shell as a test sets it up; unset, the program's answer (under Wine the real main
    // server and framework, when a test runs them; natively none).
    std::function<HWND()> mainWindow;
    std::function<CmdDispatcher*()> dispatcher;
    std::function<bool()> running;
    HWND activeWindow = nullptr;
    int cursorX = 0;
    int cursorY = 0;
    // The program's string table and tip texts.
    std::map<int, std::string> strings;
    // The system value table to answer with; none: the program's.
    ScriptValInt* values = nullptr;
    std::map<std::string, std::string> tips;
    bool foreground = true;
    // Whether the exit wait really sleeps or returns at once.
    bool realWait = false;
    int waits = 0;

    HWND MainWindow() override { return mainWindow ? mainWindow() : program_.MainWindow(); }
    CmdDispatcher* Dispatcher() override { return dispatcher ? dispatcher() : program_.Dispatcher(); }
    bool FrameworkRunning() override { return running ? running() : program_.FrameworkRunning(); }
    ScriptValInt* SystemValues() override { return values != nullptr ? values : program_.SystemValues(); }
    bool IsWindow(HWND window) override { return log_.IsWindow(window); }
    void ShowWindow(HWND window, int show) override;
    void DestroyWindow(HWND window) override { log_.DestroyWindow(window); }
    bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    HWND ActiveWindow() override { return activeWindow; }
    void CursorPos(int* x, int* y) override
    {
        *x = cursorX;
        *y = cursorY;
    }
    std::string LoadString(int id) override { return strings.count(id) != 0 ? strings[id] : std::string(); }
    std::string TipText(const char* key) override { return tips.count(key) != 0 ? tips[key] : std::string(); }
    void RegisterShowHotkey(HWND, bool enable) override { log_.Record(enable ? "Hotkey on" : "Hotkey off"); }
    void SetAutoRun(bool) override { log_.Record("SetAutoRun"); }
    bool IsOwnProcessForeground() override { return foreground; }
    void SleepBlocking(DWORD milliseconds) override;
    void TrimWorkingSet() override { log_.Record("TrimWorkingSet"); }
    void ClearAllUserData() override { log_.Record("ClearAllUserData"); }
    void SwitchToPlaceholderUser() override { log_.Record("SwitchToPlaceholderUser"); }

private:
    ShellLog& log_;
    ProgramDesktop program_;
};

// Every face faked, for the tests of the whole shell (framework, main server, main dialog).
struct ShellFakes {
    ShellLog log;
    FakeServers servers{log};
    Installed<FakeWorld> world{log};
    Installed<FakeBehavior> behavior{log};
    Installed<FakeGfx> gfx{log};
    Installed<FakeIM> im{log};
    Installed<FakeUI> ui{log};
    Installed<FakeGameWindows> windows{log};
    Installed<FakeGameClient> client{log};
    Installed<FakeDesktop> desktop{log};
};
