// The gift box's roster, answered by the running program from the IM session.
#pragma once

#include "game/centre/GiftHost.h"

class GiftHostProgram : public GiftHost {
public:
    std::vector<BuddyInfo> Roster() override;
};
