/*
 * Runs one XMPP account on top of gloox: it signs in, publishes the own pet record and status as
 * presence, keeps a table of buddies and exchanges chat and program messages with them. Library
 * callbacks update that table or the connection state first and then inform the manager, the
 * roster handler and the hub. A message passes from its session object to HandleSessionMessage,
 * which sends chat to the hub and program messages to HandleBoxMsg. The own record lives in the
 * manager, so a change to it reaches buddies only after RefreshPresenceRecord has encoded it
 * again.
 */
#include "im/im_client_t.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <string_view>
#include <thread>

#include "foundation/core/ConsoleColor.h"
#include "foundation/core/Log.h"
#include "foundation/core/TipFormat.h"
#include "foundation/sys/SysChecksum.h"
#include "im/BoxMsg.h"
#include "im/xmpp/BoxMsgText.h"
#include "im/ChatBody.h"
#include "im/ImSessionHost.h"
#include "im/ImSessionProgram.h"
#include "im/PetPresence.h"
#include "im/buddy_callback_t.h"
#include "im/box_client_t.h"
#include "im/im_manager_t.h"
#include "im/msg_handler_t.h"
#include "im/roster_handler_t.h"
#include "im/xmpp/DeferredTls.h"
#include "net/NetText.h"
#include "petrec/PetInfoPayload.h"

namespace {

// The namespace of the program's private storage (the signature).
const char kPrivateNamespace[] = "http://felbix.invalid/box";
const char kHappy[] = "心情不错";

// Storing, requesting and checking the signature must all build the element name here: pet 7 uses
// "sig7", and handlePrivateXML ignores an answer under another name.
std::string SigName(int roleId)
{
    return "sig" + std::to_string(roleId);
}

}  // namespace

// The id is the CRC-32 of the account part alone, cast to int, so it can be negative. The same
// account name on two servers gives the same id, and so may two different names; that is why code
// here compares the stored jid as well before it takes an entry for a given person.
int ImUserId(const std::string& jid)
{
    return static_cast<int>(Crc32(std::string_view(ImAccountOf(jid))));
}

// Without an '@' the search yields npos and the whole string comes back, so a plain account name
// passes unchanged.
std::string ImAccountOf(const std::string& jid)
{
    return jid.substr(0, jid.find('@'));
}

// One message session: its chat text and program messages go to the client.
class IMSession_t : public gloox::MessageHandler, public BoxMsgHost {
public:
    explicit IMSession_t(im_client_t& client) : client_(client) {}
    // One object can serve several sessions in turn: handleMessageSession reuses it when the same
    // peer address opens another one.
    void Serve(gloox::MessageSession* session)
    {
        session->registerMessageHandler(this);
        // The session owns its filters.
        new BoxMsgFilter(session, this);
    }
    // Chat text; body-less messages came through the filter already.
    void handleMessage(const gloox::Message& message, gloox::MessageSession*) override
    {
        // HandleSessionMessage chooses by the body, so without this test a body-less message would
        // be handled a second time as a program message.
        if (!message.body().empty())
            client_.HandleSessionMessage(message);
    }
    void handleBoxMessage(const gloox::Message& message) override { client_.HandleSessionMessage(message); }

private:
    // Stays valid because the client itself owns these objects in sessions_.
    im_client_t& client_;
};

