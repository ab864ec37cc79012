/*
 * Runs the visit session and the fight between two pets. Start ties a partner to the session and
 * hooks it into the desktop host; from then on OnBehavior sends local behaviours out and
 * OnBehaviorReceived takes the buddy's in. Buddy messages and server replies either become events
 * for the fight machine through PostEvent or go straight to fight_. The machine's two action
 * handlers, one per side, drive fight_ and the links. The visit has a separate state, read through
 * links_, which shares names such as st_pking with the fight machine, so the two must not be mixed
 * up.
 */
#include "visit/multicat_impl_t.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "behavior/Behavior.h"
#include "behavior/talkdb/CPkScriptMgr.h"
#include "foundation/core/ConsoleColor.h"
#include "foundation/core/Log.h"
#include "foundation/data/ArchiveMem.h"
#include "foundation/data/IniSection.h"
#include "petrec/PetInfo.h"
#include "net/CBusinessInterface.h"
#include "net/ProtocolIds.h"
#include "world/GfxConfig.h"
#include "world/MBehControl.h"
#include "visit/MulticatHost.h"
#include "petrec/PetRules.h"

namespace {

// Cuts the address at the first slash and lowers ASCII letters only: "Ann@Host/Home" becomes
// "ann@host". Without a slash the whole text is kept.
std::string BareLower(const std::string& address)
{
    std::string bare = address.substr(0, address.find('/'));
    for (char& c : bare)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return bare;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    if (text.size() < prefix.size())
        return false;
    return BareLower(text.substr(0, prefix.size())) == BareLower(prefix);
}

std::string ReadConfigText()
{
    std::string text;
    if (!GfxConfig::ReadArchiveText("config.zip", "config.txt", text))
        text.clear();
    return text;
}

}  // namespace

// The caller owns the returned session and has to delete it.
multicat_t* CreateMulticat(MBehControl& host, CBusinessInterface& client, PkFightWorld& fightWorld, MulticatHost& links)
{
    return new multicat_impl_t(host, client, fightWorld, links);
}

// Members are built in the order of their declaration, so fight_ receives *this before fsm_ and
// picker_ exist. Its constructor may keep the reference but must not call back through it.
multicat_impl_t::multicat_impl_t(MBehControl& host, CBusinessInterface& client, PkFightWorld& fightWorld,
                                 MulticatHost& links)
    : host_(host),
      client_(client),
      links_(links),
      fight_(*this, fightWorld),
      fsm_("st_idle", [this](const std::string& state, const std::string& event) { OnMissing(state, event); }),
      readConfig_(ReadConfigText)
{
    BuildMachine();
}

multicat_impl_t::~multicat_impl_t()
{
    // The host must not ask an inspector that is gone.
    if (IsActive())
        Stop();
}

