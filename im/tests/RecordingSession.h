// A two-pet session for the IM tests that records what the visit client asks of it.
#pragma once

#include <string>
#include <vector>

#include "petrec/PetInfo.h"
#include "im/multicat_t.h"

// Calls are noted in arrival order, so a test can compare the whole list. EndPk, Respond,
// ChooseSpell and the two getters leave no entry.
class RecordingSession : public multicat_t {
public:
    void Start(PetInfo* partner) override
    {
        active = true;
        // Copied, since the client empties the partner record when a visit ends; null gives an
        // empty string. Stop leaves the value standing.
        partnerJid = partner ? partner->jid : "";
        calls.push_back("Start");
    }
    void Stop() override
    {
        active = false;
        calls.push_back("Stop");
    }
    bool IsActive() override { return active; }
    void OnBehaviorReceived(const std::string& payload) override { calls.push_back("BEH " + payload); }
    void PostEvent(const std::string& event) override { calls.push_back("PostEvent " + event); }
    bool OnPeerMessage(const std::vector<std::string>& parts, const std::string& payload,
                       const std::string& sender) override
    {
        // parts must not be empty. PK.FIGHT with payload x from Alice is kept as "Peer FIGHT x
        // alice@box".
        calls.push_back("Peer " + parts.back() + " " + payload + " " + sender);
        return true;
    }
    void BeginPk() override { calls.push_back("BeginPk"); }
    void EndPk() override {}
    void Respond(bool) override {}
    void ChooseSpell(int) override {}
    SpellList GetSpellList() override { return SpellList(); }

    bool active = false;
    std::string partnerJid;
    std::vector<std::string> calls;
};
