/*
 * Runs the program's messaging: one controller holds the XMPP client and the visit client and
 * works on account data that outlives both. Login makes the visit client first and then the XMPP
 * client that reports to it; after that Poll pumps the network, and Tick replaces a client that
 * lost its connection. OnConnected and OnConnectionLost keep the flags Tick reads and tell the hub
 * about a change once. Buddy requests, pet information and chat pass through here between the hub
 * or windows and whichever client exists, so most methods have to cope with there being none.
 */
#include "im/im_manager_t.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "foundation/core/ConsoleColor.h"
#include "foundation/core/Log.h"
#include "im/buddy_callback_t.h"
#include "im/box_client_t.h"
#include "foundation/core/TipFormat.h"
#include "im/im_client_t.h"
#include "im/roster_handler_t.h"
#include "im/xmpp/LoginSecret.h"
#include "net/NetText.h"
#include "petrec/PetInfoPayload.h"
#include "im/multicat_t.h"

namespace {

// Not owned: SetInstance registers a controller, and the destructor takes it out again.
im_manager_t* gInstance = nullptr;

constexpr uint32_t kReconnectEveryMs = 30000;

// The server's address from the lines "imsvr_ip=" and "imsvr_port=" of "update.cfg" in the
// current folder; the last line of each kind wins, anything missing keeps what was there.
void ReadServerSettings(std::string& host, int& port)
{
    std::ifstream file("update.cfg", std::ios::binary);
    if (!file)
        return;
    std::stringstream bytes;
    bytes << file.rdbuf();
    const std::string text = bytes.str();
    size_t start = 0;
    while (start < text.size()) {
        // CR and LF each end a line, so a CRLF pair yields an extra empty line, which matches
        // neither key.
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.compare(0, 9, "imsvr_ip=") == 0 && line.size() > 9) {
            host = line.substr(9);
        } else if (line.compare(0, 11, "imsvr_port=") == 0) {
            char* stop = nullptr;
            const long value = std::strtol(line.c_str() + 11, &stop, 10);
            // The whole rest of the line must be a number from 1 to 65535: "imsvr_port=5222" is
            // taken, while "imsvr_port=5222x" stops at the 'x' and leaves the port as it was.
            if (stop != line.c_str() + 11 && *stop == '\0' && value > 0 && value < 65536)
                port = static_cast<int>(value);
        }
    }
}

}  // namespace

const char im_manager_t::kDefaultHost[] = "im.felbix.invalid";

ImProcessData& ImProcessData::Process()
{
    static ImProcessData data;
    return data;
}

// With no registered controller the id is just noted in the request; nothing is sent and OnPetInfo
// is not called.
void buddy_callback_t::RequestPetInfo(int userId)
{
    if (im_manager_t* im = im_manager_t::Instance())
        im->RequestPetInfo(*this, userId);
    else
        requestedId = userId;
}

// An empty host marks data that has not been set up. The defaults go in before the file is read,
// so a missing file or line leaves them standing. The data is held by reference and must outlive
// the controller.
im_manager_t::im_manager_t(ImProcessData& data) : data_(data)
{
    // The first controller of the data reads the server's address; later ones keep it.
    if (data_.host.empty()) {
        data_.host = kDefaultHost;
        data_.port = kDefaultPort;
        ReadServerSettings(data_.host, data_.port);
    }
}

im_manager_t::~im_manager_t()
{
    // Deleting the client closes the connection (the visit machine still hears "disconnect");
    // the visit client and its session go before the records they point to.
    client_.reset();
    box_.reset();
    pendingSession_.reset();
    data_.npcs.clear();
    // Deleting a second controller must not unregister the first one.
    if (gInstance == this)
        gInstance = nullptr;
}

im_manager_t* im_manager_t::Instance()
{
    return gInstance;
}

void im_manager_t::SetInstance(im_manager_t* manager)
{
    gInstance = manager;
}

// A client receives the secret when it is made, so this has to come before Login; a client already
// running keeps the old one until it is replaced.
void im_manager_t::SetCredentials(const std::string& userName, const std::string& password, bool isDigest)
{
    data_.userName = userName;
    data_.secret = ImLoginSecret(password, isDigest);
}

void im_manager_t::SetServer(const std::string& host, int port)
{
    data_.host = host;
    data_.port = port;
}

