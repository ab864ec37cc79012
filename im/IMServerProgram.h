// The program's answers to what the IM hub asks: the IM session's roster and the system value
// shell's idle minutes here, presence changes to pet behaviour, the system's resources, input clock and window
// messages in IMServerProgramWin.cpp (natively IMServerProgramPosix.cpp: no list, no input clock,
// no window).
#pragma once

#include "im/IMServer.h"

class BehaviorFace;
class IMHost;

class IMServerProgram : public IMServer::Host {
public:
    // Without pet behaviour presence changes are told to nobody; without the shell the user is away
    // after 5 idle minutes.
    IMServerProgram(BehaviorFace* behaviour, IMHost* shell) : presence_(behaviour), shell_(shell) {}

    bool IsKnownPeer(const std::string& address) override;
    int IdleMinutes() override;
    IMPresenceMgr::Host* PresenceHost() override { return presence_.behaviour_ != nullptr ? &presence_ : nullptr; }

private:
    class Presence : public IMPresenceMgr::Host {
    public:
        explicit Presence(BehaviorFace* behaviour) : behaviour_(behaviour) {}
        void OnPresenceChanged(int oldState, int newState, int message) override;
        void SetEventFilter(DashBoardBase::EventFilter* filter) override;

        BehaviorFace* behaviour_;
    };

    Presence presence_;
    IMHost* shell_;
};
