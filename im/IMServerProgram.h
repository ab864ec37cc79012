// The program's answers to what the IM hub asks: the IM session's roster and the system value
// table here, the system's resources, input clock and window messages in IMServerProgramWin.cpp
// (natively IMServerProgramPosix.cpp: no list, no input clock, no window).
#pragma once

#include "im/IMServer.h"

class IMServerProgram : public IMServer::Host {
public:
    bool IsKnownPeer(const std::string& address) override;
    int IdleMinutes() override;
};
