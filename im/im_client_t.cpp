#include "im/im_client_t.h"

#include <chrono>
#include <cstdio>
#include <string_view>
#include <thread>

#include "foundation/core/ConsoleColor.h"
#include "foundation/sys/SysChecksum.h"
#include "im/BoxMsg.h"
#include "im/ImSessionHost.h"
#include "im/PetPresence.h"
#include "im/buddy_callback_t.h"
#include "im/box_client_t.h"
#include "im/im_manager_t.h"
#include "im/msg_handler_t.h"
#include "im/roster_handler_t.h"
#include "net/NetText.h"
#include "petrec/PetInfoPayload.h"

namespace {

// The namespace of the program's private storage (the signature).
const char kPrivateNamespace[] = "http://felbix.invalid/box";
const char kHappy[] = "心情不错";

void Log(uint16_t colour, const std::string& line)
{
    ConsoleColor scope(colour);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string SigName(int roleId)
{
    return "sig" + std::to_string(roleId);
}

// Fills "%s" and "%d" of a tip text (outside data) with the arguments in order; every other '%'
// stays as it is, so a text can never make the formatting read beyond its arguments.
std::string FormatTip(const std::string& format, const std::string& a, const std::string& b)
{
    std::string out;
    int used = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 's' || format[i + 1] == 'd')) {
            out += used == 0 ? a : (used == 1 ? b : std::string());
            ++used;
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

}  // namespace

int ImUserId(const std::string& jid)
{
    return static_cast<int>(Crc32(std::string_view(ImAccountOf(jid))));
}

std::string ImAccountOf(const std::string& jid)
{
    return jid.substr(0, jid.find('@'));
}

// One message session: its chat text and program messages go to the client.
class IMSession_t : public gloox::MessageHandler, public BoxMsgReceiver {
public:
    explicit IMSession_t(im_client_t& client) : client_(client) {}
    void Serve(gloox::MessageSession* session)
    {
        session->registerMessageHandler(this);
        // The session owns its filters.
        new BoxMsgFilter(session, this);
    }
    // Chat text; body-less messages came through the filter already.
    void handleMessage(const gloox::Message& message, gloox::MessageSession*) override
    {
        if (!message.body().empty())
            client_.HandleSessionMessage(message);
    }
    void handleBoxMessage(const gloox::Message& message) override { client_.HandleSessionMessage(message); }

private:
    im_client_t& client_;
};

im_client_t::im_client_t(im_manager_t& manager, const std::string& jid, const std::string& secret,
                         const std::string& host, int port)
    : gloox::Client(gloox::JID(jid), secret, port), manager_(manager), presenceHandler_(*this)
{
    setServer(host);
    // TLS when the server offers it; the secret never goes out in clear (no PLAIN mechanism).
    setTls(gloox::TLSOptional);
    setSASLMechanisms(gloox::SaslMechAll & ~gloox::SaslMechPlain & ~gloox::SaslMechAnonymous);
    disco()->setIdentity("client", "bot");
    disco()->setVersion("Felbix", gloox::GLOOX_VERSION);
    registerStanzaExtension(new BoxPrsExtension());
    registerStanzaExtension(new BoxMsgExtension());
    registerConnectionListener(this);
    // Subscription requests are answered when the user decided (ackSubscriptionRequest).
    rosterManager()->registerRosterListener(this, false);
    // After the roster manager: sees every presence with its pet presence record.
    registerPresenceHandler(&presenceHandler_);
    registerMessageSessionHandler(this, 0);
    privateXml_.reset(new gloox::PrivateXML(this));
    manager_.data_.own.cardTexts[2] = kHappy;
    RefreshPresenceRecord();
}

im_client_t::~im_client_t()
{
    // The library reports the closing to its listeners: they must still exist then.
    if (state() != gloox::StateDisconnected)
        gloox::Client::disconnect();
    removeConnectionListener(this);
    removePresenceHandler(&presenceHandler_);
    rosterManager()->removeRosterListener();
    registerMessageSessionHandler(nullptr, 0);
    privateXml_.reset();
}

bool im_client_t::Connect()
{
    connectState_ = 19;
    RefreshPresenceRecord();
    if (!connect(false)) {
        connectState_ = 18;
        Log(ConsoleColor::kBrightRed, "[IM] Connect to IM Server Failed");
        return false;
    }
    return true;
}

void im_client_t::Disconnect()
{
    gloox::Client::disconnect();
    // The library closes synchronously; wait a little in case it reports later, never forever.
    for (int i = 0; i < 100 && state() != gloox::StateDisconnected; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

void im_client_t::RefreshPresenceRecord()
{
    addPresenceExtension(new BoxPrsExtension(EncodeBoxMsgText(EncodePetPresence(manager_.data_.own))));
}

void im_client_t::SetOwnPresence(gloox::Presence::PresenceType type, uint8_t code, const std::string& text,
                                 int priority, bool remember)
{
    PetInfo& own = manager_.data_.own;
    own.presence = code;
    own.cardTexts[2] = text;
    std::string message = text;
    if (!own.Signature().empty())
        message += "\n" + own.Signature();
    std::string utf8;
    NetAnsiToUtf8(message.c_str(), utf8);
    presenceType_ = type;
    RefreshPresenceRecord();
    // Only an available kind of presence is sent with the record; the library sends it when
    // connected, otherwise at the connection.
    if (type != gloox::Presence::Unavailable && type != gloox::Presence::Invalid)
        setPresence(type, priority, utf8);
    Log(ConsoleColor::kBrightRed, "  ... ... setPresence ... ...");
    RosterChanged();
    if (remember) {
        manager_.data_.published.cardTexts[2] = text;
        manager_.data_.published.presence = code;
    }
}

BuddyInfo* im_client_t::EntryOf(const std::string& bareJid)
{
    auto it = roster_.find(ImUserId(bareJid));
    return it != roster_.end() && it->second.jid == bareJid ? &it->second : nullptr;
}

void im_client_t::RosterChanged()
{
    if (manager_.rosterHandler_ != nullptr)
        manager_.rosterHandler_->OnRosterChanged();
}

void im_client_t::AddEntry(const std::string& bareJid)
{
    BuddyInfo& entry = roster_[ImUserId(bareJid)];
    entry.jid = bareJid;
    entry.cardTexts[0] = ImAccountOf(bareJid);
    entry.presence = 0;
}

void im_client_t::SendChat(int userId, const std::string& text)
{
    std::string target;
    const PetInfo& partner = manager_.data_.partner;
    if (!partner.jid.empty() && ImUserId(partner.jid) == userId) {
        target = partner.jid;
    } else {
        auto it = roster_.find(userId);
        if (it == roster_.end()) {
            Log(ConsoleColor::kBrightRed,
                "[CPP] send_impl failed : buddy with requested id not found " + std::to_string(userId));
            return;
        }
        target = it->second.jid;
    }
    gloox::Message message(gloox::Message::Chat, gloox::JID(target), text);
    send(message);
}

void im_client_t::SendBoxMsg(const std::string& to, const std::string& command, const std::string& payload)
{
    if (to.empty())
        return;
    SendBoxMessage(*this, gloox::JID(to), command, payload);
}

void im_client_t::AddBuddy(const std::string& jid)
{
    const std::string bare = gloox::JID(jid).bare();
    auto it = roster_.find(ImUserId(bare));
    if (it != roster_.end() && it->second.jid != bare) {
        Log(ConsoleColor::kBrightRed, "[CPP] AddBuddy refused: another buddy has the id of " + bare);
        return;
    }
    rosterManager()->subscribe(gloox::JID(bare));
    AddEntry(bare);
    RosterChanged();
}

void im_client_t::DeleteBuddy(int userId)
{
    auto it = roster_.find(userId);
    if (it == roster_.end()) {
        Log(ConsoleColor::kBrightRed,
            "[CPP] del_buddy failed : buddy with requested id not found " + std::to_string(userId));
        return;
    }
    const gloox::JID jid(it->second.jid);
    rosterManager()->unsubscribe(jid);
    rosterManager()->remove(jid);
    roster_.erase(it);
    RosterChanged();
}

void im_client_t::MarkPartnerOffline(const std::string& jid)
{
    if (BuddyInfo* entry = EntryOf(gloox::JID(jid).bare()))
        entry->presence = 0;
    RosterChanged();
}

void im_client_t::AnswerSubscription(const std::string& jid, bool accept)
{
    const std::string bare = gloox::JID(jid).bare();
    rosterManager()->ackSubscriptionRequest(gloox::JID(bare), accept);
    if (!accept)
        return;
    if (EntryOf(bare) == nullptr) {
        rosterManager()->subscribe(gloox::JID(bare));
        AddEntry(bare);
    }
    RosterChanged();
}

void im_client_t::StoreSignature(const std::string& utf8)
{
    gloox::Tag* element = new gloox::Tag(SigName(manager_.data_.own.petId), utf8);
    element->setXmlns(kPrivateNamespace);
    privateXml_->storeXML(element, this);
}

void im_client_t::onConnect()
{
    connectState_ = 0;
    manager_.OnConnected();
    privateXml_->requestXML(SigName(manager_.data_.own.petId), kPrivateNamespace, this);
    connected_ = true;
    Log(ConsoleColor::kBrightCyan, "[CPP] Connected");
    manager_.FireVisitEvent("login");
}

void im_client_t::onDisconnect(gloox::ConnectionError e)
{
    connectState_ = static_cast<int>(e);
    present_ = false;
    if (!connected_)
        return;
    connected_ = false;
    manager_.FireVisitEvent("disconnect");
    for (auto& entry : roster_)
        entry.second.presence = 0;
    RosterChanged();
    Log(ConsoleColor::kBrightCyan, "[CPP] Dis-Connected, trying re-connect");
    manager_.OnConnectionLost();
}

void im_client_t::onResourceBindError(const gloox::Error* error)
{
    Log(ConsoleColor::kBrightRed, "onResourceBindError: " + std::to_string(error ? error->error() : 0));
}

void im_client_t::onSessionCreateError(const gloox::Error* error)
{
    Log(ConsoleColor::kBrightRed, "onSessionCreateError: " + std::to_string(error ? error->error() : 0));
}

bool im_client_t::onTLSConnect(const gloox::CertInfo& info)
{
    // The library checked the certificate chain; take the connection only when it holds.
    if (info.status != gloox::CertOk) {
        Log(ConsoleColor::kBrightRed, "[IM] the server's certificate does not hold: " + std::to_string(info.status));
        return false;
    }
    return true;
}

void im_client_t::handleItemAdded(const gloox::JID& jid)
{
    Log(ConsoleColor::kBrightYellow, "[CPP] handleItemAdded " + jid.full());
}

void im_client_t::handleItemSubscribed(const gloox::JID& jid)
{
    Log(ConsoleColor::kBrightYellow, "[CPP] handleItemSubscribed " + jid.full());
}

void im_client_t::handleItemRemoved(const gloox::JID& jid)
{
    Log(ConsoleColor::kBrightYellow, "[CPP] handleItemRemoved " + jid.full());
}

void im_client_t::handleItemUpdated(const gloox::JID& jid)
{
    Log(ConsoleColor::kBrightYellow, "[CPP] handleItemUpdated " + jid.full());
}

void im_client_t::handleItemUnsubscribed(const gloox::JID& jid)
{
    Log(ConsoleColor::kBrightYellow, "[CPP] handleItemUnsubscribed " + jid.full());
}

void im_client_t::handleRoster(const gloox::Roster& roster)
{
    Log(ConsoleColor::kBrightYellow, "[CPP] handleRoster");
    for (const auto& item : roster) {
        if (item.second == nullptr)
            continue;
        const std::string bare = item.second->jidJID().bare();
        const int id = ImUserId(bare);
        auto it = roster_.find(id);
        if (it != roster_.end() && it->second.jid != bare) {
            Log(ConsoleColor::kBrightRed, "[CPP] roster item skipped: another buddy has the id of " + bare);
            continue;
        }
        BuddyInfo& entry = roster_[id];
        entry.jid = bare;
        entry.petType = 0;
        entry.presence = 0;
        entry.experience = 0;
        entry.groups.clear();
        for (const std::string& group : item.second->groups())
            entry.groups.push_back(group);
    }
    RosterChanged();
}

void im_client_t::handleSelfPresence(const gloox::RosterItem& item, const std::string& resource,
                                     gloox::Presence::PresenceType type, const std::string&)
{
    Log(ConsoleColor::kBrightYellow, "[CPP] Self Presence received : " + item.jidJID().bare() + "/" + resource +
                                         " -- " + std::to_string(static_cast<int>(type)));
    if (resource == jid().resource())
        present_ = type != gloox::Presence::Unavailable;
}

bool im_client_t::handleSubscriptionRequest(const gloox::JID& jid, const std::string& message)
{
    const std::string bare = jid.bare();
    Log(ConsoleColor::kBrightYellow, "[CPP] handleSubscriptionRequest : " + bare + ", " + message);
    // Someone this side asked (or a buddy already): granted.
    if (EntryOf(bare) != nullptr) {
        rosterManager()->ackSubscriptionRequest(jid, true);
        return true;
    }
    auto taken = roster_.find(ImUserId(bare));
    if (taken != roster_.end()) {
        Log(ConsoleColor::kBrightRed, "[CPP] subscription refused: another buddy has the id of " + bare);
        rosterManager()->ackSubscriptionRequest(jid, false);
        return false;
    }
    if (static_cast<int>(roster_.size()) >= manager_.maxBuddyCnt_) {
        SendBoxMsg(bare, "ADDBUDDY.REACHLIMIT", std::string());
        rosterManager()->ackSubscriptionRequest(jid, false);
        return false;
    }
    switch (manager_.DecideBuddyRequest(bare)) {
    case ImSessionHost::BuddyAnswer::Accept: AnswerSubscription(bare, true); return true;
    case ImSessionHost::BuddyAnswer::Refuse: rosterManager()->ackSubscriptionRequest(jid, false); return false;
    case ImSessionHost::BuddyAnswer::Later: pendingSubscriptions_.insert(bare); break;
    }
    return false;
}

bool im_client_t::handleUnsubscriptionRequest(const gloox::JID& jid, const std::string&)
{
    rosterManager()->unsubscribe(jid);
    return true;
}

void im_client_t::handleNonrosterPresence(const gloox::Presence& presence)
{
    Log(ConsoleColor::kBrightYellow, "[CPP] Non-Roster Presence Received : " + presence.from().full());
}

void im_client_t::handleRosterError(const gloox::IQ& iq)
{
    const gloox::Error* error = iq.error();
    Log(ConsoleColor::kBrightRed, "[CPP] Roster Error : " + (error ? error->text() : std::string()));
}

void im_client_t::handleRosterPresence(const gloox::JID& from, gloox::Presence::PresenceType type,
                                       const std::string& status, const BoxPrsExtension* record)
{
    const std::string bare = from.bare();
    if (bare == jid().bare() || type == gloox::Presence::Probe || type == gloox::Presence::Invalid)
        return;
    Log(ConsoleColor::kBrightYellow,
        "[CPP] Presence Received : " + bare + ", " + std::to_string(static_cast<int>(type)));
    BuddyInfo* entry = EntryOf(bare);
    if (entry == nullptr) {
        Log(ConsoleColor::kBrightRed, "[CPP] unknown buddy presence received : " + bare);
        return;
    }
    entry->cardTexts[0] = ImAccountOf(bare);
    if (record != nullptr) {
        std::string bytes;
        if (!record->Bytes(bytes) || !DecodePetPresence(bytes, *entry))
            Log(ConsoleColor::kBrightRed, "[IM] malformed pet presence record from " + bare);
    }
    entry->cardTexts[2].clear();
    entry->cardTexts[3].clear();
    if (!status.empty()) {
        std::string text;
        NetUtf8ToAnsi(status.c_str(), text);
        const size_t newline = text.find('\n');
        entry->cardTexts[2] = text.substr(0, newline);
        if (newline != std::string::npos)
            entry->cardTexts[3] = text.substr(newline + 1);
    }
    if (entry->cardTexts[0].empty()) {
        switch (type) {
        case gloox::Presence::Available: entry->presence = 1; break;
        case gloox::Presence::Chat: entry->presence = 100; break;
        case gloox::Presence::Away: entry->presence = 6; break;
        case gloox::Presence::DND: entry->presence = 101; break;
        case gloox::Presence::Unavailable: entry->presence = 0; break;
        default: entry->presence = 102; break;
        }
    }
    ImSessionHost* hub = manager_.hub_;
    const int id = ImUserId(bare);
    if (type == gloox::Presence::Unavailable) {
        if (manager_.IsInState("st_dropining,st_pking") && bare == manager_.data_.partner.jid)
            manager_.FireVisitEvent("dropin.left");
        entry->experience = 0;
        entry->presence = 0;
        entry->displayName.clear();
        for (std::string& text : entry->cardTexts)
            text.clear();
        if (hub != nullptr)
            hub->NotifyBuddyOffline(id);
    } else if (hub != nullptr) {
        hub->NotifyBuddyOnline(id);
    }
    if (manager_.rosterHandler_ != nullptr)
        manager_.rosterHandler_->OnPresenceChanged();
}

void im_client_t::handlePresenceError(const gloox::Presence& presence)
{
    const gloox::Error* error = presence.error();
    const int code = error ? static_cast<int>(error->error()) : 0;
    Log(ConsoleColor::kBrightRed,
        "[CPP] Presence Error : " + std::to_string(code) + " " + (error ? error->text() : std::string()));
    if (error == nullptr || error->error() != gloox::StanzaErrorRemoteServerNotFound)
        return;
    const std::string bare = presence.from().bare();
    if (EntryOf(bare) == nullptr)
        return;
    rosterManager()->remove(gloox::JID(bare));
    roster_.erase(ImUserId(bare));
    RosterChanged();
}

void im_client_t::handleMessageSession(gloox::MessageSession* session)
{
    if (session == nullptr)
        return;
    if (session->types() != 0 && (session->types() & (gloox::Message::Chat | gloox::Message::Normal)) == 0)
        return;
    std::unique_ptr<IMSession_t>& handler = sessions_[session->target().full()];
    if (!handler)
        handler.reset(new IMSession_t(*this));
    handler->Serve(session);
}

void im_client_t::handlePrivateXML(const gloox::Tag* xml)
{
    Log(ConsoleColor::kBrightWhite, "handlePrivateXML, private xml recevied");
    PetInfo& own = manager_.data_.own;
    if (xml == nullptr || xml->name() != SigName(own.petId))
        return;
    own.cardTexts[3].clear();
    if (!xml->cdata().empty())
        NetUtf8ToAnsi(xml->cdata().c_str(), own.cardTexts[3]);
}

void im_client_t::handlePrivateXMLResult(const std::string&, gloox::PrivateXMLHandler::PrivateXMLResult)
{
    Log(ConsoleColor::kBrightWhite, "handlePrivateXMLResult");
}

void im_client_t::HandleSessionMessage(const gloox::Message& message)
{
    const std::string sender = message.from().bare();
    if (!message.body().empty()) {
        // With the sender's full address: the hub never shows a stranger under a buddy's id.
        if (manager_.hub_ != nullptr)
            manager_.hub_->PostIMText(message.from().full(), message.body());
        return;
    }
    const BoxMsgExtension* element = message.findExtension<BoxMsgExtension>(kExtBoxMsg);
    if (element == nullptr || msgHandler_ == nullptr)
        return;
    HandleBoxMsg(*element, sender);
}

void im_client_t::ShowTip(const char* key, const std::string& a, const std::string& b)
{
    ImSessionHost* hub = manager_.hub_;
    if (hub == nullptr)
        return;
    const std::string format = hub->GetTipText(key);
    if (!format.empty())
        hub->ShowPetMessage(FormatTip(format, a, b));
}

void im_client_t::HandleBoxMsg(const BoxMsgExtension& element, const std::string& sender)
{
    const std::string& command = element.Command();
    const PetInfo& partner = manager_.data_.partner;
    const bool buddy = EntryOf(sender) != nullptr;
    const bool belowLimit = static_cast<int>(roster_.size()) < manager_.maxBuddyCnt_;
    if (command == "PETINFO") {
        // The full record carries the owner's contact fields: buddies and the partner only.
        if (!buddy && partner.jid != sender) {
            Log(ConsoleColor::kBrightRed, "[IM] \"PETINFO\" from " + sender + " refused: not a buddy");
            return;
        }
        std::string bytes;
        EncodePetInfo(bytes, manager_.data_.own);
        SendBoxMsg(sender, "PETINFO.REP", bytes);
    } else if (command == "PETINFO.REP") {
        std::string payload;
        if (!DecodeBoxMsgText(element.Text(), payload))
            return;
        for (buddy_callback_t* request : requests_) {
            if (request->requestedId == ImUserId(sender) && request->record.jid == sender) {
                PetInfo record = request->record;
                if (!DecodePetInfo(record, payload, sender)) {
                    Log(ConsoleColor::kBrightRed, "[IM] malformed pet record from " + sender);
                    return;
                }
                request->record = record;
                request->OnPetInfo();
                return;
            }
        }
    } else if (command == "ADDBUDDY.REQ") {
        // Asked again by a buddy (who may have lost this side): the answer stands.
        if (buddy) {
            SendBoxMsg(sender, "ADDBUDDY.REPOK", std::string());
            return;
        }
        if (!belowLimit) {
            SendBoxMsg(sender, "ADDBUDDY.REACHLIMIT", std::string());
            return;
        }
        manager_.OnBuddyRequest(sender);
    } else if (command == "ADDBUDDY.REACHLIMIT") {
        if (!buddy && manager_.asked_.count(sender) == 0)
            return;
        manager_.asked_.erase(sender);
        if (buddy)
            DeleteBuddy(ImUserId(sender));
        ShowTip("IDS_TIP_ADDBUDDYFAILED2", ImAccountOf(sender), std::to_string(manager_.maxBuddyCnt_));
    } else if (command == "ADDBUDDY.REPNO") {
        manager_.asked_.erase(sender);
    } else if (command == "ADDBUDDY.REPOK") {
        // Only the answer of someone this side asked.
        if (manager_.asked_.erase(sender) == 0) {
            Log(ConsoleColor::kBrightRed, "[IM] \"ADDBUDDY.REPOK\" from " + sender + " dropped: not asked");
            return;
        }
        if (belowLimit)
            AddBuddy(sender);
    } else {
        msgHandler_->HandleBoxMsg(command, element.Text(), sender);
    }
}

void im_client_t::AcceptedBuddy(const std::string& jid)
{
    SendBoxMsg(jid, "ADDBUDDY.REPOK", std::string());
    ShowTip("IDS_TIP_ADDEDASBUDDY", manager_.data_.own.OwnerNick(), ImAccountOf(jid));
}
