// Instant messaging's face in the program: the session controller (im_manager_t, which it makes
// with the hub links of ImSessionProgram over the shell's IMHost) and the IM hub (IMServer). What
// only a signed-in session can answer (the realm, buddy requests) says so on the log and answers
// safely until there is a login.
#pragma once

#include "im/IMFace.h"
#include "im/ImSessionProgram.h"

class BehaviorFace;
class GameClientFace;
class IMHost;

class IMProgram : public IMFace {
public:
    // Presence changes and the talk-script bench go to pet behaviour; the buddy list reads the
    // own profile from the game-server client; the shell fills the own record, raises the pet
    // events and gives the tips and the idle minutes (without it: see ImSessionProgram).
    IMProgram(BehaviorFace& behaviour, GameClientFace& client, IMHost* shell = nullptr)
        : behaviour_(behaviour), client_(client), shell_(shell), hubLinks_(shell)
    {
    }

    void StartSession() override;
    void EndSession() override;
    bool HasSession() override;
    void SetCredentials(const std::string& userName, const std::string& password, bool isDigest) override;
    bool Login(int roleId, const std::string& realm, int maxBuddyCnt) override;
    int ConnectState() override;
    multicat_t* NewTwoPetSession() override;
    void SetTwoPetSession(multicat_t* session) override;
    void SetSignature(const std::string& text) override;
    const std::map<int, BuddyInfo>& BuddyMap() override;
    BuddyInfo* FindBuddy(int userId) override;
    void AddInfoCallback(buddy_callback_t* request) override;
    void RemoveInfoCallback(buddy_callback_t* request) override;
    void RequestPetInfo(buddy_callback_t& request, int userId) override;
    void SetActivityName(const std::string& name) override;
    ServerBase* NewServer(HWND mainWindow) override;
    bool AddDialogCreator(IMDialogCreator* creator) override;

    void PublishMyInfo() override;
    void Poll() override;
    void Tick() override;
    void PostPresence(int message) override;

    bool IsLoggedIn() override;
    int Presence() override;
    int OwnPetLevel() override;
    std::string OwnAddress() override;
    PetInfo* OwnRecord() override;
    PetInfo* OnlinePartnerRecord() override;
    PetInfo* SpareRecord() override;
    PetInfo* NpcRecord(int id) override;
    std::string Realm() override;

    std::string GetVisitState() override;
    bool IsInVisitState(const char* names) override;
    void FireVisitEvent(const char* event) override;
    bool PartnerRecord(PetInfo* record) override;
    bool FindBuddyRecord(int userId, PetInfo* record) override;
    void SetPartnerAddress(const std::string& address) override;
    void SendBoxMsg(const std::string& address, const char* id, const std::string& payload) override;
    bool SendChat(int userId, const std::string& text, const std::string& address) override;

    std::vector<BuddyInfo> Roster() override;
    int BuddyCount() override;
    int BuddyLimit() override;
    bool HasPendingBuddyRequest(const std::string& address) override;
    void RequestAddBuddy(const std::string& address) override;
    void DeleteBuddy(const std::string& address) override;

    void OpenDialog(IMMsg& message) override;
    void DispatchQueued() override;
    void WatchBuddy(int userId, int operation) override;
    void PushMessage(IMMsg* message) override;
    void ShowMessage(const char* text, HWND parent) override;
    void RunTestDialog(HWND parent) override;
    HWND CreateBuddyList(HWND parent) override;

private:
    BehaviorFace& behaviour_;
    GameClientFace& client_;
    IMHost* shell_;
    // What each session controller asks of the hub and the shell.
    ImSessionProgram hubLinks_;
};
