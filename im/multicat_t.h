// The two-pet session with a visiting buddy: the behaviours both pets play are exchanged, and the
// two pets can fight (PK) in rounds. The visit client of instant messaging drives it; the PK
// windows answer a challenge and choose the spells. The slot order of the virtual operations is
// fixed: the visit client calls them through this interface.
#pragma once

#include "petrec/SpellEntry.h"

#include <string>
#include <vector>

struct PetInfo;

class multicat_t {
public:
    virtual ~multicat_t() = default;
    // A visit begins with that partner (not owned; it must outlive the visit).
    virtual void Start(PetInfo* partner) = 0;
    // The visit ends: the buddy's pet leaves the desktop.
    virtual void Stop() = 0;
    // Between Start and Stop.
    virtual bool IsActive() = 0;
    // The decoded bytes of a "DROPIN.BEH" message from the partner.
    virtual void OnBehaviorReceived(const std::string& payload) = 0;
    // Fires the event into the PK state machine.
    virtual void PostEvent(const std::string& event) = 0;
    // A program message whose command begins "PK": the command split at '.', the decoded body and
    // the sender's IM address. False when the message is not the session's.
    virtual bool OnPeerMessage(const std::vector<std::string>& parts, const std::string& payload,
                               const std::string& sender) = 0;
    virtual void BeginPk() = 0;
    virtual void EndPk() = 0;
    // The defender's answer to a challenge.
    virtual void Respond(bool accept) = 0;
    // The user's choice for the round: a skill id or the package entry key of a spell-list item.
    virtual void ChooseSpell(int id) = 0;
    virtual SpellList GetSpellList() = 0;
};
