// The IM controller: one process-wide instance, made by the main dialog when it initialises.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "im/BoxClientLinks.h"

struct PetInfo;
class box_client_t;
class multicat_t;

class im_manager_t : public BoxClientLinks {
public:
    im_manager_t();
    virtual ~im_manager_t();
    im_manager_t(const im_manager_t&) = delete;
    im_manager_t& operator=(const im_manager_t&) = delete;

    // The process-wide controller, or null.
    static im_manager_t* Instance();
    static void SetInstance(im_manager_t* manager);

    bool IsLoggedIn() const;
    // Republishes the pet presence when it changed.
    void PublishMyInfo();
    // One read of the XMPP connection.
    void Poll();
    // Reconnects at most every 30 seconds and keeps a visit alive.
    void Tick();
    // The name of the visit state machine's current state.
    std::string GetVisitState() const;
    // Disconnects, waiting until the connection is closed.
    void Logout();
    // Whether the visit state is one of the names (separated by ',' or blanks).
    bool IsInState(const char* names) const;
    void FireVisitEvent(const std::string& event);
    // The own pet's record (the own IM address first, the level as one byte).
    PetInfo* GetMyInfo();
    // The visit partner's record, null when there is none.
    PetInfo* GetPartner();
    // The roster buddy with that user id, null when none.
    PetInfo* FindBuddy(int userId);
    // The visit partner's record while logged in and a partner is set; else null (no log line:
    // the desktop pets ask on every refresh).
    PetInfo* GetOnlinePartner();
    // The spare record, cleared, for previews and the placeholder pet.
    PetInfo* GetSparePetInfo();
    // The cached record of an NPC id 100 to 999, cleared, its pet type the id's low byte; null for
    // another id.
    PetInfo* GetNpcPetInfo(int id);

    // --- Visits ---
    // Makes the visit client (at the login; it survives reconnects). A two-pet session set before
    // passes to it.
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
    void MarkPartnerOffline(const std::string& jid) override;
    bool IsBuddy(const std::string& jid) override;
    void RefreshOwnRecord(PetInfo& own) override;
    std::string ActivityName() override { return activityName_; }
    void FireAttribEvent(const char* event, const char* attribute) override;
    void OnPartnerInfo(const PetInfo& partner) override;
    uint32_t Now() override;

private:
    std::unique_ptr<PetInfo> own_;
    std::unique_ptr<PetInfo> partner_;
    std::unique_ptr<box_client_t> box_;
    // A session given before the visit client exists.
    std::unique_ptr<multicat_t> pendingSession_;
    std::string activityName_;
    std::unique_ptr<PetInfo> spare_;
    std::map<int, std::unique_ptr<PetInfo>> npcs_;
};
