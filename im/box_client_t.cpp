/*
 * Runs a visit between two pets, and the status buddies see, as a state machine fed from three
 * sides: events fired by the program, messages from other clients and the keep-alive tick.
 * HandleBoxMsg checks a message and stores its payload and sender before it fires the event whose
 * action reads them back. The actions set the presence, answer the partner and start or stop the
 * two-pet session. partner_.jid ties this together: replies go to it, it decides whose messages
 * count, and it is emptied when a visit ends. KeepAlive works from the times that Visit and
 * HandleBoxMsg leave behind.
 */
#include "im/box_client_t.h"

#include <cstdio>
#include <functional>
#include <vector>

#include "foundation/core/ConsoleColor.h"
#include "petrec/PetInfo.h"
#include "foundation/core/Log.h"
#include "im/BoxClientHost.h"
#include "im/BoxMsg.h"
#include "im/xmpp/BoxMsgText.h"
#include "petrec/PetInfoPayload.h"
#include "im/multicat_t.h"

namespace {

const char kIdle[] = "st_idle";
const char kIdle2[] = "st_idle2";
const char kWorking[] = "st_working";
const char kWorking2[] = "st_working2";
const char kGaming[] = "st_gaming";
const char kGaming2[] = "st_gaming2";
const char kTraining[] = "st_training";
const char kLearning[] = "st_learning";
const char kDropining[] = "st_dropining";
const char kPking[] = "st_pking";

const char kHappy[] = "心情不错";
const char kTravelling[] = "外出旅游";
const char kHosting[] = "有客来访";
const char kFighting[] = "打架";

constexpr uint32_t kGiveUpMs = 75000;
constexpr uint32_t kPingEveryMs = 50001;

// Whether the time lies before now (on the wrapping 32-bit clock), and by how much.
bool Before(uint32_t time, uint32_t now, uint32_t& elapsed)
{
    // Unsigned subtraction survives the clock's wrap: time 0xFFFFFFF0 and now 0x10 give 32. A time
    // ahead of now comes out negative as a signed number, so the result is false. This holds for
    // times less than 2^31 ms (about 24.8 days) apart. elapsed is written in either case.
    elapsed = now - time;
    return static_cast<int32_t>(elapsed) > 0;
}

// The address without its resource.
std::string BareJid(const std::string& jid)
{
    // The resource starts at the first slash: amy@host/pc becomes amy@host, the form compared with
    // partner_.jid.
    const size_t slash = jid.find('/');
    return slash == std::string::npos ? jid : jid.substr(0, slash);
}

}  // namespace

box_client_t::box_client_t(BoxClientHost& links, PetInfo& own, PetInfo& partner)
    : links_(links), own_(own), partner_(partner)
{
    BuildMachine();
    lastHeard_ = links_.Now();
    lastPingSent_ = lastHeard_;
}

box_client_t::~box_client_t() = default;