void multicat_impl_t::BuildMachine()
{
    // Both actions capture this, so the session must stay at one address for as long as fsm_ holds
    // them.
    const auto challenger = [this](const std::string&, const std::string& event, const std::string&) {
        return ChallengerAction(event);
    };
    const auto defender = [this](const std::string&, const std::string& event, const std::string&) {
        return DefenderAction(event);
    };
    struct Row {
        const char* from;
        const char* event;
        const char* to;
        bool challengerSide;
    };
    // The sides share only st_idle. After the opening, the challenger alternates between
    // st_choosing and st_fighting, the defender between st_picking and st_pking. The same event,
    // such as "pk.fight" or "pk.end", therefore leads to a different state and handler depending
    // on where the machine stands. "pk.fight" has no branch in either handler: it only changes the
    // state.
    static const Row rows[] = {
        {"st_idle", "pk", "st_requesting", true},
        {"st_requesting", "pk.accepted", "st_requesting2", true},
        {"st_requesting", "pk.refused", "st_idle", true},
        {"st_requesting2", "pk.accepted2", "st_choosing", true},
        {"st_requesting2", "pk.refused2", "st_idle", true},
        {"st_choosing", "pk.fight", "st_fighting", true},
        {"st_fighting", "pk.choose", "st_choosing", true},
        {"st_choosing", "pk.end", "st_idle", true},
        {"st_fighting", "pk.end", "st_idle", true},
        {"st_choosing", "pk.break", "st_idle", true},
        {"st_fighting", "pk.break", "st_idle", true},
        {"st_idle", "pk.req", "st_responding", false},
        {"st_responding", "pk.accept", "st_waiting", false},
        {"st_responding", "pk.refuse", "st_idle", false},
        {"st_waiting", "pk.pick", "st_picking", false},
        {"st_picking", "pk.fight", "st_pking", false},
        {"st_pking", "pk.pick", "st_picking", false},
        {"st_picking", "pk.end", "st_idle", false},
        {"st_pking", "pk.end", "st_idle", false},
        {"st_picking", "pk.break", "st_idle", false},
        {"st_pking", "pk.break", "st_idle", false},
    };
    for (const Row& row : rows)
        fsm_.SetTransition(row.from, row.event,
                           row.challengerSide ? fsm_t::Action(challenger) : fsm_t::Action(defender), row.to);
}

// --- The visit ---

void multicat_impl_t::Start(PetInfo* partner)
{
    // Refused before anything is touched, so a bad call leaves a running visit as it is. The
    // address is required because Send and IsPartner work from it.
    if (partner == nullptr || partner->jid.empty()) {
        Log(LogLevel::kError, LogTag::kPk, ConsoleColor::kBrightRed, "two-pet session not started : no partner\n");
        return;
    }
    if (IsActive())
        Stop();
    // Only the pointer is kept: the record must stay alive until Stop, and later changes to its
    // petId are seen by PartnerPetId.
    partner_ = partner;
    picker_ = std::make_unique<CPkScriptMgr>(kPkTalkFile);
    picker_->Attach(host_.GetTalkDb());
    picker_->SetVar("twopet", 1);
    host_.AddInspector(this);
    // This id is derived from the address and serves the desktop host; the map server gets
    // partner_->petId instead.
    buddyPetId_ = UserIdOfJid(partner_->jid);
    host_.OnBuddyConnect(buddyPetId_);
    links_.UpdateDashboard(true);
    fight_.Reset();

    int rounds = kMaxRounds;
    if (!ReadMaxRounds(readConfig_ ? readConfig_() : std::string(), &rounds)) {
        Log(LogLevel::kError, LogTag::kCpp, ConsoleColor::kBrightRed,
            "PK maxRound missing in config.txt, default to %i\n", kMaxRounds);
    }
    fight_.SetMaxRounds(rounds);
}

// The disconnect comes first, while buddyPetId_ still holds the id given to OnBuddyConnect.
// Clearing picker_ and partner_ is what makes IsActive false.
void multicat_impl_t::Stop()
{
    if (partner_ != nullptr)
        host_.OnBuddyDisconnect(buddyPetId_);
    host_.RemoveInspector(this);
    picker_.reset();
    partner_ = nullptr;
    buddyPetId_ = 0;
    fight_.Reset();
}

bool multicat_impl_t::IsActive()
{
    return picker_ != nullptr && partner_ != nullptr;
}

// Holds the value to 1 up to kMaxRounds: "12" gives 12, "60" gives 45, and "0", "-3" or text
// without a leading number, which atoi reads as 0, give 1. Only a missing key returns false.
bool multicat_impl_t::ReadMaxRounds(const std::string& configText, int* rounds)
{
    *rounds = kMaxRounds;
    std::map<std::string, std::string> section;
    ReadIniSectionMap(configText, "pk", section, 0, ';');
    const auto found = section.find("maxRound");
    if (found == section.end())
        return false;
    const int value = std::atoi(found->second.c_str());
    *rounds = value < 2 ? 1 : (value >= kMaxRounds ? kMaxRounds : value);
    return true;
}

