// The visit partner as the command handlers use it: its IM address and program messages to it.
#pragma once

#include <string>

// The visit partner's IM address; empty when there is none.
std::string PartnerAddress();
// Sends the program message to the visit partner; nothing without one.
void SendToPartner(const char* id, const std::string& payload);
