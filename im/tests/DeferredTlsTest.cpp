/*
 * Checks that DeferredTls puts off making the real encryption until handshake() and then hands it
 * the settings gathered before. Made supplies the maker function and keeps two logs: one line for
 * each encryption built and one for each recorded call that reaches it. The first test compares
 * both logs whole, so a changed order, a missing call or a second init() fails it. Made is
 * declared ahead of the DeferredTls that uses its maker, so the logs are still there while that
 * object is destroyed.
 */
#include <memory>
#include <string>
#include <vector>

#include "im/xmpp/DeferredTls.h"
#include "testing/gtest.h"

namespace {

class NoHandler : public gloox::TLSHandler {
public:
    void handleEncryptedData(const gloox::TLSBase*, const std::string&) override {}
    void handleDecryptedData(const gloox::TLSBase*, const std::string&) override {}
    void handleHandshakeResult(const gloox::TLSBase*, bool, gloox::CertInfo&) override {}
};

// The real encryption's stand-in: writes down every call.
class RecordingTls : public gloox::TLSBase {
public:
    RecordingTls(gloox::TLSHandler* handler, const std::string& server, std::vector<std::string>& calls, bool initWorks)
        : gloox::TLSBase(handler, server), calls_(calls), initWorks_(initWorks)
    {
        // The first test reads this status back through DeferredTls::fetchTLSInfo(), which shows
        // that the certificate info comes from this object.
        m_certInfo.status = gloox::CertSignerUnknown;
    }
    bool init(const std::string& key, const std::string& certs, const gloox::StringList& cas) override
    {
        // The lib or nolib word comes from the base class's flag, so the line tells whether
        // setInitLib(false) was passed on before init() ran.
        std::string line = "init " + key + " " + certs + (m_initLib ? " lib" : " nolib");
        for (const std::string& ca : cas)
            line += " " + ca;
        calls_.push_back(line);
        return initWorks_;
    }
    bool encrypt(const std::string& data) override
    {
        calls_.push_back("encrypt " + data);
        return true;
    }
    int decrypt(const std::string& data) override
    {
        calls_.push_back("decrypt " + data);
        return static_cast<int>(data.size());
    }
    void cleanup() override { calls_.push_back("cleanup"); }
    bool handshake() override
    {
        calls_.push_back("handshake");
        // isSecure() in the base class reports this flag; cleanup() here leaves it set.
        m_secure = true;
        return true;
    }
    void setCACerts(const gloox::StringList&) override { calls_.push_back("cacerts"); }
    void setClientCert(const std::string&, const std::string&) override { calls_.push_back("clientcert"); }

private:
    std::vector<std::string>& calls_;
    bool initWorks_;
};

struct Made {
    std::vector<std::string> calls;
    std::vector<std::string> makes;
    bool initWorks = true;
    DeferredTls::Maker Maker()
    {
        // The lambda keeps a pointer to this Made, which must therefore stay alive and in place
        // while the maker is in use. initWorks is read when the maker runs, not when Maker() is
        // called.
        return [this](gloox::TLSHandler* handler, const std::string& server) {
            makes.push_back(server + (handler ? " handler" : " none"));
            return std::unique_ptr<gloox::TLSBase>(new RecordingTls(handler, server, calls, initWorks));
        };
    }
};

TEST(DeferredTlsTest, TheRealEncryptionIsMadeWhenTheServerStartsTlsWithAllItWasGiven)
{
    NoHandler handler;
    Made made;
    DeferredTls tls(&handler, "pets.example", made.Maker());
    tls.setInitLib(false);
    EXPECT_TRUE(tls.init("key.pem", "certs.pem", {"a.pem"}));
    // This list replaces the one given to init(): the logged init line names b.pem and c.pem but
    // not a.pem, and no separate cacerts line appears.
    tls.setCACerts({"b.pem", "c.pem"});
    // A stream the server does not encrypt: nothing made, nothing secure, nothing encrypted.
    EXPECT_FALSE(tls.encrypt("plain"));
    EXPECT_FALSE(tls.isSecure());
    EXPECT_FALSE(tls.Made());
    EXPECT_TRUE(made.makes.empty());

    ASSERT_TRUE(tls.handshake());
    EXPECT_TRUE(tls.Made());
    EXPECT_TRUE(tls.isSecure());
    EXPECT_EQ(tls.fetchTLSInfo().status, gloox::CertSignerUnknown);
    EXPECT_TRUE(tls.encrypt("out"));
    EXPECT_EQ(tls.decrypt("in!"), 3);
    tls.cleanup();
    EXPECT_TRUE(tls.handshake());  // a new stream's handshake: the same encryption, not another
    EXPECT_EQ(made.makes, (std::vector<std::string>{"pets.example handler"}));
    EXPECT_EQ(made.calls, (std::vector<std::string>{"init key.pem certs.pem nolib b.pem c.pem", "handshake",
                                                    "encrypt out", "decrypt in!", "cleanup", "handshake"}));
}

TEST(DeferredTlsTest, AnEncryptionThatCannotStartFailsTheHandshake)
{
    NoHandler handler;
    Made made;
    made.initWorks = false;
    DeferredTls tls(&handler, "pets.example", made.Maker());
    EXPECT_FALSE(tls.handshake());
    EXPECT_FALSE(tls.Made());
    EXPECT_FALSE(tls.isSecure());
    // An empty maker has to fail the handshake too; calling an empty std::function would throw
    // instead.
    EXPECT_FALSE(DeferredTls(&handler, "pets.example", nullptr).handshake());
}

TEST(DeferredTlsTest, TheLibrarysVerifyingClientIsWhatGetsMade)
{
    NoHandler handler;
    std::unique_ptr<DeferredTls> tls(DeferredTls::Create(&handler, "localhost"));
    ASSERT_NE(tls, nullptr);  // Debian's library has a verifying client
    EXPECT_FALSE(tls->Made());
    EXPECT_FALSE(tls->isSecure());
}

}  // namespace
