/*
 * Swaps the two pets' choices between the clients and turns the map server's decision into played
 * scripts and a score. ChooseSpell fills the own round, CHOOSEOK and DEFENDER carry the rounds
 * across, and RequestRound reports them. The challenger's OnPkReply fetches the decision and sends
 * FIGHT, on which the defender makes its own request. Finished scripts and TLKPLAYED reports meet
 * in the challenger's OnTalkPlayed, which starts another round or ends the fight. NewRound has to
 * run between rounds, or old choices and finished flags would count again.
 */
#include "visit/PkFight.h"

#include <cstdio>

#include "behavior/talkdb/CPkScriptMgr.h"
#include "behavior/talkdb/TalkScriptDb.h"
#include "foundation/core/ConsoleColor.h"
#include "petrec/ByteReader.h"
#include "petrec/ByteWriter.h"
#include "foundation/core/Log.h"
#include "net/RoleRecord.h"

namespace {

constexpr int kSkillFirst = PkChoice::kSkillKeyFirst;
constexpr int kSkillLast = PkChoice::kSkillKeyLast;
// The peer's choice on the challenger once the defender has said it chose.
constexpr int kPeerHasChosen = 16;
// Picker values of the scripts around the rounds.
constexpr int kOpeningSkill = -3;
constexpr int kChallengerWonSkill = -1;
constexpr int kDefenderWonSkill = -2;
constexpr int kDrawnFightSkill = -5;
// Role values behind the skill families, the attributes and the extra value.
constexpr int kCharmValue = 10;
constexpr int kStrengthValue = 6;
constexpr int kWisdomValue = 8;
constexpr int kExtraValue = 15;

// PK machine states in which a finished behaviour can count towards the round; OnBehaviorFinished
// ignores it in others.
const char* const kFightingStates[] = {"st_pking", "st_fighting", "st_picking", "st_choosing"};

// Drops the final byte, so "abcF" becomes "abc", to compare the name of a buddy's behaviour with a
// script key. Empty text stays empty.
std::string WithoutLast(const std::string& text)
{
    return text.empty() ? text : text.substr(0, text.size() - 1);
}

}  // namespace

PkFight::PkFight(PkFightHost& host, PkFightWorld& world) : host_(host), world_(world) {}

void PkFight::Begin()
{
    own_.Clear();
    peer_.Clear();
    round_ = 0;
    outcome_ = 0;
    played_ = 0;
    opening_.clear();
    // A score left owed by an earlier fight cannot be claimed during the new one.
    scoreOwed_ = false;
}

// The deltas stay as well, because the defender gets PK.SHOWSCORE only after PK.END and displays
// them then.
void PkFight::End()
{
    own_.Clear();
    peer_.Clear();
    round_ = 0;
    played_ = 0;
    outcome_ = 0;
    spells_.clear();
}

void PkFight::Reset()
{
    scoreOwed_ = false;
    deltas_.clear();
    spells_.clear();
}

void PkFight::NewRound()
{
    own_.Clear();
    peer_.Clear();
    played_ = 0;
}

void PkFight::ResetSpellList()
{
    // Cleared before the world is checked, so without game tables the list is empty and not stale.
    spells_.clear();
    const WorldMgr* world = world_.World();
    if (world != nullptr)
        spells_ = BuildSpellList(world_.OwnFightItems(), *world);
}

void PkFight::Opening()
{
    // This name goes out when no opening script could be played, so the defender still receives a
    // readable PK.CHOOSE and the fight goes on.
    opening_ = "none";
    std::string name;
    if (PickAndPlay(kOpeningSkill, 'F', &name))
        opening_ = name;
    ResetSpellList();
    ByteWriter writer;
    writer.PutString(opening_);
    host_.SendToPartner("PK.CHOOSE", writer.Take());
}

void PkFight::OnPeerChoose(const std::string& body, bool waiting)
{
    if (!waiting)
        return;
    // Rebuilt before the body is read, so the list is fresh even when the name turns out to be
    // missing.
    ResetSpellList();
    ByteReader reader(body);
    const std::string name = reader.ReadString();
    if (!reader.Ok()) {
        Log(LogLevel::kError, LogTag::kPk, ConsoleColor::kBrightRed, "opening script name missing from PK.CHOOSE\n");
        return;
    }
    opening_ = name + "F";
}