void box_client_t::BuildMachine()
{
    // The machine starts signed out, in kIdle2, until "login". Its callbacks hold this, so the
    // client has to stay at one address, which the deleted copying ensures.
    machine_.reset(
        new fsm_t(kIdle2, [this](const std::string& state, const std::string& event) { Missing(state, event); }));
    using namespace std::placeholders;
    const fsm_t::Action trace = std::bind(&box_client_t::Trace, this, _1, _2, _3);
    const fsm_t::Action home = std::bind(&box_client_t::BackHome, this, _1, _2, _3);
    const fsm_t::Action activity = std::bind(&box_client_t::Activity, this, _1, _2, _3);
    const fsm_t::Action visit = std::bind(&box_client_t::Visit, this, _1, _2, _3);
    const fsm_t::Action leave = std::bind(&box_client_t::Leave, this, _1, _2, _3);
    const fsm_t::Action fight = std::bind(&box_client_t::Fight, this, _1, _2, _3);
    // Work and games go on without a connection: "disconnect" moves st_working to st_working2 and
    // "login" moves it back, both through Trace, which leaves the presence alone. A visit has no
    // signed-out twin, so losing the connection ends it through Leave.
    const struct {
        const char* from;
        const char* event;
        const char* to;
        const fsm_t::Action& action;
    } table[] = {
        {kIdle2, "login", kIdle, trace},
        {kIdle2, "work", kWorking2, activity},
        {kIdle2, "game", kGaming2, activity},
        {kIdle, "disconnect", kIdle2, trace},
        {kIdle, "work", kWorking, activity},
        {kIdle, "game", kGaming, activity},
        {kIdle, "train", kTraining, activity},
        {kIdle, "learn", kLearning, activity},
        {kIdle, "dropin", kDropining, visit},
        {kIdle, "dropin.accept", kDropining, visit},
        {kIdle, "dropin.refuse", kIdle, visit},
        {kWorking, "work.end", kIdle, home},
        {kWorking, "disconnect", kWorking2, trace},
        {kWorking2, "work.end", kIdle2, home},
        {kWorking2, "login", kWorking, trace},
        {kGaming, "game.end", kIdle, home},
        {kGaming, "disconnect", kGaming2, trace},
        {kGaming2, "game.end", kIdle2, home},
        {kGaming2, "login", kGaming, trace},
        {kTraining, "train.end", kIdle, home},
        {kLearning, "learn.end", kIdle, home},
        {kDropining, "dropin.accepted", kDropining, visit},
        {kDropining, "dropin.refused", kIdle, visit},
        {kDropining, "dropin.noanswer", kIdle, visit},
        {kDropining, "dropin.leave", kIdle, leave},
        {kDropining, "dropin.left", kIdle, leave},
        {kDropining, "disconnect", kIdle2, leave},
        {kDropining, "pk", kPking, fight},
        {kDropining, "pk.req", kPking, fight},
        {kPking, "pk.over", kDropining, fight},
        {kPking, "dropin.leave", kIdle, leave},
        {kPking, "dropin.left", kIdle, leave},
        {kPking, "disconnect", kIdle2, leave},
    };
    for (const auto& row : table)
        machine_->SetTransition(row.from, row.event, row.action, row.to);
}

bool box_client_t::Fire(const std::string& event)
{
    return machine_->Fire(event);
}

bool box_client_t::InVisit() const
{
    return machine_->IsIn(kDropining) || machine_->IsIn(kPking);
}

void box_client_t::SetTwoPetSession(multicat_t* session)
{
    // A session set in the middle of a visit is not started here; Start is called in Visit, when
    // the visit is agreed.
    session_.reset(session);
}

void box_client_t::Missing(const std::string& state, const std::string& event)
{
    Log(LogLevel::kError, LogTag::kFsm, ConsoleColor::kBrightRed, "Missing : %12s : %12s\n", event.c_str(),
        state.c_str());
}

bool box_client_t::Trace(const std::string& from, const std::string& event, const std::string& to)
{
    Log(LogLevel::kInfo, LogTag::kFsm, ConsoleColor::kBrightWhite, "%12s : %12s -> %12s\n", event.c_str(), from.c_str(),
        to.c_str());
    return true;
}

bool box_client_t::BackHome(const std::string&, const std::string&, const std::string&)
{
    links_.SetPresence(BoxClientHost::PresenceType::Available, 1, kHappy);
    return true;
}

bool box_client_t::Activity(const std::string&, const std::string& event, const std::string&)
{
    const struct {
        const char* event;
        uint8_t code;
        const char* prefix;
    } activities[] = {
        {"game", 3, "正在玩游戏："},
        {"work", 2, "正在工作："},
        {"train", 7, "正在练习技能："},
        {"learn", 8, "正在上课："},
    };
    // The event picks the code and the prefix: "work" gives code 2 and its prefix followed by
    // links_.ActivityName(), so that name has to be current when the event is fired.
    for (const auto& activity : activities) {
        if (event == activity.event) {
            links_.SetPresence(BoxClientHost::PresenceType::DoNotDisturb, activity.code,
                               activity.prefix + links_.ActivityName());
            return true;
        }
    }
    return true;
}

