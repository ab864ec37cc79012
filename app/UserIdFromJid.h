#pragma once

#include <string>

// The user id of an IM address: the CRC-32 of its bytes before the first '@', as a signed number.
int UserIdFromJid(const std::string& jid);
