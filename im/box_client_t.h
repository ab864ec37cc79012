// The visit client: what the own pet is doing as buddies can see it (idle, working, playing,
// training, in class, visiting or hosting, fighting; online or offline), the handshake of a visit
// with a buddy's client, the two-pet session during a visit, and the visit's keep-alive (the guest
// pings every 50 s; either side gives up after 75 s without hearing the other).
//
// Only a buddy in the roster can start a visit, and only while the pet is idle. During a visit
// every program message must come from the partner; others are dropped and logged.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "petrec/fsm_t.h"
#include "im/msg_handler_t.h"

struct PetInfo;
class BoxClientHost;
class multicat_t;

class box_client_t : public msg_handler_t {
public:
    // own and partner are the IM session's records; both must outlive the client.
    box_client_t(BoxClientHost& links, PetInfo& own, PetInfo& partner);
    ~box_client_t() override;
    box_client_t(const box_client_t&) = delete;
    box_client_t& operator=(const box_client_t&) = delete;

    void HandleBoxMsg(const std::string& command, const std::string& text, const std::string& sender) override;
    // Called on every tick while connected.
    void KeepAlive();
    // Fires a visit event ("login", "work", "dropin", ...).
    bool Fire(const std::string& event);

    const std::string& State() const { return machine_->Current(); }
    // Whether the state is "st_dropining" or "st_pking".
    bool InVisit() const;
    bool IsGuest() const { return guest_; }

    // Takes the two-pet session (deleted with the client or when replaced).
    void SetTwoPetSession(multicat_t* session);
    multicat_t* GetTwoPetSession() const { return session_.get(); }

    // The sender (bare address) and the decoded payload of the last program message taken.
    const std::string& LastSender() const { return sender_; }
    const std::string& LastPayload() const { return payload_; }

private:
    void BuildMachine();
    bool Trace(const std::string& from, const std::string& event, const std::string& to);
    bool BackHome(const std::string& from, const std::string& event, const std::string& to);
    bool Activity(const std::string& from, const std::string& event, const std::string& to);
    bool Visit(const std::string& from, const std::string& event, const std::string& to);
    bool Leave(const std::string& from, const std::string& event, const std::string& to);
    bool Fight(const std::string& from, const std::string& event, const std::string& to);
    void Missing(const std::string& state, const std::string& event);
    // Fills the partner record from the last payload and sender; false (record unchanged) for a
    // malformed one.
    bool TakePartnerRecord();
    void SendOwnRecord(const char* command);
    void Drop(const std::string& command, const std::string& sender, const char* why);

    BoxClientHost& links_;
    PetInfo& own_;
    PetInfo& partner_;
    std::unique_ptr<fsm_t> machine_;
    std::unique_ptr<multicat_t> session_;
    std::string sender_;
    std::string payload_;
    bool guest_ = false;
    // The guest heard the host's answer to its request.
    bool answered_ = false;
    uint32_t lastPingSent_ = 0;
    uint32_t lastHeard_ = 0;
};
