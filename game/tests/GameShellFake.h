// A recording shell for the game windows: what they ask of the shell is written down, the game
// server connection goes to the loopback server of the test fixture, and message boxes answer at
// once with a chosen button.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "behavior/board/BehaviorQueue.h"
#include "foundation/core/TextConv.h"
#include "game/kit/GameServerRelay.h"
#include "game/kit/GameShell.h"
#include "net/CBusinessInterface.h"
#include "petrec/ItemRecords.h"
#include "petrec/PetInfo.h"
#include "im/IMServer.h"
#include "im/im_manager_t.h"
#include "net/ProtocolDispatcher.h"

namespace game_test {

class GameShellFake : public GameShell {
public:
    GameShellFake() = default;
    GameShellFake(const GameShellFake&) = delete;
    GameShellFake& operator=(const GameShellFake&) = delete;

    std::string user, password, clientType = "1";
    HWND mainWindow = nullptr;
    int accountPort = 0;
    int imPort = 0;
    std::string dataRoot;
    ProtocolDispatcher* dispatcher = nullptr;

    int connects = 0;
    std::vector<std::string> commands;
    std::vector<std::string> events;
    std::vector<std::string> boxes;
    std::vector<int> resultCodes;
    std::vector<std::string> switchedUsers;
    std::vector<int> removedActors;
    int imReplacements = 0;
    int boxAnswer = IDOK;
    std::map<std::string, std::string> board;
    PetInfo avatar0;
    // The mini-games' data folder and the IM hub their dialogs open in (none: nowhere).
    std::string dataFolder;
    IMServer* hub = nullptr;
    int openedDialogs = 0;
    // The item table's rows by id, and the shop's result boxes as "title|text".
    std::map<int, ItemInfo> items;
    std::vector<std::string> buyResults;
    // The IM configuration's buddy limit, and tip texts by key (others read "tip:<key>").
    int maxBuddyCnt = 50;
    std::map<std::string, std::string> tipTexts;

    // The windows' game-server client; ResetClient starts over with a fresh one (no connections,
    // empty caches).
    std::unique_ptr<CBusinessInterface> client = std::make_unique<CBusinessInterface>();
    void ResetClient() { client = std::make_unique<CBusinessInterface>(); }

    std::string LaunchUser() override { return user; }
    std::string LaunchPassword() override { return password; }
    std::string ClientType() override { return clientType; }
    HWND MainWindow() override { return mainWindow; }
    GameServerHost& GameClient() override { return clientRelay_; }
    void ConnectGameServer() override
    {
        ++connects;
        client->ConnectAccountServer("127.0.0.1", accountPort, dispatcher);
    }
    void PostProtocolCommand(const char* name) override { commands.push_back(name); }
    void FireEvent(const char* name) override { events.push_back(name); }
    void RemoveActor(int actor) override { removedActors.push_back(actor); }
    void RemoveAllNpcs() override {}
    PetInfo* AvatarRecord(int petId) override { return petId == 0 ? &avatar0 : nullptr; }
    void RebuildOwnItems() override {}
    bool ModelTexts(int petType, int, std::string* typeName, std::string* sexText) override
    {
        *typeName = petType == 0 ? "小猫" : "小狗";
        *sexText = "公";
        return true;
    }
    int LevelOfExp(int experience) override { return experience / 100; }
    bool ItemRecord(int itemId, ItemInfo& out) override
    {
        auto row = items.find(itemId);
        if (row == items.end())
            return false;
        out = row->second;
        return true;
    }
    void SetBoardText(const char* name, const std::string& value) override { board[name] = value; }
    void SetBoardInt(const char* name, int value) override { board[name] = std::to_string(value); }
    void RemoveBoardValue(const char* name) override { board.erase(name); }
    void SwitchUser(const std::string& loginName) override { switchedUsers.push_back(loginName); }
    void SyncProfile() override {}
    void RequestNews() override {}
    void ReplaceImSession() override
    {
        ++imReplacements;
        EndIm();
        StartIm();
    }
    GameImHost* ImSession() override { return im_ != nullptr ? &imRelay_ : nullptr; }
    // The test's own IM controller (null between sessions), for what the windows never ask of it.
    im_manager_t* Im() { return im_; }
    multicat_t* CreateTwoPetSession() override { return nullptr; }
    void ImSettings(std::string* realm, int* maxBuddyCnt) override
    {
        *realm = "localhost";
        *maxBuddyCnt = this->maxBuddyCnt;
    }
    std::string UserDataRoot() override { return dataRoot; }
    int ShowMessage(HWND, const char* text, const char*, unsigned) override
    {
        boxes.push_back(text);
        return boxAnswer;
    }
    int ShowMessageW(HWND, const std::u16string& text, const std::u16string&) override
    {
        std::string ansi;
        WideToAnsi(text.c_str(), ansi);
        boxes.push_back(ansi);
        return IDOK;
    }
    void ShowResultCode(HWND, int code) override { resultCodes.push_back(code); }
    void FireEventArgs(const char* name, const char* arguments) override
    {
        events.push_back(std::string(name) + " " + arguments);
    }
    // As the program: while a behaviour server is there (flash_test::PresentBehaviorServer).
    bool BehaviorServerRuns() override { return BehaviorQueue::Instance() != nullptr; }
    std::string TipText(const char* key) override
    {
        auto tip = tipTexts.find(key);
        return tip != tipTexts.end() ? tip->second : std::string("tip:") + key;
    }
    std::string DataFolder() override { return dataFolder; }
    void OpenImDialog(IMMsg& message) override
    {
        ++openedDialogs;
        if (hub)
            hub->OpenDialog(message);
    }
    void ShowBuyResult(HWND, const std::u16string& title, const std::u16string& text) override
    {
        std::string a, b;
        WideToAnsi(title.c_str(), a);
        WideToAnsi(text.c_str(), b);
        buyResults.push_back(a + "|" + b);
    }

    // The process's IM controller, as the main dialog makes it, pointed at the test's server.
    // What each IM session made here asks of the hub and the shell; none: nothing.
    ImSessionHost* sessionHost = nullptr;
    void StartIm()
    {
        im_ = new im_manager_t();
        im_->SetServer("127.0.0.1", imPort);
        im_->SetSessionHost(sessionHost);
        im_manager_t::SetInstance(im_);
    }
    void EndIm()
    {
        if (im_manager_t* im = im_) {
            im->Logout();
            im_manager_t::SetInstance(nullptr);
            im_ = nullptr;
            delete im;
        }
    }

private:
    class ClientRelay final : public GameServerRelay<CBusinessInterface> {
    public:
        explicit ClientRelay(GameShellFake& shell) : shell_(shell) {}

    protected:
        CBusinessInterface& Target() const override { return *shell_.client; }

    private:
        GameShellFake& shell_;
    };
    class ImRelay final : public GameImRelay<im_manager_t> {
    public:
        explicit ImRelay(GameShellFake& shell) : shell_(shell) {}

    protected:
        im_manager_t& Target() const override { return *shell_.im_; }

    private:
        GameShellFake& shell_;
    };

    im_manager_t* im_ = nullptr;
    ClientRelay clientRelay_{*this};
    ImRelay imRelay_{*this};
};

}  // namespace game_test
