// What the game windows ask of the shell that opens them: the launcher's command line, the game
// server's client and connection, the command queue, the pets on the desktop and their board, the switch of
// user, the IM session and the message boxes. The program's answer is GameShellProgram (app/);
// tests give their own.
#pragma once

#include <string>

#include "foundation/core/WindowTypes.h"
#include "game/kit/GameImHost.h"
#include "game/kit/GameServerHost.h"

class IMMsg;
struct ItemInfo;
struct PetInfo;
class multicat_t;

class GameShell {
public:
    virtual ~GameShell() = default;

    // The launcher's command line: user, password and client type ("1" launcher, "2" log in at
    // once, anything else a partner platform).
    virtual std::string LaunchUser() = 0;
    virtual std::string LaunchPassword() = 0;
    virtual std::string ClientType() = 0;

    // The main dialog: owner of the game windows and receiver of the exit requests.
    virtual HWND MainWindow() = 0;
    // The game-server client the windows send their requests through and read the replies from.
    virtual GameServerHost& GameClient() = 0;
    // Re-reads the account server's address and connects the game-server client to it, with the
    // reply fan-out as its listener.
    virtual void ConnectGameServer() = 0;
    // Queues a protocol command (type 2) for the next tick.
    virtual void PostProtocolCommand(const char* name) = 0;

    // A pet event by name (ignored without an own pet).
    virtual void FireEvent(const char* name) = 0;
    // Clears the graphics row of the actor and drops its queued behaviours.
    virtual void RemoveActor(int actor) = 0;
    virtual void RemoveAllNpcs() = 0;
    // The record of the avatar with that pet id; null when there is none.
    virtual PetInfo* AvatarRecord(int petId) = 0;
    // Regroups the own avatar's items by category, when there is an own avatar.
    virtual void RebuildOwnItems() = 0;
    // The type name and sex text of the model row for (type, age group); false when unknown.
    virtual bool ModelTexts(int petType, int ageGroup, std::string* typeName, std::string* sexText) = 0;
    virtual int LevelOfExp(int experience) = 0;
    // The item table's row of that id; false (out untouched) when the table has none.
    virtual bool ItemRecord(int itemId, ItemInfo& out) = 0;
    // The board's variable table: texts and numbers by name, and their removal.
    virtual void SetBoardText(const char* name, const std::string& value) = 0;
    virtual void SetBoardInt(const char* name, int value) = 0;
    virtual void RemoveBoardValue(const char* name) = 0;

    // After the role selection: the account becomes the framework's user, its profile is synced
    // and the news asked for.
    virtual void SwitchUser(const std::string& loginName) = 0;
    virtual void SyncProfile() = 0;
    virtual void RequestNews() = 0;

    // The IM session: a fresh controller in place of the current one (logged out first), and the
    // two-pet session the controller takes at the sign-in; null when it cannot be made.
    virtual void ReplaceImSession() = 0;
    // The current session controller; null between sessions.
    virtual GameImHost* ImSession() = 0;
    virtual multicat_t* CreateTwoPetSession() = 0;
    // "boxRealm" and "maxBuddyCnt" of "[im]" in "config.txt".
    virtual void ImSettings(std::string* realm, int* maxBuddyCnt) = 0;

    // The data root of the local user data (recent accounts, remembered passwords), ending in '\';
    // empty when unknown.
    virtual std::string UserDataRoot() = 0;

    // Modal boxes over the owner: a text box (flags as ShowMessageDlg; IDOK or IDCANCEL), a wide
    // one, and the text of a server result code.
    virtual int ShowMessage(HWND owner, const char* text, const char* title, unsigned flags) = 0;
    virtual int ShowMessageW(HWND owner, const std::u16string& text, const std::u16string& title) = 0;
    virtual void ShowResultCode(HWND owner, int code) = 0;
    // The shop's modal result box ("DlgBuyItem.htm"; title and text are markup): its "Cancel"
    // opens the package page of the pet centre.
    virtual void ShowBuyResult(HWND owner, const std::u16string& title, const std::u16string& text) = 0;

    // The mini-games: a pet event with its arguments (split at blanks), a tip text of
    // "ERRORMSG.ini" by key, the data folder (the program folder and "data\"), and the IM hub's
    // dialog for a message (the message stays the caller's).
    virtual void FireEventArgs(const char* name, const char* arguments) = 0;
    // Whether the behaviour server runs: a movie's commands pass only then.
    virtual bool BehaviorServerRuns() = 0;
    virtual std::string TipText(const char* key) = 0;
    virtual std::string DataFolder() = 0;
    virtual void OpenImDialog(IMMsg& message) = 0;
};
