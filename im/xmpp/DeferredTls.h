// The stream encryption the XMPP client uses, made only when the server starts TLS: the library's
// own is made at every connect and at once loads and parses every certificate the system trusts
// (about 4 MB of heap for Debian's list), which a stream the server does not encrypt never uses.
// Once made it is the library's verifying client, given what this one was given, and everything
// is handed to it; the certificate check stays the library's (and im_client_t::onTLSConnect's).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "common/native/gloox.h"

class DeferredTls : public gloox::TLSBase {
public:
    using Maker = std::function<std::unique_ptr<gloox::TLSBase>(gloox::TLSHandler*, const std::string& server)>;

    // Null when this build of the library has no verifying TLS client: the client then stays
    // without encryption, as with the library's own choice.
    static DeferredTls* Create(gloox::TLSHandler* handler, const std::string& server);
    // maker makes the real one (tests give their own).
    DeferredTls(gloox::TLSHandler* handler, const std::string& server, Maker maker);

    bool init(const std::string& clientKey, const std::string& clientCerts, const gloox::StringList& cacerts) override;
    bool encrypt(const std::string& data) override;
    int decrypt(const std::string& data) override;
    void cleanup() override;
    bool handshake() override;
    bool isSecure() const override;
    bool hasChannelBinding() const override;
    const std::string channelBinding() const override;
    void setCACerts(const gloox::StringList& cacerts) override;
    const gloox::CertInfo& fetchTLSInfo() const override;
    void setClientCert(const std::string& clientKey, const std::string& clientCerts) override;

    // Whether the real one was made (the server started TLS).
    bool Made() const { return real_ != nullptr; }

private:
    Maker maker_;
    std::unique_ptr<gloox::TLSBase> real_;
};