// Only prepares the client; nothing goes out before Connect. Extensions and listeners are
// registered here so that they are in place for the first stanza.
im_client_t::im_client_t(im_manager_t& manager, const std::string& jid, const std::string& secret,
                         const std::string& host, int port)
    : gloox::Client(gloox::JID(jid), secret, port), manager_(manager), presenceHandler_(*this)
{
    // Names the host to connect to, which may differ from the domain in the jid.
    setServer(host);
    // TLS when the server offers it; the secret never goes out in clear (no PLAIN mechanism).
    setTls(gloox::TLSOptional);
    // The encryption is made when the server starts TLS, not at every connect (DeferredTls).
    if (DeferredTls* tls = DeferredTls::Create(this, server()))
        setEncryptionImpl(tls);
    // Starts from every mechanism and clears two bits. An anonymous sign-in would succeed without
    // being this account.
    setSASLMechanisms(gloox::SaslMechAll & ~gloox::SaslMechPlain & ~gloox::SaslMechAnonymous);
    disco()->setIdentity("client", "bot");
    disco()->setVersion("Felbix", gloox::GLOOX_VERSION);
    // gloox uses a registered extension as the pattern for parsing incoming stanzas and takes
    // ownership of it. Without these two, pet records and program messages would arrive unseen.
    registerStanzaExtension(new BoxPrsExtension());
    registerStanzaExtension(new BoxMsgExtension());
    registerConnectionListener(this);
    // Subscription requests are answered when the user decided (ackSubscriptionRequest).
    rosterManager()->registerRosterListener(this, false);
    // After the roster manager: sees every presence with its pet presence record.
    registerPresenceHandler(&presenceHandler_);
    // The 0 asks for sessions of every message type; handleMessageSession does the choosing.
    registerMessageSessionHandler(this, 0);
    privateXml_.reset(new gloox::PrivateXML(this));
    // Must precede the refresh, which encodes the own record as it stands at that moment.
    manager_.data_.own.cardTexts[2] = kHappy;
    RefreshPresenceRecord();
}

im_client_t::~im_client_t()
{
    // The library reports the closing to its listeners: they must still exist then.
    if (state() != gloox::StateDisconnected)
        gloox::Client::disconnect();
    // The base class destructor runs when this object's own part is already gone, so the library
    // must hold no pointer to it as a listener by then.
    removeConnectionListener(this);
    removePresenceHandler(&presenceHandler_);
    rosterManager()->removeRosterListener();
    registerMessageSessionHandler(nullptr, 0);
    privateXml_.reset();
}

// True means only that the connection was started: connect(false) does not block, and the sign-in
// is reported later through onConnect or onDisconnect.
bool im_client_t::Connect()
{
#ifndef _WIN32
    // The XMPP library writes with plain send(): a server that has just closed would end the
    // process with SIGPIPE instead of reporting a lost connection. (Windows has no SIGPIPE.)
    static std::once_flag ignorePipe;
    std::call_once(ignorePipe, [] { std::signal(SIGPIPE, SIG_IGN); });
#endif
    // Set before the attempt because callbacks write the same field: onConnect stores 0 and
    // onDisconnect the error code. A failed start overwrites it with 18.
    connectState_ = 19;
    RefreshPresenceRecord();
    if (!connect(false)) {
        connectState_ = 18;
        Log(LogLevel::kError, LogTag::kIm, ConsoleColor::kBrightRed, "Connect to IM Server Failed\n");
        return false;
    }
    return true;
}