bool box_client_t::TakePartnerRecord()
{
    // Decoded into a copy that begins as the present partner, so a field the decoder leaves alone
    // keeps its value and a failure halfway touches nothing.
    PetInfo record = partner_;
    if (!DecodePetInfo(record, payload_, sender_, links_.Levels()))
        return false;
    partner_ = record;
    return true;
}

void box_client_t::SendOwnRecord(const char* command)
{
    // Refreshed first, so the partner gets the pet as it is now and not as it was at the last
    // exchange.
    links_.RefreshOwnRecord(own_);
    std::string bytes;
    EncodePetInfo(bytes, own_);
    links_.SendBoxMsg(partner_.jid, command, bytes);
}

bool box_client_t::Visit(const std::string&, const std::string& event, const std::string&)
{
    const uint32_t now = links_.Now();
    // For "dropin" the caller must have put the buddy's address in partner_.jid before firing: the
    // request is sent there, and the answer is accepted from nobody else.
    if (event == "dropin") {
        guest_ = true;
        answered_ = false;
        links_.SetPresence(BoxClientHost::PresenceType::DoNotDisturb, 4, kTravelling);
        SendOwnRecord("DROPIN.REQ");
        // The guest waits up to 100 s for the answer; its first PING goes out 25 s after the request.
        lastPingSent_ = now - 25000;
        // A request sent at 200000 leaves lastPingSent_ at 175000 and lastHeard_ at 225000. The
        // first ping is due 50001 ms after the former, at 225001. The silence counts from 225000,
        // so KeepAlive gives up just after 300000.
        lastHeard_ = now + 25000;
    } else if (event == "dropin.accept") {
        // The request's record was checked before the event was fired.
        TakePartnerRecord();
        guest_ = false;
        links_.SetPresence(BoxClientHost::PresenceType::DoNotDisturb, 4, kHosting);
        // SendOwnRecord writes to partner_.jid, so the guest's record has to be in partner_ by
        // now.
        SendOwnRecord("DROPIN.REPOK");
        if (session_)
            session_->Start(&partner_);
        lastHeard_ = now;
    } else if (event == "dropin.accepted") {
        // From here on a silence counts as a lost partner in KeepAlive, no longer as an unanswered
        // request.
        answered_ = true;
        TakePartnerRecord();
        if (session_)
            session_->Start(&partner_);
        // 50100 is already past the ping interval of 50001, so the next KeepAlive pings at once
        // and the host hears from the guest early.
        lastPingSent_ = now - 50100;
        lastHeard_ = now;
        links_.FireAttribEvent("twopet", "travelstart");
    } else if (event == "dropin.refuse") {
        links_.SendBoxMsg(partner_.jid, "DROPIN.REPNO", std::string());
    } else if (event == "dropin.refused") {
        links_.SetPresence(BoxClientHost::PresenceType::Available, 1, kHappy);
        partner_.jid.clear();
        links_.FireAttribEvent("msgtip", "travelnobuddybusy");
    } else if (event == "dropin.noanswer") {
        // An answer that comes after all ends the visit on the buddy's side too.
        links_.SendBoxMsg(partner_.jid, "DROPIN.LEAVE", std::string());
        links_.SetPresence(BoxClientHost::PresenceType::Available, 1, kHappy);
        links_.ShowVisitTip("IDS_TIP_VISITNOANSWER", partner_.jid);
        // Cleared last, because the leave message and the tip both need the address.
        partner_.jid.clear();
    }
    return true;
}

