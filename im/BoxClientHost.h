// What the visit client asks of the IM session around it: sending program messages and presences,
// the roster, the own record, the pet's events, the clock and the level table. The IM manager answers it over the
// XMPP client; tests fake it.
#pragma once

#include <cstdint>
#include <string>

class PetLevelTable;
struct PetInfo;

class BoxClientHost {
public:
    enum class PresenceType { Available, DoNotDisturb };

    // Sends one program message (the raw payload; the sender Base64-encodes it).
    virtual void SendBoxMsg(const std::string& to, const char* command, const std::string& payload) = 0;
    // Publishes the presence with the pet's status code and status text.
    virtual void SetPresence(PresenceType type, uint8_t code, const std::string& text) = 0;
    // Shows the user the tip of that key ("%s": the buddy's account of that address).
    virtual void ShowVisitTip(const char* key, const std::string& jid) = 0;
    // Whether the bare IM address belongs to a buddy in the roster.
    virtual bool IsBuddy(const std::string& jid) = 0;
    // Rebuilds the own record from the game-server client.
    virtual void RefreshOwnRecord(PetInfo& own) = 0;
    // The name of the current activity ("work", "game", ...) for the status text.
    virtual std::string ActivityName() = 0;
    // Raises a pet event with one attribute ("twopet" / "travelstart").
    virtual void FireAttribEvent(const char* event, const char* attribute) = 0;
    // The partner sent a changed record: pending pet-record requests for that user get it.
    virtual void OnPartnerInfo(const PetInfo& partner) = 0;
    // Milliseconds of the multimedia timer.
    virtual uint32_t Now() = 0;
    // The level table that the partner's decoded record gets its level by.
    virtual const PetLevelTable& Levels() = 0;

protected:
    ~BoxClientHost() = default;
};
