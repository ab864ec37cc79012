// What the framework server asks of the rest of the program: it makes the servers, reaches the
// game-server client, the IM controller, the pets and the world tables through this object. The
// program runs on the default; the shell's tests install one that records.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>

#include "app/DashboardValues.h"

class CmdDispatcher;
class DataMgrServer;
class GfxServer;
class IMServer;
class PetStatusPanel;
struct IMMsg;
struct PetInfo;
class ProtocolDispatcher;
class ScriptServer;
class ScriptVal;
class ScriptValInt;
class ServerBase;
class SystemServer;

class FrameworkHost {
public:
    // A row of the world's event table.
    struct EventDef {
        std::string name;
        int priority = 0;
        int addType = 0;
    };

    virtual ~FrameworkHost() = default;

    // The one in use: the installed one, else the program's default.
    static FrameworkHost& Current();
    // Installs a host (null: back to the default); the caller keeps it alive while installed.
    static void Install(FrameworkHost* host);

    // The servers, in the framework's start-up order.
    virtual SystemServer* NewSystemServer();
    virtual ScriptServer* NewScriptServer();
    virtual DataMgrServer* NewDataMgrServer(ScriptValInt* values);
    virtual GfxServer* NewGfxServer(HWND mainWindow, int petRows);
    virtual ServerBase* NewBehaviorServer();
    virtual IMServer* NewIMServer(HWND mainWindow);

    // World tables and the pets on the desktop.
    virtual bool InitWorld();
    virtual void ClearWorld();
    virtual void ResetAvatars();
    virtual void ClearAvatars();
    virtual bool HasOwnAvatar();
    virtual void SetOwnPet(unsigned id);
    // The placeholder avatar (pet id 0) gets its default pet record.
    virtual void MakeDefaultPet();
    virtual bool OwnPetCanPK();
    virtual int OwnPetLevel();
    // The level reached with that much experience.
    virtual int LevelOfExp(int experience);
    virtual int MinTravelLevel();

    // Behaviour server.
    virtual void SetPreviewFile(ServerBase* behavior, const char* file);
    virtual void AddTalkExecutor(ServerBase* behavior);
    virtual bool RunScriptFile(ServerBase* behavior, const char* file, const char* entry);
    virtual void NewsTick();
    virtual bool RequestNews();
    // Script events as a command handler and as the pet windows' inspector.
    virtual void AttachScriptEvents(CmdDispatcher* dispatcher, GfxServer* gfx);
    virtual void LoadDesktopWatcher();
    virtual void DeleteDesktopWatcher();
    // The profile's birth, area and job texts; false when there is no profile.
    virtual bool GetProfileTexts(std::string* birth, std::string* area, std::string* job);
    // A text of the world's "config.zip" (e.g. "ui.txt"); empty when missing.
    virtual std::string ReadWorldText(const char* name);

    // The event table's row of that name; false when the table does not know it.
    virtual bool FindEventDef(const std::string& name, EventDef* row);
    // Offers the event to the behaviour dashboard: true when it took it (and owns it now).
    virtual bool AddDashboardEvent(ScriptVal* event);
    // A variable of the behaviour context; false when it does not exist.
    virtual bool ReadContextInt(const char* name, int* value);

    // Game-server client.
    virtual bool PollGameServer();
    virtual void ConnectAccountServer(const std::string& address, int port, ProtocolDispatcher* listener);
    virtual bool Logout();
    virtual void DestroyGameClient();

    // IM controller and hub.
    virtual void PublishMyInfo();
    virtual void PollIM();
    virtual void TickIM();
    virtual std::string GetVisitState();
    virtual bool IsInVisitState(const char* names);
    // SendBoxMsg to the visit partner; nothing without one.
    void SendToPartner(const char* id, const std::string& payload);
    virtual void PostPresence(int message);

    // Windows that the command handlers open, as parent the main dialog.
    // A new self-deleting window of that class ("CHtmlLogin" …), shown with `show` unless it is -1.
    virtual void OpenWindow(const char* windowClass, HWND parent, int show);
    // A new pet colour window in change-colour mode, shown.
    virtual void OpenChangeColor(HWND parent);
    // A modal OK box.
    virtual void ShowNotice(const char* text, const char* title);
    // Opens the pet centre's page of that word; false when the pet centre does not know it.
    virtual bool OpenPetCentrePage(const char* word);
    virtual void ClosePetCentre();
    // Creates the pet information window of the user id; null when it could not be made.
    virtual HWND CreatePetInfoWindow(HWND parent, int userId);

    // A new window of a kept class ("CHtmlsetting" …) with its mode (the photo window's word).
    virtual HWND CreateKeptWindow(const char* windowClass, const char* mode, HWND parent);
    // The quick-purchase panel's window with that shop type.
    virtual HWND CreateLitePanel(int shopType, HWND parent);
    // Whether the own pet's package holds an item of category 0 and that type.
    virtual bool PetOwnsItem(int itemType);

    // Posts the message to every open HTML window.
    virtual void PostToAllHtmlWindows(UINT message, WPARAM wParam);
    // Deletes all saved accounts and their folders.
    virtual void ClearAllUserData();
    // The pets' visibility (2 shows them, 3 hides them) and the animation player's sound.
    virtual bool ArePetsVisible();
    virtual void SetPetsVisible(int how);
    virtual void EnablePlayerSound(int on);