void im_manager_t::MakeClient()
{
    client_.reset(new im_client_t(*this, data_.own.jid, data_.secret, data_.host, data_.port));
    // The client gets a plain pointer to the visit client, which may still be null here;
    // StartVisitClient sets it again if it makes the visit client later.
    client_->SetMsgHandler(box_.get());
}

// The visit client comes first because MakeClient hands it to the new XMPP client, and the address
// must be complete by then because the client is built from it. User "pet" in realm "example"
// signs in as "pet@example".
bool im_manager_t::Login(int roleId, const std::string& realm, int maxBuddyCnt)
{
    realm_ = realm;
    maxBuddyCnt_ = maxBuddyCnt;
    StartVisitClient();
    data_.own.jid = data_.userName + "@" + realm;
    data_.own.petId = roleId;
    data_.own.presence = 1;
    MakeClient();
    return client_->Connect();
}

void im_manager_t::DropClient()
{
    if (!client_)
        return;
    // The client is closed while client_ still points to it, so callbacks arriving during the wait
    // can still reach it through the controller.
    client_->Disconnect();
    client_.reset();
}

// The XMPP client goes first because it holds a plain pointer to the visit client.
void im_manager_t::Logout()
{
    DropClient();
    box_.reset();
}

void im_manager_t::Poll()
{
    // Waits up to 100 microseconds for data. The client's callbacks run inside this call, so code
    // reached from them must not delete or replace client_; Tick does that from outside.
    if (client_)
        client_->recv(100);
}

// Does nothing until a first connection succeeded, so a failed first sign-in is not repeated here.
// After that a lost connection starts one attempt at once, and reconnectWait_ holds back the next
// until OnConnected or OnConnectionLost clears it or more than 30000 ms have passed.
void im_manager_t::Tick()
{
    if (neverConnected_ || !client_)
        return;
    if (!client_->IsConnected() && !reconnectWait_) {
        reconnectWait_ = true;
        reconnectStamp_ = Now();
        // Roster, presence type and status text are taken out before DropClient destroys the
        // client, then put into the new one before it connects, so the buddy list does not go
        // empty meanwhile.
        std::map<int, BuddyInfo> roster = client_->Roster();
        const gloox::Presence::PresenceType type = client_->PresenceType();
        // A new client starts with the default status text: the pet's own text comes back with
        // its status code.
        const std::string text = data_.own.StatusText();
        DropClient();
        MakeClient();
        client_->Roster() = std::move(roster);
        client_->SetOwnPresence(type, data_.own.presence, text, 1, true);
        client_->Connect();
    }
    if (reconnectWait_) {
        // Unsigned subtraction stays right when the millisecond counter wraps: a stamp of
        // 4294967000 and a present time of 500 give 796 ms elapsed.
        if (Now() - reconnectStamp_ > kReconnectEveryMs)
            reconnectWait_ = false;
    } else if (box_) {
        box_->KeepAlive();
    }
}

// The hub hears of a connection only if it was told of a loss before, so the first sign-in makes
// no call. Clearing neverConnected_ is what lets Tick reconnect from now on.
void im_manager_t::OnConnected()
{
    neverConnected_ = false;
    reconnectWait_ = false;
    if (lost_) {
        lost_ = false;
        if (hub_ != nullptr)
            hub_->OnConnectionChanged(true, 0);
    }
}

void im_manager_t::OnConnectionLost(int state)
{
    reconnectWait_ = false;
    // Told once; the attempts to reconnect that fail stay quiet until one succeeds. Signing out
    // is no loss.
    if (!lost_ && state != gloox::ConnUserDisconnected) {
        lost_ = true;
        if (hub_ != nullptr)
            hub_->OnConnectionChanged(false, state);
    }
}

int im_manager_t::GetConnectState() const
{
    return client_ ? client_->ConnectState() : -1;
}

bool im_manager_t::IsLoggedIn() const
{
    return client_ && client_->IsConnected();
}

bool im_manager_t::IsPresent() const
{
    return client_ && client_->IsPresent();
}

// Compares the refreshed own record with the copy from the last call and sends just what the
// difference calls for: the presence for a new name, owner nick, signature or level, and the full
// record to the partner during a visit or fight.
void im_manager_t::PublishMyInfo()
{
    PetInfo& own = data_.own;
    PetInfo& published = data_.published;
    RefreshOwnRecord(own);
    if (IsLoggedIn() && (own.PetName() != published.PetName() || own.OwnerNick() != published.OwnerNick() ||
                         own.Signature() != published.Signature() || own.level != published.level)) {
        client_->SetOwnPresence(client_->PresenceType(), own.presence, own.StatusText(), 1, false);
    }
    if (IsInState("st_dropining,st_pking") && IsLoggedIn() && PetInfoChanged(own, published) &&
        !data_.partner.jid.empty()) {
        std::string bytes;
        EncodePetInfo(bytes, own);
        client_->SendBoxMsg(data_.partner.jid, "DROPIN.INFO", bytes);
    }
    // Copied whether or not anything was sent, so the next call looks for changes since this one.
    published = own;
}

