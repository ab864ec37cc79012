// An IM hub for a test's second account: it ignores chat, tips and presence, and takes every
// buddy request at once.
#pragma once

#include <string>

#include "im/ImSessionHost.h"

class AcceptingHub : public ImSessionHost {
public:
    void PostIMText(const std::string&, const std::string&) override {}
    void NotifyBuddyOnline(int) override {}
    void NotifyBuddyOffline(int) override {}
    std::string GetTipText(const char*) override { return std::string(); }
    void ShowPetMessage(const std::string&) override {}
    BuddyAnswer OnBuddyRequest(const std::string&) override { return BuddyAnswer::Accept; }
};