bool multicat_impl_t::IsPartner(const std::string& sender) const
{
    return partner_ != nullptr && !partner_->jid.empty() && BareLower(sender) == BareLower(partner_->jid);
}

int32_t multicat_impl_t::PartnerPetId() const
{
    return partner_ != nullptr ? partner_->petId : 0;
}

std::string multicat_impl_t::VisitState()
{
    return links_.GetVisitState();
}

void multicat_impl_t::PublishMyInfo()
{
    links_.PublishMyInfo();
}

void multicat_impl_t::SetFightDisplay(bool on)
{
    links_.SetFightDisplay(on);
}

void multicat_impl_t::SendToPartner(const std::string& command, const std::string& body)
{
    Send(command.c_str(), body);
}

void multicat_impl_t::Send(const char* command, const std::string& body)
{
    // Without a visit there is nobody to address.
    if (partner_ == nullptr || partner_->jid.empty()) {
        Log(LogLevel::kError, LogTag::kPk, ConsoleColor::kBrightRed, "%s not sent : no visit partner\n", command);
        return;
    }
    links_.SendBoxMsg(partner_->jid, command, body);
}

void multicat_impl_t::FireAttribEvent(const char* name, const char* text)
{
    links_.FireUIEventArgs(name, text);
}

// --- Behaviours ---

bool multicat_impl_t::OnBehavior(Behavior* behavior, bool added)
{
    if (behavior == nullptr)
        return false;
    if (!added) {
        const std::string& state = fsm_.Current();
        // A script can still be running when its side has moved on to choosing, so the end of a
        // behaviour is reported in the choosing states as well as the fighting ones.
        if (state == "st_pking" || state == "st_fighting" || state == "st_picking" || state == "st_choosing")
            fight_.OnBehaviorFinished(behavior->GetDisplayName(), behavior->TestFlag(Behavior::kForced));
        return true;
    }
    const std::string name = behavior->GetDisplayName();
    if (!behavior->CheckNetable()) {
        Log(LogLevel::kInfo, LogTag::kTlk, ConsoleColor::kBrightGreen,
            "%s CheckNetable Failed : this will be played locally\n", name.c_str());
        return true;
    }
    if (!IsActive())
        return true;
    // This is the visit's state, not that of fsm_, so the test holds for the challenger too, whose
    // own machine never enters st_pking.
    const bool pking = links_.GetVisitState() == "st_pking";
    if (pking && !StartsWithNoCase(name, picker_->GetFileName())) {
        {
            Log(LogLevel::kInfo, LogTag::kTlk, ConsoleColor::kBrightGreen, "%s rejected, its not from %s\n",
                name.c_str(), picker_->GetFileName().c_str());
        }
        // A behaviour from another talk file is destroyed here, so after false for a rejected
        // behaviour the caller must not touch the pointer again.
        delete behavior;
        return false;
    }
    ArchiveMem archive;
    archive.Open(nullptr, false, 0);
    const bool written = pking ? behavior->SaveForNet(archive, 'F') : behavior->SerializeForNet(archive);
    if (!written) {
        Log(LogLevel::kError, LogTag::kTlk, ConsoleColor::kBrightRed,
            "%s could not be written for the buddy : played locally\n", name.c_str());
        return true;
    }
    {
        Log(LogLevel::kInfo, LogTag::kTlk, ConsoleColor::kCyan, "send beh to buddy : %s, evtprio : %i\n", name.c_str(),
            behavior->GetVarStore()->GetLocalVars().GetInt("evtprio", 0));
    }
    // The string is built from pointer and length, because the archive is binary and may hold zero
    // bytes that would end a plain C string.
    Send("DROPIN.BEH", std::string(reinterpret_cast<const char*>(archive.Data()), archive.Length()));
    return true;
}