bool box_client_t::Leave(const std::string& from, const std::string& event, const std::string&)
{
    // "dropin.leave" is the own side going, so the partner is told; "dropin.left" and "disconnect"
    // send nothing, as the partner has gone or the connection has. A running fight is broken off
    // before the session is stopped.
    if (from == kPking && session_)
        session_->PostEvent("pk.break");
    if (event == "dropin.leave")
        links_.SendBoxMsg(partner_.jid, "DROPIN.LEAVE", std::string());
    links_.FireAttribEvent("twopet", "travelend");
    links_.SetPresence(BoxClientHost::PresenceType::Available, 1, kHappy);
    if (session_ && session_->IsActive())
        session_->Stop();
    // With the address gone, later visit messages from this buddy fail the partner test in
    // HandleBoxMsg.
    partner_.jid.clear();
    return true;
}

bool box_client_t::Fight(const std::string&, const std::string& event, const std::string&)
{
    if (event == "pk" || event == "pk.req") {
        links_.SetPresence(BoxClientHost::PresenceType::DoNotDisturb, 5, kFighting);
        if (session_) {
            // Both sides of a challenge come through here; the session tells them apart by the
            // event, which it gets before BeginPk.
            session_->PostEvent(event);
            session_->BeginPk();
        }
        return true;
    }
    if (event == "pk.over") {
        // Back to the visit's own status: guest_ still says whether the pet is travelling or has
        // company.
        links_.SetPresence(BoxClientHost::PresenceType::DoNotDisturb, 4, guest_ ? kTravelling : kHosting);
        return true;
    }
    return false;
}

void box_client_t::Drop(const std::string& command, const std::string& sender, const char* why)
{
    Log(LogLevel::kWarning, LogTag::kIm, ConsoleColor::kBrightRed, "\"%s\" from %s dropped: %s\n", command.c_str(),
        sender.c_str(), why);
}

