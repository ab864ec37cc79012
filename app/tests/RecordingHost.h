// A framework host for the shell's tests: fake servers and outside calls that write one line each
// into a shared log, and a chosen step that fails.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/FrameworkHost.h"
#include "foundation/data/ScriptVal.h"
#include "game/PetInfo.h"

// A roster or partner record with the fields the command handlers read.
PetInfo MakeRecord(const std::string& jid, uint8_t presence, const std::string& displayName = std::string());

class RecordingHost : public FrameworkHost {
public:
    RecordingHost();
    ~RecordingHost() override;

    std::vector<std::string> log;
    // The name of the step whose Init fails ("SystemServer", "WorldMgr", "BehaviorServer" …).
    std::string failAt;
    bool ownAvatar = false;
    bool foreground = true;
    std::string visitState = "st_idle";
    bool canPK = true;
    int level = 10;
    int minTravelLevel = 5;
    // Polls until the logout reply 258 arrives; negative: it never comes.
    int pollsUntilLogoutReply = -1;
    // Whether the exit wait really waits (and handles window messages) or returns at once.
    bool realWait = false;
    int waits = 0;

    // The command handlers' world.
    bool imLoggedIn = false;
    std::string ownAddress;
    std::string partnerAddress;
    int buddyLimit = 100;
    int petInRow2 = 0;
    std::set<std::string> petCentrePages;
    // The pet information windows made so far (hidden static windows).
    std::vector<HWND> petInfoWindows;

    // The profile texts (birth, area, job) and the world's ui.txt.
    std::string profileBirth, profileArea, profileJob;
    std::string uiText;
    std::string realm = "pets.example";
    std::set<int> ownedItemTypes;
    bool petsVisible = true;
    // Kept windows made so far (hidden static windows), and the lite panel's shop type.
    std::vector<HWND> keptWindows;
    int litePanelShopType = -1;
    std::set<std::string> pendingRequests;
    // Script events: the event table, what the dashboard took, whether it refuses, the context.
    std::map<std::string, EventDef> events;
    std::vector<std::unique_ptr<ScriptVal>> posted;
    bool dashboardRefuses = false;
    std::map<std::string, int> context;

    // Lines of the log that begin with the prefix, in order.
    std::vector<std::string> Starting(const std::string& prefix) const;
    size_t Count(const std::string& line) const;
    void Record(const std::string& line) { log.push_back(line); }
    bool Fails(const std::string& step) const { return failAt == step; }

    SystemServer* NewSystemServer() override;
    ScriptServer* NewScriptServer() override;
    DataMgrServer* NewDataMgrServer(ScriptValInt* values) override;
    GfxServer* NewGfxServer(HWND mainWindow, int petRows) override;
    ServerBase* NewBehaviorServer() override;
    IMServer* NewIMServer(HWND mainWindow) override;

    bool InitWorld() override;
    void ClearWorld() override { Record("ClearWorld"); }
    void ResetAvatars() override { Record("ResetAvatars"); }
    void ClearAvatars() override { Record("ClearAvatars"); }
    bool HasOwnAvatar() override { return ownAvatar; }
    void SetOwnPet(unsigned id) override { Record("SetOwnPet " + std::to_string(id)); }
    void MakeDefaultPet() override { Record("MakeDefaultPet"); }
    bool OwnPetCanPK() override { return canPK; }
    int OwnPetLevel() override { return level; }
    int MinTravelLevel() override { return minTravelLevel; }

    void SetPreviewFile(ServerBase*, const char* file) override { Record(std::string("SetPreviewFile ") + file); }
    void AddTalkExecutor(ServerBase*) override { Record("AddTalkExecutor"); }
    bool RunScriptFile(ServerBase*, const char* file, const char* entry) override;
    void NewsTick() override { Record("NewsTick"); }
    bool RequestNews() override { Record("RequestNews"); return true; }
    void AttachScriptEvents(CmdDispatcher*, GfxServer*) override { Record("AttachScriptEvents"); }
    void LoadDesktopWatcher() override { Record("LoadDesktopWatcher"); }
    void DeleteDesktopWatcher() override { Record("DeleteDesktopWatcher"); }

    bool FindEventDef(const std::string& name, EventDef* row) override;
    bool AddDashboardEvent(ScriptVal* event) override;
    bool ReadContextInt(const char* name, int* value) override;

    bool GetProfileTexts(std::string* birth, std::string* area, std::string* job) override
    {
        *birth = profileBirth;
        *area = profileArea;
        *job = profileJob;
        return true;
    }
    std::string ReadWorldText(const char*) override { return uiText; }

    std::string ImRealm() override { return realm; }
    bool HasPendingBuddyRequest(const std::string& address) override { return pendingRequests.count(address) > 0; }
    void SendBoxMsg(const std::string& address, const char* id, const std::string& payload) override
    {
        Record("SendBoxMsg " + address + " " + id + " [" + payload + "]");
    }

    HWND CreateKeptWindow(const char* windowClass, const char* mode, HWND parent) override;
    HWND CreateLitePanel(int shopType, HWND parent) override;
    bool PetOwnsItem(int itemType) override { return ownedItemTypes.count(itemType) > 0; }

    void PostToAllHtmlWindows(UINT message, WPARAM wParam) override
    {
        Record("PostToAll " + std::to_string(message) + " " + std::to_string(wParam));
    }
    void ClearAllUserData() override { Record("ClearAllUserData"); }
    bool ArePetsVisible() override { return petsVisible; }
    void SetPetsVisible(int how) override
    {
        petsVisible = how == 2;
        Record("SetPetsVisible " + std::to_string(how));
    }
    void EnablePlayerSound(int on) override { Record("Sound " + std::to_string(on)); }