// Takes one id for two kinds of choice. If it matches a spell-list entry it is a package key: for
// entry 7 holding item 5001, itemEntry becomes 7 and choice 5001. Otherwise the id stays as the
// choice and itemEntry stays 0.
void PkFight::ChooseSpell(int id)
{
    own_.choice = id;
    own_.itemEntry = 0;
    for (auto entry = spells_.begin(); entry != spells_.end(); ++entry) {
        if (entry->item.entryId == id) {
            // The item is used up: the list offers it no more.
            own_.itemEntry = id;
            own_.choice = entry->item.itemId;
            // Erasing invalidates the iterator, so the item id is copied out first and the loop
            // ends here.
            spells_.erase(entry);
            break;
        }
    }
    PickRoundScript(own_);
    // Whichever choice comes second triggers the challenger's send: here if the defender was
    // first, in OnPeerMessage if the challenger was. The defender sends only an empty signal and
    // keeps its choice back until the challenger's round arrives.
    if (host_.IsChallenger()) {
        // Our round goes out once both have chosen.
        if (peer_.choice > 0)
            SendOwnRound("PK.CHOOSEOK");
    } else {
        host_.SendToPartner("PK.CHOOSEOK", std::string());
    }
}

void PkFight::PickRoundScript(PkRound& round)
{
    CPkScriptMgr* picker = host_.Picker();
    TlkScriptEntry* entry = nullptr;
    if (picker != nullptr) {
        picker->SetVar("skill", round.choice);
        entry = picker->Pick('F');
    }
    // With no picker the entry is still null, so the picker is dereferenced only when it exists.
    // On failure the round keeps its previous script names and the choice still stands.
    if (entry == nullptr || picker->GetFile() == nullptr) {
        Log(LogLevel::kError, LogTag::kPk, ConsoleColor::kBrightRed, "pk_choose_tlk : no tlk picked, spell id : %i\n",
            round.choice);
        return;
    }
    round.scriptName = entry->name;
    round.fileName = picker->GetFile()->name;
}

// Looks the script up again by the file and script names that PickRoundScript stored. A missing
// database, file or script gives false and nothing plays.
bool PkFight::PlayRoundScript(const PkRound& round)
{
    const TalkScriptDb* db = world_.TalkDb();
    const TlkFileEntry* file = db != nullptr ? db->FindFile(round.fileName.c_str()) : nullptr;
    const TlkScriptEntry* script = file != nullptr ? file->FindScript(round.scriptName.c_str()) : nullptr;
    if (script == nullptr)
        return false;
    return world_.PlayScript(*script, nullptr);
}

// Plays a script for the moments around the rounds, chosen by a negative skill value. The display
// name goes out through the pointer, which may be null when the caller does not need it.
bool PkFight::PickAndPlay(int skill, char excludedLast, std::string* displayName)
{
    CPkScriptMgr* picker = host_.Picker();
    if (picker == nullptr)
        return false;
    picker->SetVar("skill", skill);
    TlkScriptEntry* entry = picker->Pick(excludedLast);
    return entry != nullptr && world_.PlayScript(*entry, displayName);
}

void PkFight::FillOwnRound()
{
    const RoleRecord* role = world_.OwnRole();
    own_.skillLevel = 0;
    own_.skillBonus = 0;
    // Kind 1 covers whatever lies outside the skill keys, such as items; a skill key changes it to
    // 0 below.
    own_.kind = 1;
    if (own_.choice >= kSkillFirst && own_.choice <= kSkillLast) {
        own_.kind = 0;
        if (role != nullptr) {
            for (const SkillRecord& skill : role->skills) {
                if (skill.skillId == own_.choice) {
                    own_.skillLevel = skill.skillStrength;
                    break;
                }
            }
        }
        // The key's thousands select the role value behind the skill: 992005 takes values[6] as
        // its bonus. Keys between the families, such as 992000, match none; they are logged and
        // the bonus stays 0.
        int backing = -1;
        if (own_.choice >= 991001 && own_.choice <= 991999)
            backing = kCharmValue;
        else if (own_.choice >= 992001 && own_.choice <= 992999)
            backing = kStrengthValue;
        else if (own_.choice >= 993001 && own_.choice <= 993999)
            backing = kWisdomValue;
        if (backing < 0) {
            Log(LogLevel::kError, LogTag::kPk, ConsoleColor::kBrightRed, "chosen spell has no Key : %i\n", own_.choice);
        } else if (role != nullptr) {
            own_.skillBonus = role->values[backing];
        }
    }
    if (role != nullptr) {
        own_.petId = role->roleId;
        for (int i = 0; i < PkRound::kAttributeCount; ++i)
            own_.attributes[i] = role->values[i];
        own_.extra = role->values[kExtraValue];
    }
}