// An empty partner address means there is no partner. The pointer leads to the shared record, not
// to a copy.
PetInfo* im_manager_t::GetPartner()
{
    return data_.partner.jid.empty() ? nullptr : &data_.partner;
}

PetInfo* im_manager_t::GetOnlinePartner()
{
    return IsLoggedIn() && box_ && !data_.partner.jid.empty() ? &data_.partner : nullptr;
}

// One record serves all callers: each call wipes it, including what an earlier caller still points
// to.
PetInfo* im_manager_t::GetSparePetInfo()
{
    data_.spare.Clear();
    data_.spare.presence = 1;
    data_.spare.ownerCode = 'M';
    return &data_.spare;
}

// Ids from 100 to 999 each get a record of their own, wiped at every request. Its address stays
// the same until the controller is deleted, which clears the records.
PetInfo* im_manager_t::GetNpcPetInfo(int id)
{
    if (id < 100 || id > 999)
        return nullptr;
    std::unique_ptr<PetInfo>& record = data_.npcs[id];
    if (!record)
        record.reset(new PetInfo);
    record->Clear();
    // Only the low byte fits: id 100 gives type 100, id 300 gives 300 - 256 = 44.
    record->petType = static_cast<uint8_t>(id & 0xff);
    return record.get();
}

// The own record keeps the text in the ANSI code page, while private storage takes UTF-8. Without
// a client just the record changes.
void im_manager_t::SetSignature(const std::string& text)
{
    data_.own.cardTexts[3] = text;
    if (!client_)
        return;
    std::string utf8;
    NetAnsiToUtf8(text.c_str(), utf8);
    client_->StoreSignature(utf8);
}

// The reference leads into the client's own map and dies with that client, so it must not be kept
// across a Tick that may replace it. The same holds for the pointer from FindBuddy.
const std::map<int, BuddyInfo>& im_manager_t::GetBuddyMap() const
{
    static const std::map<int, BuddyInfo> kNone;
    return client_ ? client_->Roster() : kNone;
}

BuddyInfo* im_manager_t::FindBuddy(int userId)
{
    if (!client_)
        return nullptr;
    auto it = client_->Roster().find(userId);
    return it != client_->Roster().end() ? &it->second : nullptr;
}

void im_manager_t::SetRosterHandler(roster_handler_t* handler)
{
    rosterHandler_ = handler;
}

void im_manager_t::RequestAddBuddy(const std::string& jid)
{
    if (!client_)
        return;
    // Drops the resource: "pet@example/home" becomes "pet@example", and an address without a slash
    // stays whole.
    const std::string bare = jid.substr(0, jid.find('/'));
    asked_.insert(bare);
    client_->SendBoxMsg(bare, "ADDBUDDY.REQ", std::string());
}

void im_manager_t::DeleteBuddy(int userId)
{
    if (client_)
        client_->DeleteBuddy(userId);
}

// Someone accepted before is accepted again without asking. Otherwise automatic adding decides,
// then the hub, and with neither the request waits. The sets compare addresses as exact text, so
// callers must use one form for the same person. An answer other than Accept or Later changes
// neither set.
ImSessionHost::BuddyAnswer im_manager_t::DecideBuddyRequest(const std::string& jid)
{
    if (accepted_.count(jid) != 0)
        return ImSessionHost::BuddyAnswer::Accept;
    ImSessionHost::BuddyAnswer answer = ImSessionHost::BuddyAnswer::Later;
    if (data_.autoAddFriend == 1)
        answer = ImSessionHost::BuddyAnswer::Accept;
    else if (hub_ != nullptr)
        answer = hub_->OnBuddyRequest(jid);
    if (answer == ImSessionHost::BuddyAnswer::Accept) {
        pendingRequests_.erase(jid);
        accepted_.insert(jid);
    } else if (answer == ImSessionHost::BuddyAnswer::Later) {
        pendingRequests_.insert(jid);
        Log(LogLevel::kInfo, LogTag::kIm, ConsoleColor::kBrightYellow,
            "buddy request from %s waits for the user's answer\n", jid.c_str());
        // The buddy list asks the user.
        if (rosterHandler_ != nullptr)
            rosterHandler_->OnRosterChanged();
    }
    return answer;
}

