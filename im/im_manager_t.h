// The IM controller: one process-wide instance, made by the main dialog when it initialises and
// replaced by a fresh one after a failed sign-in and after a logout. It owns the XMPP client
// (im_client_t) and the visit client (box_client_t); the account, the server's address and the
// records (own, partner, last published, spare, NPCs) live beside it in ImProcessData and survive
// the replacement. Everything runs on the UI thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "petrec/PetInfo.h"
#include "im/BoxClientHost.h"
#include "im/ImSessionHost.h"

class box_client_t;
class buddy_callback_t;
class im_client_t;
class multicat_t;
class roster_handler_t;

// The process-wide IM data shared by every controller of the run.
struct ImProcessData {
    // The data of this process.
    static ImProcessData& Process();

    std::string userName;
    // The login secret derived from the password (never the password itself).
    std::string secret;
    // The IM server; set once per process from "update.cfg" ("imsvr_ip=", "imsvr_port=").
    std::string host;
    int port = 0;
    // "autoaddfriend" as the user set it: -1 not set (ask), 0 no, 1 yes.
    int autoAddFriend = -1;
    PetInfo own;
    PetInfo partner;
    PetInfo published;
    PetInfo spare;
    std::map<int, std::unique_ptr<PetInfo>> npcs;
};

class im_manager_t : public BoxClientHost {
public:
    // The built-in server address, used when "update.cfg" names none.
    static const char kDefaultHost[];
    static constexpr int kDefaultPort = 80;

    // A controller over the process's data (or over other data, for a second account).
    explicit im_manager_t(ImProcessData& data = ImProcessData::Process());
    virtual ~im_manager_t();
    im_manager_t(const im_manager_t&) = delete;
    im_manager_t& operator=(const im_manager_t&) = delete;

    // The process-wide controller, or null.
    static im_manager_t* Instance();
    static void SetInstance(im_manager_t* manager);

    // --- Account and connection ---
    // The account and its password as typed, or a stored 16-byte digest of it (isDigest).
    void SetCredentials(const std::string& userName, const std::string& password, bool isDigest);
    // Overrides the server's address of the data (the demo run and tests).
    void SetServer(const std::string& host, int port);
    // "autoaddfriend" as the user set it (-1 not set, 0, 1).
    void SetAutoAddFriend(int value) { data_.autoAddFriend = value; }
    // Starts the sign-in for the role; the result is that of the connect call. The caller then
    // polls until GetConnectState leaves 19.
    bool Login(int roleId, const std::string& realm, int maxBuddyCnt);
    // Disconnects (waiting until the connection is closed) and deletes the client and the visit
    // client.
    void Logout();
    // One read of the XMPP connection with a 100-microsecond wait; every handler runs inside it.
    void Poll();
    // Reconnects at most every 30 seconds, otherwise keeps a visit alive.
    void Tick();
    // 19 connecting, 18 the connect call failed, 0 connected, else the library's disconnect
    // reason; -1 without a client.
    int GetConnectState() const;
    bool IsLoggedIn() const;
    // Logged in, and the server has the own presence back: buddies' messages reach this client.
    bool IsPresent() const;
    const std::string& Realm() const { return realm_; }
    int BuddyLimit() const { return maxBuddyCnt_; }

    // --- Records ---
    // Republishes the pet presence when it changed; tells a visit partner of a changed pet.
    void PublishMyInfo();
    PetInfo* GetMyInfo() { return &data_.own; }
    // The visit partner's record; null when there is no partner.
    PetInfo* GetPartner();
    // The partner while logged in with a visit client; else null (no log line: the desktop pets
    // ask on every refresh).
    PetInfo* GetOnlinePartner();
    void SetPartnerJid(const std::string& jid) { data_.partner.jid = jid; }
    // The spare record, cleared, status 1 and owner code 'M'.
    PetInfo* GetSparePetInfo();
    // The cached record of an NPC id 100 to 999, cleared, its pet type the id's low byte; null for
    // another id.
    PetInfo* GetNpcPetInfo(int id);
    // Stores the signature on the server (GBK text) and in the own record.
    void SetSignature(const std::string& text);

