// The two-pet session: while a buddy's pet visits, every netable behaviour played here is sent to
// the buddy ("DROPIN.BEH") and the buddy's arrive here; the PK state machine runs a fight between
// the two pets, its rounds played by the owned PkFight. Only the visit partner is heard: PK and
// behaviour messages from anybody else, or while no visit is active, are dropped. UI thread only.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "behavior/board/BehControl.h"
#include "petrec/fsm_t.h"
#include "net/ProtocolDispatcher.h"
#include "visit/PkFight.h"
#include "im/multicat_t.h"

class CBusinessInterface;
class CPkScriptMgr;
class MBehControl;
class MulticatHost;

class multicat_impl_t : public multicat_t,
                        public BehControl::BehInspector,
                        public ProtocolDispatcher::ProtocolHandle,
                        private PkFightHost {
public:
    static constexpr const char* kPkTalkFile = "pknew.tlk";
    static constexpr int kMaxRounds = PkFight::kMaxRounds;

    multicat_impl_t(MBehControl& host, CBusinessInterface& client, PkFightWorld& fightWorld, MulticatHost& links);
    ~multicat_impl_t() override;

    // --- multicat_t ---
    void Start(PetInfo* partner) override;
    void Stop() override;
    bool IsActive() override;
    void OnBehaviorReceived(const std::string& payload) override;
    void PostEvent(const std::string& event) override;
    bool OnPeerMessage(const std::vector<std::string>& parts, const std::string& payload,
                       const std::string& sender) override;
    void BeginPk() override;
    void EndPk() override;
    void Respond(bool accept) override;
    void ChooseSpell(int id) override;
    SpellList GetSpellList() override;

    // --- BehControl::BehInspector ---
    bool OnBehavior(Behavior* behavior, bool added) override;

    // --- ProtocolDispatcher::ProtocolHandle: replies 351, 352 and 353 ---
    bool OnProtocol(int replyId, int result) override;

    // Raises the UI event with the text as its argument ("twopet" "travelstart", ...).
    void FireAttribEvent(const char* name, const char* text);

    // The round limit of the "[pk]" section of a "config.txt" text: "maxRound" held to 1..45;
    // false (and 45) when the key is missing.
    static bool ReadMaxRounds(const std::string& configText, int* rounds);
    // Where Start reads "config.txt"; by default the data folder's "config.zip".
    void SetConfigReader(std::function<std::string()> reader) { readConfig_ = std::move(reader); }

    // State, for the shell and tests.
    const std::string& CurrentPkState() const { return fsm_.Current(); }
    bool IsChallengerSide() const { return challenger_; }
    PkFight& Fight() { return fight_; }
    const PetInfo* Partner() const { return partner_; }

private:
    // --- PkFightHost ---
    bool IsChallenger() override { return challenger_; }
    std::string PkState() override { return fsm_.Current(); }
    std::string VisitState() override;
    void SendToPartner(const std::string& command, const std::string& body) override;
    void PostPkEvent(const std::string& event) override { PostEvent(event); }
    void PublishMyInfo() override;
    void SetFightDisplay(bool on) override;
    CPkScriptMgr* Picker() override { return picker_.get(); }

    void BuildMachine();
    bool ChallengerAction(const std::string& event);
    bool DefenderAction(const std::string& event);
    void OnMissing(const std::string& state, const std::string& event);
    // Whether the address is the visit partner's (bare addresses, without case).
    bool IsPartner(const std::string& sender) const;
    // Whether the PK machine is in a state where the partner's message (second part) belongs.
    bool Expects(const std::string& part) const;
    int32_t PartnerPetId() const;
    void RequestEndPk();
    void Send(const char* command, const std::string& body = std::string());

    MBehControl& host_;
    CBusinessInterface& client_;
    MulticatHost& links_;
    PkFight fight_;
    fsm_t fsm_;
    std::unique_ptr<CPkScriptMgr> picker_;
    PetInfo* partner_ = nullptr;
    // The buddy's pet id on the desktop, kept from Start for Stop.
    int buddyPetId_ = 0;
    bool challenger_ = false;
    // Events posted while the machine runs an action wait for it to finish.
    bool firing_ = false;
    std::deque<std::string> pending_;
    std::function<std::string()> readConfig_;
};

// A new session over the pets' host (and its world), the game-server client and what the fight
// rounds use of the program, reaching IM and the shell through the links (none of them owned; they
// must outlive the session). The session claims the fight replies of the reply dispatcher that is
// current when it is made.
multicat_t* CreateMulticat(MBehControl& host, CBusinessInterface& client, PkFightWorld& fightWorld,
                           MulticatHost& links);