void multicat_impl_t::OnBehaviorReceived(const std::string& payload)
{
    if (!IsActive()) {
        Log(LogLevel::kWarning, LogTag::kTlk, ConsoleColor::kDefault, "beh received outside a visit : dropped\n");
        return;
    }
    // Owned here until AddReceivedBehavior is called: a damaged one is deleted below, while after
    // that call the host decides its fate.
    auto* behavior = new Behavior(8);
    ArchiveMem archive;
    // The archive is attached to the payload's own bytes, and SerializeForNet, which writes in
    // OnBehavior, fills the new behaviour from them.
    archive.Attach(payload.data(), static_cast<unsigned>(payload.size()));
    if (!behavior->SerializeForNet(archive)) {
        {
            Log(LogLevel::kError, LogTag::kTlk, ConsoleColor::kBrightRed, "beh received : damaged, dropped\n");
        }
        delete behavior;
        return;
    }
    // Marked as not local before the host gets it, since the host may already act on it while
    // adding it.
    behavior->SetLocal(false);
    // The host destroys what it refuses; what it takes is queued, compiled and named.
    if (!host_.AddReceivedBehavior(behavior, partner_->jid))
        return;
    fight_.OnBehaviorReceived(behavior->GetDisplayName());
}

// --- The PK machine ---

void multicat_impl_t::PostEvent(const std::string& event)
{
    pending_.push_back(event);
    if (firing_)
        return;
    firing_ = true;
    while (!pending_.empty()) {
        // Copied before pop_front, which destroys the queued string.
        const std::string next = pending_.front();
        pending_.pop_front();
        fsm_.Fire(next);
    }
    firing_ = false;
}

void multicat_impl_t::Respond(bool accept)
{
    PostEvent(accept ? "pk.accept" : "pk.refuse");
}

void multicat_impl_t::BeginPk()
{
    links_.SetPkEventFilter(true);
    fight_.Begin();
    links_.SetFightDisplay(false);
}

// Every way out of a fight comes through here on both sides, refused challenges included, so it
// must also work when no round was ever played.
void multicat_impl_t::EndPk()
{
    links_.SetPkEventFilter(false);
    fight_.End();
    links_.SetFightDisplay(false);
    links_.QueueUICommand("pkend");
    links_.ResetGlobalViewers();
}

void multicat_impl_t::ChooseSpell(int id)
{
    fight_.ChooseSpell(id);
}

SpellList multicat_impl_t::GetSpellList()
{
    return fight_.GetSpellList();
}

// Called only from the challenger's action, as is StartPK: one side alone opens and closes the
// fight at the map server. The reply is merely logged in OnProtocol, because the machine does not
// wait for it.
void multicat_impl_t::RequestEndPk()
{
    if (!client_.EndPK(PartnerPetId())) {
        Log(LogLevel::kError, LogTag::kPk, ConsoleColor::kBrightRed, "EndPK not sent\n");
    }
}

bool multicat_impl_t::ChallengerAction(const std::string& event)
{
    if (event == "pk") {
        challenger_ = true;
        Send("PK.REQ");
    } else if (event == "pk.accepted") {
        // The opponent's pet id came from the buddy's record: only a real id goes to the server;
        // otherwise the start fails as if the server had refused it.
        if (PartnerPetId() <= 0 || !client_.StartPK(PartnerPetId())) {
            Log(LogLevel::kError, LogTag::kPk, ConsoleColor::kBrightRed, "StartPK not sent : opponent pet id %i\n",
                PartnerPetId());
            PostEvent("pk.refused2");
        }
    } else if (event == "pk.refused") {
        EndPk();
        links_.FireVisitEvent("pk.over");
    } else if (event == "pk.accepted2") {
        fight_.Opening();
        links_.QueueUICommand("pkchoose");
    } else if (event == "pk.refused2") {
        // The defender has already accepted and sits in st_waiting, so it must be told; its
        // OnMissing turns this message into a clean return.
        Send("PK.END");
        EndPk();
        links_.FireVisitEvent("pk.over");
    } else if (event == "pk.choose") {
        {
            Log(LogLevel::kInfo, LogTag::kTlk, ConsoleColor::kBrightGreen, "challenger start new round \n");
        }
        fight_.NewRound();
        Send("PK.CHOOSE");
        links_.QueueUICommand("pkchoose");
    } else if (event == "pk.end") {
        EndPk();
        links_.FireVisitEvent("pk.over");
        RequestEndPk();
    } else if (event == "pk.break") {
        // Unlike "pk.end", a break raises no "pk.over" for the visit, but the server still has to
        // be told that the fight is over.
        EndPk();
        RequestEndPk();
    }
    return true;
}

