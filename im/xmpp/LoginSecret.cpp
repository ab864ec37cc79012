/*
 * Takes the first 16 bytes of a usable stored digest as they are, or else hashes the input with
 * MD5, then encodes either as Base64.
 */
#include "im/xmpp/LoginSecret.h"

#include "foundation/core/CBase64.h"
#include "foundation/core/CMD5.h"

std::string ImLoginSecret(const std::string& password, bool isDigest)
{
    std::string digest;
    if (isDigest && password.size() >= 16 && password[0] != '\0')
        digest = password.substr(0, 16);
    else
        PublicLib::CMD5().Digest(digest, password);
    std::string secret;
    PublicLib::CBase64().Encode(secret, digest);
    return secret;
}