// Blocks the caller for up to 100 waits of 50 ms, about five seconds, if the library does not
// report the closing at once.
void im_client_t::Disconnect()
{
    gloox::Client::disconnect();
    // The library closes synchronously; wait a little in case it reports later, never forever.
    for (int i = 0; i < 100 && state() != gloox::StateDisconnected; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

// Sends nothing by itself. gloox replaces an earlier extension of the same type and attaches the
// new one to the presences that follow, so this has to run before setPresence.
void im_client_t::RefreshPresenceRecord()
{
    addPresenceExtension(new BoxPrsExtension(EncodeBoxMsgText(EncodePetPresence(manager_.data_.own))));
}

// Status and signature travel as one text joined by a newline: "Busy" with signature "Hi" becomes
// "Busy\nHi", which handleRosterPresence splits again on the receiving side. The record keeps the
// local encoding; only the text sent is turned into UTF-8.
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
    Log(LogLevel::kError, LogTag::kNone, ConsoleColor::kBrightRed, "  ... ... setPresence ... ...\n");
    RosterChanged();
    // Without remember only the own record changes, and the published copy keeps the last text and
    // code that were to be remembered.
    if (remember) {
        manager_.data_.published.cardTexts[2] = text;
        manager_.data_.published.presence = code;
    }
}

// Null means either that nobody has the id or that another account holds it; the jid comparison
// tells a colliding account from the one asked for.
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

// Overwrites whatever entry holds the id, so a collision must be ruled out before the call.
// Presence stays 0 until the buddy's first presence arrives.
void im_client_t::AddEntry(const std::string& bareJid)
{
    BuddyInfo& entry = roster_[ImUserId(bareJid)];
    entry.jid = bareJid;
    entry.cardTexts[0] = ImAccountOf(bareJid);
    entry.presence = 0;
}

bool im_client_t::SendChat(int userId, const std::string& text, const std::string& address)
{
    std::string target;
    const PetInfo& partner = manager_.data_.partner;
    auto it = roster_.find(userId);
    // The partner is tried first, so it can be written to without being in the table. The caller's
    // address comes last and counts only if it yields the requested id, so a mismatched pair sends
    // nothing.
    if (!partner.jid.empty() && ImUserId(partner.jid) == userId) {
        target = partner.jid;
    } else if (it != roster_.end()) {
        target = it->second.jid;
    } else if (!address.empty() && ImUserId(address) == userId) {
        // A reply to someone outside the roster who wrote first.
        target = gloox::JID(address).bare();
    } else {
        Log(LogLevel::kError, LogTag::kCpp, ConsoleColor::kBrightRed,
            "send_impl failed : buddy with requested id not found %d\n", userId);
        return false;
    }
    // The true that follows says the message was handed to the library, not that it was delivered.
    send(gloox::Message(gloox::Message::Chat, gloox::JID(target), text));
    return true;
}

void im_client_t::SendBoxMsg(const std::string& to, const std::string& command, const std::string& payload)
{
    if (to.empty())
        return;
    SendBoxMessage(*this, gloox::JID(to), command, payload);
}

// The address is cut to its bare form so that a resource cannot make a second buddy of one
// account. Adding an existing buddy again is allowed and sets its presence back to 0.
void im_client_t::AddBuddy(const std::string& jid)
{
    const std::string bare = gloox::JID(jid).bare();
    auto it = roster_.find(ImUserId(bare));
    if (it != roster_.end() && it->second.jid != bare) {
        Log(LogLevel::kError, LogTag::kCpp, ConsoleColor::kBrightRed,
            "AddBuddy refused: another buddy has the id of %s\n", bare.c_str());
        return;
    }
    rosterManager()->subscribe(gloox::JID(bare));
    // Entered at once, without waiting for the server: when the buddy asks for a subscription in
    // return, handleSubscriptionRequest finds the entry and grants it.
    AddEntry(bare);
    RosterChanged();
}

void im_client_t::DeleteBuddy(int userId)
{
    auto it = roster_.find(userId);
    if (it == roster_.end()) {
        Log(LogLevel::kError, LogTag::kCpp, ConsoleColor::kBrightRed,
            "del_buddy failed : buddy with requested id not found %s\n", (std::to_string(userId)).c_str());
        return;
    }
    const gloox::JID jid(it->second.jid);
    rosterManager()->unsubscribe(jid);
    rosterManager()->remove(jid);
    // Erased here because handleItemRemoved only logs; the server's confirmation does not touch
    // the table.
    roster_.erase(it);
    RosterChanged();
}

// Accepting makes the subscription mutual: a peer without an entry is subscribed to and entered as
// well. Refusing ends after the answer and leaves the table as it is.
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

// Takes UTF-8, unlike the texts in the own record, and leaves that record unchanged. The library
// deletes the tag after sending it.
void im_client_t::StoreSignature(const std::string& utf8)
{
    gloox::Tag* element = new gloox::Tag(SigName(manager_.data_.own.petId), utf8);
    element->setXmlns(kPrivateNamespace);
    privateXml_->storeXML(element, this);
}

// The signature is only requested here and arrives later in handlePrivateXML. The login event
// comes last, so its receivers find connectState_ and connected_ already set.
void im_client_t::onConnect()
{
    connectState_ = 0;
    manager_.OnConnected();
    privateXml_->requestXML(SigName(manager_.data_.own.petId), kPrivateNamespace, this);
    connected_ = true;
    Log(LogLevel::kInfo, LogTag::kCpp, ConsoleColor::kBrightCyan, "Connected\n");
    manager_.FireVisitEvent("login");
}

namespace {

// The server's reason for refusing a sign-in, as its SASL failure or stream error names it.
std::string RefusalReason(const gloox::Client& client, gloox::ConnectionError e)
{
    // An error numbered 3 with text "closed" reads "stream error 3 (closed)"; with no text the
    // brackets are left out.
    if (e == gloox::ConnStreamError) {
        const std::string& text = client.streamErrorText();
        return "stream error " + std::to_string(client.streamError()) + (text.empty() ? "" : " (" + text + ")");
    }
    if (e == gloox::ConnNoSupportedAuth)
        return "no sign-in mechanism both sides support";
    switch (client.authError()) {
    case gloox::SaslAborted: return "aborted";
    case gloox::SaslIncorrectEncoding: return "incorrect-encoding";
    case gloox::SaslInvalidAuthzid: return "invalid-authzid";
    case gloox::SaslInvalidMechanism: return "invalid-mechanism";
    case gloox::SaslMalformedRequest: return "malformed-request";
    case gloox::SaslMechanismTooWeak: return "mechanism-too-weak";
    case gloox::SaslNotAuthorized: return "not-authorized";
    case gloox::SaslTemporaryAuthFailure: return "temporary-auth-failure";
    case gloox::NonSaslConflict: return "conflict";
    case gloox::NonSaslNotAcceptable: return "not-acceptable";
    case gloox::NonSaslNotAuthorized: return "not-authorized (non-SASL)";
    default: return "no reason given";
    }
}

}  // namespace

void im_client_t::onDisconnect(gloox::ConnectionError e)
{
    // Stored before the branches, so a failed sign-in leaves its code behind as well as a lost
    // connection does.
    connectState_ = static_cast<int>(e);
    present_ = false;
    if (!connected_) {
        // Never signed in: a refusal is the user's to hear (a box) and the log's to explain.
        if (e == gloox::ConnAuthenticationFailed || e == gloox::ConnNoSupportedAuth || e == gloox::ConnStreamError)
            Log(LogLevel::kError, LogTag::kIm, ConsoleColor::kBrightRed,
                "the chat server refused the sign-in of %s: %s\n", jid().bare().c_str(),
                RefusalReason(*this, e).c_str());
        // Leaving here means that a sign-in which never succeeded fires no disconnect event and
        // does not reach OnConnectionLost.
        return;
    }
    connected_ = false;
    manager_.FireVisitEvent("disconnect");
    // The buddies stay in the table and merely go offline, as no presence can arrive for them now.
    for (auto& entry : roster_)
        entry.second.presence = 0;
    RosterChanged();
    // Only a lost connection is tried again; signing out (at exit or for a reconnect) is no loss.
    if (e == gloox::ConnUserDisconnected)
        Log(LogLevel::kInfo, LogTag::kIm, ConsoleColor::kBrightCyan, "signed out\n");
    else
        Log(LogLevel::kInfo, LogTag::kCpp, ConsoleColor::kBrightCyan, "Dis-Connected, trying re-connect\n");
    // Called after signing out too; the code passed along lets the manager tell that case from a
    // loss.
    manager_.OnConnectionLost(connectState_);
}

// Only logged, with 0 standing for an absent error; the connection state is left alone.
void im_client_t::onResourceBindError(const gloox::Error* error)
{
    Log(LogLevel::kError, LogTag::kNone, ConsoleColor::kBrightRed, "onResourceBindError: %s\n",
        (std::to_string(error ? error->error() : 0)).c_str());
}

void im_client_t::onSessionCreateError(const gloox::Error* error)
{
    Log(LogLevel::kError, LogTag::kNone, ConsoleColor::kBrightRed, "onSessionCreateError: %s\n",
        (std::to_string(error ? error->error() : 0)).c_str());
}

// The status is a set of flags and CertOk means none is set, so a single problem, such as an
// expired certificate, is enough to refuse. Returning false makes the library end the connection.
bool im_client_t::onTLSConnect(const gloox::CertInfo& info)
{
    // The library checked the certificate chain; take the connection only when it holds.
    if (info.status != gloox::CertOk) {
        Log(LogLevel::kError, LogTag::kIm, ConsoleColor::kBrightRed, "the server's certificate does not hold: %s\n",
            (std::to_string(info.status)).c_str());
        return false;
    }
    return true;
}

// This and the four item callbacks below only log. The table changes where this side acts, in
// handleRoster and on a presence error.
void im_client_t::handleItemAdded(const gloox::JID& jid)
{
    Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kBrightYellow, "handleItemAdded %s\n", jid.full().c_str());
}