bool multicat_impl_t::DefenderAction(const std::string& event)
{
    if (event == "pk.req") {
        challenger_ = false;
        links_.QueueUICommand("pkreq");
    } else if (event == "pk.accept") {
        // Accepting only answers the buddy. The defender then stays in st_waiting until the
        // challenger's first "PK.CHOOSE" arrives as "pk.pick".
        Send("PK.REPOK");
    } else if (event == "pk.refuse") {
        Send("PK.REPNO");
        EndPk();
        links_.FireVisitEvent("pk.over");
    } else if (event == "pk.pick") {
        {
            Log(LogLevel::kInfo, LogTag::kTlk, ConsoleColor::kBrightGreen, "defender start new round \n");
        }
        fight_.NewRound();
        links_.QueueUICommand("pkchoose");
    } else if (event == "pk.end") {
        EndPk();
        links_.FireVisitEvent("pk.over");
    } else if (event == "pk.break") {
        EndPk();
    }
    return true;
}

// Receives events that have no row for the current state. Two of them still end the fight and
// reset the machine by hand, as no transition does it; the others are logged and change nothing.
void multicat_impl_t::OnMissing(const std::string& state, const std::string& event)
{
    // The challenger gave up before the first round.
    if (event == "pk.end" && state == "st_waiting" && !challenger_) {
        fsm_.Reset();
        EndPk();
        links_.FireVisitEvent("pk.over");
        return;
    }
    // Covers breaks in states without a row for them, such as st_requesting or st_waiting, so a
    // break can be posted at any time.
    if (event == "pk.break") {
        fsm_.Reset();
        EndPk();
        return;
    }
    Log(LogLevel::kError, LogTag::kFsm, ConsoleColor::kBrightRed, "Missing : %12s : %12s\n", event.c_str(),
        state.c_str());
}

// --- Messages from the buddy ---

bool multicat_impl_t::Expects(const std::string& part) const
{
    // The states of the PK machine in which each message of the partner has its place; a
    // challenge outside them is answered by the visit state's check.
    struct Row {
        const char* part;
        const char* states[3];
    };
    static const Row rows[] = {
        {"REPOK", {"st_requesting"}},
        {"REPNO", {"st_requesting"}},
        {"CHOOSE", {"st_waiting", "st_pking"}},
        {"CHOOSEOK", {"st_choosing", "st_picking"}},
        {"DEFENDER", {"st_choosing"}},
        {"FIGHT", {"st_picking"}},
        {"TLKPLAYED", {"st_fighting"}},
        {"END", {"st_waiting", "st_picking", "st_pking"}},
        {"PKFAILED", {"st_choosing", "st_fighting"}},
        // The challenger's score follows its "PK.END"; PkFight keeps whether one is owed.
        {"SHOWSCORE", {"st_idle", "st_picking", "st_pking"}},
    };
    // A challenge passes in any state, because OnPeerMessage checks it against the visit state and
    // answers a refusal instead of dropping it silently.
    if (part == "REQ")
        return true;
    for (const Row& row : rows) {
        if (part != row.part)
            continue;
        for (const char* state : row.states) {
            // Shorter rows leave null entries at the end of states, which are skipped. A second
            // "REPOK" arriving in st_requesting2 matches nothing and is dropped, so StartPK is not
            // sent twice.
            if (state != nullptr && fsm_.IsIn(state))
                return true;
        }
        return false;
    }
    return false;
}

