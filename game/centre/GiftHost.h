// What the gift box asks of the program beyond the package: the IM roster its buddy list is made
// of. The program hands its source to the windows as it makes them; tests hand their own. Without one the roster is
// empty.
#pragma once

#include <vector>

#include "petrec/PetInfo.h"

class GiftHost {
public:
    virtual ~GiftHost() = default;
    // The roster's cards in the order of the buddies' user ids; empty without an IM session.
    virtual std::vector<BuddyInfo> Roster() = 0;
};