    bool PollGameServer() override;
    void ConnectAccountServer(const std::string& address, int port, ProtocolDispatcher* listener) override;
    bool Logout() override { Record("Logout"); return true; }
    void DestroyGameClient() override { Record("DestroyGameClient"); }

    void PublishMyInfo() override { Record("PublishMyInfo"); }
    void PollIM() override { Record("PollIM"); }
    void TickIM() override { Record("TickIM"); }
    std::string GetVisitState() override { return visitState; }
    bool IsInVisitState(const char* names) override;
    void PostPresence(int message) override { Record("PostPresence " + std::to_string(message)); }

    void OpenWindow(const char* windowClass, HWND, int show) override;
    void OpenChangeColor(HWND) override { Record("OpenChangeColor"); }
    void ShowNotice(const char* text, const char* title) override;
    bool OpenPetCentrePage(const char* word) override;
    void ClosePetCentre() override { Record("ClosePetCentre"); }
    HWND CreatePetInfoWindow(HWND parent, int userId) override;
    bool IsIMLoggedIn() override { return imLoggedIn; }
    void FireVisitEvent(const char* event) override { Record(std::string("FireVisitEvent ") + event); }
    std::string OwnAddress() override { return ownAddress; }
    void DeleteBuddy(const std::string& address) override { Record("DeleteBuddy " + address); }
    int BuddyCount() override { return static_cast<int>(roster.size()); }
    int BuddyLimit() override { return buddyLimit; }
    void RequestAddBuddy(const std::string& address) override { Record("RequestAddBuddy " + address); }
    int PetIdInRow(int row) override { return row == 2 ? petInRow2 : 0; }
    void ShowPetTip(const char* tipId, int value) override;
    void SwitchToPlaceholderUser() override { Record("SwitchToPlaceholderUser"); }

    void RegisterShowHotkey(HWND, bool enable) override { Record(enable ? "Hotkey on" : "Hotkey off"); }
    void SetAutoRun(bool) override { Record("SetAutoRun"); }
    bool IsOwnProcessForeground() override { return foreground; }
    void WaitHandlingMessages(DWORD milliseconds) override;

    // Dashboard values.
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
    uint32_t recycleBin = 0;
    int presence = 0;
    std::map<std::string, std::string> skillEvents;
    // Condition texts and their values; a condition missing here fails to evaluate.
    std::map<std::string, int> conditions;
    // The behaviour server's record; withDashboard false: there is none.
    bool withDashboard = true;
    ScriptVal dashboard;
    GameClientFacts clientFacts;

    // One level per hundred points of experience.
    int LevelOfExp(int experience) override { return experience / 100; }
    bool GetOwnPet(PetInfo* record) override;
    int OwnAvatarLevel() override { return avatarLevel; }
    void SetOwnAvatarLevel(int level) override;
    int OwnAvatarAgeGroup() override { return ageGroup; }
    bool GetBuddyPet(PetInfo* record, int* ageGroupOut) override;
    bool GetModelTexts(int type, int ageGroupIn, std::string* typeName, std::string* sexText) override;
    int CountPlayerPets() override { return playerPets; }
    void TickDesktopWatcher() override { Record("DesktopWatcher.Tick"); }
    uint32_t RecycleBinValue() override { return recycleBin; }
    int IMPresence() override { return imLoggedIn ? presence : 0; }
    std::map<std::string, std::string> SkillEvents() override { return skillEvents; }
    bool EvaluateCondition(const std::string& condition, int* result) override;
    ScriptVal* DashboardRecord() override { return withDashboard ? &dashboard : nullptr; }
    bool GetGameClientFacts(GameClientFacts* facts) override
    {
        *facts = clientFacts;
        return true;
    }
    void TrimWorkingSet() override { Record("TrimWorkingSet"); }

    // UI command handler.
    // The roster's records by user id (see MakeRecord), and the partner's presence and name.
    std::map<int, PetInfo> roster;
    uint8_t partnerPresence = 1;
    std::string partnerName = "pal";
    // Scene rows by pet kind, the pets (by id) that may fight, the server's fight level.
    std::map<int, int> rowOfKind;
    std::set<int> fighters;
    int minPkLevel = 12;
    // Windows of the pet status panels made so far (hidden static windows).
    std::vector<HWND> petStatusWindows;

    PetStatusPanel* NewPetStatusPanel() override;
    void PlaceBesideTrayButton(HWND, const char* tipText) override { Record(std::string("BesideTray ") + tipText); }
    int RowOfKind(int kind) override { return rowOfKind.count(kind) != 0 ? rowOfKind[kind] : 0; }
    void CopyRowSnapshot(int row) override { Record("Snapshot " + std::to_string(row)); }
    void RunTestDialog(HWND) override { Record("TestDialog"); }
    bool PetCanPK(int petId) override { return fighters.count(petId) != 0; }
    int MinPkLevel() override { return minPkLevel; }
    void OpenPkRequest(const PetInfo& challenger, HWND) override { Record("PkRequest " + challenger.jid); }
    void OpenPkBar(HWND) override { Record("PkBar"); }
    void RespondToChallenge(bool accept) override { Record(accept ? "Respond yes" : "Respond no"); }
    bool PartnerRecord(PetInfo* record) override;
    bool FindBuddyRecord(int userId, PetInfo* record) override;
    void SetPartnerAddress(const std::string& address) override { Record("SetPartner " + address); }
    void OpenIMDialog(IMMsg& message) override;
};
