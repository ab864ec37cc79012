// The program's XMPP client: the library's client for the own address, listening to its own
// connection, roster, presences (with the pet presence record), private storage and message
// sessions. It turns them into the program's model: the roster map from user id to buddy card,
// chat text for the IM hub, program messages answered here (pet records, buddy requests) or handed
// to the visit client. The IM controller makes, replaces and deletes it; everything runs inside
// im_manager_t::Poll on the UI thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/native/gloox.h"
#include "petrec/PetInfo.h"
#include "im/xmpp/ImExtensions.h"

class buddy_callback_t;
class im_manager_t;
class msg_handler_t;
class IMSession_t;

// The user id of an IM address: the CRC-32 of the text before the first '@'.
int ImUserId(const std::string& jid);
// The text before the first '@'.
std::string ImAccountOf(const std::string& jid);

class im_client_t : public gloox::Client,
                    public gloox::ConnectionListener,
                    public gloox::RosterListener,
                    public gloox::MessageSessionHandler,
                    public gloox::PrivateXMLHandler,
                    public PetPresenceHost {
public:
    // The client for the own address (no resource) signing in with the secret, at the server.
    im_client_t(im_manager_t& manager, const std::string& jid, const std::string& secret, const std::string& host,
                int port);
    ~im_client_t() override;
    im_client_t(const im_client_t&) = delete;
    im_client_t& operator=(const im_client_t&) = delete;

    // Non-blocking connect: state 19, or 18 when the call failed (false).
    bool Connect();
    // Disconnects and waits (50 ms at a time, bounded) until the library reports it closed.
    void Disconnect();
    bool IsConnected() const { return connected_; }
    // Connected, and the server has the own presence back: from now on messages to the own bare
    // address reach this client.
    bool IsPresent() const { return connected_ && present_; }
    int ConnectState() const { return connectState_; }

    // The own presence with the pet's status code and GBK status text (and the signature); sent
    // now when connected, else at the connection.
    void SetOwnPresence(gloox::Presence::PresenceType type, uint8_t code, const std::string& text, int priority,
                        bool remember);
    gloox::Presence::PresenceType PresenceType() const { return presenceType_; }
    // Chat text (plain text, UTF-8, sent as it stands) to the visit partner or the roster buddy of
    // the id, else to `address` (someone outside the roster) when the id is that address's; false
    // when there is nobody to send to.
    bool SendChat(int userId, const std::string& text, const std::string& address = std::string());
    void SendBoxMsg(const std::string& to, const std::string& command, const std::string& payload);
    // Subscribes to the address and keeps it in the roster map.
    void AddBuddy(const std::string& jid);
    void DeleteBuddy(int userId);
    // The user's answer to a subscription request that waited for it.
    void AnswerSubscription(const std::string& jid, bool accept);
    // A buddy request the user accepted: tells the asker and shows the tip.
    void AcceptedBuddy(const std::string& jid);
    // Subscription requests waiting for the user's answer (bare addresses).
    bool TakePendingSubscription(const std::string& bareJid) { return pendingSubscriptions_.erase(bareJid) > 0; }
    // Stores the signature (UTF-8) in private storage.
    void StoreSignature(const std::string& utf8);

    std::map<int, BuddyInfo>& Roster() { return roster_; }
    // The entry of the bare address: found by id and holding exactly that address; else null.
    BuddyInfo* EntryOf(const std::string& bareJid);
    void SetMsgHandler(msg_handler_t* handler) { msgHandler_ = handler; }
    std::vector<buddy_callback_t*>& PendingRequests() { return requests_; }

    // gloox::ConnectionListener
    void onConnect() override;
    void onDisconnect(gloox::ConnectionError e) override;
    void onResourceBind(const std::string&) override {}
    void onResourceBindError(const gloox::Error* error) override;
    void onSessionCreateError(const gloox::Error* error) override;
    bool onTLSConnect(const gloox::CertInfo& info) override;
    void onStreamEvent(gloox::StreamEvent) override {}

    // gloox::RosterListener
    void handleItemAdded(const gloox::JID& jid) override;
    void handleItemSubscribed(const gloox::JID& jid) override;
    void handleItemRemoved(const gloox::JID& jid) override;
    void handleItemUpdated(const gloox::JID& jid) override;
    void handleItemUnsubscribed(const gloox::JID& jid) override;
    void handleRoster(const gloox::Roster& roster) override;
    void handleRosterPresence(const gloox::RosterItem&, const std::string&, gloox::Presence::PresenceType,
                              const std::string&) override
    {
    }
    void handleSelfPresence(const gloox::RosterItem& item, const std::string& resource,
                            gloox::Presence::PresenceType type, const std::string& message) override;
    bool handleSubscriptionRequest(const gloox::JID& jid, const std::string& message) override;
    bool handleUnsubscriptionRequest(const gloox::JID& jid, const std::string& message) override;
    void handleNonrosterPresence(const gloox::Presence& presence) override;
    void handleRosterError(const gloox::IQ& iq) override;

    // PetPresenceHost
    void handleRosterPresence(const gloox::JID& from, gloox::Presence::PresenceType type, const std::string& status,
                              const BoxPrsExtension* record) override;
    void handlePresenceError(const gloox::Presence& presence) override;

    // gloox::MessageSessionHandler
    void handleMessageSession(gloox::MessageSession* session) override;

    // gloox::PrivateXMLHandler
    void handlePrivateXML(const gloox::Tag* xml) override;
    void handlePrivateXMLResult(const std::string& uid, gloox::PrivateXMLHandler::PrivateXMLResult result) override;

    // A message of a session (IMSession_t hands it over): chat text or a program message.
    void HandleSessionMessage(const gloox::Message& message);

private:
    void RosterChanged();
    void AddEntry(const std::string& bareJid);
    void HandleBoxMsg(const BoxMsgExtension& element, const std::string& sender);
    void ShowTip(const char* key, const std::string& a, const std::string& b);
    // Refreshes the pet presence record that rides in the own presence.
    void RefreshPresenceRecord();

    im_manager_t& manager_;
    std::map<int, BuddyInfo> roster_;
    std::map<std::string, std::unique_ptr<IMSession_t>> sessions_;
    msg_handler_t* msgHandler_ = nullptr;
    bool connected_ = false;
    bool present_ = false;
    int connectState_ = 19;
    gloox::Presence::PresenceType presenceType_ = gloox::Presence::Available;
    std::vector<buddy_callback_t*> requests_;
    std::set<std::string> pendingSubscriptions_;
    PetPresenceHandler presenceHandler_;
    std::unique_ptr<gloox::PrivateXML> privateXml_;
};