    // IM controller: identities and the roster.
    virtual bool IsIMLoggedIn();
    virtual void FireVisitEvent(const char* event);
    // The domain of the IM addresses.
    virtual std::string ImRealm();
    // Whether a buddy request from exactly that address waits for an answer.
    virtual bool HasPendingBuddyRequest(const std::string& address);
    virtual void SendBoxMsg(const std::string& address, const char* id, const std::string& payload);
    // The own IM address; empty when there is none.
    virtual std::string OwnAddress();
    // The visit partner's IM address (of PartnerRecord); empty when there is none.
    std::string PartnerAddress();
    virtual void DeleteBuddy(const std::string& address);
    virtual int BuddyCount();
    virtual int BuddyLimit();
    virtual void RequestAddBuddy(const std::string& address);
    // The id of the pet shown in that scene row, 0 when none.
    virtual int PetIdInRow(int row);
    // The pet says the tip of that id, formatted with one integer.
    virtual void ShowPetTip(const char* tipId, int value);
    // Logs the user out and in again as the placeholder user "user", forgetting the last name.
    virtual void SwitchToPlaceholderUser();

    // UI command handler.
    // A new pet status panel (its window is made later); null when it could not be made. The
    // caller owns it.
    virtual PetStatusPanel* NewPetStatusPanel();
    // Places the window beside the notification-area button whose tool tip holds the text, or at
    // the bottom right of the work area without such a button.
    virtual void PlaceBesideTrayButton(HWND window, const char* tipText);
    // The scene row of the pet of that kind (1 own, 2 visiting buddy), 0 when none is shown.
    virtual int RowOfKind(int kind);
    // Puts the picture of the pet in that scene row on the clipboard, with the watermark when it
    // could be rendered.
    virtual void CopyRowSnapshot(int row);
    // The developer's talk-script dialog, modal over the parent.
    virtual void RunTestDialog(HWND parent);
    // The native message box with the program's string-table text of that id, over the parent.
    virtual void ShowStringMessage(int id, HWND parent);
    // Whether the desktop pet with that id may fight; false when there is none.
    virtual bool PetCanPK(int petId);
    // The game server's minimum level for fights.
    virtual int MinPkLevel();
    // A new fight challenge prompt for the challenger's record, shown and brought to the front.
    virtual void OpenPkRequest(const PetInfo& challenger, HWND parent);
    // A new fight action bar, shown and brought to the front.
    virtual void OpenPkBar(HWND parent);
    // The defender's answer to a fight challenge; false sends the refusal.
    virtual void RespondToChallenge(bool accept);
    // Copies of the visit partner's and of a roster buddy's record; false when there is none.
    virtual bool PartnerRecord(PetInfo* record);
    virtual bool FindBuddyRecord(int userId, PetInfo* record);
    // Makes the full IM address the visit partner.
    virtual void SetPartnerAddress(const std::string& address);
    // The IM hub opens or activates the dialog of the message's peer and kind with the message.
    virtual void OpenIMDialog(IMMsg& message);

    // Process and desktop.
    virtual void RegisterShowHotkey(HWND window, bool enable);
    // Registers the launcher to start with Windows (the first run's registry write).
    virtual void SetAutoRun(bool enable);
    virtual bool IsOwnProcessForeground();
    // Waits while window messages keep being handled (the exit request's logout wait).
    virtual void WaitHandlingMessages(DWORD milliseconds);

    // Dashboard values.
    using GameClientFacts = DashboardValues::ClientFacts;
    // The own avatar's pet record; false when there is no own avatar.
    virtual bool GetOwnPet(PetInfo* record);
    // The level shown for the own avatar, and raising it.
    virtual int OwnAvatarLevel();
    virtual void SetOwnAvatarLevel(int level);
    virtual int OwnAvatarAgeGroup();
    // The visiting buddy's pet record and its avatar's age group; false when its avatar is not on
    // the desktop.
    virtual bool GetBuddyPet(PetInfo* record, int* ageGroup);
    // The type name and sex text of the world's model row for (type, age group); false when the
    // tables lack it.
    virtual bool GetModelTexts(int type, int ageGroup, std::string* typeName, std::string* sexText);
    // The avatars whose id is non-zero and outside 100 to 999.
    virtual int CountPlayerPets();
    // The desktop watcher's check (it limits itself to once per 2 seconds) and its recycle-bin value.
    virtual void TickDesktopWatcher();
    virtual uint32_t RecycleBinValue();
    // The presence status of the own IM record; 0 unless the IM controller is logged in.
    virtual int IMPresence();
    // The world's skill events: condition text by name.
    virtual std::map<std::string, std::string> SkillEvents();
    // Evaluates a skill-event condition in the skill-event context; false when it does not parse.
    virtual bool EvaluateCondition(const std::string& condition, int* result);
    // The behaviour server's dashboard record; null when there is none (nothing is pushed).
    virtual ScriptVal* DashboardRecord();
    // False when there is no game-server client.
    virtual bool GetGameClientFacts(GameClientFacts* facts);
    // Returns the process's resident pages to the system.
    virtual void TrimWorkingSet();
};