void im_manager_t::OnBuddyRequest(const std::string& jid)
{
    if (DecideBuddyRequest(jid) == ImSessionHost::BuddyAnswer::Accept && client_)
        client_->AcceptedBuddy(jid);
}

bool im_manager_t::HasPendingBuddyRequest(const std::string& jid) const
{
    return pendingRequests_.count(jid) != 0;
}

// A copy, so the caller can answer requests while walking through the list, although each answer
// erases from the set.
std::vector<std::string> im_manager_t::PendingBuddyRequests() const
{
    return std::vector<std::string>(pendingRequests_.begin(), pendingRequests_.end());
}

void im_manager_t::AnswerBuddyRequest(const std::string& jid, bool accept)
{
    // An address that is not waiting, or was already answered, ends here, so a second answer has
    // no effect.
    if (pendingRequests_.erase(jid) == 0)
        return;
    if (accept)
        accepted_.insert(jid);
    if (!client_)
        return;
    // A request can wait as an XMPP subscription or as a program message. The subscription is
    // answered either way; for a program message, a refusal sends nothing.
    if (client_->TakePendingSubscription(jid))
        client_->AnswerSubscription(jid, accept);
    else if (accept)
        client_->AcceptedBuddy(jid);
}

bool im_manager_t::SendChat(int userId, const std::string& text, const std::string& address)
{
    return IsLoggedIn() && client_->SendChat(userId, text, address);
}

// The list stores the plain pointer, so the request must be removed with RemoveInfoCallback before
// it is destroyed.
void im_manager_t::AddInfoCallback(buddy_callback_t* request)
{
    if (client_ && request != nullptr)
        client_->PendingRequests().push_back(request);
}

void im_manager_t::RemoveInfoCallback(buddy_callback_t* request)
{
    if (!client_)
        return;
    std::vector<buddy_callback_t*>& requests = client_->PendingRequests();
    auto it = std::find(requests.begin(), requests.end(), request);
    if (it != requests.end())
        requests.erase(it);
}

// Answers from the nearest source. The own record is delivered within this call; for the partner
// or an online buddy the known data is filled in and fresh data is asked for by message. Nothing
// is registered here: OnPartnerInfo finds just the requests added with AddInfoCallback.
void im_manager_t::RequestPetInfo(buddy_callback_t& request, int userId)
{
    request.requestedId = userId;
    const PetInfo& own = data_.own;
    const PetInfo& partner = data_.partner;
    if (!own.jid.empty() && ImUserId(own.jid) == userId) {
        request.record = own;
        request.OnPetInfo();
        return;
    }
    if (!client_)
        return;
    if (!partner.jid.empty() && ImUserId(partner.jid) == userId) {
        // Besides giving the window something to show, this sets the address that OnPartnerInfo
        // compares before it delivers.
        request.record = partner;
        client_->SendBoxMsg(partner.jid, "PETINFO", std::string());
        return;
    }
    const BuddyInfo* buddy = FindBuddy(userId);
    if (buddy == nullptr || buddy->presence == 0)
        return;
    // Fills in the buddy card part alone; the remaining pet fields of the record keep their
    // values.
    static_cast<BuddyInfo&>(request.record) = *buddy;
    client_->SendBoxMsg(buddy->jid, "PETINFO", std::string());
}