// False means that this is no known PK command; true means it was handled here, even if it was
// then ignored. A new command needs an entry in known, a row in Expects and, unless PkFight takes
// it, a branch below.
bool multicat_impl_t::OnPeerMessage(const std::vector<std::string>& parts, const std::string& payload,
                                    const std::string& sender)
{
    if (parts.size() < 2 || parts[0] != "PK") {
        Log(LogLevel::kWarning, LogTag::kPk, ConsoleColor::kDefault, "message without a PK command part : ignored\n");
        return false;
    }
    const std::string& part = parts[1];
    static const char* const known[] = {"REQ",   "REPOK",     "REPNO", "CHOOSE",    "CHOOSEOK", "DEFENDER",
                                        "FIGHT", "TLKPLAYED", "END",   "SHOWSCORE", "PKFAILED"};
    bool isKnown = false;
    for (const char* name : known)
        isKnown = isKnown || part == name;
    if (!isKnown) {
        Log(LogLevel::kWarning, LogTag::kPk, ConsoleColor::kDefault, "PK.%s from %s ignored : unknown command\n",
            part.c_str(), sender.c_str());
        return false;
    }
    // Only the visit partner drives a fight here, and only during a visit.
    if (!IsActive() || !IsPartner(sender)) {
        Log(LogLevel::kWarning, LogTag::kPk, ConsoleColor::kDefault, "PK.%s from %s ignored : not the visit partner\n",
            part.c_str(), sender.c_str());
        return true;
    }
    if (!Expects(part)) {
        Log(LogLevel::kWarning, LogTag::kPk, ConsoleColor::kDefault, "PK.%s from %s ignored : not expected in %s\n",
            part.c_str(), sender.c_str(), fsm_.Current().c_str());
        return true;
    }
    if (part == "REQ") {
        // A challenge goes to the visit's machine first, not to PostEvent, and only while the
        // visit is in st_dropining. In other visit states the challenger is refused at once, so it
        // does not stay in st_requesting.
        if (links_.GetVisitState() == "st_dropining") {
            links_.FireVisitEvent("pk.req");
        } else {
            Log(LogLevel::kInfo, LogTag::kPk, ConsoleColor::kDefault,
                "PK.REQ from %s refused : not free to fight (%s)\n", sender.c_str(), links_.GetVisitState().c_str());
            Send("PK.REPNO");
        }
    } else if (part == "REPOK") {
        PostEvent("pk.accepted");
    } else if (part == "REPNO") {
        PostEvent("pk.refused");
    } else if (part == "CHOOSE") {
        // Must come before PostEvent: "pk.pick" moves the machine to st_picking, after which the
        // st_waiting test could no longer tell the first round from later ones. The payload also
        // reaches fight_ before the action calls NewRound.
        fight_.OnPeerChoose(payload, fsm_.IsIn("st_waiting"));
        PostEvent("pk.pick");
    } else if (part == "END" || part == "PKFAILED") {
        // "END" is expected only on the defender's side and "PKFAILED" only on the challenger's,
        // yet both finish the fight through the same event.
        PostEvent("pk.end");
    } else {
        fight_.OnPeerMessage(part, payload);
    }
    return true;
}

// --- Replies of the map server ---

bool multicat_impl_t::OnProtocol(int replyId, int result)
{
    if (replyId == kRepStartPK) {
        PostEvent(result != 0 ? "pk.refused2" : "pk.accepted2");
        return true;
    }
    if (replyId == kRepEndPK) {
        Log(result != 0 ? LogLevel::kError : LogLevel::kInfo, LogTag::kPk,
            result != 0 ? ConsoleColor::kRed : ConsoleColor::kGreen, result != 0 ? "EndPK failed\n" : "EndPK OK\n");
        return true;
    }
    if (replyId == kRepPK) {
        fight_.OnPkReply(result);
        return true;
    }
    return false;
}
