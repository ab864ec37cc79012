// The program's answers to what the IM hub asks: the IM session's roster and the system value
// table here, the system's resources, input clock and window messages in IMServerLinksWin.cpp
// (natively IMServerLinksPosix.cpp: no list, no input clock, no window).
#pragma once

#include "im/IMServer.h"

class IMServerLinks : public IMServer::Links {
public:
    bool IsKnownPeer(const std::string& address) override;
    int IdleMinutes() override;
};
