// The IM controller: one process-wide instance, made by the main dialog when it initialises.
#pragma once

#include <map>
#include <memory>
#include <string>

struct PetInfo;

class im_manager_t {
public:
    im_manager_t();
    ~im_manager_t();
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
    // Sends a program message (an id such as "DROPIN.TBU" and a payload) to the IM address.
    void SendBoxMsg(const std::string& address, const char* id, const std::string& payload);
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

private:
    std::unique_ptr<PetInfo> spare_;
    std::map<int, std::unique_ptr<PetInfo>> npcs_;
};
