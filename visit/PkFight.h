// The rounds of a fight between the own pet and a visiting buddy's pet: each side chooses a skill
// or an item, the clients swap their rounds, both report the round to the map server, which
// decides initiative, action count and outcome, and both play the round scripts of "pknew.tlk".
// The challenger ends the round once both have seen the scripts played, and ends the fight with
// the score. The two-pet session owns one PkFight, runs the PK state machine and hands it the
// peer messages of the rounds, reply 353 and the behaviours it sees. UI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "visit/PkRound.h"
#include "visit/SpellList.h"

class CPkScriptMgr;
class TalkScriptDb;
class WorldMgr;
struct RoleRecord;
struct TlkScriptEntry;

// What the fight asks of the two-pet session.
class PkFightHost {
public:
    virtual ~PkFightHost() = default;
    virtual bool IsChallenger() = 0;
    // The current state of the session's PK machine ("st_choosing", "st_pking", ...).
    virtual std::string PkState() = 0;
    // The current state of the visit client ("st_dropining", "st_pking", ...).
    virtual std::string VisitState() = 0;
    // A program message to the visit partner ("PK.CHOOSEOK", ...); the body is raw bytes.
    virtual void SendToPartner(const std::string& command, const std::string& body) = 0;
    // Posts an event into the PK machine ("pk.fight", "pk.end", "pk.choose").
    virtual void PostPkEvent(const std::string& event) = 0;
    virtual void PublishMyInfo() = 0;
    virtual void SetFightDisplay(bool on) = 0;
    // The picker on "pknew.tlk"; null outside a visit.
    virtual CPkScriptMgr* Picker() = 0;
};

// What the fight asks of the rest of the program; PkFightWorldProgram answers for the program.
class PkFightWorld {
public:
    virtual ~PkFightWorld() = default;
    // The game tables (null when none) and the selected role (null before one is selected).
    virtual const WorldMgr* World() = 0;
    virtual const RoleRecord* OwnRole() = 0;
    // The own pet's package entries of category 2.
    virtual std::vector<PackageItem> OwnFightItems() = 0;
    virtual const TalkScriptDb* TalkDb() = 0;
    // Loads the script into a new behaviour (8 actor slots, priority 100) and queues it at the
    // back; false, with the behaviour destroyed, when it does not load. The display name of the
    // queued behaviour goes to `displayName`.
    virtual bool PlayScript(const TlkScriptEntry& entry, std::string* displayName) = 0;
    // Request 97; false when it was not sent.
    virtual bool RequestPkRound(bool challenger, int32_t round, const PkChoice& own, const PkChoice& peer) = 0;
    // The last successful reply 353: initiative (0/1), outcome (0 draw, 1 challenger won, 2
    // defender won), action count; and the gains (experience, gold, badges, copper, attributes).
    virtual void GetPkResult(int32_t& initiative, int32_t& outcome, int32_t& actions) = 0;
    virtual std::vector<int32_t> PkGains() = 0;
    // Sets "uipkres" and "actresult" on the widget player's values and plays widget 5.
    virtual void ShowScoreWidget(const std::string& result, const std::string& text) = 0;
};

class PkFight {
public:
    static constexpr int kMaxRounds = 45;
    static constexpr int kTimeOutChoice = 999001;
    static constexpr int kGiveUpChoice = 999002;

    PkFight(PkFightHost& host, PkFightWorld& world);

    // BeginPk: clears both rounds, the round number, the outcome, the scripts-played count and
    // the opening script name.
    void Begin();
    // EndPk: the same, and the spell list (a score the defender is owed stays until it comes).
    void End();
    // Stop of the session: the score deltas and the spell list.
    void Reset();
    // "pk.choose" and "pk.pick": clears both rounds and the scripts-played count.
    void NewRound();

    // "pk.accepted2" on the challenger: plays the opening script, rebuilds the spell list and
    // sends "PK.CHOOSE" with the opening script's name.
    void Opening();
    // "PK.CHOOSE" on the defender: in "st_waiting" (`waiting`) rebuilds the spell list and keeps
    // the opening name the body carries, followed by "F". The session posts "pk.pick" itself.
    void OnPeerChoose(const std::string& body, bool waiting);

    // The user's choice: a skill id, the package entry key of a spell-list item, 999001 (time
    // out) or 999002 (give up).
    void ChooseSpell(int id);
    const SpellList& GetSpellList() const { return spells_; }
    void ResetSpellList();

    // "PK.CHOOSEOK", "PK.DEFENDER", "PK.FIGHT", "PK.TLKPLAYED", "PK.SHOWSCORE" by their second
    // part; false for another part. A malformed body is logged and ignored (true).
    bool OnPeerMessage(const std::string& part, const std::string& body);
    // Reply 353 with its result.
    void OnPkReply(int result);

    // A behaviour received from the buddy has been queued: the side without the initiative
    // answers the buddy's attack.
    void OnBehaviorReceived(const std::string& displayName);
    // A behaviour finished playing (`forced`: it came from the buddy).
    void OnBehaviorFinished(const std::string& displayName, bool forced);

    // State, for the session and its tests.
    PkRound& OwnRound() { return own_; }
    PkRound& PeerRound() { return peer_; }
    int RoundNumber() const { return round_; }
    int MaxRounds() const { return maxRounds_; }
    void SetMaxRounds(int rounds) { maxRounds_ = rounds; }
    int Initiative() const { return initiative_; }
    int Outcome() const { return outcome_; }
    int ActionCount() const { return actions_; }
    int ScriptsPlayed() const { return played_; }
    const std::vector<int32_t>& ScoreDeltas() const { return deltas_; }
    const std::string& OpeningScript() const { return opening_; }

    // The score texts: "uipkres" for a result (1 won) and "actresult" for the deltas.
    static std::string ScoreResultText(int result);
    static std::string ScoreText(const std::vector<int32_t>& deltas);

private:
    void PickRoundScript(PkRound& round);
    bool PlayRoundScript(const PkRound& round);
    void FillOwnRound();
    void SendOwnRound(const std::string& command);
    // False when the request was not sent.
    bool RequestRound(bool challenger);
    void OnTalkPlayed();
    void FinishPk();
    void ShowScore(int result, const std::vector<int32_t>& deltas);
    bool PickAndPlay(int skill, char excludedLast, std::string* displayName);

    PkFightHost& host_;
    PkFightWorld& world_;
    PkRound own_;
    PkRound peer_;
    int round_ = 0;
    int maxRounds_ = kMaxRounds;
    int initiative_ = 0;
    int outcome_ = 0;
    int actions_ = 0;
    int played_ = 0;
    std::vector<int32_t> deltas_;
    std::string opening_;
    SpellList spells_;
    // The defender's round was counted by the server: the challenger's score may follow (after
    // its "PK.END"), once.
    bool scoreOwed_ = false;
};
