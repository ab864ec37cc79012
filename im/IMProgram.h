// Instant messaging's face in the program: the session controller (im_manager_t, which it makes
// with the hub links of ImSessionProgram) and the IM hub (IMServer). What only a signed-in
// session can answer (the realm, buddy requests) says so on the log and answers safely until
// there is a login.
#pragma once

#include "im/IMFace.h"

class BehaviorFace;
class CBusinessInterface;

class IMProgram : public IMFace {
public:
    // Presence changes and the talk-script bench go to pet behaviour; the buddy list reads the
    // own profile from the game-server client.
    IMProgram(BehaviorFace& behaviour, CBusinessInterface& client) : behaviour_(behaviour), client_(client) {}

    void StartSession() override;
    void EndSession() override;
    im_manager_t* Session() override;
    void SetOwnRecordFill(int (*fill)(PetInfo& own)) override;
    void SetPetEventRaise(void (*raise)(const char* event, const char* attribute)) override;
    void SetPetMessages(std::string (*tipText)(const char* key), bool (*say)(const char* text)) override;
    IMServer* NewServer(HWND mainWindow) override;

    void PublishMyInfo() override;
    void Poll() override;
    void Tick() override;
    void PostPresence(int message) override;

    bool IsLoggedIn() override;
    int Presence() override;
    int OwnPetLevel() override;
    std::string OwnAddress() override;
    std::string Realm() override;

    std::string GetVisitState() override;
    bool IsInVisitState(const char* names) override;
    void FireVisitEvent(const char* event) override;
    bool PartnerRecord(PetInfo* record) override;
    bool FindBuddyRecord(int userId, PetInfo* record) override;
    void SetPartnerAddress(const std::string& address) override;
    void SendBoxMsg(const std::string& address, const char* id, const std::string& payload) override;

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
    CBusinessInterface& client_;
};