void PkFight::SendOwnRound(const std::string& command)
{
    // Filled right before encoding, so the partner gets the role values as they are at sending
    // time.
    FillOwnRound();
    host_.SendToPartner(command, EncodePkRound(own_));
}

bool PkFight::RequestRound(bool challenger)
{
    // A copy, so own_.choice keeps the item id while the request carries the package key.
    PkChoice own = ToPkChoice(own_);
    // The map server knows a used item by its package entry key.
    if (own_.itemEntry >= 1)
        own.key = own_.itemEntry;
    return world_.RequestPkRound(challenger, round_, own, ToPkChoice(peer_));
}

// Returns true for each part it knows, even when the body is refused, so false means only that the
// part belongs to someone else.
bool PkFight::OnPeerMessage(const std::string& part, const std::string& body)
{
    if (part == "CHOOSEOK") {
        // CHOOSEOK has two meanings. To the challenger it signals that the defender has chosen; to
        // the defender it brings the challenger's full round.
        if (host_.IsChallenger()) {
            // A positive placeholder, enough for the check in ChooseSpell; the real round comes
            // with PK.DEFENDER.
            peer_.choice = kPeerHasChosen;
            if (own_.choice > 0)
                SendOwnRound("PK.CHOOSEOK");
            return true;
        }
        // Decoded into a copy, so a refused body leaves the stored peer round as it was.
        PkRound peer = peer_;
        if (!DecodePkRound(body, peer)) {
            Log(LogLevel::kError, LogTag::kPk, ConsoleColor::kBrightRed,
                "refused a malformed round from the buddy (%u bytes)\n", static_cast<unsigned>(body.size()));
            return true;
        }
        SendOwnRound("PK.DEFENDER");
        peer_ = peer;
        return true;
    }
    if (part == "DEFENDER") {
        if (!DecodePkRound(body, peer_)) {
            Log(LogLevel::kError, LogTag::kPk, ConsoleColor::kBrightRed,
                "refused a malformed round from the buddy (%u bytes)\n", static_cast<unsigned>(body.size()));
            return true;
        }
        // The request carries the number before it is raised, 0 in the first round. The raised
        // number is what PK.FIGHT reports and what OnTalkPlayed compares with the limit.
        const bool sent = RequestRound(true);
        ++round_;
        // A request that was not sent takes the same path as a failed reply, so the PK machine
        // still gets its "pk.end".
        if (!sent)
            OnPkReply(-1);
        return true;
    }
    if (part == "FIGHT") {
        ByteReader reader(body);
        const int32_t initiative = static_cast<int32_t>(reader.ReadU32());
        const int32_t actions = static_cast<int32_t>(reader.ReadU32());
        const int32_t round = static_cast<int32_t>(reader.ReadU32());
        // Nothing is stored until all three numbers pass. The signed casts matter: 0xFFFFFFFF
        // reads as -1 and is refused.
        if (!reader.Ok() || initiative < 0 || initiative > 1 || actions < 1 || actions > 2 || round < 0 ||
            round > kMaxRounds) {
            Log(LogLevel::kError, LogTag::kPk, ConsoleColor::kBrightRed, "refused PK.FIGHT out of range\n");
            return true;
        }
        initiative_ = initiative;
        actions_ = actions;
        round_ = round;
        // The side with the initiative starts at once. The other waits for the buddy's script in
        // OnBehaviorReceived.
        if (initiative_ != 0) {
            PlayRoundScript(own_);
            own_.scriptStarted = true;
        }
        // Posted before the request, because a failed request posts "pk.end", which has to come
        // after it.
        host_.PostPkEvent("pk.fight");
        if (!RequestRound(false))
            OnPkReply(-1);
        return true;
    }
    if (part == "TLKPLAYED") {
        ++played_;
        OnTalkPlayed();
        return true;
    }
    if (part == "SHOWSCORE") {
        // Only a defender whose rounds the server counted has a score to be shown, and only once.
        if (host_.IsChallenger() || !scoreOwed_) {
            Log(LogLevel::kWarning, LogTag::kPk, ConsoleColor::kDefault, "refused PK.SHOWSCORE without a fight\n");
            return true;
        }
        ByteReader reader(body);
        const int32_t outcome = static_cast<int32_t>(reader.ReadU32());
        // Refusing here leaves the score owed, so a later well-formed message can still show it.
        if (!reader.Ok()) {
            Log(LogLevel::kError, LogTag::kPk, ConsoleColor::kBrightRed, "refused PK.SHOWSCORE without an outcome\n");
            return true;
        }
        outcome_ = outcome;
        scoreOwed_ = false;
        // The outcome is told from the challenger's side and is turned round for the defender: 1
        // becomes 2, lost, and other values become 1, won.
        ShowScore(outcome == 1 ? 2 : 1, deltas_);
        return true;
    }
    return false;
}

