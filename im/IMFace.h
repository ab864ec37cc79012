// What the shell asks of instant messaging: the IM session controller (im_manager_t: XMPP
// connection, roster, visit state machine), the IM hub (IMServer) and its dialogs. The program's
// answer is IMProgram; what IM asks of the shell in turn is its IMHost.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "foundation/core/WindowTypes.h"

class IMDialogCreator;
class ServerBase;
class IMMsg;
class buddy_callback_t;
class multicat_t;
struct BuddyInfo;
struct PetInfo;

class IMFace {
public:
    virtual ~IMFace() = default;

    // The session controller lives from the main dialog's start to its pre-close message.
    virtual void StartSession() = 0;
    // Logs out (waiting until the connection is closed) and deletes the controller.
    virtual void EndSession() = 0;
    // Whether there is a session controller. What the face asks of the controller answers safely
    // between sessions.
    virtual bool HasSession() = 0;
    // The game windows' sign-in: the account and its password as typed, or a stored 16-byte
    // digest of it (isDigest); the sign-in for the role (false between sessions), which the
    // caller polls until ConnectState leaves 19 (connecting; -1 without a client).
    virtual void SetCredentials(const std::string& userName, const std::string& password, bool isDigest) = 0;
    virtual bool Login(int roleId, const std::string& realm, int maxBuddyCnt) = 0;
    virtual int ConnectState() = 0;
    // A two-pet session made by the shell over the current controller (null between sessions or
    // when the shell makes none); the controller takes it through SetTwoPetSession, which
    // deletes it between sessions.
    virtual multicat_t* NewTwoPetSession() = 0;
    virtual void SetTwoPetSession(multicat_t* session) = 0;
    // Stores the signature on the server and in the own record.
    virtual void SetSignature(const std::string& text) = 0;
    // The roster by user id (empty between sessions) and one of its cards (null when none).
    virtual const std::map<int, BuddyInfo>& BuddyMap() = 0;
    virtual BuddyInfo* FindBuddy(int userId) = 0;
    // The pending pet-record requests of the session's client, and a request started.
    virtual void AddInfoCallback(buddy_callback_t* request) = 0;
    virtual void RemoveInfoCallback(buddy_callback_t* request) = 0;
    virtual void RequestPetInfo(buddy_callback_t& request, int userId) = 0;
    // The name of the activity shown with "work", "game", "train" and "learn".
    virtual void SetActivityName(const std::string& name) = 0;
    // The IM hub the framework starts, owns and ticks; null when there is none.
    virtual ServerBase* NewServer(HWND mainWindow) = 0;
    // Gives the live hub a maker of its messages' dialogs, which it owns from then on; without a
    // hub the maker is deleted and false returned.
    virtual bool AddDialogCreator(IMDialogCreator* creator) = 0;

    // The tick: republish the pet presence when it changed, one read of the connection, then
    // reconnect (at most every 30 seconds) or keep a visit alive.
    virtual void PublishMyInfo() = 0;
    virtual void Poll() = 0;
    virtual void Tick() = 0;
    virtual void PostPresence(int message) = 0;

    virtual bool IsLoggedIn() = 0;
    // The presence status of the own IM record; 0 unless logged in.
    virtual int Presence() = 0;
    // The own pet's level as the own IM record carries it.
    virtual int OwnPetLevel() = 0;
    // The own IM address; empty when there is none.
    virtual std::string OwnAddress() = 0;
    // The session's records the desktop pets are drawn from, which stay the session's: the own, the
    // visit partner's while signed in with a visit client, the spare one (cleared) and an NPC's
    // (cleared; null for an id outside 100 to 999). Null between sessions.
    virtual PetInfo* OwnRecord() = 0;
    virtual PetInfo* OnlinePartnerRecord() = 0;
    virtual PetInfo* SpareRecord() = 0;
    virtual PetInfo* NpcRecord(int id) = 0;
    // The domain of the IM addresses.
    virtual std::string Realm() = 0;

    // The visit state machine: its state, whether it is in one of the names (separated by ',' or
    // blanks), its events, the partner.
    virtual std::string GetVisitState() = 0;
    virtual bool IsInVisitState(const char* names) = 0;
    virtual void FireVisitEvent(const char* event) = 0;
    // Copies of the visit partner's and of a roster buddy's record; false when there is none.
    virtual bool PartnerRecord(PetInfo* record) = 0;
    virtual bool FindBuddyRecord(int userId, PetInfo* record) = 0;
    // Makes the full IM address the visit partner.
    virtual void SetPartnerAddress(const std::string& address) = 0;
    // Sends a program message (an id such as "DROPIN.TBU" and a payload) to the IM address.
    virtual void SendBoxMsg(const std::string& address, const char* id, const std::string& payload) = 0;
    // A chat message (UTF-8) to the user with that id: the partner or a roster buddy, else the
    // address given; false when it did not go out.
    virtual bool SendChat(int userId, const std::string& text, const std::string& address) = 0;

    // The roster; its cards in user-id order (none between sessions).
    virtual std::vector<BuddyInfo> Roster() = 0;
    virtual int BuddyCount() = 0;
    virtual int BuddyLimit() = 0;
    // Whether a buddy request from exactly that address waits for an answer.
    virtual bool HasPendingBuddyRequest(const std::string& address) = 0;
    virtual void RequestAddBuddy(const std::string& address) = 0;
    virtual void DeleteBuddy(const std::string& address) = 0;

    // The hub: opens or activates the dialog of the message's peer and kind with the message;
    // opens the dialog of the first waiting message; puts a user id on (0) or off (1) the online
    // watch list.
    virtual void OpenDialog(IMMsg& message) = 0;
    virtual void DispatchQueued() = 0;
    virtual void WatchBuddy(int userId, int operation) = 0;
    // Hands the hub a message (it owns it now): an open dialog of its peer gets it, otherwise it
    // waits in the queue.
    virtual void PushMessage(IMMsg* message) = 0;
    // The native message box with that text (title "消息"), modal over the parent.
    virtual void ShowMessage(const char* text, HWND parent) = 0;
    // The developer's talk-script dialog, modal over the parent.
    virtual void RunTestDialog(HWND parent) = 0;
    // The buddy list's window made anew, owned by the parent and not shown; null when it could not
    // be made.
    virtual HWND CreateBuddyList(HWND parent) = 0;
};