void im_client_t::handleItemSubscribed(const gloox::JID& jid)
{
    Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kBrightYellow, "handleItemSubscribed %s\n", jid.full().c_str());
}

void im_client_t::handleItemRemoved(const gloox::JID& jid)
{
    Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kBrightYellow, "handleItemRemoved %s\n", jid.full().c_str());
}

void im_client_t::handleItemUpdated(const gloox::JID& jid)
{
    Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kBrightYellow, "handleItemUpdated %s\n", jid.full().c_str());
}

void im_client_t::handleItemUnsubscribed(const gloox::JID& jid)
{
    Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kBrightYellow, "handleItemUnsubscribed %s\n",
        jid.full().c_str());
}

// Merges the server's list into the table: listed buddies are reset to offline until their
// presence arrives, while entries absent from the list are kept.
void im_client_t::handleRoster(const gloox::Roster& roster)
{
    Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kBrightYellow, "handleRoster\n");
    for (const auto& item : roster) {
        if (item.second == nullptr)
            continue;
        const std::string bare = item.second->jidJID().bare();
        const int id = ImUserId(bare);
        auto it = roster_.find(id);
        // When two accounts share an id, the one already in the table keeps it and the newcomer is
        // left out.
        if (it != roster_.end() && it->second.jid != bare) {
            Log(LogLevel::kError, LogTag::kCpp, ConsoleColor::kBrightRed,
                "roster item skipped: another buddy has the id of %s\n", bare.c_str());
            continue;
        }
        BuddyInfo& entry = roster_[id];
        entry.jid = bare;
        entry.petType = 0;
        entry.presence = 0;
        entry.experience = 0;
        // Cleared first, since the roster comes again at a later sign-in and the groups would
        // otherwise pile up.
        entry.groups.clear();
        for (const std::string& group : item.second->groups())
            entry.groups.push_back(group);
    }
    RosterChanged();
}