// The same reply does different work on each side. The challenger takes the decision and passes it
// on in PK.FIGHT; the defender, already told, only collects its gains and becomes entitled to one
// score.
void PkFight::OnPkReply(int result)
{
    if (host_.IsChallenger()) {
        if (result != 0) {
            Log(LogLevel::kError, LogTag::kPk, ConsoleColor::kBrightRed, "challenger PK request failed\n");
            host_.PostPkEvent("pk.end");
            return;
        }
        host_.PublishMyInfo();
        world_.GetPkResult(initiative_, outcome_, actions_);
        deltas_ = world_.PkGains();
        // Reset before PK.FIGHT goes out, so the defender's reports for this round count from
        // zero.
        played_ = 0;
        ByteWriter writer;
        // Initiative is stored per side, so the defender gets the opposite: 1 here is sent as 0.
        writer.PutU32(static_cast<uint32_t>(1 - initiative_));
        writer.PutU32(static_cast<uint32_t>(actions_));
        writer.PutU32(static_cast<uint32_t>(round_));
        host_.SendToPartner("PK.FIGHT", writer.Take());
        if (initiative_ != 0) {
            PlayRoundScript(own_);
            own_.scriptStarted = true;
        }
        host_.PostPkEvent("pk.fight");
        return;
    }
    if (result != 0) {
        host_.SendToPartner("PK.PKFAILED", std::string());
        host_.PostPkEvent("pk.end");
        Log(LogLevel::kError, LogTag::kPk, ConsoleColor::kBrightRed, "defender PK request failed\n");
        return;
    }
    host_.PublishMyInfo();
    deltas_ = world_.PkGains();
    scoreOwed_ = true;
}

void PkFight::OnBehaviorReceived(const std::string& displayName)
{
    if (host_.VisitState() != "st_pking")
        return;
    const std::string state = host_.PkState();
    if (state != "st_pking" && state != "st_fighting")
        return;
    // Only the side without the initiative answers, once, and only in a round of two actions; with
    // one action the buddy's script is the whole round.
    if (initiative_ != 0 || own_.scriptStarted || actions_ != 2)
        return;
    // The received name carries one more trailing character than the peer's script key, so it is
    // cut before comparing.
    if (WithoutLast(displayName) == peer_.ScriptKey()) {
        PlayRoundScript(own_);
        own_.scriptStarted = true;
    }
}

