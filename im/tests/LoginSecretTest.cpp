#include "testing/gtest.h"
#include "im/xmpp/LoginSecret.h"

namespace {

TEST(LoginSecretTest, IsTheBase64OfThePasswordsDigestOrOfAStoredDigest)
{
    const std::string stored("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10", 16);
    const std::string unset = std::string(1, '\0') + stored.substr(1);
    const struct {
        std::string password;
        bool isDigest;
        const char* secret;
    } cases[] = {
        {"demo123", false, "Yswti0vy2HKBINBSFjp33w=="},
        {"", false, "1B2M2Y8AsgTpgAmY7PhCfg=="},
        // A stored digest is the password's digest: its Base64 is the secret, whatever follows it.
        {stored, true, "AQIDBAUGBwgJCgsMDQ4PEA=="},
        {stored + "tail", true, "AQIDBAUGBwgJCgsMDQ4PEA=="},
        // A digest whose first byte is zero (or a short one) counts as unset: the bytes are taken
        // as a password.
        {unset, true, "SqXKjZOoH7wWhFrooIS4Ng=="},
        {"short", true, "TwnaqdlbyxZqMCQHoOC6vg=="},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ImLoginSecret(c.password, c.isDigest), c.secret) << c.password.size();
}

}  // namespace