// True when the visit state equals one whole name of a list separated by commas, spaces or tabs.
// In "st_dropining,st_pking" the comma at 12 ends the first name and the second starts at 13; a
// state "st_pk" would match neither.
bool im_manager_t::IsInState(const char* names) const
{
    if (!box_ || names == nullptr)
        return false;
    const std::string& state = box_->State();
    const std::string list(names);
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find_first_of(", \t", start);
        if (end == std::string::npos)
            end = list.size();
        if (end > start && list.compare(start, end - start, state) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

void im_manager_t::FireVisitEvent(const std::string& event)
{
    if (!box_) {
        Log(LogLevel::kWarning, LogTag::kIm, ConsoleColor::kBrightRed, "visit event \"%s\" before the IM login\n",
            event.c_str());
        return;
    }
    box_->Fire(event);
}

// Does nothing when a visit client exists, so a repeated Login keeps it. A session set earlier is
// released to the new visit client, and an XMPP client already running is told of it.
void im_manager_t::StartVisitClient()
{
    if (box_)
        return;
    box_.reset(new box_client_t(*this, data_.own, data_.partner));
    if (pendingSession_)
        box_->SetTwoPetSession(pendingSession_.release());
    if (client_)
        client_->SetMsgHandler(box_.get());
}

// Until there is a visit client the session is owned here, and setting another deletes the one
// before.
void im_manager_t::SetTwoPetSession(multicat_t* session)
{
    if (box_)
        box_->SetTwoPetSession(session);
    else
        pendingSession_.reset(session);
}

multicat_t* im_manager_t::GetTwoPetSession() const
{
    return box_ ? box_->GetTwoPetSession() : pendingSession_.get();
}

std::string im_manager_t::GetVisitState() const
{
    return box_ ? box_->State() : std::string();
}

void im_manager_t::SendBoxMsg(const std::string& to, const char* command, const std::string& payload)
{
    if (client_ && command != nullptr)
        client_->SendBoxMsg(to, command, payload);
}

void im_manager_t::SetPresence(PresenceType type, uint8_t code, const std::string& text)
{
    if (!client_)
        return;
    client_->SetOwnPresence(type == PresenceType::DoNotDisturb ? gloox::Presence::DND : gloox::Presence::Available,
                            code, text, 1, true);
    // A visit, a fight or an activity began or ended: the status line is part of the own record,
    // so an open request for it (the own pet's information window) shows the new one.
    const PetInfo& own = data_.own;
    if (own.jid.empty())
        return;
    // Walks through a copy of the list, because OnPetInfo may add or remove requests while the
    // loop runs.
    const std::vector<buddy_callback_t*> requests = client_->PendingRequests();
    for (buddy_callback_t* request : requests) {
        if (request->requestedId == ImUserId(own.jid)) {
            request->record = own;
            request->OnPetInfo();
        }
    }
}

void im_manager_t::ShowVisitTip(const char* key, const std::string& jid)
{
    // An account other than the process's own shows no tips on the desktop.
    if (hub_ == nullptr || !IsProcessAccount())
        return;
    const std::string format = hub_->GetTipText(key);
    if (!format.empty())
        hub_->ShowPetMessage(FormatTip(format, {ImAccountOf(jid)}));
}

bool im_manager_t::IsBuddy(const std::string& jid)
{
    return client_ && client_->EntryOf(jid.substr(0, jid.find('/'))) != nullptr;
}

bool im_manager_t::IsProcessAccount() const
{
    // The game data and the pet on the desktop are the process's own account's, not those of a
    // second one a test signs in.
    return &data_ == &ImProcessData::Process();
}

void im_manager_t::RefreshOwnRecord(PetInfo& own)
{
    if (hub_ != nullptr && IsProcessAccount())
        hub_->FillOwnRecord(own);
}

void im_manager_t::FireAttribEvent(const char* event, const char* attribute)
{
    if (event == nullptr)
        return;
    // The hub and the log both get a real string, so a missing attribute becomes an empty one.
    const char* text = attribute != nullptr ? attribute : "";
    // A second account's visit is not the desktop pet's.
    if (hub_ == nullptr || !IsProcessAccount() || !hub_->RaisePetEvent(event, text))
        Log(LogLevel::kInfo, LogTag::kIm, ConsoleColor::kDefault, "pet event %s %s: nobody raises it\n", event, text);
}

// Serves the first request that has both the partner's id and exactly the same address. A buddy
// whose id happens to be equal is therefore not given the partner's data.
void im_manager_t::OnPartnerInfo(const PetInfo& partner)
{
    if (!client_)
        return;
    for (buddy_callback_t* request : client_->PendingRequests()) {
        if (request->requestedId == ImUserId(partner.jid) && request->record.jid == partner.jid) {
            request->record = partner;
            request->OnPetInfo();
            // Leaving right after the callback matters: OnPetInfo may change the list this loop is
            // walking through.
            return;
        }
    }
}

const PetLevelTable& im_manager_t::Levels()
{
    // Static, so the reference stays valid for callers when there is no hub.
    static const NoPetLevels kNone;
    return hub_ != nullptr ? hub_->Levels() : kNone;
}

// A steady clock, so changing the system time does not disturb the waits. Cut to 32 bits it wraps
// after about 49.7 days, so use it for differences, not for comparing two stamps.
uint32_t im_manager_t::Now()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}