void PkFight::OnBehaviorFinished(const std::string& displayName, bool forced)
{
    const std::string state = host_.PkState();
    bool fighting = false;
    for (const char* name : kFightingStates)
        fighting = fighting || state == name;
    if (!fighting)
        return;
    const std::string name = forced ? WithoutLast(displayName) : displayName;
    // The end of the opening script is the cue to switch the fight display on.
    if (name == opening_)
        host_.SetFightDisplay(true);
    // Each script counts the first time it finishes; a repeat leaves this false and is not
    // reported again.
    bool seen = false;
    if (!own_.scriptFinished && name == own_.ScriptKey()) {
        own_.scriptFinished = true;
        seen = true;
    }
    if (!peer_.scriptFinished && name == peer_.ScriptKey()) {
        peer_.scriptFinished = true;
        seen = true;
    }
    if (!seen)
        return;
    // Only the challenger judges whether the round is over. The defender just reports, and each
    // report raises the challenger's played_.
    if (host_.IsChallenger())
        OnTalkPlayed();
    else
        host_.SendToPartner("PK.TLKPLAYED", std::string());
}

void PkFight::OnTalkPlayed()
{
    // With two actions both scripts play and the defender reports both; with one only the side
    // with the initiative plays, and the defender reports that one script. This holds for a drawn
    // round as much as for a won one, or a drawn round of one action would never end.
    bool complete = false;
    if (actions_ == 2)
        complete = own_.scriptFinished && peer_.scriptFinished && played_ == 2;
    else
        complete = played_ == 1 && (initiative_ != 0 ? own_.scriptFinished : peer_.scriptFinished);
    if (!complete)
        return;
    // A decided outcome ends the fight in whatever round it falls; only a draw goes on to the
    // round limit.
    if (outcome_ != 0) {
        FinishPk();
        return;
    }
    // The round number was raised when the request went out, so with a limit of 45 a draw in round
    // 44 leads to another choice and one in round 45 ends the fight.
    if (round_ < maxRounds_) {
        host_.PostPkEvent("pk.choose");
        return;
    }
    host_.SendToPartner("PK.END", std::string());
    host_.PostPkEvent("pk.end");
    PickAndPlay(kDrawnFightSkill, 0, nullptr);
}

void PkFight::FinishPk()
{
    // Ending the fight clears the outcome.
    const int outcome = outcome_;
    // PK.END goes out before PK.SHOWSCORE; the defender's End leaves its owed score and deltas in
    // place for that second message.
    host_.SendToPartner("PK.END", std::string());
    host_.PostPkEvent("pk.end");
    PickAndPlay(outcome == 1 ? kChallengerWonSkill : kDefenderWonSkill, 0, nullptr);
    ShowScore(outcome, deltas_);
    ByteWriter writer;
    writer.PutU32(static_cast<uint32_t>(outcome));
    host_.SendToPartner("PK.SHOWSCORE", writer.Take());
}

std::string PkFight::ScoreResultText(int result)
{
    return result == 1 ? "获胜" : "失败";
}

// Lists only gains above zero, each followed by a blank: {10, 0, 2, 0} names the first and third
// labels with +10 and +2. Entries after the fourth are ignored, and fewer than four give empty
// text.
std::string PkFight::ScoreText(const std::vector<int32_t>& deltas)
{
    static const char* const kLabels[] = {"经验", "金", "彩虹徽章", "铜"};
    std::string text;
    if (deltas.size() < 4)
        return text;
    for (int i = 0; i < 4; ++i) {
        if (deltas[i] > 0)
            text += std::string(kLabels[i]) + "：+" + std::to_string(deltas[i]) + " ";
    }
    return text;
}

void PkFight::ShowScore(int result, const std::vector<int32_t>& deltas)
{
    const std::string text = ScoreText(deltas);
    if (!text.empty()) {
        world_.ShowScoreWidget(ScoreResultText(result), text);
        Log(LogLevel::kInfo, LogTag::kPk, ConsoleColor::kBrightGreen, "show score tlk issued : %s\n", text.c_str());
        return;
    }
    // Reached when the gains are too few or none is positive; the player still sees who won, with
    // a filler line in place of the numbers.
    world_.ShowScoreWidget(ScoreResultText(result), "(裁判打了个瞌睡，没看清刚才发生了什么事。)");
    Log(LogLevel::kError, LogTag::kPk, ConsoleColor::kBrightRed,
        "showscore error : pk delta string is empty, no pk score will be displayed\n");
}