void im_client_t::handleSelfPresence(const gloox::RosterItem& item, const std::string& resource,
                                     gloox::Presence::PresenceType type, const std::string&)
{
    Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kBrightYellow, "Self Presence received : %s/%s -- %d\n",
        item.jidJID().bare().c_str(), resource.c_str(), static_cast<int>(type));
    // Other devices signed in to the same account are reported here too; only the resource of this
    // connection decides whether this client is present.
    if (resource == jid().resource())
        present_ = type != gloox::Presence::Unavailable;
}

// The checks run from known to unknown: a buddy is granted, a taken id or a full table refuses,
// and only then is the manager asked. The listener was registered for asynchronous answers, so the
// peer's answer comes from ackSubscriptionRequest and not from the value returned.
bool im_client_t::handleSubscriptionRequest(const gloox::JID& jid, const std::string& message)
{
    const std::string bare = jid.bare();
    Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kBrightYellow, "handleSubscriptionRequest : %s, %s\n",
        bare.c_str(), message.c_str());
    // Someone this side asked (or a buddy already): granted.
    if (EntryOf(bare) != nullptr) {
        rosterManager()->ackSubscriptionRequest(jid, true);
        return true;
    }
    auto taken = roster_.find(ImUserId(bare));
    if (taken != roster_.end()) {
        Log(LogLevel::kError, LogTag::kCpp, ConsoleColor::kBrightRed,
            "subscription refused: another buddy has the id of %s\n", bare.c_str());
        rosterManager()->ackSubscriptionRequest(jid, false);
        return false;
    }
    // The table is counted before the newcomer joins: with a limit of 50, a table of 49 still
    // takes one and a table of 50 refuses.
    if (static_cast<int>(roster_.size()) >= manager_.maxBuddyCnt_) {
        SendBoxMsg(bare, "ADDBUDDY.REACHLIMIT", std::string());
        rosterManager()->ackSubscriptionRequest(jid, false);
        return false;
    }
    switch (manager_.DecideBuddyRequest(bare)) {
    case ImSessionHost::BuddyAnswer::Accept: AnswerSubscription(bare, true); return true;
    case ImSessionHost::BuddyAnswer::Refuse: rosterManager()->ackSubscriptionRequest(jid, false); return false;
    // No answer goes out now; the request stays open until AnswerSubscription is called for this
    // jid.
    case ImSessionHost::BuddyAnswer::Later: pendingSubscriptions_.insert(bare); break;
    }
    return false;
}

