// The program's additions to the XMPP library: the pet presence record ("BOXPRS") that rides in
// every presence, the program message ("BOXMSG") that clients send each other, a message filter
// that lets program messages without a body reach a session's handler, and a presence handler that
// hands the pet presence record and error presences to the client.
#pragma once

#include <string>

#include "common/native/gloox.h"

// Extension types above the library's own.
enum : int {
    kExtBoxPrs = gloox::ExtUser + 71,
    kExtBoxMsg = gloox::ExtUser + 72,
};

// "BOXPRS": the Base64 text of the pet presence record.
class BoxPrsExtension : public gloox::StanzaExtension {
public:
    explicit BoxPrsExtension(const std::string& text = std::string());
    explicit BoxPrsExtension(const gloox::Tag* tag);

    // The record's bytes; false when the text is not well-formed Base64.
    bool Bytes(std::string& bytes) const;
    const std::string& Text() const { return text_; }

    const std::string& filterString() const override;
    gloox::StanzaExtension* newInstance(const gloox::Tag* tag) const override;
    gloox::Tag* tag() const override;
    gloox::StanzaExtension* clone() const override;

private:
    std::string text_;
};

// "BOXMSG": attribute "ID" the command, text the Base64 of the payload.
class BoxMsgExtension : public gloox::StanzaExtension {
public:
    BoxMsgExtension();
    BoxMsgExtension(const std::string& command, const std::string& text);
    explicit BoxMsgExtension(const gloox::Tag* tag);

    const std::string& Command() const { return command_; }
    const std::string& Text() const { return text_; }

    const std::string& filterString() const override;
    gloox::StanzaExtension* newInstance(const gloox::Tag* tag) const override;
    gloox::Tag* tag() const override;
    gloox::StanzaExtension* clone() const override;

private:
    std::string command_;
    std::string text_;
};

// Sends a program message: no type, no body, the "BOXMSG" child.
void SendBoxMessage(gloox::ClientBase& client, const gloox::JID& to, const std::string& command,
                    const std::string& payload);

// Takes the program messages of a message session.
class BoxMsgHost {
public:
    virtual void handleBoxMessage(const gloox::Message& message) = 0;

protected:
    ~BoxMsgHost() = default;
};

// Attached to a message session: hands every program message without a body to the receiver,
// whether or not the library would give it to the session's handler (which then leaves body-less
// messages alone). Other messages pass untouched.
class BoxMsgFilter : public gloox::MessageFilter {
public:
    BoxMsgFilter(gloox::MessageSession* session, BoxMsgHost* receiver);
    void decorate(gloox::Message&) override {}
    void filter(gloox::Message& message) override;

private:
    BoxMsgHost* receiver_;
};

// What the client learns from presences beyond the library's roster listener.
class PetPresenceHost {
public:
    // A presence that is not an error, with its pet presence record (null when it has none).
    virtual void handleRosterPresence(const gloox::JID& from, gloox::Presence::PresenceType type,
                                      const std::string& status, const BoxPrsExtension* record) = 0;
    // A presence of type error; it goes nowhere else of ours.
    virtual void handlePresenceError(const gloox::Presence& presence) = 0;

protected:
    ~PetPresenceHost() = default;
};

// Registered with the client after its roster manager: sees every presence.
class PetPresenceHandler : public gloox::PresenceHandler {
public:
    explicit PetPresenceHandler(PetPresenceHost& listener) : listener_(listener) {}
    void handlePresence(const gloox::Presence& presence) override;

private:
    PetPresenceHost& listener_;
};