void box_client_t::HandleBoxMsg(const std::string& command, const std::string& text, const std::string& sender)
{
    std::string payload;
    // Nothing is stored from a malformed message. A bad command name is logged as "?", so its raw
    // text stays out of the log.
    if (!IsValidBoxCommandName(command) || !DecodeBoxMsgText(text, payload)) {
        Drop(IsValidBoxCommandName(command) ? command : std::string("?"), sender, "malformed program message");
        return;
    }
    const std::string from = BareJid(sender);
    const bool inVisit = InVisit();
    const std::vector<std::string> parts = SplitBoxCommand(command);
    const std::string first = parts.empty() ? std::string() : parts[0];
    const std::string second = parts.size() > 1 ? parts[1] : std::string();
    // The test for an empty address matters: with no partner set, an empty sender would otherwise
    // count as the partner.
    const bool fromPartner = !partner_.jid.empty() && from == partner_.jid;

    if (first == "PING" || first == "PONG") {
        if (!inVisit || !fromPartner) {
            Log(LogLevel::kWarning, LogTag::kIm, ConsoleColor::kBrightRed,
                "\"%s\" received but the pet is not in two pet mode.\n", first.c_str());
            return;
        }
        payload_ = payload;
        sender_ = from;
        // Of the partner's messages, just PING and PONG push the give-up time back; behaviour or
        // fight messages do not. The host answers a PING and nobody answers a PONG, so the
        // exchange stops after one round.
        lastHeard_ = links_.Now();
        if (first == "PING" && !guest_)
            links_.SendBoxMsg(from, "PONG", std::string());
        return;
    }
    if (first != "DROPIN" && first != "PK") {
        Drop(command, from, "unknown command");
        return;
    }

    if (first == "DROPIN" && second == "REQ") {
        if (!links_.IsBuddy(from)) {
            Drop(command, from, "visit request from someone not in the roster");
            return;
        }
        // Working, signed out and already visiting all count as busy. The refusal goes straight to
        // the asker, because an event's action would write to partner_.jid, which may be somebody
        // else.
        if (!machine_->IsIn(kIdle)) {
            // Busy: refused at once; the own partner and state stay as they are.
            links_.SendBoxMsg(from, "DROPIN.REPNO", std::string());
            return;
        }
        PetInfo check;
        // A trial decode, so that a bad record is turned away before the state changes; Visit
        // decodes the stored payload again into partner_.
        if (!DecodePetInfo(check, payload, from, links_.Levels())) {
            Drop(command, from, "malformed pet record");
            return;
        }
        payload_ = payload;
        sender_ = from;
        Fire("dropin.accept");
        return;
    }

    // Outside a visit any buddy may talk about the pet.
    if (first == "DROPIN" && second == "TBU" && !inVisit && links_.IsBuddy(from)) {
        payload_ = payload;
        sender_ = from;
        links_.FireAttribEvent("twopet", "talkaboutyou");
        return;
    }
    // Everything else about a visit or a fight belongs to the partner of the current visit (or,
    // for the guest, of the visit it asked for).
    if (!fromPartner) {
        Drop(command, from, "not from the visit partner");
        return;
    }
    // Stored before the branches below, since TakePartnerRecord and the actions take their input
    // from these two members and not from arguments.
    payload_ = payload;
    sender_ = from;
    if (first == "PK") {
        if (!inVisit) {
            Drop(command, from, "no visit");
            return;
        }
        // The session gets fight messages in either visit state, so a challenge can arrive while
        // the two pets are just together.
        if (session_)
            session_->OnPeerMessage(parts, payload_, sender_);
        return;
    }
    if (second == "BEH") {
        if (inVisit && session_)
            session_->OnBehaviorReceived(payload_);
    } else if (second == "INFO") {
        if (inVisit) {
            if (!TakePartnerRecord()) {
                Drop(command, from, "malformed pet record");
                return;
            }
            links_.OnPartnerInfo(partner_);
        }
    } else if (second == "TBU") {
        links_.FireAttribEvent("twopet", "talkaboutyou");
    } else if (second == "REPOK") {
        PetInfo check;
        // A malformed acceptance changes no state: the guest goes on waiting until a good answer
        // comes or KeepAlive gives up.
        if (!DecodePetInfo(check, payload_, from, links_.Levels())) {
            Drop(command, from, "malformed pet record");
            return;
        }
        Fire("dropin.accepted");
    } else if (second == "REPNO") {
        Fire("dropin.refused");
    } else if (second == "LEAVE") {
        Fire("dropin.left");
    } else {
        Drop(command, from, "unknown command");
    }
}

void box_client_t::KeepAlive()
{
    const uint32_t now = links_.Now();
    uint32_t elapsed = 0;
    // lastHeard_ can lie ahead of now after a request; Before is false then, so the wrapped
    // difference is not taken for a long silence.
    if (InVisit() && Before(lastHeard_, now, elapsed) && elapsed > kGiveUpMs) {
        // A buddy who never answered the request may simply be away from the desk: the user is
        // told, and the buddy's presence stays as the server gave it.
        if (guest_ && !answered_) {
            Fire("dropin.noanswer");
            return;
        }
        // A partner that fell silent may still be signed in (a program that hangs, an ordinary
        // client): the visit ends with a tip and a leave, and the buddy's presence stays as the
        // server gives it (the server itself says when the buddy is gone).
        links_.ShowVisitTip("IDS_TIP_VISITSILENT", partner_.jid);
        // Fired after the tip, because Leave empties partner_.jid.
        Fire("dropin.leave");
        return;
    }
    if (Before(lastPingSent_, now, elapsed) && elapsed >= kPingEveryMs) {
        // The time moves on for the host and outside a visit too, where nothing is sent; a host
        // just answers pings in HandleBoxMsg.
        lastPingSent_ = now;
        if (InVisit() && guest_)
            links_.SendBoxMsg(partner_.jid, "PING", std::string());
    }
}