// Ends this side's subscription in return, but leaves the buddy in the table.
bool im_client_t::handleUnsubscriptionRequest(const gloox::JID& jid, const std::string&)
{
    rosterManager()->unsubscribe(jid);
    return true;
}

void im_client_t::handleNonrosterPresence(const gloox::Presence& presence)
{
    Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kBrightYellow, "Non-Roster Presence Received : %s\n",
        (presence.from().full()).c_str());
}

void im_client_t::handleRosterError(const gloox::IQ& iq)
{
    const gloox::Error* error = iq.error();
    Log(LogLevel::kError, LogTag::kCpp, ConsoleColor::kBrightRed, "Roster Error : %s\n",
        error ? error->text().c_str() : "");
}

void im_client_t::handleRosterPresence(const gloox::JID& from, gloox::Presence::PresenceType type,
                                       const std::string& status, const BoxPrsExtension* record)
{
    const std::string bare = from.bare();
    // Presences of the own account belong to handleSelfPresence, and the two types named here say
    // nothing about a buddy's state.
    if (bare == jid().bare() || type == gloox::Presence::Probe || type == gloox::Presence::Invalid)
        return;
    BuddyInfo* entry = EntryOf(bare);
    // Someone outside the roster: the library tells of it once (handleNonrosterPresence).
    if (entry == nullptr && rosterManager()->getRosterItem(gloox::JID(bare)) == nullptr)
        return;
    Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kBrightYellow, "Presence Received : %s, %d\n", bare.c_str(),
        static_cast<int>(type));
    // The library knows this person but the table does not, as when handleRoster skipped the item
    // because its id was taken.
    if (entry == nullptr) {
        Log(LogLevel::kError, LogTag::kCpp, ConsoleColor::kBrightRed, "unknown buddy presence received : %s\n",
            bare.c_str());
        return;
    }
    entry->cardTexts[0] = ImAccountOf(bare);
    bool recorded = false;
    if (record != nullptr) {
        std::string bytes;
        recorded = record->Bytes(bytes) && DecodePetPresence(bytes, *entry, &manager_.Levels());
        if (!recorded)
            Log(LogLevel::kError, LogTag::kIm, ConsoleColor::kBrightRed, "malformed pet presence record from %s\n",
                bare.c_str());
    }
    // Emptied before the status is read, so a presence without a status removes the old texts
    // instead of leaving them on show.
    entry->cardTexts[2].clear();
    entry->cardTexts[3].clear();
    if (!status.empty()) {
        std::string text;
        NetUtf8ToAnsi(status.c_str(), text);
        // Only the first newline splits: "Busy\nHi" gives "Busy" and "Hi", and further newlines
        // stay in the second part. Without one, npos makes the whole text the status.
        const size_t newline = text.find('\n');
        entry->cardTexts[2] = text.substr(0, newline);
        if (newline != std::string::npos)
            entry->cardTexts[3] = text.substr(newline + 1);
    }
    // A buddy on an ordinary XMPP client sends no pet record: the presence itself tells its state.
    if (!recorded) {
        // Also reached when a record was sent but could not be decoded. Extended away has no case
        // of its own and gets the default, 102.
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
    // Runs after the record was read, so a record carried by an unavailable presence cannot leave
    // the buddy looking online. The hub is told once the entry has been emptied.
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
    // A separate call from OnRosterChanged, because the set of buddies is the same and only one
    // buddy's state changed.
    if (manager_.rosterHandler_ != nullptr)
        manager_.rosterHandler_->OnPresenceChanged();
}

