/*
 * Puts off making the real TLS object until the first handshake. Until then the settings gloox
 * hands over are only stored, and questions are answered as for a connection without encryption.
 * handshake() makes the object through maker_, passes the stored settings on and keeps it in
 * real_, to which the calls then go.
 */
#include "im/xmpp/DeferredTls.h"

DeferredTls* DeferredTls::Create(gloox::TLSHandler* handler, const std::string& server)
{
    if (!(gloox::TLSDefault::types() & gloox::TLSDefault::VerifyingClient))
        return nullptr;
    return new DeferredTls(handler, server, [](gloox::TLSHandler* h, const std::string& s) {
        return std::unique_ptr<gloox::TLSBase>(new gloox::TLSDefault(h, s, gloox::TLSDefault::VerifyingClient));
    });
}

DeferredTls::DeferredTls(gloox::TLSHandler* handler, const std::string& server, Maker maker)
    : gloox::TLSBase(handler, server), maker_(std::move(maker))
{
    m_valid = true;
}

bool DeferredTls::init(const std::string& clientKey, const std::string& clientCerts, const gloox::StringList& cacerts)
{
    m_clientKey = clientKey;
    m_clientCerts = clientCerts;
    m_cacerts = cacerts;
    // Nothing is checked before the handshake; unusable settings show only when handshake()
    // returns false.
    return real_ ? real_->init(clientKey, clientCerts, cacerts) : true;
}

bool DeferredTls::encrypt(const std::string& data)
{
    return real_ && real_->encrypt(data);
}

int DeferredTls::decrypt(const std::string& data)
{
    return real_ ? real_->decrypt(data) : 0;
}

void DeferredTls::cleanup()
{
    if (real_)
        real_->cleanup();
}

bool DeferredTls::handshake()
{
    if (!real_) {
        if (!maker_)
            return false;
        std::unique_ptr<gloox::TLSBase> made = maker_(m_handler, m_server);
        if (!made)
            return false;
        // Has to come before init(), which uses the flag.
        made->setInitLib(m_initLib);
        if (!made->init(m_clientKey, m_clientCerts, m_cacerts))
            return false;
        // Kept only after a successful init(); a failed try leaves real_ empty, and the next
        // handshake() starts afresh.
        real_ = std::move(made);
    }
    return real_->handshake();
}

bool DeferredTls::isSecure() const
{
    return real_ && real_->isSecure();
}

bool DeferredTls::hasChannelBinding() const
{
    return real_ && real_->hasChannelBinding();
}

const std::string DeferredTls::channelBinding() const
{
    return real_ ? real_->channelBinding() : std::string();
}

void DeferredTls::setCACerts(const gloox::StringList& cacerts)
{
    // Stored in either case, since handshake() needs it if real_ does not exist yet.
    m_cacerts = cacerts;
    if (real_)
        real_->setCACerts(cacerts);
}

const gloox::CertInfo& DeferredTls::fetchTLSInfo() const
{
    return real_ ? real_->fetchTLSInfo() : m_certInfo;
}

void DeferredTls::setClientCert(const std::string& clientKey, const std::string& clientCerts)
{
    m_clientKey = clientKey;
    m_clientCerts = clientCerts;
    if (real_)
        real_->setClientCert(clientKey, clientCerts);
}
