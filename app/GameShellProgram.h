// What the game windows ask of the shell, answered by the running program: the framework and the
// main server, the launcher's command line, the pets of the world and the behaviour board, the IM
// face and the message boxes of the window framework.
#pragma once

#include "game/kit/GameServerRelay.h"
#include "game/kit/GameShell.h"
#include "net/CBusinessInterface.h"

// The game windows' game-server client: the one the shell is made with.
class GameServerProgram final : public GameServerRelay<CBusinessInterface> {
public:
    explicit GameServerProgram(CBusinessInterface& client) : client_(client) {}

protected:
    CBusinessInterface& Target() const override { return client_; }

private:
    CBusinessInterface& client_;
};

// The game windows' IM session: the IM face's current controller, reached through the face at
// each call.
class GameImProgram final : public GameImHost {
public:
    void SetCredentials(const std::string& userName, const std::string& password, bool isDigest) override;
    bool Login(int roleId, const std::string& realm, int maxBuddyCnt) override;
    void Poll() override;
    int GetConnectState() const override;
    bool IsLoggedIn() const override;
    void SetTwoPetSession(multicat_t* session) override;
    PetInfo* GetMyInfo() override;
    void PublishMyInfo() override;
    void SetSignature(const std::string& text) override;
    void SetPartnerJid(const std::string& jid) override;
    const std::map<int, BuddyInfo>& GetBuddyMap() const override;
    BuddyInfo* FindBuddy(int userId) override;
    void RequestAddBuddy(const std::string& jid) override;
    void AddInfoCallback(buddy_callback_t* request) override;
    void RemoveInfoCallback(buddy_callback_t* request) override;
    void RequestPetInfo(buddy_callback_t& request, int userId) override;
    bool IsInState(const char* names) const override;
    void FireVisitEvent(const std::string& event) override;
    void SetActivityName(const std::string& name) override;
};

class GameShellProgram : public GameShell {
public:
    // The game windows' requests go to the client.
    explicit GameShellProgram(CBusinessInterface& client) : client_(client) {}

    std::string LaunchUser() override;
    std::string LaunchPassword() override;
    std::string ClientType() override;
    HWND MainWindow() override;
    GameServerHost& GameClient() override;
    void ConnectGameServer() override;
    void PostProtocolCommand(const char* name) override;
    void FireEvent(const char* name) override;
    void RemoveActor(int actor) override;
    void RemoveAllNpcs() override;
    PetInfo* AvatarRecord(int petId) override;
    void RebuildOwnItems() override;
    bool ModelTexts(int petType, int ageGroup, std::string* typeName, std::string* sexText) override;
    int LevelOfExp(int experience) override;
    bool ItemRecord(int itemId, ItemInfo& out) override;
    void SetBoardText(const char* name, const std::string& value) override;
    void SetBoardInt(const char* name, int value) override;
    void RemoveBoardValue(const char* name) override;
    void SwitchUser(const std::string& loginName) override;
    void SyncProfile() override;
    void RequestNews() override;
    void ReplaceImSession() override;
    GameImHost* ImSession() override;
    multicat_t* CreateTwoPetSession() override;
    void ImSettings(std::string* realm, int* maxBuddyCnt) override;
    std::string UserDataRoot() override;
    int ShowMessage(HWND owner, const char* text, const char* title, unsigned flags) override;
    int ShowMessageW(HWND owner, const std::u16string& text, const std::u16string& title) override;
    void ShowResultCode(HWND owner, int code) override;
    void FireEventArgs(const char* name, const char* arguments) override;
    bool BehaviorServerRuns() override;
    std::string TipText(const char* key) override;
    std::string DataFolder() override;
    void OpenImDialog(IMMsg& message) override;
    void ShowBuyResult(HWND owner, const std::u16string& title, const std::u16string& text) override;

private:
    GameServerProgram client_;
    GameImProgram im_;
};