// A buddy is removed only when its server does not exist, as no presence could ever come from it.
// Other errors are logged and leave the table alone.
void im_client_t::handlePresenceError(const gloox::Presence& presence)
{
    const gloox::Error* error = presence.error();
    const int code = error ? static_cast<int>(error->error()) : 0;
    Log(LogLevel::kError, LogTag::kCpp, ConsoleColor::kBrightRed, "Presence Error : %d %s\n", code,
        error ? error->text().c_str() : "");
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
    // Types of 0 pass as unrestricted; a session limited to other kinds, such as group chat or
    // headlines, gets no handler and its messages are ignored.
    if (session->types() != 0 && (session->types() & (gloox::Message::Chat | gloox::Message::Normal)) == 0)
        return;
    // Keyed by the full address, so two devices of one buddy have separate handlers. The lookup
    // creates an empty slot for a new address, which is filled just below.
    std::unique_ptr<IMSession_t>& handler = sessions_[session->target().full()];
    if (!handler)
        handler.reset(new IMSession_t(*this));
    handler->Serve(session);
}

// An answer for another pet's signature is ignored because its element name differs. An empty
// element clears the signature, while a missing one leaves it as it was.
void im_client_t::handlePrivateXML(const gloox::Tag* xml)
{
    Log(LogLevel::kInfo, LogTag::kNone, ConsoleColor::kBrightWhite, "handlePrivateXML, private xml recevied\n");
    PetInfo& own = manager_.data_.own;
    if (xml == nullptr || xml->name() != SigName(own.petId))
        return;
    own.cardTexts[3].clear();
    if (!xml->cdata().empty())
        NetUtf8ToAnsi(xml->cdata().c_str(), own.cardTexts[3]);
}

void im_client_t::handlePrivateXMLResult(const std::string&, gloox::PrivateXMLHandler::PrivateXMLResult)
{
    Log(LogLevel::kInfo, LogTag::kNone, ConsoleColor::kBrightWhite, "handlePrivateXMLResult\n");
}

// The body decides: a message with both a body and a program element counts as chat, and the
// element is not looked at.
void im_client_t::HandleSessionMessage(const gloox::Message& message)
{
    const std::string sender = message.from().bare();
    if (!message.body().empty()) {
        // Every body is plain text, whoever sent it and whatever rides beside it: the hub gets it
        // as chat markup that shows exactly that text.
        const std::string text = ImWideToUtf8(ChatBody::FromPlainText(ImUtf8ToWide(message.body())));
        // With the sender's full address: the hub never shows a stranger under a buddy's id.
        if (manager_.hub_ != nullptr)
            manager_.hub_->PostIMText(message.from().full(), text);
        return;
    }
    const BoxMsgExtension* element = message.findExtension<BoxMsgExtension>(kExtBoxMsg);
    if (element == nullptr)
        return;
    // Without a handler every program message is dropped here, even those HandleBoxMsg could
    // answer by itself.
    if (msgHandler_ == nullptr)
        return;
    HandleBoxMsg(*element, sender);
}

