// The world's records carry Base64 texts: one spelling of both directions for the world and the
// tests that write and read its records.
#pragma once

#include <string>

#include "foundation/core/CBase64.h"

namespace gameserver {

inline std::string B64(const std::string& s)
{
    std::string out;
    PublicLib::CBase64().Encode(out, s);
    return out;
}

inline std::string Unb64(const std::string& s)
{
    std::string out;
    PublicLib::CBase64().Decode(out, s);
    return out;
}

}  // namespace gameserver
