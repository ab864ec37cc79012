// What the IM session asks of the IM hub and the shell: chat text and buddies going on- and
// offline for the hub, tips shown as pet messages, the user's answer to a buddy request, the own
// record filled from the game data, the pet events of a visit and the level table. The IM face
// gives it to each controller it makes; without it, the session logs, a buddy request stays
// unanswered and every pet is level 0.
#pragma once

#include <string>

#include "petrec/PetLevelTable.h"

struct PetInfo;

class ImSessionHost {
public:
    enum class BuddyAnswer { Accept, Refuse, Later };

    // A chat message (UTF-8) from that full IM address (the hub decides about strangers).
    virtual void PostIMText(const std::string& sender, const std::string& text) = 0;
    virtual void NotifyBuddyOnline(int userId) = 0;
    virtual void NotifyBuddyOffline(int userId) = 0;
    // The tip text of a key (GBK, "%s"/"%d" for its arguments); empty when there is none.
    virtual std::string GetTipText(const char* key) = 0;
    virtual void ShowPetMessage(const std::string& text) = 0;
    // Someone (bare IM address) asks to become a buddy: accept, refuse, or ask the user and answer
    // later through im_manager_t::AnswerBuddyRequest.
    virtual BuddyAnswer OnBuddyRequest(const std::string& jid) = 0;
    // The signed-in connection was lost (with the connection state that ended it), or is back.
    virtual void OnConnectionChanged(bool connected, int state)
    {
        (void)connected;
        (void)state;
    }
    // Fills the own record of the process's account from the game data whenever it is published
    // (pet, owner card, colours, items, level); by default it keeps what IM set.
    virtual void FillOwnRecord(PetInfo& own) { (void)own; }
    // Raises a pet event of the process's account's visit ("twopet" with "travelstart", ...); false
    // when nobody raises it (the session logs it then), as by default.
    virtual bool RaisePetEvent(const char* event, const char* attribute)
    {
        (void)event;
        (void)attribute;
        return false;
    }
    // The level table that a buddy's decoded record gets its level by; by default none (level 0).
    virtual const PetLevelTable& Levels()
    {
        static const NoPetLevels kNone;
        return kNone;
    }

protected:
    ~ImSessionHost() = default;
};