// Does nothing without a hub or when the hub has no text for the key, so callers need not check
// either.
void im_client_t::ShowTip(const char* key, const std::string& a, const std::string& b)
{
    ImSessionHost* hub = manager_.hub_;
    if (hub == nullptr)
        return;
    const std::string format = hub->GetTipText(key);
    if (!format.empty())
        hub->ShowPetMessage(FormatTip(format, {a, b}));
}

void im_client_t::HandleBoxMsg(const BoxMsgExtension& element, const std::string& sender)
{
    const std::string& command = element.Command();
    const PetInfo& partner = manager_.data_.partner;
    // Both facts are taken once, before a branch changes the table; the branches below rely on the
    // state at arrival.
    const bool buddy = EntryOf(sender) != nullptr;
    const bool belowLimit = static_cast<int>(roster_.size()) < manager_.maxBuddyCnt_;
    if (command == "PETINFO") {
        // The full record carries the owner's contact fields: buddies and the partner only.
        if (!buddy && partner.jid != sender) {
            Log(LogLevel::kWarning, LogTag::kIm, ConsoleColor::kBrightRed, "\"PETINFO\" from %s refused: not a buddy\n",
                sender.c_str());
            return;
        }
        std::string bytes;
        EncodePetInfo(bytes, manager_.data_.own);
        SendBoxMsg(sender, "PETINFO.REP", bytes);
    } else if (command == "PETINFO.REP") {
        std::string payload;
        if (!DecodeBoxMsgText(element.Text(), payload))
            return;
        // Both id and jid must match, because another account can share the id. The first matching
        // request takes the reply and the search ends.
        for (buddy_callback_t* request : requests_) {
            if (request->requestedId == ImUserId(sender) && request->record.jid == sender) {
                // Decoded into a copy, so a malformed reply leaves the request's record as it was.
                PetInfo record = request->record;
                if (!DecodePetInfo(record, payload, sender, manager_.Levels())) {
                    Log(LogLevel::kError, LogTag::kIm, ConsoleColor::kBrightRed, "malformed pet record from %s\n",
                        sender.c_str());
                    return;
                }
                // Stored before the callback, which can then read it. Neither the request nor the
                // list is touched afterwards, so the callback may change them.
                request->record = record;
                request->OnPetInfo();
                return;
            }
        }
        Log(LogLevel::kWarning, LogTag::kIm, ConsoleColor::kBrightRed, "\"PETINFO.REP\" from %s dropped: not asked\n",
            sender.c_str());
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
        // Counts only from a buddy or someone this side asked; a stranger can neither cause a
        // deletion nor bring up the tip.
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
            Log(LogLevel::kWarning, LogTag::kIm, ConsoleColor::kBrightRed,
                "\"ADDBUDDY.REPOK\" from %s dropped: not asked\n", sender.c_str());
            return;
        }
        // The erase above both tested and cleared the mark, so a repeated REPOK is dropped. If the
        // table has filled up since the asking, the answer is used up without adding anyone.
        if (belowLimit)
            AddBuddy(sender);
    } else {
        // Passes the element text as received; unlike the PETINFO.REP branch, nothing has been
        // decoded yet.
        msgHandler_->HandleBoxMsg(command, element.Text(), sender);
    }
}

// Does not enter the buddy itself. A peer running this same code reacts to REPOK with AddBuddy,
// and its subscription request then comes in through handleSubscriptionRequest.
void im_client_t::AcceptedBuddy(const std::string& jid)
{
    SendBoxMsg(jid, "ADDBUDDY.REPOK", std::string());
    ShowTip("IDS_TIP_ADDEDASBUDDY", manager_.data_.own.OwnerNick(), ImAccountOf(jid));
}