    // --- Buddies ---
    // The roster: one card per user id; empty without a client.
    const std::map<int, BuddyInfo>& GetBuddyMap() const;
    int BuddyCount() const { return static_cast<int>(GetBuddyMap().size()); }
    // The roster entry of that id, null when none.
    BuddyInfo* FindBuddy(int userId);
    void SetRosterHandler(roster_handler_t* handler);
    void SetSessionHost(ImSessionHost* links) { hub_ = links; }
    ImSessionHost* HubLinks() const { return hub_; }
    // Asks the user at that address to become a buddy.
    void RequestAddBuddy(const std::string& jid);
    void DeleteBuddy(int userId);
    // Whether a buddy request from exactly that address waits for the user's answer.
    bool HasPendingBuddyRequest(const std::string& jid) const;
    // The addresses whose buddy request waits for the user's answer, in address order.
    std::vector<std::string> PendingBuddyRequests() const;
    // The user's answer to a waiting buddy request.
    void AnswerBuddyRequest(const std::string& jid, bool accept);
    // A chat message (UTF-8) to the user with that id (the partner or a roster buddy, else the
    // address of someone outside the roster with that id); false when it did not go out.
    bool SendChat(int userId, const std::string& text, const std::string& address = std::string());
    // Pending pet-record requests of the current client.
    void AddInfoCallback(buddy_callback_t* request);
    void RemoveInfoCallback(buddy_callback_t* request);
    // Starts a request (buddy_callback_t::RequestPetInfo).
    void RequestPetInfo(buddy_callback_t& request, int userId);

    // --- Visits ---
    // The name of the visit state machine's current state; empty without a visit client.
    std::string GetVisitState() const;
    // Whether the visit state is one of the names (separated by ',' or blanks).
    bool IsInState(const char* names) const;
    void FireVisitEvent(const std::string& event);
    // Makes the visit client (at the login; it lives until the logout). A two-pet session set
    // before passes to it.
    void StartVisitClient();
    box_client_t* GetBoxClient() const { return box_.get(); }
    // Takes the two-pet session; the visit client deletes it with itself.
    void SetTwoPetSession(multicat_t* session);
    multicat_t* GetTwoPetSession() const;
    // The name of the activity shown with "work", "game", "train" and "learn".
    void SetActivityName(const std::string& name) { activityName_ = name; }

    // --- What the visit client asks of the session ---
    // Sends a program message (a command such as "DROPIN.TBU" and a raw payload) to the IM address.
    void SendBoxMsg(const std::string& to, const char* command, const std::string& payload) override;
    void SetPresence(PresenceType type, uint8_t code, const std::string& text) override;
    void ShowVisitTip(const char* key, const std::string& jid) override;
    bool IsBuddy(const std::string& jid) override;
    void RefreshOwnRecord(PetInfo& own) override;
    std::string ActivityName() override { return activityName_; }
    void FireAttribEvent(const char* event, const char* attribute) override;
    void OnPartnerInfo(const PetInfo& partner) override;
    uint32_t Now() override;
    // The session host's level table; without a host every pet is level 0.
    const PetLevelTable& Levels() override;

private:
    friend class im_client_t;

    // Makes a client for the own address (Login, reconnect).
    void MakeClient();
    void DropClient();
    // The client's callbacks.
    void OnConnected();
    void OnConnectionLost(int state);
    // Whether a buddy request from that address is taken: the user's earlier answer, the user's
    // "autoaddfriend", else the hub's (Later: it waits for AnswerBuddyRequest).
    ImSessionHost::BuddyAnswer DecideBuddyRequest(const std::string& jid);
    // Whether this controller works over the process's own data (not a second account's).
    bool IsProcessAccount() const;
    // "ADDBUDDY.REQ" from that address (not a buddy yet, the list not full).
    void OnBuddyRequest(const std::string& jid);

    ImProcessData& data_;
    std::unique_ptr<im_client_t> client_;
    std::unique_ptr<box_client_t> box_;
    // A session given before the visit client exists.
    std::unique_ptr<multicat_t> pendingSession_;
    std::string activityName_;
    std::string realm_;
    int maxBuddyCnt_ = 0;
    uint32_t reconnectStamp_ = 0;
    bool neverConnected_ = true;
    bool reconnectWait_ = false;
    // The signed-in connection was lost and is not back yet.
    bool lost_ = false;
    ImSessionHost* hub_ = nullptr;
    roster_handler_t* rosterHandler_ = nullptr;
    // Buddy requests: the addresses the user accepted, those waiting for the user's answer, and
    // those this side asked (only their acceptance is taken).
    std::set<std::string> accepted_;
    std::set<std::string> pendingRequests_;
    std::set<std::string> asked_;
};
