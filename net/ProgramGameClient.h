// The game-server client's face in the program: the one CBusinessInterface.
#pragma once

#include "net/GameClientFace.h"

// Holds no state of its own: each call looks up the shared instance again, so two objects of this
// class would act on the same client.
class ProgramGameClient : public GameClientFace {
public:
    bool Poll() override;
    void ConnectAccountServer(const std::string& address, int port, CBusCallback* listener) override;
    bool Logout() override;
    void Destroy() override;
    int MinTravelLevel() override;
    int MinPkLevel() override;
    bool GetProfileTexts(std::string* birth, std::string* area, std::string* job) override;
    bool GetFacts(Facts* facts) override;
};
