// The fight's side: the health of the pet a 3D scene shows (its parameter 4 is the pet's user id),
// as the share of its full health, or -1 (no bar) when no fight involves that pet. The two-pet
// session hands one to the graphics server while a fight runs.
#pragma once

#include <cstdint>

class HealthHost {
public:
    virtual float HealthRatio(int32_t petUserId) = 0;

protected:
    ~HealthHost() = default;
};
